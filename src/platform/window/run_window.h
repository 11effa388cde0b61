#pragma once
// RunWindow: the windowed main loop. Each turn: pump events -> world.Frame
// -> present (drawn only when the picture changed), until the user quits, the
// world asks to quit or `shouldStop` says so. The frame that ends the run is
// screenshotted first when a path is given.
//
// With a fixed step the world runs as many whole steps as the real time of
// the turn holds (none in a short turn, a few at most after a slow one), so
// the simulation advances exactly as a headless run with that delta does,
// whatever the display's rate (the world's clock should hold the same fixed
// delta, as a headless clock does, so a stalled turn is not clamped apart).

#include <functional>
#include <string>

#include "platform/window/frame_stats.h"
#include "platform/window/window_host.h"

namespace engine {

class World;

struct RunOptions {
    WindowOptions window;
    // Called before every frame, after the events (scripted input).
    std::function<void(World&)> beforeFrame;
    // Seconds of one world frame; 0 runs one frame of the measured time per turn.
    double fixedStep = 0;
    // Checked after every frame; true ends the run.
    std::function<bool(World&)> shouldStop;
    // PNG of the last frame, written before the run ends.
    std::string screenshotPath;
    // Called once the window, its GL context and the Renderer's back-end
    // exist: the place to add sinks and set up overlay drawing.
    std::function<void(WindowHost&)> onOpen;
    // Called before the window and GL context go (release GL objects here).
    std::function<void(WindowHost&)> onClose;
    // When set, every turn is counted here (work time, drawn or not; times
    // on std::chrono::steady_clock).
    FrameStats* frameStats = nullptr;
};

// Frames a slow turn may run to catch up with real time.
constexpr int kMaxCatchUpFrames = 4;

struct RunResult {
    int frames = 0;
    // Why the screenshot could not be written; empty when it was (or none
    // was asked for). A failed picture never cuts the run short.
    std::string screenshotError;
};

// Throws NoDisplayError without a display.
RunResult RunWindow(World& world, const RunOptions& options);

}  // namespace engine
