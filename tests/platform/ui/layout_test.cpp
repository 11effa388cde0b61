/*
 * Checks where RectElements land on the canvas and how canvas units map to screen pixels. A
 * rectangle is resolved from its parent's rectangle through anchors, pivot, position and size, and
 * a parent's scale carries down to its children. The canvas then picks one scale factor for the
 * screen and flips y, because canvas y grows upwards and pixel y downwards. The tests read results
 * straight after the setters, without stepping a frame, so layout and scale have to be current on
 * every read.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_element.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

void ExpectRect(const CanvasRect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vec2 min, max;  // expected canvas rect on the 1080 x 1920 reference
};

// Uses WithParamInterface rather than TestWithParam because UiFixture already brings in
// ::testing::Test, and a second copy of that base would be ambiguous.
class AnchorLayout : public UiFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorLayout, PlacesTheRectOnTheReferenceCanvas) {
    const AnchorCase& c = GetParam();
    SceneObject& o = world.CreateObject("E", &canvasObject);
    auto& r = o.AddComponent<RectElement>();
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetAnchoredPosition(c.position);
    r.SetSizeDelta(c.sizeDelta);
    ExpectRect(r.canvasRect(), c.min, c.max);
}

// The size is the anchor span plus sizeDelta, and the pivot sits at the anchor point plus the
// position. For bottomStretchBar the width is 1080 - 100 = 980 centred on x = 540, giving 50 to
// 1030; the anchors meet vertically, so the height is just 40, from 50 to 90. A negative sizeDelta
// therefore means margins when the anchors are apart.
INSTANTIATE_TEST_SUITE_P(Cases, AnchorLayout,
                         ::testing::Values(AnchorCase{"centre",
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {200, 100},
                                                      {440, 910},
                                                      {640, 1010}},
                                           AnchorCase{"topLeftCornerPivot",
                                                      {0, 1},
                                                      {0, 1},
                                                      {0, 1},
                                                      {20, -30},
                                                      {300, 80},
                                                      {20, 1810},
                                                      {320, 1890}},
                                           AnchorCase{"topRightMoneyCounter",
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-40, -40},
                                                      {360, 120},
                                                      {680, 1760},
                                                      {1040, 1880}},
                                           AnchorCase{"bottomStretchBar",
                                                      {0, 0},
                                                      {1, 0},
                                                      {.5f, 0},
                                                      {0, 50},
                                                      {-100, 40},
                                                      {50, 50},
                                                      {1030, 90}},
                                           AnchorCase{"fullStretchWithMargins",
                                                      {0, 0},
                                                      {1, 1},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {-40, -60},
                                                      {20, 30},
                                                      {1060, 1890}},
                                           AnchorCase{"pivotOffsetsFromAnchor",
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {0, 100},
                                                      {650, 100},
                                                      {540, 1060},
                                                      {1190, 1160}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    RectElement& panel =
        Element(canvasObject, "Panel", {.5f, .5f}, {.5f, .5f}, {0, 0}, {800, 1000});
    // The panel covers (140, 460) to (940, 1460). The title's top-centre pivot hangs 20 below the
    // panel's top edge, so its own top is at 1440.
    RectElement& title = Element(panel.object(), "Title", {.5f, 1}, {.5f, 1}, {0, -20}, {400, 100});
    ExpectRect(title.canvasRect(), {340, 1340}, {740, 1440});
    // The panel's punch-scale about its centre (540, 960) scales the child too.
    panel.SetScale(2.f);
    // Distances from the centre double: the left edge goes from 540 - 200 to 540 - 400 = 140, and
    // the bottom from 960 + 380 to 960 + 760 = 1720.
    ExpectRect(title.canvasRect(), {140, 1720}, {940, 1920});
    // An object without a RectElement passes its parent's rectangle through.
    SceneObject& group = world.CreateObject("Group", &panel.object());
    RectElement& corner = Element(group, "Corner", {0, 0}, {0, 0}, {0, 0}, {10, 10});
    // The scaled panel's bottom-left corner is (540 - 800, 960 - 1000) = (-260, -40), and the
    // 10-unit square doubles to 20. Rectangles may leave the canvas; they are not clamped to it.
    ExpectRect(corner.canvasRect(), {-260, -40}, {-240, -20});
}

// Each element sits 10 units right of its parent's centre: the deepest of a
// long chain (deeper than the layout keeps on the stack) adds every step.
TEST_F(UiFixture, ADeepChainLaysOutEveryStep) {
    // Depths 15, 16 and 17 catch an off-by-one around sixteen steps, and 40 goes well beyond.
    // Every depth must be at least 1, or e would still be null when it is read below.
    for (int depth : {1, 15, 16, 17, 40}) {
        SceneObject* parent = &canvasObject;
        RectElement* e = nullptr;
        for (int i = 0; i < depth; ++i) {
            e = &Element(*parent, "Step", {.5f, .5f}, {.5f, .5f}, {10, 0}, {100, 100});
            parent = &e->object();
        }
        const float x = 540 + 10.f * float(depth);
        ExpectRect(e->canvasRect(), {x - 50, 910}, {x + 50, 1010});
    }
}

struct ScreenCase {
    const char* name;
    Vec2 screen;
    CanvasScaleMode mode;
    // Screen pixels per canvas unit, so canvasSize is screen divided by scale.
    float scale;
    Vec2 canvasSize;
};

class ScreenScaling : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenScaling, ScalesTheReferenceCanvasToTheScreen) {
    const ScreenCase& c = GetParam();
    overlay.SetScreenSize(c.screen);
    canvas.SetScaleMode(c.mode);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
    EXPECT_NEAR(canvas.size().x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(canvas.size().y, c.canvasSize.y, 1e-2f);
    // A top-right element keeps hugging the screen's top-right corner.
    RectElement& money = Element(canvasObject, "Money", {1, 1}, {1, 1}, {-40, -40}, {360, 120});
    const Vec2 topRight = canvas.CanvasToScreen(money.canvasRect().max);
    // The corner is 40 canvas units in from each edge, which is 40 * scale pixels. At scale 0.5 on
    // a 540 x 960 screen it lands on pixel (520, 20), measured from the top left.
    EXPECT_NEAR(topRight.x, c.screen.x - 40 * c.scale, 1e-2f);
    EXPECT_NEAR(topRight.y, 40 * c.scale, 1e-2f);
}

// Fit takes the smaller of the two screen-to-reference ratios, so the whole reference stays
// visible and the other axis gains room. For the square window these are 1 and 0.5625; 0.5625 wins
// and the canvas becomes 1080 / 0.5625 = 1920 on both sides. The match modes use one axis only and
// do not turn the reference in landscape: 1920 / 1080 leaves a height of 607.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenScaling,
    ::testing::Values(
        ScreenCase{"halfSizePhone", {540, 960}, CanvasScaleMode::Fit, 0.5f, {1080, 1920}},
        ScreenCase{"squareWindowFits", {1080, 1080}, CanvasScaleMode::Fit, 0.5625f, {1920, 1920}},
        // Landscape fits the turned reference: the same size as in portrait.
        ScreenCase{"landscapeFitsTurned", {960, 540}, CanvasScaleMode::Fit, 0.5f, {1920, 1080}},
        ScreenCase{"wideLandscapeFits", {2400, 1080}, CanvasScaleMode::Fit, 1.f, {2400, 1080}},
        ScreenCase{"landscapeMatchWidth",
                   {1920, 1080},
                   CanvasScaleMode::MatchWidth,
                   1920.f / 1080.f,
                   {1080, 607.5f}},
        ScreenCase{"tallPhoneMatchHeight",
                   {1080, 2400},
                   CanvasScaleMode::MatchHeight,
                   1.25f,
                   {864, 1920}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, HalfSizeScreenMapsCanvasPointsToHalfThePixels) {
    overlay.SetScreenSize({540, 960});
    RectElement& button = Element(canvasObject, "Button", {0, 0}, {0, 0}, {100, 200}, {200, 100});
    // Pivot (0.5, 0.5) at canvas (100, 200): pixel (50, 960 - 100).
    const Vec2 px = button.screenPosition();
    EXPECT_NEAR(px.x, 50.f, 1e-3f);
    EXPECT_NEAR(px.y, 860.f, 1e-3f);
    // This is the screen's middle, where flipping y changes nothing; the button's position above
    // is what tests the flip.
    EXPECT_NEAR(canvas.ScreenToCanvas({270, 480}).x, 540.f, 1e-3f);
    EXPECT_NEAR(canvas.ScreenToCanvas({270, 480}).y, 960.f, 1e-3f);
}

TEST_F(UiFixture, SetCanvasPositionPutsThePivotOnThePointUnderAScaledParent) {
    RectElement& panel = Element(canvasObject, "Panel", {0, 0}, {0, 0}, {300, 300}, {400, 400});
    panel.SetScale(0.5f);
    RectElement& icon = Element(panel.object(), "Icon", {1, 1}, {.5f, .5f}, {0, 0}, {50, 50});
    // The setter has to undo the parent's scale. The panel's top-right corner, the icon's anchor,
    // is at (500, 500), so the pivot must move (400, 1000) on the canvas, which is (800, 2000) in
    // the panel's own units.
    icon.SetCanvasPosition({900, 1500});
    EXPECT_NEAR(icon.canvasPosition().x, 900.f, 1e-3f);
    EXPECT_NEAR(icon.canvasPosition().y, 1500.f, 1e-3f);
    // The size on the canvas is halved by the parent's scale.
    EXPECT_NEAR(icon.canvasRect().size().x, 25.f, 1e-3f);
}

TEST_F(UiFixture, ReferenceSizeMustBePositive) {
    // A zero reference width would leave the width ratio dividing by zero. Afterwards the
    // reference is the default size.
    canvas.SetReferenceSize({0, 1920});
    EXPECT_EQ(canvas.referenceSize(), Canvas::kReferenceSize);
}

}  // namespace
}  // namespace engine::testing
