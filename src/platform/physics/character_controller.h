#pragma once
// The capsule a character walks with (the player). It is a solid collider
// of its own — trigger volumes see it, so pads and areas notice the player —
// and a PhysicsMover, so its trigger pairs count.
//
// Move(motion) sweeps the capsule (`radius`, full `height`, `center` in the
// object's space, upright along world y) and slides it along solid
// colliders, keeping `skinWidth` away from them; triggers never block it.
// The move runs in three legs: up by `stepOffset` when it has sideways
// motion and stood on the ground, then sideways, then down by the step and
// any downward motion, so edges up to `stepOffset` high are climbed (a move
// that would land on a higher edge is redone without the step).
// Surfaces steeper than `slopeLimit` degrees are walls: sliding sideways
// along them never climbs. The down leg stops at whatever is below (no
// sliding off), and touching something below is being grounded. A capsule
// that starts inside a solid collider is pushed out first.
//
// Each solid collider touched during a Move is reported once to every
// enabled behaviour of the object (Behaviour::OnControllerHit), after the
// capsule has moved, so handlers may disable the controller or move the
// object. A disabled controller (or one on a hidden object) moves nothing.
//
// The object's scale sizes the capsule as it does a CapsuleCollider; its
// rotation does not turn it. The controller owns nothing.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/collider.h"
#include "platform/physics/move_and_slide.h"
#include "platform/physics/physics_mover.h"

namespace engine {

class CharacterController : public ComponentOf<CharacterController, Collider>, public PhysicsMover {
public:
    static constexpr std::string_view kTypeName = "CharacterController";

    // Bits of the value Move returns.
    enum CollisionFlag : int { kNone = 0, kSides = 1, kAbove = 2, kBelow = 4 };

    float radius = 0.5f;
    float height = 2.f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float slopeLimit = 45.f;

    // Moves by `motion` (world units) and returns the CollisionFlag bits of
    // what it touched.
    int Move(const Vec3& motion);
    // A Move straight after a Move of this controller, with no other code
    // run in between. When that one neither moved the capsule nor reported a
    // hit, the world is still as it found it, so this one neither syncs the
    // physics world again nor pushes the capsule out again; otherwise it is
    // a plain Move.
    int MoveAgain(const Vec3& motion);
    // Whether the last Move's downward leg ended on something.
    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }

    ColliderGeometry LocalGeometry() const override;
    bool trigger() const override { return false; }

    static void DeclareFields(Fields<CharacterController>& f);

    CharacterController() = default;
    // Copies carry settings, not the state of the last move.
    CharacterController(const CharacterController& other);

protected:
    ColliderGeometry Placed(ColliderGeometry local) const override;

private:
    // The outcome of the up, sideways and down legs of one Move.
    struct Legs {
        Vec3 at{0};  // displacement from the start
        int flags = kNone;
        bool landedAboveStep = false;
        std::vector<SlideContact> contacts;
    };
    Legs RunLegs(const ColliderGeometry& shape, const Vec3& startOffset, const Vec3& motion,
                 float step);
    int MoveFrom(const Vec3& motion, bool asLeft);

    bool grounded_ = false;
    // The last Move started clear of every solid collider, moved nothing and
    // reported no hit.
    bool leftAsFound_ = false;
    int flags_ = kNone;
};

}  // namespace engine
