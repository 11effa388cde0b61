/*
 * Checks a smooth curve through authored points and the component that places an object along it
 * by a fraction from 0 to 1. Some tests sample the curve directly to measure its spacing and
 * shape; the others set the fraction and read back the object's position and facing. Setting it
 * through the method places the object at once, while writing the fields directly takes effect in
 * the next frame. Positions are compared by distance, and headings modulo a full turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/navigation/path_follower.h"
#include "platform/navigation/smooth_path.h"

namespace engine {
namespace {

// Heading about y with +z as 0 and +x as 90 degrees, hence x before z in the arctangent. Height is
// ignored, so a climbing direction gives the same yaw as a level one.
float Yaw(const Vec3& forward) {
    return WrapDegrees(glm::degrees(std::atan2(forward.x, forward.z)));
}

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_LT(glm::distance(a, b), tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

class PathFollowerTest : public ::testing::Test {
protected:
    HeadlessHost host;
    World& world = host.world();

    // The points are assigned after the component has been added, so the follower has to take up a
    // path that arrives later. A null parent leaves the object at the root.
    PathFollower& Follower(std::vector<Vec3> points, SceneObject* parent = nullptr) {
        SceneObject& o = world.CreateObject("Car", parent);
        PathFollower& f = o.AddComponent<PathFollower>();
        f.points = std::move(points);
        return f;
    }
};

TEST_F(PathFollowerTest, PlacesAtStartMiddleAndEndFacingAlong) {
    // An L of two equal arms: halfway by distance is the corner, where the
    // rounded path faces between the two arms.
    PathFollower& f = Follower({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    struct Case {
        float percent;
        Vec3 position;
        float yaw;
    };
    for (const Case c :
         {Case{0, {0, 0, 0}, 90}, Case{0.5f, {10, 0, 0}, 45}, Case{1, {10, 0, 10}, 0}}) {
        SCOPED_TRACE(c.percent);
        f.SetPercent(c.percent);
        ExpectNear(f.transform().position(), c.position, 0.02f);
        // The remainder brings the difference into -180 to 180, so a yaw of 359.9 against an
        // expected 0 counts as 0.1 off and not almost a full turn.
        EXPECT_NEAR(std::remainder(Yaw(f.transform().forward()) - c.yaw, 360.f), 0, 0.5f);
    }
}

TEST_F(PathFollowerTest, EqualStepsOfPercentCoverEqualDistances) {
    // Uneven point spacing: a walk by point index would bunch up.
    const SmoothPath path({{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {12, 0, 6}, {14, 0, 20}});
    std::vector<Vec3> at;
    for (int i = 0; i <= 100; ++i) at.push_back(path.Evaluate(i / 100.f).position);
    float walked = 0;
    for (int i = 1; i <= 100; ++i) walked += glm::distance(at[i - 1], at[i]);
    // Straight chords cut slightly inside the curve, so the sum may fall a little short of the
    // length. The per-step tolerance below is a tenth of a step: a thousandth of the length
    // against a hundredth.
    EXPECT_NEAR(walked, path.length(), path.length() * 0.002f);
    for (int i = 1; i <= 100; ++i)
        EXPECT_NEAR(glm::distance(at[i - 1], at[i]), path.length() / 100, path.length() * 0.001f)
            << "step " << i;
}

TEST_F(PathFollowerTest, PassesThroughEveryAuthoredPoint) {
    // The second point is given twice, which makes a segment of zero length that the curve has to
    // survive.
    const std::vector<Vec3> points = {{0, 0, 0}, {4, 0, 3}, {4, 0, 3}, {8, 0, -2}, {12, 2, 0}};
    const SmoothPath path(points);
    for (const Vec3& p : points) {
        // The straight lines between the points add up to about 16.3, so 4000 even steps lie
        // roughly 0.004 apart. That is fine enough for a sample to land within 0.01 of a point the
        // curve really passes through.
        float best = 1e9f;
        for (int i = 0; i <= 4000; ++i)
            best = std::min(best, glm::distance(path.Evaluate(i / 4000.f).position, p));
        EXPECT_LT(best, 0.01f);
    }
}

TEST_F(PathFollowerTest, ClimbingPathPitchesTheObjectUp) {
    PathFollower& f = Follower({{0, 0, 0}, {0, 10, 10}});
    f.SetPercent(0.5f);
    ExpectNear(f.transform().position(), {0, 5, 5}, 1e-3f);
    // The whole vector is compared because the yaw helper would not notice a missing pitch.
    ExpectNear(f.transform().forward(), glm::normalize(Vec3(0, 1, 1)), 1e-3f);
}

TEST_F(PathFollowerTest, ParentSpacePathMovesWithItsParent) {
    SceneObject& root = world.CreateObject("Rank");
    root.transform().SetPosition({100, 0, 0});
    root.transform().SetEulerAngles({0, 90, 0});
    PathFollower& f = Follower({{0, 0, 0}, {0, 0, 10}}, &root);
    // The space must be chosen before the fraction is set, since that call already places the
    // object and no frame runs before the check.
    f.space = PathFollower::Space::Parent;
    f.SetPercent(1);
    // Local +z is world +x under a parent turned 90 degrees.
    ExpectNear(f.transform().position(), {110, 0, 0}, 1e-3f);
    EXPECT_NEAR(std::remainder(Yaw(f.transform().forward()) - 90, 360.f), 0, 0.1f);
}

TEST_F(PathFollowerTest, TweenDrivesItAndDirectWritesCatchUpInTheLateStep) {
    PathFollower& f = Follower({{0, 0, 0}, {20, 0, 0}});
    Tweens::Float([&] { return f.percent; }, [&](float v) { f.SetPercent(v); }, 1.f, 1.f)
        .SetEase(Ease::Linear);
    // Thirty frames are half of the one-second tween, so the object is halfway along 20 units. One
    // frame moves it about 0.33, so the tolerance of 0.05 would reveal a step too many or too few.
    host.StepFrames(30);
    ExpectNear(f.transform().position(), {10, 0, 0}, 0.05f);
    // This makes 70 frames in all, past the tween's end. The object must stay at the end, and the
    // finished tween no longer overwrites the fraction written below.
    host.StepFrames(40);
    ExpectNear(f.transform().position(), {20, 0, 0}, 1e-3f);

    f.percent = 0.25f;
    host.StepFrame();
    ExpectNear(f.transform().position(), {5, 0, 0}, 1e-3f);
    // The fraction is still 0.25, now of a path 8 long, which gives z = 2.
    f.points = {{0, 0, 0}, {0, 0, 8}};
    host.StepFrame();
    SCOPED_TRACE("new points are picked up");
    ExpectNear(f.transform().position(), {0, 0, 2}, 1e-3f);
}

TEST_F(PathFollowerTest, OutOfRangePercentClampsToTheEnds) {
    PathFollower& f = Follower({{0, 0, 0}, {20, 0, 0}});
    f.SetPercent(1.5f);
    // The clamped value is what gets stored, so a reader of the field does not see 1.5.
    EXPECT_EQ(f.percent, 1.f);
    ExpectNear(f.transform().position(), {20, 0, 0}, 1e-3f);
    f.SetPercent(-1);
    ExpectNear(f.transform().position(), {0, 0, 0}, 1e-3f);
}

}  // namespace
}  // namespace engine
