/*
 * Turns the capsule's fields into an unscaled local shape; Collider::Placed scales it and applies
 * the minimum length again.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderGeometry CapsuleCollider::LocalGeometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.position = center;
    g.radius = std::abs(radius);
    // Never less than the radius: radius 0.5 with height 0.6 gives max(0.3, 0.5) = 0.5, so
    // halfSegment() is 0.
    g.halfHeight = std::max(std::abs(height) * 0.5f, g.radius);
    g.axis = static_cast<int>(direction);
    return g;
}

void CapsuleCollider::DeclareFields(Fields<CapsuleCollider>& f) {
    Collider::DeclareFields(f);
    f.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Enum("direction", &CapsuleCollider::direction,
              {{"X", Direction::X}, {"Y", Direction::Y}, {"Z", Direction::Z}});
}

}  // namespace engine
