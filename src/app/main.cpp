// The airport executable: parses the command line and runs the game in a
// window or headless (see app/game_host.h). Exit status: 0 goal reached,
// 1 not reached, 2 bad usage or bad data (a data folder in use by another
// copy and a screenshot that could not be written count as bad usage).

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/options.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "airport: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return app::kBadInput;
    }
    if (parsed.options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return app::kGoalReached;
    }
    engine::SetLogVerbose(parsed.options.verbose);
    app::GameHost host(parsed.options);
    return host.Run();
}
