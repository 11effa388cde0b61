#pragma once
// RouteSystemDiagnostics: the libraries under the engine talk on their own.
// SDL logs through its log function, and ALSA, which SDL's audio loads,
// prints its own errors (no sound card, no default device) straight to
// standard error. Both are sent here to the engine's log as info lines, so
// they show only with --verbose and never bury the game's own messages.
//
// Call once, before SDL starts any subsystem (the host does it first thing;
// the window host calls it too). Later calls do nothing. Process-wide.

namespace engine {

void RouteSystemDiagnostics();

}  // namespace engine
