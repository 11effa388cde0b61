#pragma once
// StaffedDesk: the shared part of the stations whose desk is worked either by
// the player standing at it or by a hired clerk (the check-in counter and the
// immigration desk). Beside the unlock pad it keeps the clerk flag that goes
// into the station's record, the locked and unlocked desk models, the clerk
// figure, the clerk's money-collecting volume and the service spot the pad
// volume turns into.
//
// The station derives from it, names its record and its unlock step, and
// calls OpenDesk() from that step. The models and volumes are objects of the
// station's own tree (the volumes colliders of its own object, so they are
// switched on and off, never hidden: hiding one would hide the station); the
// desk refers to them.

#include "platform/core/math.h"
#include "stations/unlock_pad.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

class StaffedDesk : public UnlockPad {
public:
    // Seconds between reshaping the pad into the service spot and enabling it,
    // so the player standing there enters it afresh.
    static constexpr float kServiceSpotDelay = 0.1f;

    bool isEmployeeLock = true;
    engine::SceneObject* lockCheckIn = nullptr;
    engine::SceneObject* unlockCheckIn = nullptr;
    engine::SceneObject* counterEmployee = nullptr;
    // The money-collecting volume used while a clerk works the desk.
    engine::BoxCollider* collectTrigger = nullptr;
    // The service spot `trigger` becomes once unlocked, in the object's local space.
    engine::Vec3 serviceSpotCenter{0};
    engine::Vec3 serviceSpotSize{0};

    template <class F>
    static void DeclareFields(F& f) {
        UnlockPad::DeclareFields(f);
        f.Field("lockCheckIn", &StaffedDesk::lockCheckIn)
            .Field("unlockCheckIn", &StaffedDesk::unlockCheckIn)
            .Field("counterEmployee", &StaffedDesk::counterEmployee)
            .Field("collectTrigger", &StaffedDesk::collectTrigger)
            .Field("serviceSpotCenter", &StaffedDesk::serviceSpotCenter)
            .Field("serviceSpotSize", &StaffedDesk::serviceSpotSize);
    }

    // A clerk hired through the upgrades: from now on the desk serves
    // without the player, who only collects. A desk still locked keeps the
    // hire for its unlock, which opens it staffed; its pad stays as it is.
    void HireClerk();

    std::string SceneDataProblem() const override;

protected:
    // Shows the bought desk and opens it: with a hired clerk the collecting
    // volume takes over from the pad; without one the pad becomes the spot
    // where the player serves.
    void OpenDesk();

    template <class R>
    void ReadStaffedRecord(std::string_view savedText, R& record) {
        ReadUnlockRecord(savedText, record);
        isEmployeeLock = record.isEmployeeLock;
    }
    template <class R>
    std::string WriteStaffedRecord(R& record) {
        record.isEmployeeLock = isEmployeeLock;
        return WriteUnlockRecord(record);
    }

    engine::SceneObject* UnlockedModel() const override { return unlockCheckIn; }
    engine::SceneObject* LockedModel() const override { return lockCheckIn; }

private:
    static void SetVolume(engine::BoxCollider* volume, bool on);
};
