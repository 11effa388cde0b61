#include "platform/ui/sprite_library.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Built-ins are painted on demand: the size told beforehand must be the size
// painted, or layouts sized from it would not match the picture drawn.
TEST(SpriteLibrary, EveryBuiltInPaintsAtTheSizeItTellsBeforehand) {
    SpriteLibrary library;
    for (const std::string& name : library.names()) {
        SCOPED_TRACE(name);
        const std::optional<SpriteSize> told = library.SizeOf(name);
        ASSERT_TRUE(told);
        const SpritePixels* painted = library.Find(name);
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(painted->width, told->width);
        EXPECT_EQ(painted->height, told->height);
        EXPECT_EQ(painted->border, told->border);
        EXPECT_EQ(painted->rgba.size(), size_t(told->width) * told->height * 4);
    }
    EXPECT_FALSE(library.SizeOf("noSuchSprite"));
    EXPECT_EQ(library.Find("noSuchSprite"), nullptr);
}

TEST(SpriteLibrary, AllPaintsEverySpriteAndAnAddedOneReplacesABuiltIn) {
    SpriteLibrary library;
    SpritePixels dot;
    dot.width = dot.height = 2;
    dot.rgba.assign(16, 255);
    const uint64_t before = library.version();
    ASSERT_TRUE(library.Add("coin", dot));
    EXPECT_GT(library.version(), before);
    EXPECT_EQ(library.SizeOf("coin")->width, 2);
    for (const auto& [name, pixels] : library.all()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pixels.rgba.size(), size_t(pixels.width) * pixels.height * 4);
    }
    EXPECT_EQ(library.Find("coin")->rgba, dot.rgba);
}

}  // namespace
}  // namespace engine
