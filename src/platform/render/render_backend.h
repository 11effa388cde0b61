#pragma once
// RenderBackend: what turns a DrawFrame into pixels. The window host gives
// the Renderer a GL back-end once it has a context; headless runs have none,
// and the Renderer still gathers every frame so components keep their state.

#include "platform/render/bitmap.h"

namespace engine {

class DrawFrame;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const DrawFrame& frame) = 0;
    // The last drawn frame as it stands in the back buffer, top row first.
    // Call after Draw and before the host presents.
    virtual Bitmap ReadPixels() = 0;
};

}  // namespace engine
