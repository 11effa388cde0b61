#include <gtest/gtest.h>

#include "app/options.h"

namespace app {
namespace {

TEST(Options, GoodCommandLinesParse) {
    auto r = ParseOptions({"--headless", "--seed", "42", "--frames", "600", "--report",
                           "--data-dir", "/tmp/a b"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.report);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.frames, 600);
    EXPECT_EQ(r.options.dataDir, "/tmp/a b");
    EXPECT_FALSE(r.options.seconds.has_value());
    EXPECT_DOUBLE_EQ(*ParseOptions({"--seconds", "2.5"}).options.seconds, 2.5);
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
        {{"--fly"}, "unknown option '--fly'"},
        {{"--headless"}, "--headless needs --frames N or --seconds S so that the run can end"},
        {{"--headless", "--frames", "1", "--screenshot", "a.png"},
         "--screenshot needs a window; drop --headless to take one"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

}  // namespace
}  // namespace app
