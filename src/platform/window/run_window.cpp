#include "platform/window/run_window.h"

#include <algorithm>
#include <chrono>

#include "platform/core/world.h"

namespace engine {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RunResult RunWindow(World& world, const RunOptions& options) {
    WindowHost host(options.window);
    host.Attach(world);
    if (options.onOpen) options.onOpen(host);
    RunResult result;
    // Real time not yet simulated, with a fixed step.
    double owed = options.fixedStep;
    for (;;) {
        const bool open = host.PumpEvents();
        const float measured = host.MeasureFrameDelta();
        int due = 1;
        if (options.fixedStep > 0) {
            // A slow turn is caught up in whole steps, but never by more than
            // a few: past that the game slows down rather than stall further.
            owed = std::min(owed + double(measured), options.fixedStep * kMaxCatchUpFrames);
            due = int(owed / options.fixedStep);
            owed -= due * options.fixedStep;
        }
        bool stop = !open;
        for (int i = 0; i < due && !stop; ++i) {
            if (options.beforeFrame) options.beforeFrame(world);
            world.Frame(options.fixedStep > 0 ? float(options.fixedStep) : measured);
            ++result.frames;
            stop = world.quitRequested() || (options.shouldStop && options.shouldStop(world));
        }
        if (stop && !options.screenshotPath.empty()) host.RequestScreenshot(options.screenshotPath);
        const bool drew = due > 0 && host.Present();
        if (due == 0) host.WaitForDisplay();
        if (options.frameStats)
            options.frameStats->AddTurn(host.lastWorkSeconds(), drew, SteadySeconds());
        if (stop) break;
    }
    if (options.onClose) options.onClose(host);
    result.screenshotError = host.screenshotError();
    return result;
}

}  // namespace engine
