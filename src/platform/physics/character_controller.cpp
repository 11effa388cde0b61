/*
 * Carries out a walking capsule's move as separate sweeps and tells the object's behaviours what
 * it met. MoveFrom pushes the capsule out of overlaps, has RunLegs sweep from there, writes the
 * transform once with the summed displacement, and calls the hit handlers last. RunLegs changes no
 * member, so MoveFrom can run it a second time and keep just that result. Two members link one
 * move to the next: grounded_ decides whether a step is allowed, and leftAsFound_ whether
 * MoveAgain may skip the sync and the push-out.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/controller_hit.h"
#include "platform/physics/move_and_slide.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;
// A contact below whose normal has at least this much up in it is ground.
constexpr float kGroundNormal = 1e-3f;

}  // namespace

// grounded_, flags_ and leftAsFound_ start at their defaults, so a copy takes no step until one of
// its own down legs has found ground.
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

// The base call still turns `center` with the object, so an off-axis centre swings round while the
// capsule itself stays upright.
ColliderGeometry CharacterController::Placed(ColliderGeometry local) const {
    ColliderGeometry g = Collider::Placed(local);
    g.rotation = kIdentityQuat;  // always upright
    return g;
}

CharacterController::Legs CharacterController::RunLegs(const ColliderGeometry& shape,
                                                       const Vec3& startOffset, const Vec3& motion,
                                                       float step) {
    // Needs a registered collider, as the pointer is used unchecked; MoveFrom returns early
    // without one.
    PhysicsWorld& physics = *physicsWorld();
    const SceneObject* self = &object();
    // The least up part of a walkable normal: a limit of 45 degrees gives about 0.707, so a 60
    // degree slope, whose normal has 0.5, is a wall.
    const float walkable = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f)));
    step = std::max(step, 0.f);
    // Measured after the push-out, so the step height counts from where the legs really start.
    const float feet = shape.bounds().min().y + startOffset.y;
    const float stepTop = feet + std::max(stepOffset, 0.f);
    Legs out;
    out.at = startOffset;
    // Each leg starts from the displacement reached so far and appends to one shared contact list;
    // the returned index marks where its own contacts begin.
    auto leg = [&](const Vec3& delta, SlideSettings s) {
        s.skinWidth = skinWidth;
        const size_t first = out.contacts.size();
        const Vec3 moved = MoveAndSlide(physics, Offset(std::span(&shape, 1), out.at), delta, self,
                                        s, &out.contacts);
        out.at += moved;
        return std::pair{moved, first};
    };

    // Up: the step and any upward motion.
    const float rise = std::max(motion.y, 0.f);
    float climbed = 0;
    if (step + rise > kTiny) {
        auto [moved, first] = leg(Vec3(0, step + rise, 0), {});
        climbed = moved.y;
        // Only lost upward motion counts, not a lost step: with rise 0.2 and step 0.3, climbing
        // 0.4 sets no flag, while climbing 0.1 does.
        if (out.contacts.size() > first && climbed < rise - kTiny) out.flags |= kAbove;
    }
    // Sideways, never climbing walls nor edges above the step.
    if (const Vec3 sideways(motion.x, 0, motion.z); glm::length(sideways) > kTiny) {
        SlideSettings s;
        s.flattenBelowUp = walkable;
        s.wallsAbove = stepTop;
        auto [moved, first] = leg(sideways, s);
        // Contacts on walkable ground within the step's height are not sides, so walking up a
        // gentle slope leaves kSides unset.
        for (size_t i = first; i < out.contacts.size(); ++i)
            if (out.contacts[i].hit.normal.y < walkable || out.contacts[i].hit.point.y > stepTop)
                out.flags |= kSides;
    }
    // Down: give back the step, then any downward motion. It stops at the
    // first thing below without sliding, so the capsule can stand on the
    // edge of a ledge it has just stepped onto.
    if (const float down = std::min(step, climbed) + std::max(-motion.y, 0.f); down > kTiny) {
        SlideSettings s;
        s.maxLegs = 1;
        auto [moved, first] = leg(Vec3(0, -down, 0), s);
        for (size_t i = first; i < out.contacts.size(); ++i) {
            const RaycastHit& hit = out.contacts[i].hit;
            if (hit.normal.y > kGroundNormal) out.flags |= kBelow;
            // The rounded bottom can sit on an edge higher than the step.
            if (step > 0 && hit.point.y > stepTop + kTiny) out.landedAboveStep = true;
        }
    }
    return out;
}

int CharacterController::Move(const Vec3& motion) {
    return MoveFrom(motion, false);
}

// leftAsFound_ is read here, before MoveFrom clears it.
int CharacterController::MoveAgain(const Vec3& motion) {
    return MoveFrom(motion, leftAsFound_);
}

int CharacterController::MoveFrom(const Vec3& motion, bool asLeft) {
    // Cleared ahead of the early return, so after a refused move the next MoveAgain syncs and
    // pushes out in full.
    leftAsFound_ = false;
    PhysicsWorld* physics = physicsWorld();
    if (!physics || !isActiveAndEnabled()) return kNone;

    const ColliderGeometry shape = WorldGeometry();
    Transform& t = transform();
    const Vec3 start = t.position();

    // Left as found, the world is as the last sync saw it, and the capsule
    // stands where nothing pushed it out.
    PhysicsWorld::QueryScope scope(
        *physics, asLeft ? PhysicsWorld::QueryScope::kAsSynced : PhysicsWorld::QueryScope::kSync);
    const Vec3 freed = asLeft ? Vec3(0) : Depenetrate(*physics, std::span(&shape, 1), &object());
    const bool hasSideways = glm::length(Vec3(motion.x, 0, motion.z)) > kTiny;
    // grounded_ still holds the previous move's result here, so a capsule in the air, or one
    // moving straight up or down, is not lifted by the step.
    Legs legs = RunLegs(shape, freed, motion, hasSideways && grounded_ ? stepOffset : 0.f);
    // Starts again from the same place and replaces the whole result, so contacts met only in the
    // discarded run are not reported.
    if (legs.landedAboveStep) legs = RunLegs(shape, freed, motion, 0.f);

    grounded_ = (legs.flags & kBelow) != 0;
    flags_ = legs.flags;
    // The transform is left untouched when nothing moved.
    if (glm::dot(legs.at, legs.at) > 0) t.SetPosition(start + legs.at);
    const std::vector<SlideContact>& contacts = legs.contacts;

    // Report each collider once, with its first contact, after the move.
    std::vector<ControllerHit> hits;
    for (const SlideContact& c : contacts) {
        const bool seen = std::any_of(hits.begin(), hits.end(), [&](const ControllerHit& h) {
            return h.collider == c.hit.collider;
        });
        if (!seen)
            hits.push_back(
                {this, c.hit.collider, c.hit.point, c.hit.normal, c.moveDirection, c.moveLength});
    }
    // The comparison with zero is exact, so even a tiny displacement counts as a move. With no
    // hits no handler runs below, so none can alter the world after this is set.
    leftAsFound_ = freed == Vec3(0) && legs.at == Vec3(0) && hits.empty();
    SceneObject& o = object();
    for (const ControllerHit& hit : hits) {
        // The count and the enabled state are read afresh for each call, so a behaviour disabled
        // by an earlier handler is skipped.
        for (int i = 0; i < o.componentCount(); ++i) {
            Component& c = o.component(i);
            if (!c.IsBehaviour()) continue;
            auto& b = static_cast<Behaviour&>(c);
            if (b.isActiveAndEnabled()) b.OnControllerHit(hit);
        }
    }
    return flags_;
}

// Does not call Collider::DeclareFields: `center` is listed here directly, while isTrigger, which
// trigger() ignores, and pairGroup are left out.
void CharacterController::DeclareFields(Fields<CharacterController>& f) {
    f.Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("slopeLimit", &CharacterController::slopeLimit);
}

}  // namespace engine
