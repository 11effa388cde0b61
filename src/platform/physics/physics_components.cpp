/*
 * Hands the concrete physics component types to the registry; Collider is not among them, being an
 * abstract base.
 */
#include "platform/physics/physics_components.h"

#include "platform/data/component_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<CharacterController>();
    registry.Register<RigidBody>();
}

}  // namespace engine
