/*
 * Forwards an agent's requests to the Navigation subsystem it is registered with and reads its
 * progress back from the Detour crowd. SetDestination only records a target and marks it pending;
 * the path is planned at a later navigation update. rt_ holds the state both sides share: a
 * crowdIndex below 0 means off the crowd, while 0 or more is taken to mean that navigation and its
 * crowd exist.
 */
#include "platform/navigation/nav_agent.h"

#include <DetourCrowd.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"

namespace engine {

NavAgent::~NavAgent() {
    // The subsystem refers back to a registered agent, and that reference must not outlive it.
    if (rt_.navigation) rt_.navigation->Unregister(*this);
}

void NavAgent::OnEnable() {
    Navigation* nav = world() ? world()->GetSubsystem<Navigation>() : nullptr;
    if (!nav) {
        if (!rt_.warnedNoNavigation)
            LogError("NavAgent on '" + object().path() +
                     "': the world has no Navigation subsystem, so the agent cannot move; add "
                     "one with world.AddSubsystem(std::make_unique<engine::Navigation>()) and "
                     "call its Build once the scene is attached");
        rt_.warnedNoNavigation = true;
        return;
    }
    nav->Register(*this);
}

void NavAgent::OnDisable() {
    if (rt_.navigation) rt_.navigation->Unregister(*this);
    rt_.hasDestination = false;
    rt_.pending = false;
}

void NavAgent::DeclareFields(Fields<NavAgent>& f) {
    f.Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("isStopped", &NavAgent::isStopped);
}

bool NavAgent::SetDestination(const Vec3& target) {
    Navigation* nav = rt_.navigation;
    if (!nav || !isActiveAndEnabled()) return false;
    if (nav->built()) {
        // Only a test of reach: the polygon and the point found are dropped, and the target is
        // stored as given.
        unsigned int ref = 0;
        Vec3 onMesh;
        if (!nav->NearestPoly(target, nav->DestinationExtents(), ref, onMesh)) return false;
    }
    rt_.destination = target;
    rt_.hasDestination = true;
    rt_.pending = true;
    return true;
}

void NavAgent::ResetPath() {
    rt_.hasDestination = false;
    rt_.pending = false;
    // Without this the crowd would go on steering to the old target.
    if (rt_.navigation && rt_.crowdIndex >= 0 && rt_.navigation->crowd_)
        rt_.navigation->crowd_->resetMoveTarget(rt_.crowdIndex);
}

bool NavAgent::Warp(const Vec3& position) {
    return rt_.navigation && rt_.navigation->PlaceAgent(*this, position);
}

bool NavAgent::hasPath() const {
    if (!rt_.hasDestination || rt_.pending || rt_.crowdIndex < 0) return false;
    return rt_.navigation->crowd_->getAgent(rt_.crowdIndex)->targetState ==
           DT_CROWDAGENT_TARGET_VALID;
}

float NavAgent::remainingDistance() const {
    if (!rt_.hasDestination) return 0.f;
    // Infinity, so a caller testing for a small distance does not take an unplanned path for an
    // arrival.
    if (rt_.pending || rt_.crowdIndex < 0) return kUnknownDistance;
    return rt_.navigation->RemainingDistance(*this);
}

Vec3 NavAgent::velocity() const {
    if (rt_.crowdIndex < 0) return Vec3(0);
    const float* v = rt_.navigation->crowd_->getAgent(rt_.crowdIndex)->vel;
    return {v[0], v[1], v[2]};
}

// Being in the crowd is not enough: Detour also has states for an invalid position and for
// crossing an off-mesh link.
bool NavAgent::isOnNavMesh() const {
    return rt_.crowdIndex >= 0 &&
           rt_.navigation->crowd_->getAgent(rt_.crowdIndex)->state == DT_CROWDAGENT_STATE_WALKING;
}

}  // namespace engine
