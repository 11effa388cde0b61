/*
 * Supplies the ball's shape in local space, before any scale.
 */
#include "platform/physics/sphere_collider.h"

#include <cmath>

namespace engine {

ColliderGeometry SphereCollider::LocalGeometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.position = center;
    // The sign is dropped, so a radius of -0.5 gives 0.5.
    g.radius = std::abs(radius);
    return g;
}

void SphereCollider::DeclareFields(Fields<SphereCollider>& f) {
    Collider::DeclareFields(f);
    f.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
