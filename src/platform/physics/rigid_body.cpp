/*
 * Moves a body once per physics step from its queued targets and velocities. MovePosition and
 * MoveRotation only store a target; Step consumes it, turns the object, then either writes the
 * position directly or first works the move out against solid colliders. Position is written at
 * most once per step, at the end, so the slide and the push-out work on shapes, not on a
 * half-moved object.
 */
#include "platform/physics/rigid_body.h"

#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/move_and_slide.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

// 1 on the axes whose bits are clear, 0 on the others.
Vec3 FreeAxes(int constraints, int xBit, int yBit, int zBit) {
    // With constraints 10 (2 | 8) the position mask is {0, 1, 0}: only y stays free.
    return {(constraints & xBit) ? 0.f : 1.f, (constraints & yBit) ? 0.f : 1.f,
            (constraints & zBit) ? 0.f : 1.f};
}

}  // namespace

// A new setting must be added to this list, or copies silently get its default.
RigidBody::RigidBody(const RigidBody& other)
    : ComponentOf<RigidBody, Behaviour>(other),
      PhysicsMover(other),
      isKinematic(other.isKinematic),
      constraints(other.constraints),
      collisionDetectionMode(other.collisionDetectionMode),
      velocity(other.velocity),
      angularVelocity(other.angularVelocity),
      skinWidth(other.skinWidth) {}

Vec3 RigidBody::position() const {
    return transform().position();
}

Quat RigidBody::rotation() const {
    return transform().rotation();
}

void RigidBody::MovePosition(const Vec3& p) {
    targetPosition_ = p;
}

void RigidBody::MoveRotation(const Quat& q) {
    // Step uses this value as it stands when there is no spin, so it is made unit length here.
    targetRotation_ = glm::normalize(q);
}

void RigidBody::OnEnable() {
    if (World* w = world()) PhysicsWorld::Of(*w).Register(*this);
}

void RigidBody::OnDisable() {
    if (physics_) physics_->Unregister(*this);
    // A move queued before disabling must not take effect after the body is enabled again.
    targetPosition_.reset();
    targetRotation_.reset();
}

void RigidBody::Step(float dt) {
    Transform& t = transform();
    // Cleared before the early returns below, so an unobstructed path never reports an old block.
    blocked_ = false;
    const Vec3 from = t.position();
    const Quat startRotation = t.rotation();

    Quat rot = targetRotation_.value_or(startRotation);
    const Vec3 spin = angularVelocity *
                      FreeAxes(constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
    // The threshold keeps the division by rate away from zero. Multiplying on the left turns about
    // world axes: 90 degrees per second over 0.02 s adds 1.8 degrees.
    if (const float rate = glm::length(spin); rate > kTiny)
        rot = glm::normalize(glm::angleAxis(glm::radians(rate * dt), spin / rate) * rot);
    const Vec3 freePos =
        FreeAxes(constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
    // Only the velocity part is masked, so a queued target can still move a frozen axis.
    const Vec3 target = targetPosition_.value_or(from) + velocity * freePos * dt;
    targetPosition_.reset();
    targetRotation_.reset();

    // Turned before the shapes are gathered, so they are tested in the new rotation.
    if (rot != startRotation) t.SetRotation(rot);
    if (isKinematic || !physics_) {
        if (target != from) t.SetPosition(target);
        return;
    }

    // The solid colliders this body carries (not those of a nested body).
    std::vector<ColliderGeometry> shapes;
    std::vector<Collider*> colliders;
    object().GetComponentsInChildren(colliders);
    for (Collider* c : colliders)
        if (c->registered() && !c->trigger() &&
            c->object().GetComponentInParent<RigidBody>() == this)
            shapes.push_back(c->WorldGeometry());
    if (shapes.empty()) {
        if (target != from) t.SetPosition(target);
        return;
    }

    const Vec3 wanted = target - from;
    Vec3 moved = wanted;
    if (sweepsMoves()) {
        SlideSettings s;
        s.skinWidth = skinWidth;
        s.free = freePos;
        std::vector<SlideContact> contacts;
        moved = MoveAndSlide(*physics_, shapes, wanted, &object(), s, &contacts);
        blocked_ = !contacts.empty();
    }
    // Runs after a swept move too, since turning alone can cause an overlap. The object has not
    // moved yet, hence the offset: from 0, a slide of 1.5 and a push of -0.1 end at 1.4.
    const Vec3 push = Depenetrate(*physics_, Offset(shapes, moved), &object(), freePos);
    if (glm::dot(push, push) > 0) blocked_ = true;
    const Vec3 end = from + moved + push;
    if (end != from) t.SetPosition(end);
}

void RigidBody::DeclareFields(Fields<RigidBody>& f) {
    f.Field("isKinematic", &RigidBody::isKinematic)
        .Field("constraints", &RigidBody::constraints)
        .Enum("collisionDetectionMode", &RigidBody::collisionDetectionMode,
              {{"Discrete", CollisionDetection::Discrete},
               {"Continuous", CollisionDetection::Continuous},
               {"ContinuousDynamic", CollisionDetection::ContinuousDynamic},
               {"ContinuousSpeculative", CollisionDetection::ContinuousSpeculative}})
        .Field("velocity", &RigidBody::velocity)
        .Field("angularVelocity", &RigidBody::angularVelocity)
        .Field("skinWidth", &RigidBody::skinWidth);
}

}  // namespace engine
