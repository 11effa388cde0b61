/*
 * Builds meshes for bevelled boxes, rounded plates and extruded outlines, and keeps each one for
 * later requests. ShapeMesh::Get passes primitive shapes straight on; for the rest it rounds the
 * parameters to an integer key, looks that up and runs the matching builder only on a miss. The
 * builders fill a MeshBuilder, set the bounds and move the mesh out. Key and the builders must
 * agree: a parameter that changes a mesh but is absent from the key would make different parts
 * share the wrong one.
 */
#include "platform/render/shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/render/mesh_builder.h"

namespace engine {

namespace {

// An outline has 4 x (6 + 1) = 28 points whatever its radius; MakeRoundedRect pairs the outer and
// inner outlines by index and relies on this.
constexpr int kCornerSegments = 6;

// A triangle with its flat normal.
void FlatTri(MeshBuilder& b, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& n) {
    b.Tri(b.Add(p0, n, {0, 0}), b.Add(p1, n, {1, 0}), b.Add(p2, n, {1, 1}));
}

// Faces are inset by the bevel, then strips fill the 12 edges and triangles the 8 corners. `h` is
// the half size to the outer planes and `in` the half size to where the bevel starts; each vertex
// mixes the two.
Mesh MakeChamferBox(const Vec3& size, float bevel) {
    MeshBuilder b;
    const Vec3 h = glm::max(size * 0.5f, Vec3(1e-4f));
    // The bevel may not eat a whole face: keep a sliver of each flat side.
    const float bv = std::clamp(bevel, 0.f, std::min({h.x, h.y, h.z}) * 0.95f);
    const Vec3 in = h - Vec3(bv);
    // Faces: each axis, both signs, inset by the bevel on the other two axes.
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.f, 1.f}) {
            // Taking the other two axes in cyclic order lets one body serve x, y and z.
            const int u = (a + 1) % 3, v = (a + 2) % 3;
            Vec3 n(0);
            n[a] = s;
            Vec3 c[4];
            const float du[4] = {-1, 1, 1, -1}, dv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                c[k][a] = s * h[a];
                c[k][u] = du[k] * in[u];
                c[k][v] = dv[k] * in[v];
            }
            b.Quad(c[0], c[1], c[2], c[3], n);
        }
    // Without a bevel the faces already meet, and the strips and corner triangles would have no
    // area.
    if (bv <= 0) {
        b.SetBounds(size);
        return std::move(b.mesh);
    }
    // Edges: a strip between the faces of axes a and u, running along v.
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        for (float sa : {-1.f, 1.f})
            for (float su : {-1.f, 1.f}) {
                // The bevel cuts equally into both axes, so the strip's normal is the plain
                // diagonal of the two face directions.
                Vec3 n(0);
                n[a] = sa;
                n[u] = su;
                Vec3 p[4];
                for (int k = 0; k < 4; ++k) {
                    // Points 0 and 1 lie on the face of axis a, 2 and 3 on that of axis u; the
                    // test on k below walks -v, +v, +v, -v, so the four go round the strip instead
                    // of crossing it.
                    const bool onA = k < 2;
                    p[k][a] = sa * (onA ? h[a] : in[a]);
                    p[k][u] = su * (onA ? in[u] : h[u]);
                    p[k][v] = (k == 0 || k == 3 ? -1.f : 1.f) * in[v];
                }
                b.Quad(p[0], p[1], p[2], p[3], n);
            }
    }
    // Corners: one triangle each.
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f})
            for (float sz : {-1.f, 1.f}) {
                FlatTri(b, {sx * h.x, sy * in.y, sz * in.z}, {sx * in.x, sy * h.y, sz * in.z},
                        {sx * in.x, sy * in.y, sz * h.z}, {sx, sy, sz});
            }
    b.SetBounds(size);
    return std::move(b.mesh);
}

// The outline of a rounded rectangle in the xz plane, counter-clockwise
// seen from above (+y), the same number of points for any radius so that an
// inner and an outer outline pair up.
std::vector<Vec2> RoundedOutline(float hx, float hz, float radius) {
    std::vector<Vec2> pts;
    const Vec2 centres[4] = {{hx - radius, hz - radius},
                             {-(hx - radius), hz - radius},
                             {-(hx - radius), -(hz - radius)},
                             {hx - radius, -(hz - radius)}};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= kCornerSegments; ++s) {
            float a = (float(c) + float(s) / kCornerSegments) * glm::half_pi<float>();
            pts.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * radius);
        }
    return pts;
}

// Maps the rectangle onto 0..1, so x = -1 on a 2 m wide plate gives 0. A side without length gets
// the middle, 0.5, instead of a division by zero.
Vec2 PlaneUv(const Vec2& p, const Vec3& size) {
    return {size.x > 0 ? p.x / size.x + 0.5f : 0.5f, size.z > 0 ? p.y / size.z + 0.5f : 0.5f};
}

// Side walls between two heights along an outline, flat per segment, facing
// outward (`outward` +1) or toward the middle (-1).
void OutlineSides(MeshBuilder& b, const std::vector<Vec2>& o, float y0, float y1, float outward) {
    for (size_t i = 0; i < o.size(); ++i) {
        const Vec2 p = o[i], q = o[(i + 1) % o.size()];
        const Vec2 d = q - p;
        // Repeated points, as at a corner of radius 0, have no direction to take a normal from.
        if (glm::length(d) < 1e-6f) continue;
        // (d.y, -d.x) points away from the middle for an outline in RoundedOutline's order: at
        // angle 0 the step is toward +z and the normal comes out as +x.
        Vec2 n2 = glm::normalize(Vec2(d.y, -d.x)) * outward;
        Vec3 n(n2.x, 0, n2.y);
        b.Quad({p.x, y0, p.y}, {q.x, y0, q.y}, {q.x, y1, q.y}, {p.x, y1, p.y}, n);
    }
}

Mesh MakeRoundedRect(const Vec3& size, float radius, float border) {
    MeshBuilder b;
    const float hx = std::max(size.x * 0.5f, 1e-4f), hz = std::max(size.z * 0.5f, 1e-4f);
    const float hy = std::max(size.y * 0.5f, 0.f);
    const float r = std::clamp(radius, 0.f, std::min(hx, hz));
    const std::vector<Vec2> outer = RoundedOutline(hx, hz, r);
    const float bw = std::clamp(border, 0.f, std::min(hx, hz));
    // A border that reaches the middle leaves no hole, so the shape is built as a solid plate.
    const bool frame = bw > 0 && bw < std::min(hx, hz);
    std::vector<Vec2> inner;
    if (frame) {
        // Taking the border off the radius keeps the arc centres in place, so the frame is equally
        // wide round the corner: radius 0.1 with border 0.03 gives an inner radius of 0.07. A
        // border wider than the radius gives square inner corners, still with 28 points.
        const float ir = std::max(r - bw, 0.f);
        inner = RoundedOutline(hx - bw, hz - bw, ir);
    }
    const size_t n = outer.size();
    for (float face : {1.f, -1.f}) {
        if (face < 0 && hy <= 0) break;  // a flat decal has no underside
        const float y = face * hy;
        const Vec3 up(0, face, 0);
        if (frame) {
            for (size_t i = 0; i < n; ++i) {
                size_t j = (i + 1) % n;
                uint32_t a = b.Add({outer[i].x, y, outer[i].y}, up, PlaneUv(outer[i], size));
                uint32_t c = b.Add({outer[j].x, y, outer[j].y}, up, PlaneUv(outer[j], size));
                uint32_t d = b.Add({inner[j].x, y, inner[j].y}, up, PlaneUv(inner[j], size));
                uint32_t e = b.Add({inner[i].x, y, inner[i].y}, up, PlaneUv(inner[i], size));
                b.Tri(a, c, d);
                b.Tri(a, d, e);
            }
        } else {
            // A fan from the middle is enough because a rounded rectangle is convex. The indices
            // count up from `first`, so nothing else may be added between these vertices.
            uint32_t centre = b.Add({0, y, 0}, up, {0.5f, 0.5f});
            uint32_t first = b.Add({outer[0].x, y, outer[0].y}, up, PlaneUv(outer[0], size));
            for (size_t i = 1; i < n; ++i)
                b.Add({outer[i].x, y, outer[i].y}, up, PlaneUv(outer[i], size));
            for (size_t i = 0; i < n; ++i)
                b.Tri(centre, first + uint32_t(i), first + uint32_t((i + 1) % n));
        }
    }
    if (hy > 0) {
        OutlineSides(b, outer, -hy, hy, 1);
        // The hole's walls use the same outline order but face the middle, hence -1.
        if (frame) OutlineSides(b, inner, -hy, hy, -1);
    }
    b.SetBounds({size.x, hy > 0 ? size.y : 0.f, size.z});
    return std::move(b.mesh);
}

// Shoelace sum, positive for counter-clockwise points: the unit square (0,0), (1,0), (1,1), (0,1)
// gives +1, and the reverse order -1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a. Triangulate uses the sign both for convex corners and for its inside test.
float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Ear clipping of a simple counter-clockwise polygon: triangles as index triples.
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<Vec2>& p) {
    std::vector<size_t> left(p.size());
    for (size_t i = 0; i < p.size(); ++i) left[i] = i;
    std::vector<std::array<size_t, 3>> tris;
    size_t guard = 0;
    while (left.size() > 3 && guard < p.size() * p.size()) {
        ++guard;
        bool clipped = false;
        for (size_t k = 0; k < left.size(); ++k) {
            size_t i0 = left[(k + left.size() - 1) % left.size()], i1 = left[k],
                   i2 = left[(k + 1) % left.size()];
            if (Cross(p[i0], p[i1], p[i2]) <= 1e-9f) continue;  // reflex or flat corner
            bool inside = false;
            for (size_t m : left) {
                if (m == i0 || m == i1 || m == i2) continue;
                // Zero counts as inside, so a point lying just on the triangle's border also stops
                // the cut.
                if (Cross(p[i0], p[i1], p[m]) >= 0 && Cross(p[i1], p[i2], p[m]) >= 0 &&
                    Cross(p[i2], p[i0], p[m]) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            tris.push_back({i0, i1, i2});
            left.erase(left.begin() + std::ptrdiff_t(k));
            clipped = true;
            break;
        }
        // A self-touching outline has no ear left: fan the rest rather than loop.
        if (!clipped) break;
    }
    for (size_t k = 1; k + 1 < left.size(); ++k) tris.push_back({left[0], left[k], left[k + 1]});
    return tris;
}

// Takes its own copy of the profile because it may reverse it. Both Triangulate and the outward
// wall normals below need counter-clockwise order.
Mesh MakeExtrude(std::vector<Vec2> profile) {
    if (profile.size() < 3)
        throw std::invalid_argument(
            "an Extrude part needs a profile of at least three points (x, y in -0.5..0.5)");
    if (SignedArea(profile) < 0) std::reverse(profile.begin(), profile.end());
    MeshBuilder b;
    const auto tris = Triangulate(profile);
    for (float z : {-0.5f, 0.5f}) {
        const Vec3 n(0, 0, z < 0 ? -1.f : 1.f);
        // Each cap adds its own copy of the points, since the two need opposite normals; the
        // triangle indices are then offset to that copy.
        const uint32_t first = uint32_t(b.mesh.vertices().size());
        for (const Vec2& q : profile) b.Add({q.x, q.y, z}, n, {q.x + 0.5f, q.y + 0.5f});
        for (const auto& t : tris)
            b.Tri(first + uint32_t(t[0]), first + uint32_t(t[1]), first + uint32_t(t[2]));
    }
    for (size_t i = 0; i < profile.size(); ++i) {
        const Vec2 p = profile[i], q = profile[(i + 1) % profile.size()];
        const Vec2 d = q - p;
        if (glm::length(d) < 1e-6f) continue;
        const Vec2 n2 = glm::normalize(Vec2(d.y, -d.x));
        b.Quad({p.x, p.y, -0.5f}, {q.x, q.y, -0.5f}, {q.x, q.y, 0.5f}, {p.x, p.y, 0.5f},
               {n2.x, n2.y, 0});
    }
    // The bounds are the full unit cube even when the profile fills only part of it.
    b.SetBounds(Vec3(1));
    return std::move(b.mesh);
}

// Millimetres: parts that differ by less share a mesh.
int32_t Quantise(float v) {
    return int32_t(std::lround(v * 1000.f));
}

// The shape comes first, so keys of different shapes cannot match. An Extrude leaves out the size,
// which its builder does not use. Its points are keyed in order, so the same outline started
// elsewhere or turned the other way gets a mesh of its own.
std::vector<int32_t> Key(const ShapeParams& p) {
    std::vector<int32_t> k{int32_t(p.shape)};
    switch (p.shape) {
        case PrimitiveShape::ChamferBox:
            k.insert(k.end(), {Quantise(p.size.x), Quantise(p.size.y), Quantise(p.size.z),
                               Quantise(p.bevel)});
            break;
        case PrimitiveShape::RoundedRect:
            k.insert(k.end(), {Quantise(p.size.x), Quantise(p.size.y), Quantise(p.size.z),
                               Quantise(p.bevel), Quantise(p.border)});
            break;
        default:
            for (const Vec2& q : p.profile) k.insert(k.end(), {Quantise(q.x), Quantise(q.y)});
            break;
    }
    return k;
}

std::map<std::vector<int32_t>, std::unique_ptr<Mesh>>& Cache() {
    static std::map<std::vector<int32_t>, std::unique_ptr<Mesh>> cache;
    return cache;
}

}  // namespace

// The map holds pointers and entries are not erased, so a returned reference stays valid as the
// cache grows. The first request for a key fixes the exact dimensions that later, nearly equal
// requests receive.
const Mesh& ShapeMesh::Get(const ShapeParams& p) {
    if (!IsGeneratedShape(p.shape)) return Mesh::Primitive(p.shape);
    auto& cache = Cache();
    std::vector<int32_t> key = Key(p);
    auto it = cache.find(key);
    if (it != cache.end()) return *it->second;
    Mesh m;
    switch (p.shape) {
        case PrimitiveShape::ChamferBox:
            m = MakeChamferBox(p.size, p.bevel);
            break;
        case PrimitiveShape::RoundedRect:
            m = MakeRoundedRect(p.size, p.bevel, p.border);
            break;
        // A generated shape without a case of its own is built as an Extrude, as in Key; a new
        // shape needs a case in both. If the builder throws, nothing has been cached yet.
        default:
            m = MakeExtrude(p.profile);
            break;
    }
    return *cache.emplace(std::move(key), std::make_unique<Mesh>(std::move(m))).first->second;
}

int ShapeMesh::CachedCount() {
    return int(Cache().size());
}

}  // namespace engine
