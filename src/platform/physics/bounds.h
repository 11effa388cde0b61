#pragma once
// An axis-aligned box in world space, given by its centre and half size.
// Colliders report their world bounds with it; the game asks it whether a
// point lies inside, whether two volumes overlap and for random points (the
// spawners place travellers at random points of an area's bounds). A plain
// value: it refers to nothing.

#include "platform/core/math.h"

namespace engine {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size on each axis, never negative

    Bounds() = default;
    Bounds(const Vec3& center_, const Vec3& size)
        : center(center_), extents(glm::abs(size) * 0.5f) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        const Vec3 lo = glm::min(min, max), hi = glm::max(min, max);
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }

    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }

    // Points on the faces count as inside.
    bool Contains(const Vec3& point) const;
    // Touching faces count as overlapping.
    bool Intersects(const Bounds& other) const;
    // Grows the box to take in a point or another box.
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    // The point of the box nearest to `point` (the point itself when inside).
    Vec3 ClosestPoint(const Vec3& point) const;
    // A uniform point inside, drawn from the game's random source so that a
    // seeded run repeats.
    Vec3 RandomPoint() const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
