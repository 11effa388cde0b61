/*
 * Tests boxes one axis at a time by comparing centre distances with half sizes, and grows them by
 * rebuilding from the combined corners.
 */
#include "platform/physics/bounds.h"

#include "platform/core/random.h"

namespace engine {

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    // Boxes with half sizes 1 and 2 whose centres are 3 apart on an axis still meet there, as 3 <=
    // 3.
    const Vec3 d = glm::abs(o.center - center), reach = extents + o.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

void Bounds::Encapsulate(const Vec3& p) {
    *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
    *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const {
    return glm::clamp(p, min(), max());
}

Vec3 Bounds::RandomPoint() const {
    return GameRandom().PointInBox(center, size());
}

}  // namespace engine
