/*
 * Builds navigation meshes from small scenes and questions them through point sampling and path
 * finding. The scenes are laid out with the fixture's helpers, then built, and queries are made
 * only after a build, because marking a floor or obstacle does not by itself produce a mesh.
 * Expected values come from the geometry of the scene plus the agent radius and cell size read
 * from the settings. The last tests feed in surfaces that cannot be built and check both the error
 * text and what remains of the mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "nav_world.h"
#include "platform/navigation/nav_mesh_builder.h"

namespace engine::testing {
namespace {

using NavMeshTest = NavWorld;

// Adds up the straight segments between neighbouring corners. The index starts at 1, so an empty
// list or a single corner gives 0.
float PathLength(const std::vector<Vec3>& corners) {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

// Where the mesh ends along +x from the centre of a floor at the origin.
float MeshEdgeX(Navigation& nav) {
    // The search sphere reaches from x = 40 down to x = 5, so it finds the edge of a floor that
    // ends near x = 10. The nearest point has z = 0 only while that edge runs straight along z
    // there, so obstacles must stay clear of it.
    const std::optional<Vec3> edge = nav.SamplePosition(Vec3(40, 0, 0), 35);
    EXPECT_TRUE(edge.has_value());
    // The expectation above does not end the test, so a missing edge still needs a value to
    // return.
    return edge ? edge->x : 0.f;
}

TEST_F(NavMeshTest, SamplePositionFindsOnlyWhatLiesWithinTheRadius) {
    Floor(Vec3(0), Vec2(20, 20));
    Obstacle(Vec3(-5, 0, -5), Vec3(4, 2, 4));
    BuildOrFail();
    const float edge = MeshEdgeX(nav);
    // The mesh stops at least the agent radius short of the floor's edge,
    // rounded out to whole voxels.
    EXPECT_LE(edge, 10 - nav.settings().agentRadius);
    EXPECT_GE(edge, 10 - nav.settings().agentRadius - 2 * nav.settings().cellSize);

    struct Case {
        const char* what;
        Vec3 point;
        float radius;
        std::optional<Vec3> expected;
    };
    // The slanted case is 0.9 off on two axes: each is under the radius of 1, but the distance is
    // about 1.27, so a search that tested only a box would wrongly succeed. The obstacle covers x
    // and z from -7 to -3, which puts the nearest possible mesh at least 2 from its middle.
    const Case cases[] = {
        {"on the floor", {2, 0, 3}, 0.1f, Vec3(2, 0, 3)},
        {"half a unit above the floor", {2, 0.5f, 3}, 1, Vec3(2, 0, 3)},
        {"1.5 above the floor, radius 1", {2, 1.5f, 3}, 1, std::nullopt},
        {"1.5 off the mesh edge, radius 1", {edge + 1.5f, 0, 0}, 1, std::nullopt},
        {"1.5 off the mesh edge, radius 1.6", {edge + 1.5f, 0, 0}, 1.6f, Vec3(edge, 0, 0)},
        // Inside the search box's corner but outside the sphere.
        {"diagonally off the edge", {edge + 0.9f, 0.9f, 0}, 1, std::nullopt},
        {"in the middle of an obstacle", {-5, 0, -5}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Vec3> hit = nav.SamplePosition(c.point, c.radius);
        // This has to be the asserting form: it leaves the test on a mismatch, so a hit below
        // guarantees that the expected point exists before it is dereferenced.
        ASSERT_EQ(hit.has_value(), c.expected.has_value());
        if (hit) {
            EXPECT_LT(glm::distance(*hit, *c.expected), 0.05f);
        }
    }
}

TEST_F(NavMeshTest, PathGoesAroundAThinWall) {
    // The wall covers x = -10 to 4, so its left end meets the floor's edge and the one way through
    // is on the right. Both path ends are at x = -5, which is 9 units from the open end.
    Floor(Vec3(0), Vec2(20, 20));
    // Thinner than a voxel, open only beyond x = 4.
    Obstacle(Vec3(-3, 0, 0), Vec3(14, 2, 0.1f));
    BuildOrFail();
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav.CalculatePath(Vec3(-5, 0, -5), Vec3(-5, 0, 5), corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(glm::distance(corners.front(), Vec3(-5, 0, -5)), 0.05f);
    EXPECT_LT(glm::distance(corners.back(), Vec3(-5, 0, 5)), 0.05f);
    // Around the wall's end and back, no shorter than the two legs to the
    // wall's end pushed out by the agent radius.
    EXPECT_GT(PathLength(corners), 2 * std::hypot(9 + nav.settings().agentRadius, 5.f));
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vec3 a = corners[i - 1], b = corners[i];
        // Segments that stay on one side of the wall's line are skipped. What remains has ends of
        // differing sign in z, so the division below cannot be by zero.
        if ((a.z < 0) == (b.z < 0)) continue;
        // Interpolates x to where the segment meets z = 0. From (4, -1) to (6, 1), for example,
        // that is 4 + 2 * 1 / 2 = 5.
        const float crossX = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
        EXPECT_GT(crossX, 4 + nav.settings().agentRadius - 0.01f) << "segment " << i;
    }
}

TEST_F(NavMeshTest, AFloorOfManyTilesIsOneMeshAcrossTheSeams) {
    // 80 x 80 units: tiles start at the floor's corner (-40, -40), so seams
    // run along x = -8 and x = 24 and the same on z.
    const float tile = NavMeshBuilder::kTileCells * nav.settings().cellSize;
    ASSERT_LT(tile, 80.f) << "the floor must span several tiles";
    const float seam = -40 + tile;
    Floor(Vec3(0), Vec2(80, 80));
    Obstacle(Vec3(seam, 0, 10), Vec3(4, 2, 4));  // straddles a seam
    BuildOrFail();
    std::vector<Vec3> corners;
    // This line crosses the x seams at -8 and 24 and the z seam at -8, the last near x = 28. The
    // obstacle starts at z = 8 and does not interfere.
    ASSERT_TRUE(nav.CalculatePath(Vec3(-35, 0, -35), Vec3(35, 0, -5), corners));
    EXPECT_EQ(corners.size(), 2u) << "open ground is one straight line whatever tiles it crosses";
    EXPECT_NEAR(PathLength(corners), std::hypot(70.f, 30.f), 0.1f);
    // Samples on an x seam, just beside it and on a z seam. The small radius means that even a
    // narrow gap between tiles would show.
    for (const Vec3& p : {Vec3(seam, 0, -20), Vec3(seam + 0.1f, 0, -20), Vec3(-20, 0, seam)}) {
        const auto on = nav.SamplePosition(p, 0.05f);
        ASSERT_TRUE(on) << "no edge along a seam at " << p.x << ", " << p.z;
        EXPECT_LT(glm::distance(*on, p), 0.05f);
    }
    EXPECT_FALSE(nav.SamplePosition(Vec3(-39.8f, 0, 0), 0.1f)) << "the outer edge keeps its margin";
    EXPECT_FALSE(nav.SamplePosition(Vec3(seam, 0, 10), 0.1f)) << "carved on both sides of the seam";
    // The ends are 12 apart with the box between them. Rounding just the bare box takes 4.47 + 4 +
    // 4.47 = 12.94, so a length above 12.5 shows a real detour.
    ASSERT_TRUE(nav.CalculatePath(Vec3(seam - 6, 0, 10), Vec3(seam + 6, 0, 10), corners));
    EXPECT_GE(corners.size(), 3u);
    EXPECT_GT(PathLength(corners), 12.5f);
}

TEST_F(NavMeshTest, TurnedObstacleCarvesItsOwnFootprint) {
    Floor(Vec3(0), Vec2(20, 20));
    // A 4 x 4 box turned 45 degrees: a diamond reaching 2.83 along each axis.
    Obstacle(Vec3(0), Vec3(4, 2, 4), 45);
    BuildOrFail();
    EXPECT_FALSE(nav.SamplePosition(Vec3(2.2f, 0, 0), 0.1f)) << "inside the diamond";
    EXPECT_FALSE(nav.SamplePosition(Vec3(0, 0, -2.2f), 0.1f)) << "inside the diamond";
    // The diamond holds points with |x| + |z| up to 2.83. This one sums to 4 and lies about 0.83
    // from the nearest side, which must leave room for the agent radius; carving the unturned box
    // would remove it.
    EXPECT_TRUE(nav.SamplePosition(Vec3(2.0f, 0, 2.0f), 0.1f)) << "in the box's unturned corner";
}

TEST_F(NavMeshTest, ObstacleAboveHeadroomLeavesTheFloorWalkable) {
    Floor(Vec3(0), Vec2(20, 20));
    // A sign hanging from 3 to 4 units up.
    Obstacle(Vec3(0, 3, 0), Vec3(4, 1, 4));
    BuildOrFail();
    EXPECT_TRUE(nav.SamplePosition(Vec3(0), 0.1f));
}

TEST_F(NavMeshTest, RaisedPlatformIsWalkableAtItsHeight) {
    Floor(Vec3(0), Vec2(20, 20));
    Floor(Vec3(30, 1.5f, 0), Vec2(10, 10), "Platform");
    BuildOrFail();
    const std::optional<Vec3> top = nav.SamplePosition(Vec3(30, 2, 0), 1);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 1.5f, 0.1f);
    std::vector<Vec3> corners;
    // A path call may succeed and still stop short of the target, so both outcomes are accepted
    // unless the last corner is at the platform. The corners are read only after success.
    EXPECT_FALSE(nav.CalculatePath(Vec3(0), Vec3(30, 1.5f, 0), corners) &&
                 glm::distance(corners.back(), Vec3(30, 1.5f, 0)) < 0.1f)
        << "the platform stands apart: no path reaches it";
}

TEST_F(NavMeshTest, SlopesSteeperThanTheLimitAreNotWalkable) {
    struct Case {
        float tilt;
        bool walkable;
    };
    for (const Case c : {Case{20, true}, Case{60, false}}) {
        SCOPED_TRACE(c.tilt);
        // A separate host for each tilt keeps the first ramp out of the second build, where its
        // walkable surface would hide the failure.
        HeadlessHost other;
        Navigation& n = other.world().AddSubsystem(std::make_unique<Navigation>());
        SceneObject& ramp = other.world().CreateObject("Ramp");
        ramp.transform().SetEulerAngles(Vec3(c.tilt, 0, 0));
        ramp.AddComponent<NavSurface>(Vec3(0), Vec3(10, 0, 10));
        // With nothing walkable left, the build itself fails instead of yielding an empty mesh,
        // and its message names the setting to change.
        EXPECT_EQ(n.Build(other.world()), c.walkable) << n.lastError();
        if (!c.walkable) {
            EXPECT_NE(n.lastError().find("agentMaxSlope"), std::string::npos);
        }
    }
}

TEST_F(NavMeshTest, BadSceneSaysHowToFixIt) {
    EXPECT_FALSE(nav.Build(world));
    EXPECT_NE(nav.lastError().find("add a NavSurface"), std::string::npos) << nav.lastError();

    SceneObject& hall = world.CreateObject("Hall");
    SceneObject& strip = world.CreateObject("Strip", &hall);
    // A surface with no depth in z has no area. Nesting it under a parent checks that the error
    // gives the object's full path, not just its own name.
    strip.AddComponent<NavSurface>(Vec3(0), Vec3(10, 0, 0));
    EXPECT_FALSE(nav.Build(world));
    EXPECT_NE(nav.lastError().find("'Hall/Strip'"), std::string::npos) << nav.lastError();
    EXPECT_FALSE(nav.built()) << "a failed build keeps what was there: nothing";
}

TEST_F(NavMeshTest, FailedRebuildKeepsThePreviousMesh) {
    Floor(Vec3(0), Vec2(20, 20));
    BuildOrFail();
    // One surface without width fails the whole build although the floor beside it is good, so the
    // query below is answered by the mesh from the first build.
    world.CreateObject("Broken").AddComponent<NavSurface>(Vec3(0), Vec3(0, 0, 5));
    EXPECT_FALSE(nav.Build(world));
    EXPECT_TRUE(nav.SamplePosition(Vec3(0), 0.1f));
}

}  // namespace
}  // namespace engine::testing
