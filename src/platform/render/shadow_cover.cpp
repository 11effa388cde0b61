/*
 * Finds the grid cells on each floor height that a shadow could reach and stores them as
 * triangles. Update drives the work: it lists the frame's floors, stops if nothing changed,
 * projects the casters' boxes onto the plane y = 0 when needed, then builds the quads. Footprints
 * are kept once for y = 0 and slid by `shift_` times the height for each level, so a change of
 * floors alone can reuse them. LevelOf and Covers read the result of the last rebuild.
 */
#include "platform/render/shadow_cover.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_frame.h"
#include "platform/render/renderer.h"

namespace engine {

namespace {

// Rounds down rather than toward zero, so cells keep one width across the origin: -0.2 / 0.5 is
// -0.4 and gives cell -1, where a bare cast would give 0.
int Cell(float v) {
    return int(std::floor(v / ShadowCover::kCell));
}

}  // namespace

// `castersMoved` must also be true when the sun or its projection changes: the footprints depend
// on both, and comparing floors cannot notice either.
bool ShadowCover::Update(const DrawFrame& frame, bool castersMoved) {
    GatherFloors(frame);
    // The comparison is exact and in order, so the same floors arriving in another batch order
    // also cause a rebuild.
    if (!castersMoved && frameFloors_ == floors_) return false;
    // The swap leaves the old list as scratch for the next GatherFloors, which clears it but keeps
    // its memory.
    floors_.swap(frameFloors_);
    if (castersMoved || footprints_.empty()) GatherFootprints(frame);
    Build();
    return true;
}

void ShadowCover::GatherFloors(const DrawFrame& frame) {
    frameFloors_.clear();
    for (const MeshBatch& b : frame.batches) {
        if (!b.floor || b.instances.empty()) continue;
        const Vec3 size = b.mesh->bounds();
        for (const MeshInstance& i : b.instances) {
            const Mat4& m = i.model;
            // The world-space size along one axis of the turned and scaled box. An unrotated 4 x
            // 0.2 x 2 floor gives hx = 2 + 0.2 = 2.2 and hz = 1 + 0.2 = 1.2.
            auto extent = [&](int axis) {
                return std::abs(m[0][axis]) * size.x + std::abs(m[1][axis]) * size.y +
                       std::abs(m[2][axis]) * size.z;
            };
            // Its sides too: seen from above they show just outside its top.
            const float grow = extent(1);
            const float hx = extent(0) * 0.5f + grow, hz = extent(2) * 0.5f + grow;
            frameFloors_.push_back(
                {b.floorTop, {m[3].x - hx, m[3].z - hz, m[3].x + hx, m[3].z + hz}});
        }
    }
}

void ShadowCover::GatherFootprints(const DrawFrame& frame) {
    footprints_.clear();
    const Vec3 d = glm::normalize(frame.environment.lightDirection);
    // Leaves the footprints empty and `shift_` and `mapReach_` at their old values; Build makes no
    // quads without footprints, so the stale values have no effect.
    if (d.y > -1e-3f) return;  // a sun at the horizon: no shadows fall on floors
    // A point p lands on the plane y = h at p.xz - d.xz * (p.y - h) / d.y.
    const Vec2 along(d.x / d.y, d.z / d.y);
    shift_ = along;
    // The map's linear filter weighs the neighbouring texels: a shadow
    // reaches a texel and a half past its caster's edge.
    const Mat4& lvp = frame.lightViewProjection;
    // The row lengths are clip units per metre and the map is 2 clip units wide, so this is a
    // texel's size in metres. The smaller length gives the larger texel, which keeps the margin
    // wide enough on both axes.
    const float texel = 2.f / float(Renderer::kShadowMapTexels) /
                        std::min(glm::length(Vec3(lvp[0][0], lvp[1][0], lvp[2][0])),
                                 glm::length(Vec3(lvp[0][1], lvp[1][1], lvp[2][1])));
    const float margin = 1.5f * texel;
    for (const MeshBatch& b : frame.batches) {
        if (b.empty() || b.transparent || !b.castShadows) continue;
        const Mesh& mesh = b.mesh->shadowCaster();
        const Vec3 half = mesh.bounds() * 0.5f;
        // A flat part facing the sun is culled from the map: it casts nothing.
        const bool flat = half.x <= 0.f || half.y <= 0.f || half.z <= 0.f;
        const Vec3 normal = flat && !mesh.vertices().empty() ? mesh.vertices()[0].normal : Vec3(0);
        for (const auto* list : {&b.instances, &b.shadowOnly})
            for (const MeshInstance& i : *list) {
                const Mat4& m = i.model;
                if (flat) {
                    const Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
                    // Turns the normal by the cofactors of the model matrix, which stays right
                    // under uneven scale and needs no inverse, so a matrix with a zero scale on
                    // the flat axis still works. A flat mesh without vertices has a zero normal
                    // and is skipped below.
                    const Vec3 n = glm::cross(c1, c2) * normal.x + glm::cross(c2, c0) * normal.y +
                                   glm::cross(c0, c1) * normal.z;
                    if (glm::dot(n, d) <= 0.f) continue;
                }
                // Starts inside out, so the first corner sets all four sides.
                Rect r{1e30f, 1e30f, -1e30f, -1e30f};
                for (int k = 0; k < 8; ++k) {
                    const Vec3 local((k & 1) ? half.x : -half.x, (k & 2) ? half.y : -half.y,
                                     (k & 4) ? half.z : -half.z);
                    const Vec3 p = Vec3(m * Vec4(local, 1));
                    const Vec2 q = Vec2(p.x, p.z) - along * p.y;
                    r = {std::min(r.x0, q.x), std::min(r.z0, q.y), std::max(r.x1, q.x),
                         std::max(r.z1, q.y)};
                }
                footprints_.push_back({r.x0 - margin, r.z0 - margin, r.x1 + margin, r.z1 + margin});
            }
    }
    // The map's square, followed along the light onto y = 0: lookups past it
    // are sunlit.
    const Mat4 toWorld = glm::inverse(lvp);
    mapReach_ = {1e30f, 1e30f, -1e30f, -1e30f};
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f}) {
            // Depth 0 serves as well as another if the projection looks along the light, since
            // following the light to y = 0 cancels the difference.
            const Vec4 w = toWorld * Vec4(x, y, 0, 1);
            const Vec3 p = Vec3(w) / w.w;
            const Vec2 q = Vec2(p.x, p.z) - along * p.y;
            mapReach_ = {std::min(mapReach_.x0, q.x), std::min(mapReach_.z0, q.y),
                         std::max(mapReach_.x1, q.x), std::max(mapReach_.z1, q.y)};
        }
}

void ShadowCover::Build() {
    levels_.clear();
    vertices_.clear();
    // One level for each distinct height, compared exactly. A level that ends up without cover
    // keeps its entry with count 0, so LevelOf still finds it.
    for (const Floor& f : floors_)
        if (LevelOf(f.top) < 0) levels_.push_back({f.top, 0, 0});
    for (Level& level : levels_) {
        level.first = int(vertices_.size());
        const Vec2 shift = shift_ * level.top;
        // The level's floors, within the map's reach.
        Rect area{1e30f, 1e30f, -1e30f, -1e30f};
        for (const Floor& f : floors_)
            if (f.top == level.top)
                area = {std::min(area.x0, f.rect.x0), std::min(area.z0, f.rect.z0),
                        std::max(area.x1, f.rect.x1), std::max(area.z1, f.rect.z1)};
        area = {
            std::max(area.x0, mapReach_.x0 + shift.x), std::max(area.z0, mapReach_.z0 + shift.y),
            std::min(area.x1, mapReach_.x1 + shift.x), std::min(area.z1, mapReach_.z1 + shift.y)};
        // An inverted area means the level's floors and the map do not meet; going on would give a
        // grid of no sensible size.
        if (footprints_.empty() || area.x0 >= area.x1 || area.z0 >= area.z1) continue;
        const int i0 = Cell(area.x0), j0 = Cell(area.z0);
        // Both end cells count: an area from x = 0.3 to 1.7 touches cells 0 to 3, so w = 4.
        const int w = Cell(area.x1) - i0 + 1, h = Cell(area.z1) - j0 + 1;
        // Bit 1: a footprint touches the cell; bit 2: a floor of the level does.
        cells_.assign(size_t(w) * size_t(h), 0);
        // Clamps the rectangle to the grid; one wholly outside ends with its first index past its
        // last and marks nothing.
        auto mark = [&](const Rect& r, uint8_t bit) {
            const int a0 = std::max(Cell(r.x0) - i0, 0), a1 = std::min(Cell(r.x1) - i0, w - 1);
            const int b0 = std::max(Cell(r.z0) - j0, 0), b1 = std::min(Cell(r.z1) - j0, h - 1);
            for (int j = b0; j <= b1; ++j)
                for (int i = a0; i <= a1; ++i) cells_[size_t(j) * size_t(w) + size_t(i)] |= bit;
        };
        for (const Rect& r : footprints_)
            mark({r.x0 + shift.x, r.z0 + shift.y, r.x1 + shift.x, r.z1 + shift.y}, 1);
        for (const Floor& f : floors_)
            if (f.top == level.top) mark(f.rect, 2);
        // What lies well inside a higher floor is hidden under it (seen from
        // above, the rise shifts it by less than the cell given up).
        for (const Floor& f : floors_) {
            // This must follow the marking, or the cleared cells would be set again. For a higher
            // floor from x = 0 to 4 with a rise of 0.25, `in` is 1: the inset edges lie in cells 2
            // and 6, and only cells 3 to 5 between them are cleared.
            const float in = kCell + 2.f * (f.top - level.top);
            if (f.top <= level.top || f.rect.x1 - f.rect.x0 <= 2 * in ||
                f.rect.z1 - f.rect.z0 <= 2 * in)
                continue;
            const int a0 = std::max(Cell(f.rect.x0 + in) - i0 + 1, 0);
            const int a1 = std::min(Cell(f.rect.x1 - in) - i0 - 1, w - 1);
            const int b0 = std::max(Cell(f.rect.z0 + in) - j0 + 1, 0);
            const int b1 = std::min(Cell(f.rect.z1 - in) - j0 - 1, h - 1);
            for (int j = b0; j <= b1; ++j)
                for (int i = a0; i <= a1; ++i) cells_[size_t(j) * size_t(w) + size_t(i)] = 0;
        }
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w;) {
                if (cells_[size_t(j) * size_t(w) + size_t(i)] != 3) {
                    ++i;
                    continue;
                }
                int end = i;
                while (end < w && cells_[size_t(j) * size_t(w) + size_t(end)] == 3) ++end;
                const float x0 = float(i0 + i) * kCell, x1 = float(i0 + end) * kCell;
                const float z0 = float(j0 + j) * kCell, z1 = z0 + kCell;
                const float y = level.top;
                // Covers relies on this order: of each six vertices, the first is the low corner
                // and the third the high one.
                vertices_.insert(
                    vertices_.end(),
                    {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z0}, {x1, y, z1}, {x0, y, z1}});
                i = end;
            }
        level.count = int(vertices_.size()) - level.first;
    }
}

int ShadowCover::LevelOf(float top) const {
    for (size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].top == top) return int(i);
    return -1;
}

// A level of -1, as LevelOf gives for an unknown height, is simply not covered. The upper edges
// are excluded, so a point on an edge shared by two quads belongs to one of them.
bool ShadowCover::Covers(int level, float x, float z) const {
    if (level < 0 || level >= int(levels_.size())) return false;
    const Level& l = levels_[size_t(level)];
    for (int v = l.first; v < l.first + l.count; v += 6) {
        const Vec3& lo = vertices_[size_t(v)];
        const Vec3& hi = vertices_[size_t(v) + 2];
        if (x >= lo.x && x < hi.x && z >= lo.z && z < hi.z) return true;
    }
    return false;
}

}  // namespace engine
