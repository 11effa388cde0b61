#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDisable has unregistered already; this covers a collider
    // deleted without its hooks (a world torn down out of order).
    if (physics_) physics_->Unregister(*this, false);
}

ColliderGeometry Collider::WorldGeometry() const {
    ColliderGeometry g = LocalGeometry();
    const Transform& t = transform();
    const Vec3 s = glm::abs(t.lossyScale());
    g.position = t.TransformPoint(g.position);
    g.rotation = t.rotation();
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            g.halfExtents *= s;
            break;
        case ColliderGeometry::Kind::Sphere:
            g.radius *= std::max({s.x, s.y, s.z});
            break;
        case ColliderGeometry::Kind::Capsule: {
            const int a = std::clamp(g.axis, 0, 2);
            const float radial = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            g.radius *= radial;
            g.halfHeight = std::max(g.halfHeight * s[a], g.radius);
            break;
        }
    }
    return g;
}

void Collider::OnEnable() {
    if (World* w = world()) PhysicsWorld::Of(*w).Register(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this, true);
}

void Collider::DeclareFields(Fields<Collider>& f) {
    f.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("pairGroup", &Collider::pairGroup);
}

}  // namespace engine
