#include "platform/window/run_window.h"

#include "platform/core/world.h"

namespace engine {

RunResult RunWindow(World& world, const RunOptions& options) {
    WindowHost host(options.window);
    host.Attach(world);
    if (options.onOpen) options.onOpen(host);
    RunResult result;
    for (;;) {
        bool open = host.PumpEvents();
        if (options.beforeFrame) options.beforeFrame(world);
        world.Frame(host.MeasureFrameDelta());
        ++result.frames;
        bool stop =
            !open || world.quitRequested() || (options.shouldStop && options.shouldStop(world));
        if (stop && !options.screenshotPath.empty()) host.RequestScreenshot(options.screenshotPath);
        host.Present();
        if (stop) break;
    }
    if (options.onClose) options.onClose(host);
    result.screenshotError = host.screenshotError();
    return result;
}

}  // namespace engine
