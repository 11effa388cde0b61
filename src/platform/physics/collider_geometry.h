#pragma once
// The shape of a collider in world space: a box, a sphere or a capsule with
// its world centre and rotation, after the object's scale has been applied.
// Colliders compute it from their fields and their transform; the physics
// world turns it into collision shapes, and bounds and containment tests
// read it. A plain value.

#include "platform/core/math.h"
#include "platform/physics/bounds.h"

namespace engine {

struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vec3 position{0};
    Quat rotation{kIdentityQuat};
    Vec3 halfExtents{0.5f};   // box
    float radius = 0.5f;      // sphere and capsule
    float halfHeight = 0.5f;  // capsule: half its full length, caps included
    int axis = 1;             // capsule: the local axis of its segment, 0 x, 1 y, 2 z

    // Capsule: half the distance between its two cap centres.
    float halfSegment() const { return halfHeight > radius ? halfHeight - radius : 0.f; }
    // The capsule's segment ends in world space (both the centre otherwise).
    Vec3 SegmentStart() const;
    Vec3 SegmentEnd() const;
    Bounds bounds() const;
    // Inside or on the surface.
    bool Contains(const Vec3& point) const;

    friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

}  // namespace engine
