#pragma once
// CanvasRect: an axis-aligned rectangle in canvas units (origin at the
// bottom-left corner of the screen, y up), the result of laying out an
// element. A plain value; whoever computes it owns its copy.

#include "platform/core/math.h"

namespace engine {

struct CanvasRect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges included, so a tap on the border of a button still counts.
    bool Contains(const Vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // The point at normalised coordinates (0,0 bottom-left, 1,1 top-right).
    Vec2 PointAt(const Vec2& normalised) const { return min + size() * normalised; }
    friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

}  // namespace engine
