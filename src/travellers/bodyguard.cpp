/*
 * Re-plans an escort's walk every frame: OnUpdate pauses the guard while a path is pending,
 * otherwise SetPosition turns the VIP's current pose into a destination, and the remaining gap
 * decides between walking and standing. AnimateAgent sets the Walk flag and the agent's stop flag
 * together, so the animation matches the movement.
 */
#include "travellers/bodyguard.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "travellers/traveller.h"

namespace {
const int kWalk = engine::Animator::ParameterId("Walk");
constexpr float kArrivedSlack = 0.01f;
}  // namespace

void Bodyguard::DeclareFields(engine::Fields<Bodyguard>& f) {
    f.Field("agent", &Bodyguard::agent)
        .Field("anim", &Bodyguard::anim)
        .Field("sideDistance", &Bodyguard::sideDistance)
        .Field("upDistance", &Bodyguard::upDistance);
}

void Bodyguard::AnimateAgent(bool walk) {
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (anim) anim->SetBool(kWalk, walk);
    agent->isStopped = !walk;
}

engine::Vec3 Bodyguard::FormationSpot() const {
    const engine::Transform& v = vip->transform();
    return v.position() + v.right() * sideDistance + v.forward() * upDistance;
}

void Bodyguard::SetPosition() {
    if (!vip || !agent) return;
    // The VIP's own position stays the target when there is no navigation subsystem or no mesh
    // point within kMeshReach of the corner.
    engine::Vec3 to = vip->transform().position();
    const auto* nav = world()->GetSubsystem<engine::Navigation>();
    if (nav) {
        if (const auto onMesh = nav->SamplePosition(FormationSpot(), kMeshReach)) to = *onMesh;
    }
    agent->SetDestination(to);
    AnimateAgent(true);
}

void Bodyguard::OnUpdate() {
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (agent->pathPending()) {
        AnimateAgent(false);
        return;
    }
    SetPosition();
    // The path just asked for is planned later this frame: how far the
    // guard is from its spot stands in for the distance along it.
    engine::Vec3 gap = agent->destination() - transform().position();
    // Only the horizontal gap counts. With a stopping distance of 0.5, the guard stands still at
    // 0.51 or less.
    gap.y = 0;
    if (glm::length(gap) <= agent->stoppingDistance + kArrivedSlack) AnimateAgent(false);
}
