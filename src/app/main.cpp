// The airport executable: parses the command line and runs the game in a
// window or headless.

#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "airport: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    return 1;
}
