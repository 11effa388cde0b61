#pragma once
// CheckInCounter: the first station of a departing traveller's road. Behind
// its unlock pad (paid in steps, or by a rewarded advert of type
// CheckInTable with its prefsName; record CheckInCounterData under
// "CheckInCounter" + prefsName) an unlocked counter runs three endless
// routines:
//   SpawnTraveller  makes travellers (with a suitcase) in the spawn area and
//                   lines them up along -z from `checkInPos`, up to
//                   `queueMaxCount` waiting at once;
//   CheckTraveller  checks in the traveller standing at the desk when the
//                   player stands in the service spot (or a clerk works
//                   here) and a security scanner has room: a 0.075 s ring,
//                   five notes onto the desk's piles, a thumbs-up, and on to
//                   the scanner (a helicopter VIP to the bus stop);
//   CollectMoney    (the desk's) hands the notes to the player standing here.
// It also reveals the upgrade box at its fourth check-in and asks for the
// first scanner at its sixth, while the first scanner is not yet bought.
//
// It refers to its models, volumes, ring and piles (objects of its own
// tree) and to the travellers in its queue, which the scene owns.

#include <string>
#include <string_view>
#include <vector>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "stations/staffed_desk.h"

namespace engine {
class BoxCollider;
class Image;
class SceneObject;
class Transform;
}  // namespace engine
class Traveller;

class CheckInCounter : public engine::ComponentOf<CheckInCounter, StaffedDesk> {
public:
    static constexpr std::string_view kTypeName = "CheckInCounter";
    static constexpr float kRingSeconds = 0.075f;
    static constexpr float kServiceGap = 0.6f;
    static constexpr float kStartDelay = 1.f;
    static constexpr float kSendOnDelay = 0.25f;
    static constexpr float kQueueUpDelay = 0.25f;
    static constexpr int kUpgradeHookCount = 4;
    static constexpr int kScannerHookCount = 6;
    static constexpr const char* kUnlockScannerNotice = "UNLOCK SECURITY SCANNER";

    // The record with the scene's starting values, replaced by the saved one.
    CheckInCounterData _CheckInCounterData;
    // The queue, front first.
    std::vector<Traveller*> _Traveller;
    engine::Transform* checkInPos = nullptr;
    engine::BoxCollider* travellerCheckInTrigger = nullptr;
    Traveller* activeTraveller = nullptr;
    int queueCount = 0;
    int queueMaxCount = 5;
    bool givingTicket = false;
    engine::SceneObject* timer = nullptr;
    engine::Image* timerImage = nullptr;
    int tutotialCount = 0;

    // The counter's unlock step.
    void UnlockTable();
    // A traveller may be spawned for this queue.
    bool CheckSpace() const;
    // Someone may be checked in now (and the scanner for them is chosen).
    bool CanCheckIn();
    engine::Routine SpawnTraveller();
    engine::Routine CheckTraveller();
    // A helicopter VIP with its four bodyguards joins this queue.
    void SpawnHelicopterVIP();
    // Queue place `i` (0 the front): checkInPos + i x (0, 0, -1).
    engine::Vec3 QueuePlace(int i) const;

    const PadRules& rules() const override;
    std::string SceneDataProblem() const override;

    void OnStart() override;

    static void DeclareFields(engine::Fields<CheckInCounter>& f);

    CheckInCounter() = default;
    // Copies carry the counter's settings, not its queue.
    CheckInCounter(const CheckInCounter& other);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockTable(); }
    std::string UnlockName() const override;
    void OnTravellerEnter(engine::Collider& volume, engine::Collider& other) override;
    void OnPlayerLeave() override;

private:
    // The ring is full: the traveller pays and goes on.
    void FinishCheckIn(Traveller& t);
    void MoveQueueUp();
    bool started_ = false;
};
