#pragma once
// RunWindow: the windowed main loop. Each turn: pump events -> world.Frame
// (measured delta) -> present, until the user quits, the world asks to quit
// or `shouldStop` says so. The frame that ends the run is screenshotted
// first when a path is given.

#include <functional>
#include <string>

#include "platform/window/window_host.h"

namespace engine {

class World;

struct RunOptions {
    WindowOptions window;
    // Called before every frame, after the events (scripted input).
    std::function<void(World&)> beforeFrame;
    // Checked after every frame; true ends the run.
    std::function<bool(World&)> shouldStop;
    // PNG of the last frame, written before the run ends.
    std::string screenshotPath;
    // Called once the window, its GL context and the Renderer's back-end
    // exist: the place to add sinks and set up overlay drawing.
    std::function<void(WindowHost&)> onOpen;
    // Called before the window and GL context go (release GL objects here).
    std::function<void(WindowHost&)> onClose;
};

struct RunResult {
    int frames = 0;
    // Why the screenshot could not be written; empty when it was (or none
    // was asked for). A failed picture never cuts the run short.
    std::string screenshotError;
};

// Throws NoDisplayError without a display.
RunResult RunWindow(World& world, const RunOptions& options);

}  // namespace engine
