#pragma once
// Registration of the physics module's components (BoxCollider,
// SphereCollider, CapsuleCollider, CharacterController, RigidBody) with the
// scene loader's registry; the app calls it once at start-up.

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
