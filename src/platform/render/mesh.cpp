#include "platform/render/mesh.h"

#include <array>
#include <cmath>
#include <memory>

namespace engine {

// Builds meshes from faces; triangles are turned to face their normals so
// every shape gets the same winding whatever order its loops produce.
class MeshBuilder {
public:
    uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh.vertices_.push_back({p, glm::normalize(n), uv});
        return uint32_t(mesh.vertices_.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh.vertices_;
        Vec3 n = v[a].normal + v[b].normal + v[c].normal;
        Vec3 cross = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(cross, n) < 0) std::swap(b, c);
        mesh.indices_.insert(mesh.indices_.end(), {a, b, c});
    }
    // A flat quad: corners in order around the face.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
        uint32_t i0 = Add(a, n, {0, 0}), i1 = Add(b, n, {1, 0}), i2 = Add(c, n, {1, 1}),
                 i3 = Add(d, n, {0, 1});
        Tri(i0, i1, i2);
        Tri(i0, i2, i3);
    }
    // Rings of a surface of revolution about y: `profile` gives (radius, y)
    // per ring and its outward normal in the (r, y) plane.
    void Lathe(const std::vector<std::array<float, 4>>& profile, int segments) {
        const uint32_t base = uint32_t(mesh.vertices_.size());
        for (size_t r = 0; r < profile.size(); ++r) {
            auto [radius, y, nr, ny] = profile[r];
            for (int s = 0; s <= segments; ++s) {
                float a = float(s) / float(segments) * 2.f * glm::pi<float>();
                Vec3 dir{std::sin(a), 0, std::cos(a)};
                Vec3 n = dir * nr + Vec3(0, ny, 0);
                Add(dir * radius + Vec3(0, y, 0),
                    glm::length(n) > 0 ? n : Vec3(0, ny >= 0 ? 1 : -1, 0),
                    {float(s) / float(segments), float(r) / float(profile.size() - 1)});
            }
        }
        const uint32_t row = uint32_t(segments + 1);
        for (uint32_t r = 0; r + 1 < profile.size(); ++r)
            for (uint32_t s = 0; s < uint32_t(segments); ++s) {
                uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
                {
                    if (profile[r][0] > 1e-5f) Tri(a, b, d);
                    if (profile[r + 1][0] > 1e-5f) Tri(a, d, c);
                }
            }
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void Disc(float y, float radius, float facing, int segments) {
        uint32_t centre = Add({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
        uint32_t first = uint32_t(mesh.vertices_.size());
        for (int s = 0; s <= segments; ++s) {
            float a = float(s) / float(segments) * 2.f * glm::pi<float>();
            Add({std::sin(a) * radius, y, std::cos(a) * radius}, {0, facing, 0},
                {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int s = 0; s < segments; ++s)
            Tri(centre, first + uint32_t(s), first + uint32_t(s) + 1);
    }

    Mesh mesh;
};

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
    static constexpr std::string_view names[] = {"Box",  "Cylinder", "Sphere", "Capsule",
                                                 "Cone", "Plane",    "Quad"};
    return names[int(shape)];
}

}  // namespace engine
