#include "platform/render/mesh.h"

#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/mesh_builder.h"

namespace engine {

namespace {

// Round shapes in three levels of detail: the full one for parts a player
// looks at, and coarser ones for parts too small on a phone's screen to show
// the difference (hands, eyes, thin limbs) and for the shadow map, whose
// texels are centimetres wide anyway.
struct Detail {
    int segments;
    int sphereRings;   // per half
    int capsuleRings;  // per cap
};
constexpr Detail kDetails[] = {{16, 5, 4}, {10, 3, 3}, {6, 2, 2}};
// A part narrower than this (world units across its round side) takes the
// next coarser level.
constexpr float kCoarserBelow[] = {0.3f, 0.12f};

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

Mesh MakeCylinder(const Detail& d) {
    MeshBuilder b;
    b.Lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, d.segments);
    b.Disc(0.5f, 0.5f, 1, d.segments);
    b.Disc(-0.5f, 0.5f, -1, d.segments);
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

Mesh MakeSphere(const Detail& d) {
    MeshBuilder b;
    std::vector<std::array<float, 4>> profile;
    AddCap(profile, 0, 0.5f, false, d.sphereRings);
    profile.pop_back();  // the equator ring is shared by both halves
    AddCap(profile, 0, 0.5f, true, d.sphereRings);
    b.Lathe(profile, d.segments);
    return std::move(b.mesh);
}

Mesh MakeCapsule(const Detail& d) {
    MeshBuilder b;
    std::vector<std::array<float, 4>> profile;
    AddCap(profile, -0.5f, 0.5f, false, d.capsuleRings);
    AddCap(profile, 0.5f, 0.5f, true, d.capsuleRings);
    b.Lathe(profile, d.segments);
    return std::move(b.mesh);
}

Mesh MakeCone(const Detail& d) {
    MeshBuilder b;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    Vec2 n = glm::normalize(Vec2(1.f, 0.5f));
    b.Lathe({{0.5f, -0.5f, n.x, n.y}, {0.f, 0.5f, n.x, n.y}}, d.segments);
    b.Disc(-0.5f, 0.5f, -1, d.segments);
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
    // The full level of each shape, then the coarser levels of the round ones.
    static const std::vector<std::unique_ptr<Mesh>> meshes = [] {
        std::vector<std::unique_ptr<Mesh>> m(kPrimitiveShapeCount);
        m[int(PrimitiveShape::Box)] = std::make_unique<Mesh>(MakeBox());
        m[int(PrimitiveShape::Plane)] = std::make_unique<Mesh>(MakePlane());
        m[int(PrimitiveShape::Quad)] = std::make_unique<Mesh>(MakeQuad());
        m[int(PrimitiveShape::Plane)]->bounds_ = {1, 0, 1};
        m[int(PrimitiveShape::Quad)]->bounds_ = {1, 1, 0};
        for (PrimitiveShape round : {PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                                     PrimitiveShape::Capsule, PrimitiveShape::Cone}) {
            Mesh* full = nullptr;
            for (size_t level = 0; level < std::size(kDetails); ++level) {
                const Detail& d = kDetails[level];
                auto mesh =
                    std::make_unique<Mesh>(round == PrimitiveShape::Cylinder  ? MakeCylinder(d)
                                           : round == PrimitiveShape::Sphere  ? MakeSphere(d)
                                           : round == PrimitiveShape::Capsule ? MakeCapsule(d)
                                                                              : MakeCone(d));
                if (round == PrimitiveShape::Capsule) mesh->bounds_ = {1, 2, 1};
                if (level == 0) {
                    full = mesh.get();
                    m[int(round)] = std::move(mesh);
                } else {
                    full->coarser_.push_back({kCoarserBelow[level - 1], mesh.get()});
                    m.push_back(std::move(mesh));
                }
            }
        }
        return m;
    }();
    return *meshes[size_t(shape)];
}

const Mesh& Mesh::ForWidth(float width) const {
    const Mesh* m = this;
    for (const Coarser& c : coarser_)
        if (width < c.below) m = c.mesh;
    return *m;
}

std::string_view Mesh::ShapeName(PrimitiveShape shape) {
    static constexpr std::string_view names[] = {"Box",         "Cylinder", "Sphere", "Capsule",
                                                 "Cone",        "Plane",    "Quad",   "ChamferBox",
                                                 "RoundedRect", "Extrude"};
    return names[int(shape)];
}

}  // namespace engine
