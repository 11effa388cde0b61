#include "platform/render/mesh.h"

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/mesh_builder.h"

namespace engine {

namespace {

constexpr int kSegments = 16;

Mesh MakeBox() {
    MeshBuilder b;
    const float h = 0.5f;
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    b.Quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    b.Quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    b.Quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    b.Quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    b.Quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    return std::move(b.mesh);
}

Mesh MakeCylinder() {
    MeshBuilder b;
    b.Lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, kSegments);
    b.Disc(0.5f, 0.5f, 1, kSegments);
    b.Disc(-0.5f, 0.5f, -1, kSegments);
    return std::move(b.mesh);
}

// Half-sphere rings from the equator to a pole, for spheres and capsules.
void AddCap(std::vector<std::array<float, 4>>& profile, float centreY, float radius, bool top,
            int rings) {
    for (int i = 0; i <= rings; ++i) {
        int k = top ? i : rings - i;
        float a = float(k) / float(rings) * glm::half_pi<float>();
        float ny = std::sin(a) * (top ? 1.f : -1.f);
        profile.push_back({std::cos(a) * radius, centreY + ny * radius, std::cos(a), ny});
    }
}

Mesh MakeSphere() {
    MeshBuilder b;
    std::vector<std::array<float, 4>> profile;
    AddCap(profile, 0, 0.5f, false, 5);
    profile.pop_back();  // the equator ring is shared by both halves
    AddCap(profile, 0, 0.5f, true, 5);
    b.Lathe(profile, kSegments);
    return std::move(b.mesh);
}

Mesh MakeCapsule() {
    MeshBuilder b;
    std::vector<std::array<float, 4>> profile;
    AddCap(profile, -0.5f, 0.5f, false, 4);
    AddCap(profile, 0.5f, 0.5f, true, 4);
    b.Lathe(profile, kSegments);
    return std::move(b.mesh);
}

Mesh MakeCone() {
    MeshBuilder b;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    Vec2 n = glm::normalize(Vec2(1.f, 0.5f));
    b.Lathe({{0.5f, -0.5f, n.x, n.y}, {0.f, 0.5f, n.x, n.y}}, kSegments);
    b.Disc(-0.5f, 0.5f, -1, kSegments);
    return std::move(b.mesh);
}

Mesh MakePlane() {
    MeshBuilder b;
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return std::move(b.mesh);
}

Mesh MakeQuad() {
    MeshBuilder b;
    b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return std::move(b.mesh);
}

}  // namespace

const Mesh& Mesh::Primitive(PrimitiveShape shape) {
    if (IsGeneratedShape(shape))
        throw std::invalid_argument(std::string(ShapeName(shape)) +
                                    " is generated from its part's parameters: use ShapeMesh::Get");
    static const std::array<std::unique_ptr<Mesh>, kPrimitiveShapeCount> meshes = [] {
        std::array<std::unique_ptr<Mesh>, kPrimitiveShapeCount> m;
        m[int(PrimitiveShape::Box)] = std::make_unique<Mesh>(MakeBox());
        m[int(PrimitiveShape::Cylinder)] = std::make_unique<Mesh>(MakeCylinder());
        m[int(PrimitiveShape::Sphere)] = std::make_unique<Mesh>(MakeSphere());
        m[int(PrimitiveShape::Capsule)] = std::make_unique<Mesh>(MakeCapsule());
        m[int(PrimitiveShape::Cone)] = std::make_unique<Mesh>(MakeCone());
        m[int(PrimitiveShape::Plane)] = std::make_unique<Mesh>(MakePlane());
        m[int(PrimitiveShape::Quad)] = std::make_unique<Mesh>(MakeQuad());
        m[int(PrimitiveShape::Capsule)]->bounds_ = {1, 2, 1};
        m[int(PrimitiveShape::Plane)]->bounds_ = {1, 0, 1};
        m[int(PrimitiveShape::Quad)]->bounds_ = {1, 1, 0};
        return m;
    }();
    return *meshes[int(shape)];
}

std::string_view Mesh::ShapeName(PrimitiveShape shape) {
    static constexpr std::string_view names[] = {"Box",         "Cylinder", "Sphere", "Capsule",
                                                 "Cone",        "Plane",    "Quad",   "ChamferBox",
                                                 "RoundedRect", "Extrude"};
    return names[int(shape)];
}

}  // namespace engine
