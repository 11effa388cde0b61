#pragma once
// StaffedDesk: the shared part of the stations whose desk is worked either by
// the player standing at it or by a hired clerk (the check-in counter and the
// immigration desk). Beside the unlock pad it keeps the clerk flag that goes
// into the station's record, the locked and unlocked desk models, the clerk
// figure, the clerk's money-collecting volume and the service spot the pad
// volume turns into.
//
// It is also the desk's money: travellers lay notes on its two piles
// (`moneyStack`, newest last in `moneyCountStack`, at most 100 shown, the
// value of the rest in `extraMoney`), and while the player stands in one of
// the open desk's volumes CollectMoney hands them to the player, newest
// first, faster and faster ("TweenSpeed" from `from` to `to` seconds a note).
//
// The station derives from it, names its record and its unlock step, and
// calls OpenDesk() from that step. The models and volumes are objects of the
// station's own tree (the volumes colliders of its own object, so they are
// switched on and off, never hidden: hiding one would hide the station); the
// desk refers to them and to the notes lying on it, which the pools own.

#include <vector>

#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "stations/unlock_pad.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine
class Money;

class StaffedDesk : public UnlockPad {
public:
    // Seconds between reshaping the pad into the service spot and enabling it,
    // so the player standing there enters it afresh.
    static constexpr float kServiceSpotDelay = 0.1f;
    static constexpr int kMaxDeskItems = 100;
    static constexpr float kSpeedRampSeconds = 2.5f;
    // The tween id of the collection ramp, shared with the money trays.
    static constexpr const char* kTweenSpeedTag = "TweenSpeed";

    bool isEmployeeLock = true;
    engine::SceneObject* lockCheckIn = nullptr;
    engine::SceneObject* unlockCheckIn = nullptr;
    engine::SceneObject* counterEmployee = nullptr;
    // The money-collecting volume used while a clerk works the desk.
    engine::BoxCollider* collectTrigger = nullptr;
    // The service spot `trigger` becomes once unlocked, in the object's local space.
    engine::Vec3 serviceSpotCenter{0};
    engine::Vec3 serviceSpotSize{0};
    // The two piles on the desk.
    std::vector<engine::SceneObject*> moneyStack;
    int moneyCount = 0;
    std::vector<Money*> moneyCountStack;
    int extraMoney = 0;
    // The player stands in one of the open desk's volumes.
    bool isEnter = false;
    // Seconds between two collected notes, ramping from `from` to `to`.
    float speed = 0.15f;
    float from = 0.15f;
    float to = 0.04f;

    bool IsPlayerEnter() const { return isEnter && moneyCount > 0; }
    // Endless: one note to the player every `speed` seconds while IsPlayerEnter.
    engine::Routine CollectMoney();
    // Starts (true) or cancels (false) the ramp of `speed`.
    void TweenSpeed(bool start);

    void OnVolumeEnter(engine::Collider& volume, engine::Collider& other) override;
    void OnVolumeExit(engine::Collider& volume, engine::Collider& other) override;

    template <class F>
    static void DeclareFields(F& f) {
        UnlockPad::DeclareFields(f);
        f.Field("lockCheckIn", &StaffedDesk::lockCheckIn)
            .Field("unlockCheckIn", &StaffedDesk::unlockCheckIn)
            .Field("counterEmployee", &StaffedDesk::counterEmployee)
            .Field("collectTrigger", &StaffedDesk::collectTrigger)
            .Field("serviceSpotCenter", &StaffedDesk::serviceSpotCenter)
            .Field("serviceSpotSize", &StaffedDesk::serviceSpotSize)
            .Field("moneyStack", &StaffedDesk::moneyStack)
            .Field("from", &StaffedDesk::from)
            .Field("to", &StaffedDesk::to);
    }

    // A clerk hired through the upgrades: from now on the desk serves
    // without the player, who only collects. A desk still locked keeps the
    // hire for its unlock, which opens it staffed; its pad stays as it is.
    void HireClerk();

    std::string SceneDataProblem() const override;

protected:
    StaffedDesk() = default;
    // Copies carry the desk's settings, not the notes lying on it.
    StaffedDesk(const StaffedDesk& other);

    // Shows the bought desk and opens it: with a hired clerk the collecting
    // volume takes over from the pad; without one the pad becomes the spot
    // where the player serves.
    void OpenDesk();
    // Seconds a collected note takes to jump to the player.
    virtual float CollectJumpSeconds() const { return 0.2f; }
    // The open desk's own reactions: a traveller reaching one of its
    // volumes, and the player's leaving (after the shared steps).
    virtual void OnTravellerEnter(engine::Collider&, engine::Collider&) {}
    virtual void OnPlayerLeave() {}

    template <class R>
    void ReadStaffedRecord(std::string_view savedText, R& record) {
        ReadUnlockRecord(savedText, record);
        // A clerk hired before the desk first started (its area still shut)
        // stays hired.
        isEmployeeLock = isEmployeeLock && record.isEmployeeLock;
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
    void CollectOne(Money& note);
};
