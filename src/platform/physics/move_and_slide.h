#pragma once
// The motion the character controller and non-kinematic rigid bodies share:
// sweep a set of shapes along a displacement, stop a skin's width short of
// the first solid collider, and slide the rest of the way along its
// surface; and push shapes that start inside solid colliders back out.
// Locked axes (a rigid body's frozen position axes) are never changed by a
// slide or a push. Plain functions over the physics world's queries.

#include <limits>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider_geometry.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class PhysicsWorld;
class SceneObject;

struct SlideContact {
    RaycastHit hit;
    Vec3 moveDirection{0};  // unit direction of the leg that met the collider
    float moveLength = 0;   // that leg's length
};

struct SlideSettings {
    float skinWidth = 0.01f;
    int maxLegs = 4;
    Vec3 free{1};  // 1 on axes a slide may use, 0 on locked ones
    // Surfaces whose normal's up part is below this (steep walls) have their
    // normal made horizontal, so sliding along them never climbs; 0 turns it off.
    float flattenBelowUp = 0;
    // Contacts above this world height count as walls whatever their normal
    // (a rounded capsule would otherwise ride up any edge).
    float wallsAbove = std::numeric_limits<float>::infinity();
};

// Moves `shapes` (world geometry at the start) by up to `delta` and returns
// the displacement achieved. Contacts met are appended to `contacts`.
Vec3 MoveAndSlide(PhysicsWorld& physics, std::span<const ColliderGeometry> shapes,
                  const Vec3& delta, const SceneObject* ignore, const SlideSettings& settings,
                  std::vector<SlideContact>* contacts);

// The displacement that frees `shapes` from the solid colliders they
// overlap (zero when they overlap none), within a few iterations.
Vec3 Depenetrate(PhysicsWorld& physics, std::span<const ColliderGeometry> shapes,
                 const SceneObject* ignore, const Vec3& free = Vec3(1));

// The shapes moved by `offset`.
std::vector<ColliderGeometry> Offset(std::span<const ColliderGeometry> shapes, const Vec3& offset);

}  // namespace engine
