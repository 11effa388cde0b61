#pragma once
// The executable's command line. Options choose how the game runs (window or
// headless, seed, data folder, who plays, where a fresh save starts, how long
// and toward which goal, what to write at the end), never what the game does.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What ends a run besides its limits: nothing (the limit is the goal), the
// level-complete panel showing, or every level completed in a row and the
// game back on level 0.
enum class Until { Limit, LevelComplete, AllLevels };

struct Options {
    bool headless = false;
    bool autopilot = false;
    bool report = false;
    bool verbose = false;
    bool help = false;
    uint64_t seed = 1;
    std::string dataDir;     // empty: the user's data folder
    std::string screenshot;  // PNG of the last frame; empty: none
    std::string inputScript;  // steps that steer the player; empty: the devices
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    // Start this level (0..3) on a fresh save; refused over an existing one.
    std::optional<int> level;
    Until until = Until::Limit;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
