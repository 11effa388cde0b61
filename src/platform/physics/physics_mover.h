#pragma once
// PhysicsMover marks a behaviour that moves the colliders on its object and
// its children: the rigid body, the character controller and the navigation
// agent carry it. Trigger pairs only count when at least one side moves, and
// "moves" means the collider's object or an ancestor has an active, enabled
// behaviour that is a PhysicsMover.
//
// It is a mix-in beside the behaviour base, not a behaviour itself, so that a
// class can be both a collider and a mover (the character controller):
//
//   class NavigationAgent : public ComponentOf<NavigationAgent, Behaviour>,
//                           public PhysicsMover { ... };
//
// The marker carries no state and owns nothing.

namespace engine {

class SceneObject;

class PhysicsMover {
public:
    virtual ~PhysicsMover() = default;

    // True when `object` or one of its ancestors has an active, enabled mover.
    static bool IsMoved(const SceneObject& object);

protected:
    PhysicsMover() = default;
    PhysicsMover(const PhysicsMover&) = default;
    PhysicsMover& operator=(const PhysicsMover&) = default;
};

}  // namespace engine
