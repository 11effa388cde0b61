#pragma once
// ShadowCover: the part of a frame's floors (MeshBatch::floor) that a
// shadow can fall on, as quads a back-end darkens with the shadow map while
// the rest of the floor, most of the screen, takes no shadow lookup at all.
// Every caster's box is projected along the sun onto each floor level; the
// cells of a coarse world grid those footprints touch, where that level has
// a floor, are the cover, one quad for each run of cells along a row, so no
// point is covered twice. The cover is conservative: it holds every floor
// point whose shadow lookup can come out below full sun.
//
// A back-end owns one and calls Update every frame it draws with shadows.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class DrawFrame;

class ShadowCover {
public:
    // Side of a grid cell in metres.
    static constexpr float kCell = 0.5f;

    struct Level {
        float top = 0;  // height of the floors' tops
        // The level's quads: vertices()[first, first + count), two triangles each.
        int first = 0, count = 0;
    };

    // Works the cover out again when the casters changed (`castersMoved`:
    // the shadow map was drawn again) or the frame's floors differ from the
    // last; gives whether it changed.
    bool Update(const DrawFrame& frame, bool castersMoved);

    // Floor levels of the last frame, in the order their floors first came.
    const std::vector<Level>& levels() const { return levels_; }
    // The index of the level at `top`, or -1.
    int LevelOf(float top) const;
    // Triangle corners of every level's quads, on the level's plane.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    // Whether the floor point (x, z) of a level lies in its cover.
    bool Covers(int level, float x, float z) const;

private:
    struct Rect {
        float x0, z0, x1, z1;
        bool operator==(const Rect&) const = default;
    };
    struct Floor {
        float top;
        Rect rect;
        bool operator==(const Floor&) const = default;
    };
    void GatherFloors(const DrawFrame& frame);
    void GatherFootprints(const DrawFrame& frame);
    void Build();

    std::vector<Floor> floors_, frameFloors_;
    // Casters' footprints on the plane y = 0; a level at height h takes
    // them moved by `shift_` * h.
    std::vector<Rect> footprints_;
    Vec2 shift_{0};
    // Where the shadow map reaches on the plane y = 0 (moved as footprints are).
    Rect mapReach_{0, 0, 0, 0};
    std::vector<Level> levels_;
    std::vector<Vec3> vertices_;
    std::vector<uint8_t> cells_;
};

}  // namespace engine
