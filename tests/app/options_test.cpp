/*
 * Feeds argument lists to ParseOptions and checks the one result it returns, which carries both
 * the parsed options and an error text. An empty error means the list was accepted, so the tests
 * of good input check it before they trust the options. Bad input is judged by its message alone.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace app {
namespace {

TEST(Options, GoodCommandLinesParse) {
    // Each element is one whole argument, so the space in the folder path needs no quoting. The
    // flag --report stands between two options that take values, which shows that it consumes
    // nothing after it.
    auto r = ParseOptions({"--headless", "--seed", "42", "--frames", "600", "--report",
                           "--data-dir", "/tmp/a b"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.report);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.frames, 600);
    EXPECT_EQ(r.options.dataDir, "/tmp/a b");
    EXPECT_FALSE(r.options.seconds.has_value());
    // The list above leaves the time limit unset, so a second parse supplies one.
    EXPECT_DOUBLE_EQ(*ParseOptions({"--seconds", "2.5"}).options.seconds, 2.5);
    EXPECT_FALSE(r.options.autopilot);
    EXPECT_FALSE(r.options.level.has_value());
    EXPECT_EQ(r.options.until, Until::Limit);
}

// The level is optional because 0 is a real choice: "--level 0" must give 0, while leaving it out
// gives nullopt. The last row adds --seconds since a headless run is refused without a frame or
// time limit, even when --until names a goal.
TEST(Options, WhoPlaysWhereAndUntilWhat) {
    const struct {
        std::vector<std::string> args;
        bool autopilot;
        std::optional<int> level;
        Until until;
    } cases[] = {
        {{"--autopilot"}, true, std::nullopt, Until::Limit},
        {{"--level", "0"}, false, 0, Until::Limit},
        {{"--level", "3", "--autopilot"}, true, 3, Until::Limit},
        {{"--until", "level-complete"}, false, std::nullopt, Until::LevelComplete},
        {{"--headless", "--autopilot", "--level", "2", "--until", "all-levels", "--seconds", "9"},
         true, 2, Until::AllLevels},
    };
    for (const auto& c : cases) {
        const ParseResult r = ParseOptions(c.args);
        // Stops at the first refused row, labelled by its first argument, so every row needs at
        // least one.
        ASSERT_EQ(r.error, "") << c.args.front();
        EXPECT_EQ(r.options.autopilot, c.autopilot) << c.args.front();
        EXPECT_EQ(r.options.level, c.level) << c.args.front();
        EXPECT_EQ(r.options.until, c.until) << c.args.front();
    }
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x1"}, "--seed takes a whole number >= 0, not 'x1'"},
        {{"--seed", "-3"}, "--seed takes a whole number >= 0, not '-3'"},
        {{"--frames", "0"}, "--frames takes a whole number > 0, not '0'"},
        {{"--seconds", "nan"}, "--seconds takes a number > 0, not 'nan'"},
        {{"--data-dir", ""}, "--data-dir needs a folder path"},
        {{"--input-script"}, "--input-script needs a value"},
        {{"--autopilot", "--input-script", "s.txt"},
         "--autopilot and --input-script both steer the player; choose one"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "4"}, "--level takes 0, 1, 2 or 3, not '4'"},
        {{"--level", "-1"}, "--level takes 0, 1, 2 or 3, not '-1'"},
        {{"--level", "1.0"}, "--level takes 0, 1, 2 or 3, not '1.0'"},
        {{"--until", "forever"}, "--until takes level-complete or all-levels, not 'forever'"},
        {{"--headless", "--until", "level-complete"},
         "--headless needs --frames N or --seconds S so that the run can end"},
        {{"--headless"}, "--headless needs --frames N or --seconds S so that the run can end"},
        {{"--headless", "--frames", "1", "--screenshot", "a.png"},
         "--screenshot needs a window; drop --headless to take one"},
    };
    // Messages are compared in full, so any rewording must be repeated in the table. A value such
    // as "-3" is still read as the value of --seed and quoted back, not reported as an unknown
    // option.
    for (const auto& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

}  // namespace
}  // namespace app
