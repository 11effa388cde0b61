/*
 * Checks the polygons FillFan builds for partly filled images, in a unit square whose y axis
 * points up. The parameterised cases compare exact vertices at one fill amount. Other radial
 * amounts and directions are checked by area instead, which FanArea gets by treating the vertices
 * as triangles that share the first one. The last test covers both ends of the amount range, in
 * FillFan and in the Image setter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/fill_geometry.h"
#include "platform/ui/image.h"

namespace engine {
namespace {

// Sums half the cross product of each triangle (0, i, i + 1). The absolute value makes clockwise
// and counter-clockwise fans both count as positive, so winding is not checked here. Fewer than
// three vertices give 0.
float FanArea(const std::vector<Vec2>& fan) {
    float area = 0.f;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += 0.5f * std::abs(a.x * b.y - a.y * b.x);
    }
    return area;
}

void ExpectVertices(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
    // A mismatch returns from this helper, which keeps the loop from indexing past the end of got.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "vertex " << i;
    }
}

struct RadialCase {
    const char* name;
    FillOrigin origin;
    bool clockwise;
    std::vector<Vec2> quarter;  // the fan at fill amount 0.25
};

class RadialQuarter : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialQuarter, SweepsFromTheOriginEdgeThroughOneCorner) {
    const RadialCase& c = GetParam();
    ExpectVertices(FillFan(FillMethod::Radial360, c.origin, c.clockwise, 0.25f), c.quarter);
}

// A quarter turn clockwise from the top goes from (0.5, 1) to (1, 0.5). A straight line between
// them would cut off the corner, so (1, 1) has to appear as its own vertex.
INSTANTIATE_TEST_SUITE_P(
    Origins, RadialQuarter,
    ::testing::Values(
        RadialCase{"topClockwise", FillOrigin::Top, true, {{.5f, .5f}, {.5f, 1}, {1, 1}, {1, .5f}}},
        RadialCase{"topCounter", FillOrigin::Top, false, {{.5f, .5f}, {.5f, 1}, {0, 1}, {0, .5f}}},
        RadialCase{
            "bottomClockwise", FillOrigin::Bottom, true, {{.5f, .5f}, {.5f, 0}, {0, 0}, {0, .5f}}},
        RadialCase{
            "rightClockwise", FillOrigin::Right, true, {{.5f, .5f}, {1, .5f}, {1, 0}, {.5f, 0}}},
        RadialCase{
            "leftCounter", FillOrigin::Left, false, {{.5f, .5f}, {0, .5f}, {0, 0}, {.5f, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillGeometry, RadialAreaMatchesTheAmountAtEveryEighth) {
    // From the middle of an edge, each eighth of a turn sweeps exactly an
    // eighth of the square, whatever the origin and direction.
    for (FillOrigin origin :
         {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left})
        for (bool clockwise : {true, false})
            for (int k = 1; k <= 8; ++k)
                EXPECT_NEAR(FanArea(FillFan(FillMethod::Radial360, origin, clockwise, k / 8.f)),
                            k / 8.f, 1e-4f)
                    << "origin " << int(origin) << " clockwise " << clockwise << " k " << k;
}

TEST(FillGeometry, PartialRadialEndsOnTheSweptAngle) {
    // A third of a turn clockwise from the top ends at 120 degrees: on the
    // right edge below the middle, after passing the top-right corner.
    const std::vector<Vec2> fan = FillFan(FillMethod::Radial360, FillOrigin::Top, true, 1.f / 3.f);
    // Centre, top middle, top-right corner and end point. Stopping here on a mismatch also keeps
    // back() from being called on an empty vector.
    ASSERT_EQ(fan.size(), 4u);
    EXPECT_NEAR(fan.back().x, 1.f, 1e-4f);
    // 120 degrees is 30 below the horizontal and the right edge is 0.5 from the centre, so y is
    // 0.5 - 0.5 * 0.577 = 0.211.
    EXPECT_NEAR(fan.back().y, 0.5f - 0.5f * std::tan(glm::radians(30.f)), 1e-4f);
}

struct LinearCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    Vec2 min, max;  // filled part at amount 0.3
};

class LinearFill : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearFill, CoversTheAmountFromTheOriginEdge) {
    const LinearCase& c = GetParam();
    const std::vector<Vec2> fan = FillFan(c.method, c.origin, true, 0.3f);
    // The two corners expand counter-clockwise from the bottom left; the same corners in another
    // order would fail.
    ExpectVertices(fan, {c.min, {c.max.x, c.min.y}, c.max, {c.min.x, c.max.y}});
}

INSTANTIATE_TEST_SUITE_P(
    Methods, LinearFill,
    ::testing::Values(
        LinearCase{"fromLeft", FillMethod::Horizontal, FillOrigin::Left, {0, 0}, {.3f, 1}},
        LinearCase{"fromRight", FillMethod::Horizontal, FillOrigin::Right, {.7f, 0}, {1, 1}},
        LinearCase{"fromBottom", FillMethod::Vertical, FillOrigin::Bottom, {0, 0}, {1, .3f}},
        LinearCase{"fromTop", FillMethod::Vertical, FillOrigin::Top, {0, .7f}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillGeometry, EmptyAndOutOfRangeAmounts) {
    EXPECT_TRUE(FillFan(FillMethod::Radial360, FillOrigin::Top, true, 0.f).empty());
    EXPECT_TRUE(FillFan(FillMethod::Horizontal, FillOrigin::Left, true, -2.f).empty());
    EXPECT_NEAR(FanArea(FillFan(FillMethod::Vertical, FillOrigin::Bottom, true, 7.f)), 1.f, 1e-5f);
    // No fill method draws the whole square whatever the amount says.
    EXPECT_NEAR(FanArea(FillFan(FillMethod::None, FillOrigin::Bottom, true, 0.f)), 1.f, 1e-5f);

    // The setter clamps the stored amount, so the comparisons can be exact.
    Image image;
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.f);
    image.SetFillAmount(-0.25f);
    EXPECT_EQ(image.fillAmount(), 0.f);
}

}  // namespace
}  // namespace engine
