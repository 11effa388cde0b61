#include "stations/immigration.h"

#include "core/prefs_key.h"
#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/box_collider.h"
#include "player/player.h"
#include "stations/immigration_manager.h"

using TAVRIN::Extentions;

namespace {

PadRules ImmigrationRules() {
    PadRules rules;
    rules.payment = PadPaymentRule::Stepped;
    rules.correction = PadCorrection::Once;
    rules.entryRamp = PadEntryRamp::None;
    rules.rings = PadRings::SharedTags;
    rules.rvType = RVType::Immigration;
    rules.rewardNeedsLock = true;
    rules.confettiAxis = PadConfettiAxis::X;
    return rules;
}

}  // namespace

const PadRules& Immigration::rules() const {
    static const PadRules kRules = ImmigrationRules();
    return kRules;
}

void Immigration::DeclareFields(engine::Fields<Immigration>& f) {
    UnlockPad::DeclareFields(f);
    f.Field("_ImmigrationData", &Immigration::_ImmigrationData)
        .Field("lockCheckIn", &Immigration::lockCheckIn)
        .Field("unlockCheckIn", &Immigration::unlockCheckIn)
        .Field("counterEmployee", &Immigration::counterEmployee)
        .Field("collectTrigger", &Immigration::collectTrigger)
        .Field("serviceSpotCenter", &Immigration::serviceSpotCenter)
        .Field("serviceSpotSize", &Immigration::serviceSpotSize)
        .Field("pushZ", &Immigration::pushZ)
        .Field("pushMin", &Immigration::pushMin)
        .Field("pushMax", &Immigration::pushMax);
}

void Immigration::OnStart() {
    // The manager first: a desk loaded unlocked joins its list during the load.
    _immigrationManager = ImmigrationManager::Instance();
    if (!_immigrationManager)
        engine::LogError("Immigration '" + object().path() +
                         "': no ImmigrationManager in the scene, so the desk cannot be put into "
                         "service or counted; add an ImmigrationManager to the level scene");
    UnlockPad::OnStart();
}

std::string Immigration::SaveKey() const {
    return PrefsKey::Immigration + prefsName;
}

void Immigration::ReadRecord(std::string_view savedText) {
    ReadUnlockRecord(savedText, _ImmigrationData);
    isEmployeeLock = _ImmigrationData.isEmployeeLock;
}

std::string Immigration::WriteRecord() {
    _ImmigrationData.isEmployeeLock = isEmployeeLock;
    return WriteUnlockRecord(_ImmigrationData);
}

void Immigration::UnlockTable() {
    Extentions::Hide(lockCheckIn);
    Extentions::Show(unlockCheckIn);
    if (_immigrationManager) _immigrationManager->AddDesk(*this);

    if (!isEmployeeLock) {
        Extentions::Show(counterEmployee);
        if (trigger && !isLock) trigger->SetEnabled(false);
        if (collectTrigger) Extentions::Show(collectTrigger);
        return;
    }
    Extentions::Hide(counterEmployee);
    if (trigger) {
        if (serviceSpotSize == engine::Vec3(0))
            engine::LogError("Immigration '" + object().path() +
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

std::string Immigration::UnlockName() const {
    const size_t desks = _immigrationManager ? _immigrationManager->_Immigration.size() : 0;
    return "Immigration_" + std::to_string(desks);
}

void Immigration::PushPlayer() {
    if (!_player) return;
    engine::Vec3 to = _player->transform().position();
    to.z = pushZ;
    _player->SecurityScannerMove(to, pushMin, pushMax);
}
