#pragma once
// A PhysicsMover is a behaviour that moves the colliders on its object and
// its children: the rigid body, the character controller and the navigation
// agent derive from it. Trigger pairs only count when at least one side
// moves, and "moves" means the collider's object or an ancestor carries an
// enabled, active PhysicsMover. The marker carries no state and owns nothing.

#include "platform/core/behaviour.h"

namespace engine {

class SceneObject;

class PhysicsMover : public Behaviour {
public:
    // True when `object` or one of its ancestors has an active, enabled mover.
    static bool IsMoved(const SceneObject& object);

protected:
    PhysicsMover() = default;
    PhysicsMover(const PhysicsMover&) = default;
};

}  // namespace engine
