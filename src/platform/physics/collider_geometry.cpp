/*
 * Works out how far a posed shape reaches and whether it holds a point. A capsule is treated as a
 * segment thickened by its radius, so containment is a distance to that segment. A box's rotation
 * is applied to find its bounds and undone to test a point.
 */
#include "platform/physics/collider_geometry.h"

#include <algorithm>

namespace engine {
namespace {

// An out-of-range axis is clamped just as in Collider::Placed, so scaling and direction use the
// same axis.
Vec3 AxisVector(int axis) {
    Vec3 v(0);
    v[std::clamp(axis, 0, 2)] = 1;
    return v;
}

// Distance from p to the segment ab.
float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A ball-shaped capsule has a zero-length segment; t = 0 avoids the division and measures from
    // its centre.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

Vec3 ColliderGeometry::SegmentStart() const {
    if (kind != Kind::Capsule) return position;
    return position - rotation * (AxisVector(axis) * halfSegment());
}

Vec3 ColliderGeometry::SegmentEnd() const {
    if (kind != Kind::Capsule) return position;
    return position + rotation * (AxisVector(axis) * halfSegment());
}

Bounds ColliderGeometry::bounds() const {
    switch (kind) {
        case Kind::Box: {
            // The rotated box's reach on each world axis.
            const Mat3 r = glm::mat3_cast(rotation);
            Vec3 reach(0);
            // Absolute values add up the farthest corner: half extents (2, 1, 1) turned 45 degrees
            // about z reach 0.707 * 2 + 0.707 * 1, about 2.12, along x.
            for (int col = 0; col < 3; ++col) reach += glm::abs(r[col]) * halfExtents[col];
            return Bounds(position, reach * 2.f);
        }
        case Kind::Sphere:
            return Bounds(position, Vec3(radius * 2.f));
        case Kind::Capsule: {
            // SegmentStart and SegmentEnd, the half segment turned once.
            const Vec3 half = rotation * (AxisVector(axis) * halfSegment());
            Bounds b = Bounds::FromMinMax(position - half, position + half);
            // Extents are half sizes, so the radius is added once per axis.
            b.extents += Vec3(radius);
            return b;
        }
    }
    return Bounds(position, Vec3(0));
}

bool ColliderGeometry::Contains(const Vec3& p) const {
    switch (kind) {
        case Kind::Box: {
            // In the box's own frame, the absolute value folds all eight corners onto one, leaving
            // one comparison per axis.
            const Vec3 local = glm::abs(glm::inverse(rotation) * (p - position));
            return local.x <= halfExtents.x && local.y <= halfExtents.y && local.z <= halfExtents.z;
        }
        case Kind::Sphere:
            return glm::length(p - position) <= radius;
        case Kind::Capsule:
            return DistanceToSegment(p, SegmentStart(), SegmentEnd()) <= radius;
    }
    return false;
}

}  // namespace engine
