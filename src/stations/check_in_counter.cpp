#include "stations/check_in_counter.h"

#include <algorithm>

#include "core/prefs_key.h"
#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/box_collider.h"
#include "player/player.h"
#include "travellers/traveller_manager.h"

using TAVRIN::Extentions;

namespace {

PadRules CheckInRules() {
    PadRules rules;
    rules.payment = PadPaymentRule::Stepped;
    rules.correction = PadCorrection::Once;
    rules.entryRamp = PadEntryRamp::SmallAmount;
    rules.rings = PadRings::PerImage;
    rules.rvType = RVType::CheckInTable;
    rules.confettiAxis = PadConfettiAxis::X;
    return rules;
}

}  // namespace

const PadRules& CheckInCounter::rules() const {
    static const PadRules kRules = CheckInRules();
    return kRules;
}

void CheckInCounter::DeclareFields(engine::Fields<CheckInCounter>& f) {
    UnlockPad::DeclareFields(f);
    f.Field("_CheckInCounterData", &CheckInCounter::_CheckInCounterData)
        .Field("lockCheckIn", &CheckInCounter::lockCheckIn)
        .Field("unlockCheckIn", &CheckInCounter::unlockCheckIn)
        .Field("counterEmployee", &CheckInCounter::counterEmployee)
        .Field("collectTrigger", &CheckInCounter::collectTrigger)
        .Field("serviceSpotCenter", &CheckInCounter::serviceSpotCenter)
        .Field("serviceSpotSize", &CheckInCounter::serviceSpotSize)
        .Field("pushMin", &CheckInCounter::pushMin)
        .Field("pushMax", &CheckInCounter::pushMax);
}

std::string CheckInCounter::SaveKey() const {
    return PrefsKey::CheckInCounter + prefsName;
}

void CheckInCounter::ReadRecord(std::string_view savedText) {
    ReadUnlockRecord(savedText, _CheckInCounterData);
    isEmployeeLock = _CheckInCounterData.isEmployeeLock;
}

std::string CheckInCounter::WriteRecord() {
    _CheckInCounterData.isEmployeeLock = isEmployeeLock;
    return WriteUnlockRecord(_CheckInCounterData);
}

void CheckInCounter::UnlockTable() {
    if (prefsName == "CheckIn_1" && _player) _player->unlockScanner = true;
    Extentions::Hide(lockCheckIn);
    Extentions::Show(unlockCheckIn);

    if (isEmployeeLock) {
        Extentions::Hide(counterEmployee);
        if (trigger) {
            if (serviceSpotSize == engine::Vec3(0))
                engine::LogError("CheckInCounter '" + object().path() +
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
    } else {
        Extentions::Show(counterEmployee);
        if (trigger) trigger->SetEnabled(false);
        if (collectTrigger) Extentions::Show(collectTrigger);
    }

    if (_travellerManager) {
        auto& counters = _travellerManager->_CheckInCounter;
        if (std::find(counters.begin(), counters.end(), this) == counters.end())
            counters.push_back(this);
    }
}

std::string CheckInCounter::UnlockName() const {
    const size_t registered = _travellerManager ? _travellerManager->_CheckInCounter.size() : 0;
    return "CheckIn_" + std::to_string(registered);
}

void CheckInCounter::PushPlayer() {
    if (!_player) return;
    engine::Vec3 to = _player->transform().position();
    to.z = transform().position().z - 1.f;
    _player->SecurityScannerMove(to, pushMin, pushMax);
}
