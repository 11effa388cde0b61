/*
 * Passes a behaviour's enabled flag and routine calls on to the World its object lives in; while
 * detached there is no world, so the flag is only stored and routine calls do nothing.
 */
#include "platform/core/behaviour.h"

#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Without registered_ the world would be told about a behaviour that is not in its list.
    if (World* w = world(); w && registered_) w->OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    World* w = world();
    if (!w || destroyed_ || !object().activeInHierarchy()) return {};
    return w->routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (World* w = world()) w->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (World* w = world()) w->routines().StopAll(this);
}

}  // namespace engine
