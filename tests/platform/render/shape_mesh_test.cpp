/*
 * Checks generated meshes by measuring them: volume, area, winding, bounds and texture coordinates
 * are compared with values from plain geometry formulas. The helpers walk the index list three at
 * a time and look positions up in the vertex list. ShapeMesh::Get turns a set of parameters into a
 * mesh and keeps it, so the later tests also look at sharing, both in that cache and between
 * renderers that collect into one frame.
 */
#include "platform/render/shape_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/draw_frame.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace engine {
namespace {

Vec3 At(const Mesh& m, uint32_t i) {
    return m.vertices()[i].position;
}

// Signed volume by the divergence theorem: positive only when every
// triangle winds outward, and equal to the solid's volume only when the
// surface is closed.
float SignedVolume(const Mesh& m) {
    double v = 0;
    const auto& idx = m.indices();
    // Each term is six times the signed volume of the tetrahedron from the origin to one triangle.
    // The parts outside the solid cancel, whatever the origin's place, and the sum is divided by 6
    // at the end.
    for (size_t i = 0; i < idx.size(); i += 3)
        v += glm::dot(At(m, idx[i]), glm::cross(At(m, idx[i + 1]), At(m, idx[i + 2])));
    return float(v / 6);
}

// Area of the triangles that face +y.
float UpArea(const Mesh& m) {
    double a = 0;
    const auto& idx = m.indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vec3 c = glm::cross(At(m, idx[i + 1]) - At(m, idx[i]), At(m, idx[i + 2]) - At(m, idx[i]));
        // Half the cross product's y is the triangle's area seen from above, so a slanted face
        // would count only for its projection. Sideways and downward faces add nothing.
        if (c.y > 0) a += 0.5 * double(c.y);
    }
    return float(a);
}

// Each triangle's winding agrees with the normals its vertices carry.
void ExpectWindingFollowsNormals(const Mesh& m) {
    const auto& idx = m.indices();
    ASSERT_FALSE(idx.empty());
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vec3 c = glm::cross(At(m, idx[i + 1]) - At(m, idx[i]), At(m, idx[i + 2]) - At(m, idx[i]));
        // A triangle with next to no area has no usable direction, so it can't be compared with a
        // normal.
        if (glm::length(c) < 1e-7f) continue;
        Vec3 n = m.vertices()[idx[i]].normal;
        ASSERT_GT(glm::dot(c, n), 0) << "triangle " << i / 3 << " winds inward";
    }
}

// A rounded rectangle's area with our six-segment corners.
float RoundedArea(float x, float z, float r) {
    // Each corner is a fan of six triangles with an angle of 15° at the centre, each 0.5 r² sin
    // 15° in area. For r = 0.5 the corner has 0.1941, a little less than the true quarter circle's
    // 0.1963.
    const float quarter = 0.5f * r * r * 6 * std::sin(std::numbers::pi_v<float> / 12);
    return x * z - 4 * r * r + 4 * quarter;
}

// One solid with the volume and the full, not half, size its mesh must have.
struct SolidCase {
    const char* name;
    ShapeParams params;
    float volume;
    Vec3 bounds;
};

// There are four edges along each axis, each losing a prism of b²/2 times the side less 2b, which
// adds up to the second term. For 2 by 1 by 3 with b = 0.1 that is 6 - 0.108 - 0.0067 = 5.885.
float ChamferVolume(const Vec3& s, float b) {
    // Each edge loses a triangular prism, each corner five sixths of a cube.
    return s.x * s.y * s.z - 2 * b * b * (s.x + s.y + s.z - 6 * b) - 8 * (5.f / 6.f) * b * b * b;
}

TEST(ShapeMesh, SolidsAreClosedOutwardAndTheirSize) {
    const std::vector<Vec2> square{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // An L, concave, given clockwise: must come out the same as any outline.
    const std::vector<Vec2> ell{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0, 0.5f},
                                {0, 0},         {0.5f, 0},     {0.5f, -0.5f}};
    // The frame slab's hole is its outline moved in by 0.25 on each side: 4 by 2 becomes 3.5 by
    // 1.5, and the corner radius 0.5 becomes 0.25. The L is a unit square without one quarter,
    // hence 0.75.
    const SolidCase cases[] = {
        {"chamfer box",
         {PrimitiveShape::ChamferBox, {2, 1, 3}, 0.1f, 0, {}},
         ChamferVolume({2, 1, 3}, 0.1f),
         {2, 1, 3}},
        {"chamfer box, large bevel",
         {PrimitiveShape::ChamferBox, {1, 1, 1}, 0.3f, 0, {}},
         ChamferVolume({1, 1, 1}, 0.3f),
         {1, 1, 1}},
        {"chamfer box, no bevel",
         {PrimitiveShape::ChamferBox, {1, 2, 1}, 0, 0, {}},
         2.f,
         {1, 2, 1}},
        {"rounded slab",
         {PrimitiveShape::RoundedRect, {4, 0.2f, 2}, 0.5f, 0, {}},
         RoundedArea(4, 2, 0.5f) * 0.2f,
         {4, 0.2f, 2}},
        {"rounded frame slab",
         {PrimitiveShape::RoundedRect, {4, 0.2f, 2}, 0.5f, 0.25f, {}},
         (RoundedArea(4, 2, 0.5f) - RoundedArea(3.5f, 1.5f, 0.25f)) * 0.2f,
         {4, 0.2f, 2}},
        {"extruded square", {PrimitiveShape::Extrude, Vec3(1), 0, 0, square}, 1.f, {1, 1, 1}},
        {"extruded L", {PrimitiveShape::Extrude, Vec3(1), 0, 0, ell}, 0.75f, {1, 1, 1}},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = ShapeMesh::Get(c.params);
        ExpectWindingFollowsNormals(m);
        // The tolerance is 0.001 for small solids and grows with the volume for those above 1.
        EXPECT_NEAR(SignedVolume(m), c.volume, 1e-3f * std::max(1.f, c.volume));
        EXPECT_EQ(m.bounds(), c.bounds);
        for (const Vertex& v : m.vertices())
            ASSERT_TRUE(
                glm::all(glm::lessThanEqual(glm::abs(v.position), c.bounds * 0.5f + 1e-5f)));
    }
}

TEST(ShapeMesh, BevelAndCornerRadiusKeepTheirSizeInMetres) {
    // The same bevel is asked of a cube and of a long flat box. A bevel that was stretched along
    // with the box would fail for the second.
    for (Vec3 size : {Vec3(1, 1, 1), Vec3(4, 0.5f, 2)}) {
        const Mesh& m = ShapeMesh::Get({PrimitiveShape::ChamferBox, size, 0.12f, 0, {}});
        // The corner cut is the plane |x|+|y|+|z| = (sum of half sizes) - 2 bevel.
        float reach = 0;
        for (const Vertex& v : m.vertices())
            reach = std::max(
                reach, std::abs(v.position.x) + std::abs(v.position.y) + std::abs(v.position.z));
        // Twice the bevel of 0.12 is 0.24, so the cube reaches 1.5 - 0.24 = 1.26 and the long box
        // 3.25 - 0.24 = 3.01.
        EXPECT_NEAR(reach, (size.x + size.y + size.z) * 0.5f - 0.24f, 1e-4f);
    }
    for (Vec3 size : {Vec3(2, 0, 2), Vec3(6, 0, 3)}) {
        const Mesh& m = ShapeMesh::Get({PrimitiveShape::RoundedRect, size, 0.5f, 0, {}});
        EXPECT_NEAR(UpArea(m), RoundedArea(size.x, size.z, 0.5f), 1e-3f);
        EXPECT_EQ(m.bounds().y, 0) << "a flat decal stays flat";
        for (const Vertex& v : m.vertices()) {
            EXPECT_EQ(v.normal, Vec3(0, 1, 0));
            // Texture coordinates run from 0 to 1 across the whole rectangle: at size 2, x = -1
            // gives 0 and x = 1 gives 1.
            EXPECT_NEAR(v.uv.x, v.position.x / size.x + 0.5f, 1e-5f);
            EXPECT_NEAR(v.uv.y, v.position.z / size.z + 0.5f, 1e-5f);
        }
    }
}

TEST(ShapeMesh, SameParametersShareOneMeshAndBadProfilesAreRefused) {
    const ShapeParams a{PrimitiveShape::ChamferBox, {1.5f, 1, 1}, 0.07f, 0, {}};
    // The cache outlives a single test, so only the growth from here on is checked, not the total.
    const int before = ShapeMesh::CachedCount();
    const Mesh& first = ShapeMesh::Get(a);
    EXPECT_EQ(&ShapeMesh::Get(a), &first);
    ShapeParams b = a;
    b.bevel = 0.08f;
    EXPECT_NE(&ShapeMesh::Get(b), &first);
    // One entry each for a and b; asking for a again added none.
    EXPECT_EQ(ShapeMesh::CachedCount(), before + 2);
    // A shape without size-dependent details gets the common primitive, whatever size is given.
    EXPECT_EQ(&ShapeMesh::Get({PrimitiveShape::Sphere, Vec3(3), 0, 0, {}}),
              &Mesh::Primitive(PrimitiveShape::Sphere));
    // Two points enclose no area, so there is nothing to extrude.
    EXPECT_THROW(ShapeMesh::Get({PrimitiveShape::Extrude, Vec3(1), 0, 0, {{0, 0}, {1, 0}}}),
                 std::invalid_argument);
    // A chamfer box depends on its size and bevel, so it can't be had as a fixed primitive.
    EXPECT_THROW(Mesh::Primitive(PrimitiveShape::ChamferBox), std::invalid_argument);
}

TEST(ShapeMesh, RenderersOfTheSameKitPartShareABatchAndDrawAtTheirSize) {
    World world;
    MeshPart part;
    part.shape = PrimitiveShape::ChamferBox;
    part.size = {2, 1, 1};
    part.bevel = 0.1f;
    DrawFrame frame;
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        auto& r = world.CreateObject("Crate").AddComponent<MeshRenderer>();
        r.parts = {part};
        r.Collect(frame);
        renderers.push_back(&r);
    }
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.batches[0].instances.size(), 3u);
    EXPECT_EQ(frame.batches[0].mesh->bounds(), part.size);
    // The mesh is made at its size, so the instance is not stretched again.
    EXPECT_EQ(Vec3(frame.batches[0].instances[0].model * Vec4(1, 1, 1, 0)), Vec3(1));

    // Growing a part remakes its mesh.
    renderers[0]->parts[0].size = {3, 1, 1};
    DrawFrame again;
    renderers[0]->Collect(again);
    ASSERT_EQ(again.batches.size(), 1u);
    EXPECT_EQ(again.batches[0].mesh->bounds(), Vec3(3, 1, 1));
}

}  // namespace
}  // namespace engine
