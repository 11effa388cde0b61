#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/controller_hit.h"
#include "platform/physics/move_and_slide.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

}  // namespace

CharacterController::CharacterController(const CharacterController& other)
    : ComponentOf<CharacterController, Collider>(other),
      PhysicsMover(other),
      radius(other.radius),
      height(other.height),
      stepOffset(other.stepOffset),
      skinWidth(other.skinWidth),
      slopeLimit(other.slopeLimit) {}

ColliderGeometry CharacterController::LocalGeometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.position = center;
    g.radius = std::abs(radius);
    g.halfHeight = std::max(std::abs(height) * 0.5f, g.radius);
    g.axis = 1;
    return g;
}

ColliderGeometry CharacterController::WorldGeometry() const {
    ColliderGeometry g = Collider::WorldGeometry();
    g.rotation = kIdentityQuat;  // always upright
    return g;
}

int CharacterController::Move(const Vec3& motion) {
    PhysicsWorld* physics = physicsWorld();
    if (!physics || !isActiveAndEnabled()) return kNone;

    const ColliderGeometry shape = WorldGeometry();
    Transform& t = transform();
    const Vec3 start = t.position();

    PhysicsWorld::QueryScope scope(*physics);
    const SceneObject* self = &object();
    const float walkable = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));
    std::vector<SlideContact> contacts;
    int flags = kNone;
    bool grounded = false;

    Vec3 at = Depenetrate(*physics, std::span(&shape, 1), self);
    auto leg = [&](const Vec3& delta, float flattenBelowUp) {
        SlideSettings s;
        s.skinWidth = skinWidth;
        s.flattenBelowUp = flattenBelowUp;
        const size_t first = contacts.size();
        const std::vector<ColliderGeometry> from = Offset(std::span(&shape, 1), at);
        const Vec3 moved = MoveAndSlide(*physics, from, delta, self, s, &contacts);
        at += moved;
        return std::pair{moved, first};
    };

    const float vertical = motion.y;
    const Vec3 sideways(motion.x, 0, motion.z);
    const bool hasSideways = glm::length(sideways) > kTiny;
    const float step = hasSideways && grounded_ ? std::max(stepOffset, 0.f) : 0.f;

    // Up: the step and any upward motion.
    float climbed = 0;
    if (const float up = step + std::max(vertical, 0.f); up > kTiny) {
        auto [moved, first] = leg(Vec3(0, up, 0), 0);
        climbed = moved.y;
        if (contacts.size() > first && climbed < std::max(vertical, 0.f) - kTiny) flags |= kAbove;
    }
    // Sideways, never climbing walls.
    if (hasSideways) {
        auto [moved, first] = leg(sideways, walkable);
        for (size_t i = first; i < contacts.size(); ++i)
            if (contacts[i].hit.normal.y < walkable) flags |= kSides;
    }
    // Down: give back the step, then any downward motion.
    const float stepBack = std::min(step, climbed);
    if (const float down = stepBack + std::max(-vertical, 0.f); down > kTiny) {
        auto [moved, first] = leg(Vec3(0, -down, 0), 0);
        for (size_t i = first; i < contacts.size(); ++i) {
            if (contacts[i].hit.normal.y >= walkable) {
                grounded = true;
                flags |= kBelow;
            }
        }
    }

    grounded_ = grounded;
    flags_ = flags;
    if (glm::dot(at, at) > 0) t.SetPosition(start + at);

    // Report each collider once, with its first contact, after the move.
    std::vector<ControllerHit> hits;
    for (const SlideContact& c : contacts) {
        const bool seen = std::any_of(hits.begin(), hits.end(), [&](const ControllerHit& h) {
            return h.collider == c.hit.collider;
        });
        if (!seen)
            hits.push_back({this, c.hit.collider, c.hit.point, c.hit.normal, c.moveDirection,
                            c.moveLength});
    }
    SceneObject& o = object();
    for (const ControllerHit& hit : hits) {
        for (int i = 0; i < o.componentCount(); ++i) {
            Component& c = o.component(i);
            if (!c.IsBehaviour()) continue;
            auto& b = static_cast<Behaviour&>(c);
            if (b.isActiveAndEnabled()) b.OnControllerHit(hit);
        }
    }
    return flags;
}

void CharacterController::DeclareFields(Fields<CharacterController>& f) {
    f.Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("slopeLimit", &CharacterController::slopeLimit);
}

}  // namespace engine
