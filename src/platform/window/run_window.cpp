#include "platform/window/run_window.h"

#include <chrono>

#include "platform/core/world.h"

namespace engine {

int RunWindow(World& world, const RunOptions& options) {
    WindowHost host(options.window);
    host.Attach(world);
    if (options.onOpen) options.onOpen(host);
    int frames = 0;
    for (;;) {
        bool open = host.PumpEvents();
        world.Frame(host.MeasureFrameDelta());
        ++frames;
        bool stop =
            !open || world.quitRequested() || (options.shouldStop && options.shouldStop(world));
        if (stop && !options.screenshotPath.empty()) host.RequestScreenshot(options.screenshotPath);
        const bool drew = host.Present();
        if (options.frameStats)
            options.frameStats->AddTurn(
                host.lastWorkSeconds(), drew,
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count());
        if (stop) break;
    }
    if (options.onClose) options.onClose(host);
    return frames;
}

}  // namespace engine
