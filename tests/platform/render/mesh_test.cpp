#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/draw_frame.h"
#include "platform/render/material.h"

namespace engine {
namespace {

Vec3 At(const Mesh& m, uint32_t i) {
    return m.vertices()[i].position;
}

// Positive only when every triangle winds outward (see shape_mesh_test).
float SignedVolume(const Mesh& m) {
    double v = 0;
    const auto& idx = m.indices();
    for (size_t i = 0; i < idx.size(); i += 3)
        v += glm::dot(At(m, idx[i]), glm::cross(At(m, idx[i + 1]), At(m, idx[i + 2])));
    return float(v / 6);
}

// Half height, and the largest distance from the y axis.
Vec2 Reach(const Mesh& m) {
    Vec2 r(0);
    for (const Vertex& v : m.vertices())
        r = glm::max(r,
                     Vec2(std::abs(v.position.y), glm::length(Vec2(v.position.x, v.position.z))));
    return r;
}

TEST(Mesh, RoundShapesHaveCoarserLevelsOfTheSameSizeForSmallPartsAndShadows) {
    for (PrimitiveShape shape : {PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                                 PrimitiveShape::Capsule, PrimitiveShape::Cone}) {
        SCOPED_TRACE(Mesh::ShapeName(shape));
        const Mesh& full = Mesh::Primitive(shape);
        const Mesh& middle = full.ForWidth(0.2f);
        const Mesh& coarsest = full.ForWidth(0.05f);
        EXPECT_EQ(&full.ForWidth(1.f), &full);
        EXPECT_EQ(&full.shadowCaster(), &coarsest);
        const Mesh* levels[] = {&full, &middle, &coarsest};
        for (int i = 0; i < 3; ++i) {
            const Mesh& m = *levels[i];
            if (i > 0) {
                EXPECT_LT(m.indices().size(), levels[i - 1]->indices().size()) << "level " << i;
                // A coarse level keeps its size and is what the shadow pass
                // and small parts ask for whatever their own width.
                EXPECT_EQ(&m.ForWidth(1.f), &m);
                EXPECT_EQ(&m.shadowCaster(), &m);
            }
            EXPECT_EQ(m.bounds(), full.bounds());
            EXPECT_NEAR(Reach(m).x, full.bounds().y * 0.5f, 1e-5f) << "level " << i;
            EXPECT_NEAR(Reach(m).y, 0.5f, 1e-5f) << "level " << i;
            // Closed and outward, and not far from the full shape's volume.
            EXPECT_GT(SignedVolume(m), 0.6f * SignedVolume(full)) << "level " << i;
            EXPECT_LE(SignedVolume(m), SignedVolume(full) + 1e-5f) << "level " << i;
        }
    }
    // Flat shapes have one level whatever their size.
    for (PrimitiveShape shape :
         {PrimitiveShape::Box, PrimitiveShape::Plane, PrimitiveShape::Quad}) {
        const Mesh& m = Mesh::Primitive(shape);
        EXPECT_EQ(&m.ForWidth(0.01f), &m);
        EXPECT_EQ(&m.shadowCaster(), &m);
    }
}

TEST(Mesh, AFrameDrawsASmallRoundPartWithItsCoarserLevel) {
    Material material;
    DrawFrame frame;
    const Mesh& sphere = Mesh::Primitive(PrimitiveShape::Sphere);
    // A head, an eye, and a thin pole whose height does not make it wide.
    frame.AddMesh(sphere, material, glm::scale(Mat4(1), Vec3(0.5f)), true);
    frame.AddMesh(sphere, material, glm::scale(Mat4(1), Vec3(0.05f)), true);
    frame.AddMesh(PrimitiveShape::Cylinder, material, glm::scale(Mat4(1), Vec3(0.1f, 3, 0.1f)),
                  true);
    ASSERT_EQ(frame.batches.size(), 3u);
    EXPECT_EQ(frame.batches[0].mesh, &sphere);
    EXPECT_EQ(frame.batches[1].mesh, &sphere.ForWidth(0.05f));
    EXPECT_NE(frame.batches[1].mesh, &sphere);
    EXPECT_EQ(frame.batches[2].mesh, &Mesh::Primitive(PrimitiveShape::Cylinder).ForWidth(0.1f));
    EXPECT_NE(frame.batches[2].mesh, &Mesh::Primitive(PrimitiveShape::Cylinder));
}

// Seen through a camera, a part far off shows as small as a smaller one
// near by and takes the coarser level; a near part gains no detail its size
// does not earn.
TEST(Mesh, AFarRoundPartIsDrawnCoarserThanTheSameOneNearBy) {
    Material material;
    DrawFrame frame;
    frame.view.cameraPosition = Vec3(0);
    frame.view.cameraForward = Vec3(0, 0, 1);
    frame.view.focalPixels = 1000;
    const Mesh& sphere = Mesh::Primitive(PrimitiveShape::Sphere);
    auto drawn = [&](float size, float depth) {
        frame.Clear();
        frame.batches.clear();
        frame.AddMesh(sphere, material,
                      glm::scale(glm::translate(Mat4(1), Vec3(0, 0, depth)), Vec3(size)), true);
        return frame.batches.at(0).mesh;
    };
    struct Case {
        float size, depth;
        const Mesh* mesh;
    } cases[] = {
        {0.5f, 5, &sphere},
        {0.5f, 60, &sphere.ForWidth(0.2f)},
        {0.5f, 200, &sphere.ForWidth(0.05f)},
        {0.05f, 1, &sphere.ForWidth(0.05f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawn(c.size, c.depth), c.mesh) << c.size << " m at " << c.depth << " m";
}

}  // namespace
}  // namespace engine
