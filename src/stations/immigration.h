#pragma once
// Immigration: one immigration desk of the arrivals terminal. What exists so
// far is the part a level needs before arrivals come: the unlock pad (paid in
// steps, or by a rewarded advert of type Immigration with its prefsName,
// accepted only while the desk is locked), its saved record (ImmigrationData
// under "Immigration" + prefsName) and its unlock step: the locked model
// gives way to the working desk, the pad volume becomes the player's service
// spot (or, with staff hired, the collecting volume takes over), the desk
// joins ImmigrationManager._Immigration, and the unlock is reported as
// "Immigration_" + the number of desks in that list. A paid unlock moves the
// player to the desk line. The queue, service and cash collection come with
// the desk's service behaviour.
//
// It refers to its models, volumes and the staff figure, objects of its own
// tree in the scene, and to the scene's ImmigrationManager.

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
class ImmigrationManager;

class Immigration : public engine::ComponentOf<Immigration, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "Immigration";
    // Seconds between reshaping the pad into the service spot and enabling it,
    // so the player standing there enters it afresh.
    static constexpr float kServiceSpotDelay = 0.1f;

    // The record with the scene's starting values, replaced by the saved one.
    ImmigrationData _ImmigrationData;
    bool isEmployeeLock = true;
    engine::SceneObject* lockCheckIn = nullptr;
    engine::SceneObject* unlockCheckIn = nullptr;
    engine::SceneObject* counterEmployee = nullptr;
    // The money-collecting volume used while staff work the desk.
    engine::BoxCollider* collectTrigger = nullptr;
    // The service spot `trigger` becomes once unlocked, in the object's local space.
    engine::Vec3 serviceSpotCenter{0};
    engine::Vec3 serviceSpotSize{0};
    // A paid unlock moves the player to this z (same x and y) when its z lies
    // at or beyond either bound (Player::SecurityScannerMove).
    float pushZ = 0;
    float pushMin = 0;
    float pushMax = 0;
    ImmigrationManager* _immigrationManager = nullptr;

    // The desk's unlock step: puts a bought desk into service.
    void UnlockTable();

    const PadRules& rules() const override;

    void OnStart() override;

    static void DeclareFields(engine::Fields<Immigration>& f);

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
