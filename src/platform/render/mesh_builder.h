#pragma once
// MeshBuilder: assembles a Mesh from faces, rings and fans; the primitive
// shapes and the generated kit shapes (ShapeMesh) are both built with it.
// Triangles are turned to face their normals, so every shape gets the same
// winding whatever order its loops produce. The builder owns the mesh until
// it is moved out of `mesh`.

#include <array>
#include <cmath>
#include <vector>

#include "platform/render/mesh.h"

namespace engine {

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

    // Marks the bounding-box size the shape is meant to fill.
    void SetBounds(const Vec3& bounds) { mesh.bounds_ = bounds; }
};

}  // namespace engine
