#pragma once
// Lounge: a room where departing travellers sit a while after security
// before they walk to the bus stop. The security scanner sends travellers
// to its waiting area (`queueBound`, while `queueCount` is below
// `maxQueueCount`; a locked lounge has no room); the lounge seats them one
// at a time, the first waiting first, on the seat freed last
// (`emptySits` is a stack), a random 1 to 3 s apart, never more than
// `totalPassenger` at once. Each seated traveller stays 5 to 15 s, waits
// for room at the bus stop, frees its seat and pays a money stack into the
// lounge's tray on its way out (Traveller::GotoExit).
//
// Behind an unlock pad (paid in steps, or by a rewarded advert of type
// Lounge with its prefsName, accepted only while locked; record LoungeData
// under "Lounge" + prefsName). Unlocking pops the lounge up, reports
// "Lounge_" + its number, and opens it 0.25 s (real time) after the pop.
//
// It refers to its models, seats, area, tray and the travellers it holds;
// the scene owns them.

#include <string>
#include <string_view>
#include <vector>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/physics/box_collider.h"
#include "player/money_stacker.h"
#include "stations/unlock_pad.h"

namespace engine {
class SceneObject;
}
class Traveller;

class Lounge : public engine::ComponentOf<Lounge, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "Lounge";
    // The tutorial destination whose price the pad keeps up to date.
    static constexpr int kTutorialDestination = 5;
    static constexpr float kSeatGapMin = 1.f;
    static constexpr float kSeatGapMax = 3.f;

    LoungeData _LoungeData;
    engine::SceneObject* lockScanner = nullptr;
    engine::SceneObject* unlockLounge = nullptr;
    // Travellers waiting to be seated, in arrival order.
    std::vector<Traveller*> _Travellers;
    // Travellers sent here and not yet seated (the scene may start it above 0).
    int queueCount = 5;
    int maxQueueCount = 5;
    engine::BoxCollider* queueBound = nullptr;
    // One point (position and heading) per seat.
    std::vector<engine::SceneObject*> sittingDestination;
    // The free seats, the one freed last at the back.
    std::vector<int> emptySits;
    // The most travellers holding a seat at once.
    int totalPassenger = 0;
    // Travellers holding a seat (walking to it or sitting).
    int count = 0;
    std::vector<Traveller*> currentTravellers;
    MoneyStacker* _MoneyStacker = nullptr;

    // Whether the scanner may send one more traveller here.
    bool HasQueueRoom() const { return !isLock && queueCount < maxQueueCount; }
    // A free seat, room under totalPassenger, someone waiting, and open.
    bool CheckSpawn() const;
    // The seating routine, for the rest of the scene.
    engine::Routine SpawnTraveller();
    // The unlock step: the pad goes, the lounge is counted and seats.
    void UnlockLounge();

    const PadRules& rules() const override;
    void OnStart() override;

    static void DeclareFields(engine::Fields<Lounge>& f);

    Lounge() = default;
    // A copy keeps the settings, not the travellers it holds.
    Lounge(const Lounge& other);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockLounge(); }
    std::string UnlockName() const override;
    engine::SceneObject* UnlockedModel() const override { return unlockLounge; }
    engine::SceneObject* LockedModel() const override { return lockScanner; }
    void OnPadEnter() override;
    void OnPaymentTick() override;
    void OnUnlockStart(bool paid) override;

private:
    // Sends the first waiting traveller to the free seat `seat`.
    void Seat(int seat);
    bool seating_ = false;
};
