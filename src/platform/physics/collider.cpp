#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {

// A root's world matrix is translate * rotate * scale of its local pose;
// this is that matrix times (p, 1) without building it, with the very
// operations, in the same order, the matrix route rounds (every other term
// there is a product with an exact 0 or 1), so the point is the same to the
// bit. Headless nobody else reads a walker's matrix, and building it was most
// of a moved collider's sync.
Vec3 RootPoint(const Transform& t, const Vec3& p) {
    const Mat3 r = glm::mat3_cast(t.localRotation());
    const Vec3& s = t.localScale();
    return (r[0] * s.x * p.x + r[1] * s.y * p.y) + (r[2] * s.z * p.z + t.localPosition());
}

}  // namespace

Collider::~Collider() {
    // Normally OnDisable has unregistered already; this covers a collider
    // deleted without its hooks (a world torn down out of order).
    if (physics_) physics_->Unregister(*this, false);
}

ColliderGeometry Collider::Placed(ColliderGeometry g) const {
    const Transform& t = transform();
    // A root's world rotation and scale are its local ones.
    const bool root = !object().parent();
    const Vec3 s = glm::abs(root ? t.localScale() : t.lossyScale());
    g.position = root ? RootPoint(t, g.position) : t.TransformPoint(g.position);
    g.rotation = root ? t.localRotation() : t.rotation();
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
