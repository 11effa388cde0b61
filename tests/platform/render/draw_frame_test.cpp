#include "platform/render/draw_frame.h"

#include <gtest/gtest.h>

#include "platform/render/material.h"

namespace engine {
namespace {

Mat4 At(const Vec3& position, const Vec3& size) {
    return glm::scale(glm::translate(Mat4(1), position), size);
}

// The opaque pass goes small and near first, big floors last, so the depth
// test spares the floor under everything standing on it; see-through
// batches keep the order they were added in.
TEST(DrawFrame, OrdersOpaqueMeshesByHowFarTheyReachAndKeepsSeeThroughOnes) {
    Material floor, box, glassA, glassB;
    glassA.transparent = glassB.transparent = true;
    glassB.SetColor({0, 0, 1, 0.5f});
    DrawFrame frame;
    frame.view.cameraPosition = {0, 10, -10};
    frame.view.cameraForward = glm::normalize(Vec3(0, -1, 1));
    const Mesh& plane = Mesh::Primitive(PrimitiveShape::Plane);
    const Mesh& cube = Mesh::Primitive(PrimitiveShape::Box);
    // Added as a scene lists them: the ground, a decal on it, then boxes far
    // and near, and two panes.
    frame.AddMesh(plane, floor, At({0, 0, 0}, {40, 1, 40}), true);
    frame.AddMesh(plane, floor, At({0, 0.01f, 0}, {4, 1, 4}), true);
    frame.AddMesh(PrimitiveShape::Quad, glassA, At({0, 1, 0}, Vec3(1)), false);
    frame.AddMesh(cube, box, At({0, 0.5f, 8}, Vec3(1)), true);
    frame.AddMesh(cube, box, At({0, 0.5f, -4}, Vec3(1)), true);
    frame.AddMesh(PrimitiveShape::Quad, glassB, At({0, 1, 5}, Vec3(1)), false);
    frame.OrderForDrawing();

    std::vector<const MeshBatch*> opaque, seeThrough;
    for (const MeshBatch& b : frame.batches) (b.transparent ? seeThrough : opaque).push_back(&b);
    ASSERT_EQ(opaque.size(), 2u);
    EXPECT_EQ(opaque[0]->mesh, &cube);
    EXPECT_EQ(opaque[1]->mesh, &plane);
    EXPECT_EQ(opaque[0]->instances[0].model[3].z, -4.f) << "the near box first";
    EXPECT_EQ(opaque[1]->instances[0].model[0].x, 4.f) << "the decal before the ground";
    EXPECT_EQ(opaque[1]->instances[1].model[0].x, 40.f);
    ASSERT_EQ(seeThrough.size(), 1u);
    ASSERT_EQ(seeThrough[0]->instances.size(), 2u);
    EXPECT_EQ(seeThrough[0]->instances[0].model[3].z, 0.f) << "panes stay as added";
}

}  // namespace
}  // namespace engine
