/*
 * Checks the path from a word to a picture to a quad in the world, and the icon pictures beside
 * it. TextRaster paints a word into a bitmap, and TextMesh turns its text into a texture and adds
 * one quad to the frame when collected. The pictures are judged by counting pixels and comparing
 * sizes, not against stored images.
 */
#include "platform/render/text_mesh.h"

#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/data/data_asset.h"
#include "platform/render/draw_frame.h"
#include "platform/render/text_raster.h"
#include "platform/render/texture.h"
#include "platform/render/texture_factory.h"

namespace engine {
namespace {

// The macro must be a string literal, since the compiler joins it to the rest of the path.
const std::string kFont = AIRPORT_SOURCE_DIR "/assets/fonts/Quicksand-Bold.ttf";

// Counts pixels near a colour with some opacity.
int Count(const Bitmap& b, const Color& c) {
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            Color p = b.GetPixel(x, y);
            // The limits leave out the soft, half-transparent edge pixels and shades between fill
            // and outline. The opacity of c itself is not looked at.
            if (p.a > 0.9f && std::abs(p.r - c.r) < 0.1f && std::abs(p.g - c.g) < 0.1f &&
                std::abs(p.b - c.b) < 0.1f)
                ++n;
        }
    return n;
}

TEST(TextRaster, WordsFillTheirWidthInTheFillColourRingedByTheOutline) {
    TextStyle style;
    style.pixelHeight = 48;
    style.fill = {1, 1, 1, 1};
    const Bitmap cafe = TextRaster::Render("CAFE", style, kFont);
    const Bitmap long_word = TextRaster::Render("IMMIGRATION", style, kFont);
    // The height belongs to the style and not to the letters, so words of one style line up.
    EXPECT_EQ(cafe.height, long_word.height);
    EXPECT_GT(long_word.width, cafe.width * 2);
    EXPECT_GT(Count(cafe, style.fill), 100);
    EXPECT_EQ(Count(cafe, {0, 0, 0, 1}), 0) << "no outline asked for";

    style.outline = 4;
    style.outlineColor = {0, 0, 0, 1};
    const Bitmap ringed = TextRaster::Render("CAFE", style, kFont);
    EXPECT_GT(Count(ringed, {0, 0, 0, 1}), 100);
    EXPECT_GT(ringed.width, cafe.width) << "room for the ring";
    // Corners stay clear: the picture is only as large as the word.
    EXPECT_LT(ringed.GetPixel(0, 0).a, 0.01f);
    EXPECT_THROW(TextRaster::Render("X", style, "/no/such/font.ttf"), std::runtime_error);
}

TEST(TextMesh, DrawsOneQuadAsWideAsItsWordAndRepaintsWhenTheTextChanges) {
    // The label is given no font path here, so the asset root is set before it first paints.
    DataAssetBase::SetAssetRoot(AIRPORT_SOURCE_DIR "/assets");
    World world;
    auto& label = world.CreateObject("Label").AddComponent<TextMesh>();
    // At a height of 1 the width is also the word's ratio of width to height.
    label.height = 1.f;
    DrawFrame empty;
    label.Collect(empty);
    EXPECT_EQ(empty.instanceCount(), 0) << "no text, nothing drawn";

    label.text = "CAFE";
    DrawFrame frame;
    label.Collect(frame);
    ASSERT_EQ(frame.instanceCount(), 1);
    const float cafeWidth = label.width();
    EXPECT_GT(cafeWidth, 1.2f) << "four letters are wider than the line is high";
    // The model's first column is the quad's x axis, and its length is the width it is drawn at.
    const Mat4& m = frame.batches[0].instances[0].model;
    EXPECT_NEAR(glm::length(Vec3(m[0])), cafeWidth, 1e-4f);
    EXPECT_TRUE(frame.batches[0].transparent);
    const Texture* cafe = label.texture();

    label.text = "DUTY FREE";
    // Asking for the texture is enough to repaint; no Collect is needed in between. The old
    // pointer is only compared, not followed.
    EXPECT_NE(label.texture(), cafe);
    EXPECT_GT(label.width(), cafeWidth);
    // The same word and style share one picture.
    auto& twin = world.CreateObject("Twin").AddComponent<TextMesh>();
    twin.text = "DUTY FREE";
    EXPECT_EQ(twin.texture(), label.texture());
}

TEST(TextureFactory, AreaIconsAreDistinctSilhouettes) {
    using I = TextureFactory::Icon;
    const I kinds[] = {I::CheckIn, I::Security, I::Lounge, I::Immigration, I::Baggage,
                       I::Cafe,    I::DutyFree, I::Taxi,   I::Parking};
    std::vector<Bitmap> pictures;
    for (I k : kinds) {
        Bitmap b = TextureFactory::IconPicture(32, k);
        int covered = 0;
        // Bytes go in fours with opacity last, so starting at 3 reads only opacity. Of the 1024
        // pixels, more than 102 and fewer than 921 must be mostly opaque, which rules out an empty
        // or a filled square.
        for (int i = 3; i < int(b.rgba.size()); i += 4) covered += b.rgba[size_t(i)] > 128;
        EXPECT_GT(covered, 32 * 32 / 10) << int(k);
        EXPECT_LT(covered, 32 * 32 * 9 / 10) << int(k);
        // Comparing with the earlier pictures before adding this one covers each pair once and
        // never a picture with itself.
        for (const Bitmap& other : pictures) EXPECT_NE(other.rgba, b.rgba) << int(k);
        pictures.push_back(std::move(b));
    }
}

}  // namespace
}  // namespace engine
