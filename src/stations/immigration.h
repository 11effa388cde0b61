#pragma once
// Immigration: one immigration desk of the arrivals terminal. Behind its
// unlock pad (paid in steps, or by a rewarded advert of type Immigration with
// its prefsName, accepted only while the desk is locked; record
// ImmigrationData under "Immigration" + prefsName) an unlocked desk joins
// ImmigrationManager._Immigration, which hands it arrivals from the waiting
// area. Its queue runs along world +z from `checkInPos`. The traveller at the
// front is served while the player stands at the desk (or staff works it):
// a 1 s ring, five notes onto the desk's piles, a thumbs-up, then on to the
// baggage claim or, with room there, the cafe's queue. Only the queue's head
// counts as arrived at the desk. The desk's notes go
// to the player standing in its volumes (StaffedDesk::CollectMoney).
//
// The unlock is reported as "Immigration_" + the number of desks in the
// manager's list, a second of real time after the pop starts; then the
// service starts. A paid unlock moves the player to the desk line (the z
// the scene gives as `pushTo`).
//
// It refers to its models, volumes, ring and piles (objects of its own tree),
// to the travellers in its queue and to the scene's ImmigrationManager,
// claim and cafe counter; the scene owns them all.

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
class Baggage;
class CafeManager;
class ImmigrationManager;
class Traveller;

class Immigration : public engine::ComponentOf<Immigration, StaffedDesk> {
public:
    static constexpr std::string_view kTypeName = "Immigration";
    static constexpr float kRingSeconds = 1.f;
    static constexpr float kServiceGap = 1.25f;
    static constexpr float kSendOnDelay = 0.25f;
    static constexpr float kQueueUpDelay = 0.25f;
    // Below this draw a served traveller goes straight to the claim.
    static constexpr float kToClaimChance = 0.55f;

    // The record with the scene's starting values, replaced by the saved one.
    ImmigrationData _ImmigrationData;
    // The queue, front first, and the travellers assigned and not yet served.
    std::vector<Traveller*> _Traveller;
    int count = 0;
    // The manager assigns to this desk while count <= maxCount.
    int maxCount = 2;
    engine::Transform* checkInPos = nullptr;
    engine::BoxCollider* travellerCheckInTrigger = nullptr;
    Traveller* activeTraveller = nullptr;
    bool givingTicket = false;
    engine::SceneObject* timer = nullptr;
    engine::Image* timerImage = nullptr;
    ImmigrationManager* _immigrationManager = nullptr;
    Baggage* _baggage = nullptr;
    CafeManager* _cafeManager = nullptr;

    // The desk's unlock step: puts a bought desk into service.
    void UnlockTable();
    // The front traveller stands at the desk and someone works it.
    bool CanCheckIn() const;
    engine::Routine CheckTraveller();
    // Queue place `i` (0 the front): checkInPos + i x (0, 0, 1).
    engine::Vec3 QueuePlace(int i) const;
    // Where a served traveller goes: the claim, or the cafe when the draw
    // (0..1) says so and its queue has room.
    void SendOn(Traveller& t, float draw);

    const PadRules& rules() const override;

    void OnStart() override;

    static void DeclareFields(engine::Fields<Immigration>& f);

    Immigration() = default;
    // Copies carry the desk's settings, not its queue.
    Immigration(const Immigration& other);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockTable(); }
    std::string UnlockName() const override;
    void OnReported() override { StartService(); }
    float CollectJumpSeconds() const override { return 0.3f; }
    void OnTravellerEnter(engine::Collider& volume, engine::Collider& other) override;
    void OnPlayerLeave() override;

private:
    // The service routine, once.
    void StartService();
    void FinishService(Traveller& t);
    void MoveQueueUp();
    bool collecting_ = false;
    bool serving_ = false;
};
