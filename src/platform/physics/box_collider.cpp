/*
 * Turns the box's fields into an unscaled local shape, which Collider::Placed then poses and
 * scales.
 */
#include "platform/physics/box_collider.h"

namespace engine {

ColliderGeometry BoxCollider::LocalGeometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.position = center;
    // Negative sizes count as positive: (2, -4, 1) gives half extents (1, 2, 0.5).
    g.halfExtents = glm::abs(size) * 0.5f;
    return g;
}

void BoxCollider::DeclareFields(Fields<BoxCollider>& f) {
    Collider::DeclareFields(f);
    f.Field("size", &BoxCollider::size);
}

}  // namespace engine
