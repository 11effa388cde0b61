#include "travellers/bus_driver.h"

#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "travellers/bus.h"

namespace {
const int kWalk = engine::Animator::ParameterId("Walk");
}  // namespace

void BusDriver::DeclareFields(engine::Fields<BusDriver>& f) {
    Singleton<BusDriver>::DeclareFields(f);
    f.Field("_LevelPositions", &BusDriver::_LevelPositions)
        .Field("anim", &BusDriver::anim)
        .Field("agent", &BusDriver::agent)
        .Field("_bus", &BusDriver::_bus);
}

const LevelPositions* BusDriver::Stand() const {
    const GameManager* gm = GameManager::Instance();
    const int layout = gm ? gm->level : 0;
    if (layout < 0 || layout >= static_cast<int>(_LevelPositions.size())) return nullptr;
    return &_LevelPositions[static_cast<size_t>(layout)];
}

void BusDriver::OnStart() {
    if (GameManager* gm = GameManager::Instance())
        LevelPositions::Place(transform(), _LevelPositions, gm->level);
    if (agent) agent->SetEnabled(false);
}

void BusDriver::AnimateAgent(bool walk) {
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (anim) anim->SetBool(kWalk, walk);
    agent->isStopped = !walk;
}

void BusDriver::GotoInitialPos() {
    const LevelPositions* stand = Stand();
    if (!agent || !stand || !stand->reference) return;
    agent->SetEnabled(true);
    agent->SetDestination(stand->reference->position());
    AnimateAgent(true);
}

void BusDriver::OnUpdate() {
    if (!agent || !agent->isActiveAndEnabled() || agent->pathPending() ||
        agent->remainingDistance() >= kArrivalDistance)
        return;
    AnimateAgent(false);
    if (!isReset) return;
    isReset = false;
    ResetBusDriver();
}

void BusDriver::ResetBusDriver() {
    if (GameManager* gm = GameManager::Instance())
        LevelPositions::Place(transform(), _LevelPositions, gm->level);
    if (agent) agent->SetEnabled(false);
    isReset = false;
    if (anim) anim->SetBool(kWalk, false);
    if (_bus) _bus->isTimeOut = false;
}
