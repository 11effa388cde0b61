#pragma once
// LaggageCar: the luggage car, a drivable vehicle that carries suitcases
// between the terminal and the aeroplane. On a departure trip the player
// walks into the parked car and hands over the whole carried stack, the top
// suitcase first (the hired luggage helper hands its own over the same way,
// one at a time, while the car has room); driven into the aeroplane's drop zone, the car throws its
// load into the hold one by one until it is empty, the aeroplane has the
// flight's suitcases, or the car leaves the zone. On a return trip the car
// loads from the aeroplane's hold at its pickup zone and unloads at the
// baggage claim. Its label shows the load and the capacity (upgrade entry
// 2), and the trailer shows once the capacity exceeds 12.
//
// The car refers to its seats, volumes, trailer and the managers it meets;
// the suitcases in `lauggages` belong to the scene and sit on the seats.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/physics/box_collider.h"
#include "player/vehical.h"

namespace engine {
class SceneObject;
}  // namespace engine
class AirPlane;
class Baggage;
class LuggageHelper;
class Player;
class TravellerManager;
class UIManager;
class UpgradeManager;

class LaggageCar : public engine::ComponentOf<LaggageCar, Vehical> {
public:
    static constexpr std::string_view kTypeName = "LaggageCar";
    // Above this capacity the trailer is shown.
    static constexpr int kTrailerAbove = 12;
    static constexpr float kLoadEvery = 0.06f;
    static constexpr float kUnloadEvery = 0.04f;
    static constexpr float kJumpHeight = 2.f;
    static constexpr float kJumpSeconds = 0.7f;
    static constexpr float kTurnSeconds = 0.6f;
    // A stop to load at the pickup zone, before the car may drive on.
    static constexpr float kPickupHold = 1.5f;

    // The seats of the load: seat n - 1 holds the n-th suitcase.
    std::vector<engine::SceneObject*> lauggagesPos;
    // The load, oldest first.
    std::vector<engine::SceneObject*> lauggages;
    engine::BoxCollider* carCollider = nullptr;
    // The drop zone's volume, which carCollider must overlap to unload.
    engine::Collider* DropCollider = nullptr;
    engine::BoxCollider* putLuggageTrigger = nullptr;
    engine::BoxCollider* _BoxCollider1 = nullptr;
    engine::BoxCollider* _BoxCollider2 = nullptr;
    engine::SceneObject* trolly = nullptr;
    // Suitcases this car unloaded on this flight.
    int luggageCount = 0;
    LuggageHelper* _luggageHelper = nullptr;
    AirPlane* _airPlane = nullptr;
    Baggage* _baggage = nullptr;
    TravellerManager* _travellerManager = nullptr;
    UpgradeManager* _upgradeManager = nullptr;
    Player* _player = nullptr;
    UIManager* _uiManager = nullptr;

    // The loading routine: the player's stack (departure) or the
    // aeroplane's hold (return).
    engine::Routine PutLauggage();
    // The unloading routine: into the aeroplane (departure) or onto the
    // baggage claim (return), while the car stays in the drop zone.
    engine::Routine DropLauggages();
    // Seats a suitcase handed over by the luggage helper as the newest of
    // the load and relabels the car.
    void LoadSuitcase(engine::SceneObject& item);
    // On the upgrade panel's OnCapacityChange: entry 2 relabels the car.
    void SetCapacityText(int index, int capacity);
    // Load count "/" capacity.
    void UpdateCapacityText();

    void OnPlayerBoarded(Player& player) override;
    void OnPlayerGetOut(Player& player) override;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<LaggageCar>& f);

private:
    bool ReturnTrip() const;
    // The trip's unloading and loading, one suitcase at a time.
    engine::Routine LoadFromPlayer();
    engine::Routine LoadFromAeroplane();
    // Seats `item` as the newest of the load.
    void Seat(engine::SceneObject& item);
    // Whether the player is at the wheel of this car.
    bool DrivenByPlayer() const;
    void PlaySelection();
    void ShowTrolly(int capacity);
    bool InDropZone() const;
    // Whether `zone` is one of this car's own markers, not another vehicle's.
    bool OwnZone(const engine::SceneObject& zone) const;

    engine::RoutineHandle loading_;
    // The unloading routine runs (one at a time).
    bool dropping_ = false;
};
