#pragma once
// PhysicsWorld is the engine subsystem that owns the collision world (the
// Bullet collision module: a dynamic bounding-volume broadphase and the
// narrow phase; no dynamics solver). Colliders register themselves while
// enabled and shown; rigid bodies too. One per World:
// PhysicsWorld::Of(world) finds it or adds it.
//
// Each physics step, after the behaviours' own physics step:
//   1. rigid bodies apply their velocities and queued moves (sweeping and
//      sliding when not kinematic);
//   2. colliders whose transform or fields changed are re-synced;
//   3. trigger pairs are found and notified: exits first, then enters, then
//      stays, each on the behaviours of both objects (the lower-numbered
//      collider's object first), through Behaviour::OnVolumeEnter/Stay/Exit
//      with that object's own collider of the pair. Notifications are collected before any is
//      delivered, so handlers may hide, disable or destroy anything.
//
// Trigger pairs. A pair counts when one of its colliders is a trigger, the
// two are on different objects and not of one nonzero `pairGroup`, and at
// least one side moves (its object or an ancestor has an active, enabled
// PhysicsMover). Once a pair has entered
// it is followed until it separates even if nobody moves any more, so an
// agent that stops and switches its navigation off inside an area gets no
// spurious exit.
//
// Hiding and disabling. When a collider stops being registered (it is
// disabled, its object or an ancestor is hidden, or it is destroyed), every
// pair it had entered exits at once: the other side's behaviours get
// OnTriggerExit if their object is still shown, and the collider's own
// object gets it too if that object is still shown and not being destroyed
// (only the collider was disabled). Pairs that never entered send nothing.
// Enabling a collider inside a volume enters at the next step. A scene
// change drops the pairs of the scene being unloaded silently, and a closing
// world sends nothing at all.
//
// Queries re-sync moved colliders first, so they see the current poses.
// Layer masks select layers by bit (bit n is layer n). A ray cast ignores
// colliders that contain its origin (so a ray from a character's feet does
// not stop in the character); a shape cast ignores contacts it moves away
// from or along, so a shape touching a wall can slide along it or leave.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/subsystem.h"
#include "platform/physics/bounds.h"
#include "platform/physics/collider_geometry.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class World;

class PhysicsWorld : public Subsystem {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    enum class Triggers { Hit, Ignore };

    // Which solid collider a shape is pushed out of, and how far.
    struct Penetration {
        Collider* collider = nullptr;
        Vec3 normal{0};  // the direction that frees the shape
        float depth = 0;
    };

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics subsystem, added on first use.
    static PhysicsWorld& Of(World& world);

    // The nearest collider along the ray within maxDistance. `direction`
    // need not be unit length but must not be zero.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers, Triggers triggers = Triggers::Hit);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                 uint32_t layerMask = kAllLayers, Triggers triggers = Triggers::Hit);
    // Colliders whose shapes overlap a box (centre, half size, rotation) or a
    // ball; the same calls in the same run give the same order.
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                      const Quat& rotation = kIdentityQuat,
                                      uint32_t layerMask = kAllLayers,
                                      Triggers triggers = Triggers::Hit);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         uint32_t layerMask = kAllLayers,
                                         Triggers triggers = Triggers::Hit);
    // Colliders whose world bounds intersect `bounds`.
    std::vector<Collider*> OverlapBounds(const Bounds& bounds, uint32_t layerMask = kAllLayers,
                                         Triggers triggers = Triggers::Hit);

    // Moves shapes along `direction` (unit) up to `distance` and reports the
    // first solid collider they would meet. Colliders on `ignore` and its
    // descendants are passed through. Used by the character controller and
    // rigid bodies; triggers never stop a cast.
    bool CastShapes(std::span<const ColliderGeometry> shapes, const Vec3& direction, float distance,
                    RaycastHit& hit, const SceneObject* ignore = nullptr);
    // The solid colliders each shape overlaps now, deepest first.
    std::vector<Penetration> FindPenetrations(std::span<const ColliderGeometry> shapes,
                                              const SceneObject* ignore = nullptr);

    // Within a scope, queries re-sync moved colliders only once, when the
    // scope opens: for a burst of queries between which no game code runs
    // (one controller move). Scopes nest.
    class QueryScope {
    public:
        // kAsSynced trusts the last sync: only for a caller that knows
        // nothing has changed since (no game code ran, nothing moved).
        enum Start { kSync, kAsSynced };
        explicit QueryScope(PhysicsWorld& physics, Start start = kSync);
        ~QueryScope();
        QueryScope(const QueryScope&) = delete;
        QueryScope& operator=(const QueryScope&) = delete;

    private:
        PhysicsWorld& physics_;
    };

    int colliderCount() const;
    // Trigger pairs currently entered and not yet exited.
    int triggerPairCount() const;

    void OnPhysicsStep(World& world, float dt) override;
    void OnSceneUnloading(World& world) override;
    void OnWorldClosing(World& world) override;

private:
    friend class Collider;
    friend class RigidBody;
    struct Impl;

    void Register(Collider& collider);
    // `notify`: send the exits of its entered pairs.
    void Unregister(Collider& collider, bool notify);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    // Colliders that the shape touches or contains.
    std::vector<Collider*> Overlap(const ColliderGeometry& shape, uint32_t layerMask,
                                   Triggers triggers);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
