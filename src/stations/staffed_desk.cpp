#include "stations/staffed_desk.h"

#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/box_collider.h"
#include "player/player.h"

using TAVRIN::Extentions;

void StaffedDesk::OpenDesk() {
    Extentions::Hide(lockCheckIn);
    Extentions::Show(unlockCheckIn);

    if (!isEmployeeLock) {
        Extentions::Show(counterEmployee);
        if (trigger && !isLock) trigger->SetEnabled(false);
        if (collectTrigger) Extentions::Show(collectTrigger);
        return;
    }
    Extentions::Hide(counterEmployee);
    if (trigger) {
        if (serviceSpotSize == engine::Vec3(0))
            engine::LogError(std::string(TypeName()) + " '" + object().path() +
                             "': serviceSpotSize is zero, so the player has no spot to serve "
                             "from; set serviceSpotCenter and serviceSpotSize in the scene");
        trigger->center = serviceSpotCenter;
        trigger->size = serviceSpotSize;
        trigger->SetEnabled(false);
        engine::BoxCollider* spot = trigger;
        engine::Tweens::DelayedCall(kServiceSpotDelay, [spot] {
            spot->SetEnabled(true);
        }).SetTarget(object());
    }
    if (collectTrigger) Extentions::Hide(collectTrigger);
}

void StaffedDesk::HireClerk() {
    isEmployeeLock = false;
    // A clerk behind a locked pad would stand at no desk, and a collecting
    // volume there would be entered as a second pad.
    if (isLock) return;
    if (collectTrigger) Extentions::Show(collectTrigger);
    if (trigger) trigger->SetEnabled(false);
    Extentions::Show(counterEmployee);
}

void StaffedDesk::PushPlayerTo(float z) {
    if (!_player) return;
    engine::Vec3 to = _player->transform().position();
    to.z = z;
    _player->SecurityScannerMove(to, pushMin, pushMax);
}
