#include "stations/staffed_desk.h"

#include "framework/extentions.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/box_collider.h"

using TAVRIN::Extentions;

void StaffedDesk::SetVolume(engine::BoxCollider* volume, bool on) {
    if (volume) volume->SetEnabled(on);
}

std::string StaffedDesk::SceneDataProblem() const {
    if (std::string problem = UnlockPad::SceneDataProblem(); !problem.empty()) return problem;
    if (collectTrigger && &collectTrigger->object() != &object())
        return "collectTrigger is a BoxCollider of '/" + collectTrigger->object().path() +
               "'; it must be one of the station's own object, whose behaviours hear its "
               "notifications";
    if (serviceSpotSize == engine::Vec3(0))
        return "serviceSpotSize is zero, so the open desk has no spot to serve from: set "
               "serviceSpotCenter and serviceSpotSize";
    return {};
}

void StaffedDesk::OpenDesk() {
    Extentions::Hide(lockCheckIn);
    Extentions::Show(unlockCheckIn);

    if (!isEmployeeLock) {
        Extentions::Show(counterEmployee);
        if (!isLock) SetVolume(trigger, false);
        SetVolume(collectTrigger, true);
        return;
    }
    Extentions::Hide(counterEmployee);
    if (trigger) {
        trigger->center = serviceSpotCenter;
        trigger->size = serviceSpotSize;
        trigger->SetEnabled(false);
        engine::BoxCollider* spot = trigger;
        engine::Tweens::DelayedCall(kServiceSpotDelay, [spot] {
            spot->SetEnabled(true);
        }).SetTarget(object());
    }
    SetVolume(collectTrigger, false);
}

void StaffedDesk::HireClerk() {
    isEmployeeLock = false;
    // A clerk behind a locked pad would stand at no desk, and a collecting
    // volume there would be entered as a second pad.
    if (isLock) return;
    SetVolume(collectTrigger, true);
    SetVolume(trigger, false);
    Extentions::Show(counterEmployee);
}
