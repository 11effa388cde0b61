#pragma once
// NavAgent walks its object over the navigation mesh. While active and
// enabled it is one agent of the Navigation subsystem's crowd: it joins at
// its transform's position (moved onto the mesh), and every frame, after
// tweens, the crowd moves it and writes its position and heading into the
// transform. Disabling the agent or hiding its object takes it out of the
// crowd and drops its destination; the transform stays where it was, and
// enabling again rejoins at the transform.
//
// Agents steer around each other and the mesh's edges, except over their
// last four radii, where they walk straight in (steering there makes them
// stall short of the goal). One held far below its speed for a second walks
// straight for a moment, letting the crowd push aside whoever stands in its
// way.
//
// Moving the transform from outside (a spawner placing the object, a tween)
// teleports the agent there at the next update, as Warp does; the
// destination is kept and re-planned.
//
// It is a PhysicsMover, so colliders on its object take part in trigger
// pairs as a moving side. The agent refers to the subsystem, which the World
// owns; the subsystem refers back while the agent is registered.

#include <limits>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/physics/physics_mover.h"

namespace engine {

class Navigation;

class NavAgent : public ComponentOf<NavAgent, Behaviour>, public PhysicsMover {
public:
    static constexpr std::string_view kTypeName = "NavAgent";
    static constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

    NavAgent() = default;
    ~NavAgent() override;

    // Settings, read at every navigation update. Units per second, units per
    // second squared, degrees per second, units.
    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;
    // The agent brakes once its remaining distance is at most this (0: it
    // closes in on the destination, slowing over its last two radii).
    float stoppingDistance = 0.f;
    float radius = 0.4f;
    float height = 2.f;
    // A stopped agent halts at once and keeps its destination and path;
    // clearing the flag walks on.
    bool isStopped = false;

    // Walks to the point of the mesh nearest `target`. False, with nothing
    // changed, when the agent is not active and enabled or no mesh lies
    // within reach of `target` (its destination search box is 4 units wide
    // either side, 4 up and down). Before the mesh is built the request is
    // kept and planned when the agent joins the crowd.
    bool SetDestination(const Vec3& target);
    // Drops the destination; the agent brakes to a halt.
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` (within its
    // destination search box) without crossing the space between, keeping
    // its destination. False when no mesh is near or the agent is off the crowd.
    bool Warp(const Vec3& position);

    // The destination as requested (not moved onto the mesh).
    const Vec3& destination() const { return rt_.destination; }
    bool hasDestination() const { return rt_.hasDestination; }
    // True from SetDestination (or a re-plan) until the next navigation
    // update has planned the path.
    bool pathPending() const { return rt_.hasDestination && rt_.pending; }
    // A planned path to the destination (or as near as the mesh allows).
    bool hasPath() const;
    // Along the path to its end: 0 with no destination, kUnknownDistance
    // while the path is pending or the agent is off the crowd.
    float remainingDistance() const;
    // Current velocity in world space; zero off the crowd.
    Vec3 velocity() const;
    // In the crowd and standing on the mesh.
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(Fields<NavAgent>& f);

private:
    friend class Navigation;

    // Per-run state; a cloned agent starts afresh with the original's settings.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }

        Navigation* navigation = nullptr;
        int registryIndex = -1;  // slot in Navigation's agent list
        int crowdIndex = -1;     // slot in the crowd; -1 off the crowd
        bool hasDestination = false;
        bool pending = false;
        bool wasStopped = false;
        // Seconds spent walking far below speed, and left of a straight walk
        // that pushes through whatever holds the agent up.
        float stalledFor = 0;
        float pushFor = 0;
        // Crowd position at the previous parameter sync: how far the agent
        // really got (its velocity may be full while a wall or a neighbour
        // holds it in place).
        Vec3 syncedAt{0};
        bool warnedNoNavigation = false;
        Vec3 destination{0};
        Vec3 written{0};  // world position last written (or joined at)
        // Length of the path beyond the corners the crowd steers by, kept
        // until those corners or the path's end change.
        mutable unsigned int tailPoly = 0;
        mutable Vec3 tailFrom{0}, tailTo{0};
        mutable float tailLength = -1;
    };
    Runtime rt_;
};

}  // namespace engine
