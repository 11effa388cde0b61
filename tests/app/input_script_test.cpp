// The --input-script file: what it accepts and how it says what is wrong.

#include "app/input_script.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(InputScript, StepsParseWithCommentsAndBlankLines) {
    std::string error;
    // Five lines of text give three steps: the comment line and the blank line yield none, while
    // the indent and the trailing comment leave the wait step intact.
    auto script = InputScript::Parse("# a tour\n\nwalk -12 4.5\n  wait 1.5  # rest\nwalk 3 0\n",
                                     "tour.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps().size(), 3u);
    EXPECT_EQ(script->steps()[0].kind, InputScript::Step::Kind::Walk);
    EXPECT_FLOAT_EQ(script->steps()[0].x, -12.f);
    EXPECT_FLOAT_EQ(script->steps()[0].z, 4.5f);
    // Lines are counted from 1 and skipped ones count too: the comment is 1, the blank 2, so the
    // first walk reports 3.
    EXPECT_EQ(script->steps()[0].line, 3);
    EXPECT_EQ(script->steps()[1].kind, InputScript::Step::Kind::Wait);
    EXPECT_FLOAT_EQ(script->steps()[1].seconds, 1.5f);
}

TEST(InputScript, BadLinesNameTheFileTheLineAndTheForm) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"walk 1\n", "s.txt:1: 'walk' takes two numbers"},
        {"walk 1 2 3\n", "s.txt:1: 'walk' takes two numbers"},
        {"\nwait -1\n", "s.txt:2: 'wait' takes one number of seconds >= 0"},
        {"wait soon\n", "s.txt:1: 'wait' takes one number"},
        {"jump 1 2\n", "s.txt:1: unknown step 'jump'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
        // A result of 0 from rfind with position 0 means the message starts with the expected
        // text, so a row may hold just the opening words, as the one for "wait soon" does.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::Read("/no/such/script.txt", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace app
