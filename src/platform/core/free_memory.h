#pragma once
// ReturnFreeMemory: hands the pages of freed heap memory back to the system.
// The C library keeps freed blocks for later allocations, and a block freed
// on a worker thread sits in that thread's own pool where the game thread
// never reuses it. Call it after a big transient has gone (a scene change:
// the parsed files and the old scene); it costs a walk over the free
// blocks, so never call it per frame.

namespace engine {

void ReturnFreeMemory();

}  // namespace engine
