#pragma once
// Collider is the base of the volumes the physics world knows: boxes,
// spheres, capsules and the character controller. A collider is a behaviour:
// while it is enabled and its object is shown it is registered with the
// world's PhysicsWorld (created on first need); disabling it, hiding its
// object or destroying it unregisters it.
//
// Its shape follows the object's transform, scale included: `center` is in
// the object's local space and sizes are multiplied by the object's world
// scale. The physics world re-reads the shape when the transform's version
// changes or a field changes, so game code just writes the fields.
//
// Trigger volumes (`isTrigger`) never block movement; they report enter,
// stay and exit to the behaviours of both objects of a pair (see
// PhysicsWorld). Handlers get the other collider and read its object's tag
// and layer through collider.object(). Colliders that share a nonzero
// `pairGroup` never pair with each other: a crowd's volumes sense the
// scene's volumes, not one another, and cost the broadphase nothing when
// they brush past.
//
// The collider owns nothing; the physics world owns the collision proxy.

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/physics/collider_geometry.h"

namespace engine {

class PhysicsWorld;
struct ColliderProxy;

class Collider : public ComponentBaseOf<Collider, Behaviour> {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0};
    int pairGroup = 0;  // 0: pairs with every collider

    // The shape in the object's local space before scale: `position` is the
    // centre, rotation the identity, sizes as in the fields.
    virtual ColliderGeometry LocalGeometry() const = 0;
    // The shape in world space from the current fields and transform, whether
    // the collider is registered or not.
    ColliderGeometry WorldGeometry() const { return Placed(LocalGeometry()); }
    // The world-space box around the shape.
    Bounds bounds() const { return WorldGeometry().bounds(); }
    // Whether a world point lies inside the shape itself (not only its bounds).
    bool ContainsPoint(const Vec3& point) const { return WorldGeometry().Contains(point); }

    // True for trigger volumes. The character controller is always solid.
    virtual bool trigger() const { return isTrigger; }
    // Registered with a physics world: enabled, shown and in a world.
    bool registered() const { return physics_ != nullptr; }
    PhysicsWorld* physicsWorld() const { return physics_; }

    // Subclasses that override these call them.
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(Fields<Collider>& f);

protected:
    Collider() = default;
    // `local`, this collider's LocalGeometry, posed by the object's transform.
    virtual ColliderGeometry Placed(ColliderGeometry local) const;
    // Copies carry settings; a copy is registered on its own when enabled.
    Collider(const Collider& other)
        : ComponentBaseOf(other),
          isTrigger(other.isTrigger),
          center(other.center),
          pairGroup(other.pairGroup) {}

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
