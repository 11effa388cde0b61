#pragma once
// Parking: one bay of a car park, a station bought on its pad (steps, or a
// Parking advert with its prefsName), kept as ParkingData under "Parking" +
// prefsName. Once open, its car brings customers for ever: it drives in
// (path 0 → 0.48), a customer gets out, walks into the car park area, pays
// into the bay's tray 2.5 s later and walks away to `exitPoint`, while the
// car leaves (0.5 → 1) and waits for its turn to come again. The bays of a
// car park take turns: a car starts only when each of the three other bays'
// cars has reached its `minReached` point of its path, or that bay is still
// locked (a car park has four bays). Customers are travellers marked
// `notTraveller`, reused from the bay's own pool once hidden at the exit.
// The first bay to open may switch a tip box on.
//
// It refers to its models, car path, points, area and tray (its tree in the
// scene), the other bays, the tip box, the customer templates and its
// customers (scene objects it made or reused).

#include <string>
#include <string_view>
#include <vector>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "stations/unlock_pad.h"

namespace engine {
class BoxCollider;
class PathFollower;
class SceneObject;
}  // namespace engine
class MoneyStacker;
class TipBox;
class Traveller;

class Parking : public engine::ComponentOf<Parking, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "Parking";
    // The other bays a car park has, all of which must let a car start.
    static constexpr int kOtherBays = 3;
    static constexpr float kParked = 0.48f;
    static constexpr float kLeaving = 0.5f;
    static constexpr float kGetOut = 0.25f;
    static constexpr float kDriveOff = 3.f;
    static constexpr float kPayAfter = 2.5f;

    ParkingData _ParkingData;
    engine::SceneObject* lockScanner = nullptr;
    engine::SceneObject* unlockLounge = nullptr;
    // Moves the bay's car: 0 entry, about 0.5 parked, 1 gone.
    engine::PathFollower* pathFollower = nullptr;
    // Seconds for each half of the car's path.
    float driveSeconds = 5.5f;
    // One is picked at random for each new customer.
    std::vector<Traveller*> travellers;
    std::vector<Traveller*> poolTravellers;
    engine::SceneObject* travellerSpawmPoint = nullptr;
    engine::SceneObject* exitPoint = nullptr;
    engine::BoxCollider* randomDestinationTrigger = nullptr;
    std::vector<Parking*> otherParkings;
    // Per other bay, the path point its car must have reached first.
    std::vector<float> minReached;
    MoneyStacker* _moneyStacker = nullptr;
    TipBox* _TipBox = nullptr;

    void UnlockParking();
    // Waits for the bay's turn, then drives the car in.
    engine::Routine OnStartTween();
    // Every other bay's car has reached its point, or that bay is locked.
    bool CheckTween() const;
    void StartTweenTaxi();
    // The car leaves; at the end the bay waits for its turn again.
    void GotoExit();
    void CallOnStartTween();
    // Lets a customer out of the parked car.
    void SpawnTraveller();

    const PadRules& rules() const override;

    std::string SceneDataProblem() const override;

    static void DeclareFields(engine::Fields<Parking>& f);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockParking(); }
    std::string UnlockName() const override;
    engine::SceneObject* UnlockedModel() const override { return unlockLounge; }
    engine::SceneObject* LockedModel() const override { return lockScanner; }

private:
    Traveller* TakeCustomer();
    void MoveCar(float from, float to, std::function<void()> then);

    bool cycling_ = false;
};
