#pragma once
// A body moved by game code, not by simulated forces: the driven vehicles
// and the bus. It moves the colliders of its object and children (it is a
// PhysicsMover, so their trigger pairs count).
//
// Each physics step (after the behaviours' own step) the body applies, in
// order: the queued MoveRotation and MovePosition targets, then
// `angularVelocity` (degrees per second about world axes) and `velocity`
// (units per second). Velocities honour `constraints`: a frozen axis gets
// no velocity, and neither the slide nor the push-out below changes it.
// Explicit targets and transform writes are taken as given.
//
// A kinematic body goes where it is told. Otherwise its solid colliders
// block: with a continuous collision mode the move is swept and slides
// along solid colliders, stopping a skin short of them (a driven vehicle
// stops at a wall); with the discrete mode it jumps to the target and is
// then pushed out of what it overlaps. Either way it never stays inside a
// solid collider it was pushed or rotated into.
//
// The body owns nothing; it refers to the physics world it registered with.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_mover.h"

namespace engine {

class PhysicsWorld;

class RigidBody : public ComponentOf<RigidBody, Behaviour>, public PhysicsMover {
public:
    static constexpr std::string_view kTypeName = "RigidBody";

    // Bits of `constraints`.
    enum Constraint : int {
        kFreezePositionX = 2,
        kFreezePositionY = 4,
        kFreezePositionZ = 8,
        kFreezeRotationX = 16,
        kFreezeRotationY = 32,
        kFreezeRotationZ = 64,
        kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
        kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    };
    enum class CollisionDetection {
        Discrete = 0,
        Continuous = 1,
        ContinuousDynamic = 2,
        ContinuousSpeculative = 3,
    };

    bool isKinematic = false;
    int constraints = 0;
    CollisionDetection collisionDetectionMode = CollisionDetection::Discrete;
    Vec3 velocity{0};
    Vec3 angularVelocity{0};
    // How far a blocked move stops short of a solid collider.
    float skinWidth = 0.01f;

    Vec3 position() const;
    Quat rotation() const;
    // Queued for the next physics step; a later call replaces an earlier one.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    // True when every continuous mode sweeps the move.
    bool sweepsMoves() const { return collisionDetectionMode != CollisionDetection::Discrete; }
    // Whether the last step's move was cut short or pushed by a solid collider.
    bool blockedLastStep() const { return blocked_; }

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(Fields<RigidBody>& f);

    RigidBody() = default;
    // Copies carry settings, never queued moves or registration.
    RigidBody(const RigidBody& other);

private:
    friend class PhysicsWorld;
    void Step(float dt);

    PhysicsWorld* physics_ = nullptr;
    std::optional<Vec3> targetPosition_;
    std::optional<Quat> targetRotation_;
    bool blocked_ = false;
};

}  // namespace engine
