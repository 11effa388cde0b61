#pragma once
// CheckInCounter: the first station of a departing traveller's road. What
// exists so far is the part every level needs before travellers come: the
// unlock pad (paid in steps, or by a rewarded advert of type CheckInTable
// with its prefsName), its saved record (CheckInCounterData under
// "CheckInCounter" + prefsName) and its unlock step: the locked model gives
// way to the unlocked one, the pad volume becomes the player's service spot
// (or, with a hired clerk, the collecting volume takes over), the counter
// joins TravellerManager._CheckInCounter, and the unlock is reported as
// "CheckIn_" + the number of registered counters. The queue, spawning and
// cash collection come with the counter's service behaviour.
//
// It refers to its models, volumes and the employee, which are objects of
// its own tree in the scene.

#include <string>
#include <string_view>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "stations/unlock_pad.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

class CheckInCounter : public engine::ComponentOf<CheckInCounter, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "CheckInCounter";
    // Seconds between reshaping the pad into the service spot and enabling it,
    // so the player standing there enters it afresh.
    static constexpr float kServiceSpotDelay = 0.1f;

    // The record with the scene's starting values, replaced by the saved one.
    CheckInCounterData _CheckInCounterData;
    bool isEmployeeLock = true;
    engine::SceneObject* lockCheckIn = nullptr;
    engine::SceneObject* unlockCheckIn = nullptr;
    engine::SceneObject* counterEmployee = nullptr;
    // The money-collecting volume used while a clerk works the counter.
    engine::BoxCollider* collectTrigger = nullptr;
    // The service spot `trigger` becomes once unlocked, in the object's local space.
    engine::Vec3 serviceSpotCenter{0};
    engine::Vec3 serviceSpotSize{0};
    // A paid unlock moves the player to the counter's z - 1 when its z lies
    // at or beyond either bound (Player::SecurityScannerMove).
    float pushMin = 0;
    float pushMax = 0;

    // The counter's unlock step.
    void UnlockTable();

    const PadRules& rules() const override;

    static void DeclareFields(engine::Fields<CheckInCounter>& f);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockTable(); }
    std::string UnlockName() const override;
    engine::SceneObject* UnlockedModel() const override { return unlockCheckIn; }
    engine::SceneObject* LockedModel() const override { return lockCheckIn; }
    void PushPlayer() override;
};
