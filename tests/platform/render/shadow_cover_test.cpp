/*
 * Checks which parts of a frame count as floors and how the shadow cover is laid over them. The
 * tests build a sunlit frame and add meshes to it, and AddMesh marks the floors as it batches
 * them. For the cover, Update has to read the frame before LevelOf, Covers or vertices are asked.
 * The expected values are worked out by hand from the 45° sun.
 */
#include "platform/render/shadow_cover.h"

#include <gtest/gtest.h>

#include "platform/render/draw_frame.h"
#include "platform/render/material.h"

namespace engine {
namespace {

// The size is applied first, along the part's own axes, and only then is the part turned and
// moved, so a turned slab keeps its thickness.
Mat4 At(const Vec3& position, const Vec3& size, const Vec3& euler = Vec3(0)) {
    Mat4 m = glm::translate(Mat4(1), position);
    if (euler != Vec3(0)) m *= glm::mat4_cast(QuatFromEuler(euler));
    return glm::scale(m, size);
}

// A sun whose shadows fall toward +x (a 45° sun: a caster's shadow reaches
// as far as it is tall), and a light view over 40 m around the origin.
DrawFrame SunlitFrame() {
    DrawFrame frame;
    frame.environment.lightDirection = glm::normalize(Vec3(1, -1, 0));
    const Vec3 d = frame.environment.lightDirection;
    // The light looks along d from one unit behind the origin, and the depth range of -60 to 60
    // takes in casters behind that point too. The up vector works because d is not vertical.
    frame.lightViewProjection = glm::orthoLH_NO(-20.f, 20.f, -20.f, 20.f, -60.f, 60.f) *
                                glm::lookAtLH(-d, Vec3(0), Vec3(0, 1, 0));
    return frame;
}

TEST(DrawFrame, CountsThinLevelOpaqueLitPartsAsFloors) {
    Material plain, glass, sign, cutout;
    glass.transparent = true;
    sign.unlit = true;
    cutout.SetColor({1, 1, 1, 0.01f});
    struct Case {
        const char* what;
        PrimitiveShape shape;
        const Material* material;
        Mat4 model;
        bool floor;
        float top;
    };
    // A floor's top is its centre plus half its thickness: the counter at 1.15, 0.1 thick, gives
    // 1.2. Turning about y keeps a slab level, tilting about x makes a ramp. The small part is as
    // thin as the slabs but only 0.5 by 0.25 across, so being thin is not enough.
    const Case cases[] = {
        {"a ground plane", PrimitiveShape::Plane, &plain, At({0, 0, 0}, {40, 1, 40}), true, 0},
        {"a floor slab", PrimitiveShape::Box, &plain, At({0, 0.05f, 0}, {44, 0.1f, 42}), true,
         0.1f},
        {"a counter top", PrimitiveShape::Box, &plain, At({2, 1.15f, 0}, {3, 0.1f, 1}), true, 1.2f},
        {"a turned slab", PrimitiveShape::Box, &plain, At({0, 0, 0}, {4, 0.1f, 4}, {0, 30, 0}),
         true, 0.05f},
        {"a box", PrimitiveShape::Box, &plain, At({0, 1, 0}, {2, 2, 2}), false, 0},
        {"a thin small part", PrimitiveShape::Box, &plain, At({0, 1, 0}, {0.5f, 0.1f, 0.25f}),
         false, 0},
        {"a ramp", PrimitiveShape::Plane, &plain, At({0, 1, 0}, {4, 1, 4}, {20, 0, 0}), false, 0},
        {"glass", PrimitiveShape::Plane, &glass, At({0, 0, 0}, {4, 1, 4}), false, 0},
        {"an unlit sign", PrimitiveShape::Plane, &sign, At({0, 0, 0}, {4, 1, 4}), false, 0},
        {"a faded part", PrimitiveShape::Plane, &cutout, At({0, 0, 0}, {4, 1, 4}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFrame frame = SunlitFrame();
        frame.AddMesh(c.shape, *c.material, c.model, true);
        ASSERT_EQ(frame.batches.size(), 1u);
        EXPECT_EQ(frame.batches[0].floor, c.floor);
        if (c.floor) {
            EXPECT_NEAR(frame.batches[0].floorTop, c.top, 1e-3f);
        }
        frame.environment.shadows = false;
        frame.Clear();
        // Dropping the old batch makes sure that batches[0] below is the one added without
        // shadows.
        frame.batches.clear();
        frame.AddMesh(c.shape, *c.material, c.model, true);
        EXPECT_FALSE(frame.batches[0].floor) << "without shadows nothing needs to know";
    }
}

// The cover holds the floor under a caster's shadow, on every level the
// shadow reaches, and leaves the open floor and what a higher floor hides.
TEST(ShadowCover, HoldsTheFloorUnderEachShadowAndNothingInTheOpen) {
    Material plain;
    DrawFrame frame = SunlitFrame();
    frame.AddMesh(PrimitiveShape::Plane, plain, At({0, 0, 0}, {40, 1, 40}), true);
    // A platform 1 m up with a post on it, and a 4 m tower on the ground.
    frame.AddMesh(PrimitiveShape::Box, plain, At({-10, 0.95f, 0}, {6, 0.1f, 6}), false);
    frame.AddMesh(PrimitiveShape::Box, plain, At({-11, 2, 0}, {0.4f, 2, 0.4f}), true);
    frame.AddMesh(PrimitiveShape::Box, plain, At({0, 2, 0}, {1, 4, 1}), true);
    ShadowCover cover;
    ASSERT_TRUE(cover.Update(frame, true));
    const int ground = cover.LevelOf(0), platform = cover.LevelOf(1);
    ASSERT_GE(ground, 0);
    ASSERT_GE(platform, 0);
    struct Case {
        const char* what;
        int level;
        float x, z;
        bool covered;
    };
    // The tower spans x -0.5 to 0.5 and is 4 tall, so its shadow ends at x = 4.5 and stays within
    // 0.5 of z = 0. The post stands on the platform's top at y = 1 and rises to 3, so its shadow
    // there ends at -10.8 + 2 = -8.8. Carried on to the ground it would span -10.2 to -7.8, which
    // lies under the platform (x -13 to -7), so the ground at -10 stays uncovered.
    const Case cases[] = {
        {"the tower's foot", ground, 0.6f, 0, true},
        {"the tower's shadow", ground, 2.5f, 0, true},
        {"the shadow's far end", ground, 4.4f, 0.4f, true},
        {"the tower's sunny side", ground, -2, 0, false},
        {"past the shadow's end", ground, 6, 0, false},
        {"beside the shadow", ground, 2.5f, 2, false},
        {"the post's shadow on the platform", platform, -10, 0, true},
        {"the open platform", platform, -12.5f, 2, false},
        {"the ground hidden under the platform", ground, -10, 0, false},
        {"the ground past the post's shadow", ground, -6, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(cover.Covers(c.level, c.x, c.z), c.covered) << c.what;

    // Nothing moved: the cover stands. The tower moving takes its cover along.
    EXPECT_FALSE(cover.Update(frame, false));
    frame.Clear();
    frame.AddMesh(PrimitiveShape::Plane, plain, At({0, 0, 0}, {40, 1, 40}), true);
    frame.AddMesh(PrimitiveShape::Box, plain, At({0, 2, 8}, {1, 4, 1}), true);
    EXPECT_TRUE(cover.Update(frame, true));
    // The tower now stands at z = 8, so its shadow lies between z = 7.5 and 8.5 and the old place
    // must be clear again.
    EXPECT_FALSE(cover.Covers(cover.LevelOf(0), 2.5f, 0));
    EXPECT_TRUE(cover.Covers(cover.LevelOf(0), 2.5f, 8));
    EXPECT_EQ(cover.LevelOf(1), -1) << "the platform went out of the frame";
}

// Every quad is a run of cells of its own: no floor point is darkened twice
// where footprints overlap.
TEST(ShadowCover, QuadsOfALevelNeverOverlap) {
    Material plain;
    DrawFrame frame = SunlitFrame();
    frame.AddMesh(PrimitiveShape::Plane, plain, At({0, 0, 0}, {40, 1, 40}), true);
    // Each box is 1 wide but the next is only 0.7 further along x and z, so neighbouring shadows
    // share a strip 0.3 wide in z.
    for (float x : {0.f, 0.7f, 1.4f})
        frame.AddMesh(PrimitiveShape::Box, plain, At({x, 1, x}, {1, 2, 1}), true);
    ShadowCover cover;
    cover.Update(frame, true);
    const std::vector<Vec3>& v = cover.vertices();
    ASSERT_FALSE(v.empty());
    // A quad takes six vertices, with its low x and z corner at the first and its high corner at
    // the third. Starting b after a compares each pair once.
    for (size_t a = 0; a < v.size(); a += 6)
        for (size_t b = a + 6; b < v.size(); b += 6) {
            // Sharing an edge counts as apart, hence <= and not <. Height is not compared, which
            // is enough here because the ground is the only floor.
            const bool apart = v[a + 2].x <= v[b].x || v[b + 2].x <= v[a].x ||
                               v[a + 2].z <= v[b].z || v[b + 2].z <= v[a].z;
            EXPECT_TRUE(apart) << "quads " << a / 6 << " and " << b / 6;
        }
}

}  // namespace
}  // namespace engine
