#pragma once
// Bus: the drivable bus that takes travellers between the bus stop and the
// aeroplane (departures) or from the aeroplane to the terminal (arrivals).
// It stands at its layout's placement, the player drives it, and its label
// shows the passengers aboard against its seats (upgrade entry 1, read
// afresh at every use); the stop's limit follows the seats (twice them,
// or 32 on the arrivals layout).
//
// At its pickup zone the stop sends waiting travellers to it while it has a
// free seat; a traveller that touches it gets on (hidden, counted in the
// label); a full bus leaves the toucher outside and marks the stop full.
// At its drop zone it lets them out one every 0.4 s, the last aboard first:
// on a departure trip each walks to the aeroplane's boarding point and pays
// a money stack into the bus's tray (no more than the flight takes); on an
// arrival trip each walks to the immigration waiting area. The helicopter
// VIP rides without taking a seat and gets off at the "DropHelicopter"
// zone, walks to the helicopter with its bodyguards and pays the VIP tray.
//
// A hired driver who reaches the bus (TakeDriver) drives it on his own on
// the navigation mesh: to the pickup, waiting there until the bus is full
// or 8 s have passed, to the drop, waiting until everyone is out, and back,
// while his paid time counts down on the timer panel; a rewarded advert
// adds time. When the time is out he is set down beside the bus at the next
// point where that is tested and walks back to his stand.
//
// It refers to its body, effects, labels, points and trays, to the driver
// and its passengers, and to the scene's managers; the scene owns them all.

#include <string>
#include <string_view>
#include <vector>

#include "ads/rv_type.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "player/vehical.h"

namespace engine {
class Button;
class NavAgent;
class ParticleSystem;
class RectElement;
class SceneObject;
class Text;
}  // namespace engine
class AirPlane;
class BusDriver;
class BusStop;
class Helicopter;
class ImmigrationManager;
class MoneyStacker;
class Traveller;
class TravellerManager;
class UIManager;
class UpgradeManager;

class Bus : public engine::ComponentOf<Bus, Vehical> {
public:
    static constexpr std::string_view kTypeName = "Bus";
    static constexpr float kDropEvery = 0.4f;
    static constexpr float kPayDelay = 0.35f;
    // Passengers of an arrival trip step out this far along the world x axis.
    static constexpr float kReturnStepOut = 2.f;
    static constexpr float kBounceLow = -0.09f;
    static constexpr float kBounceSeconds = 0.15f;
    static constexpr float kPickupWait = 8.f;
    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kVipWalkSeconds = 3.f;
    static constexpr float kPanelIn = 35.f;
    static constexpr float kPanelOut = -200.f;
    static constexpr float kPanelSeconds = 0.7f;
    static constexpr float kDriverStepSeconds = 0.5f;
    static constexpr float kDriverStepOut = 2.f;
    // The stop's limit on the arrivals layout, whatever the seats.
    static constexpr int kArrivalStopLimit = 32;
    static constexpr const char* kBusTween = "BusTween";
    static constexpr const char* kBusTimer = "BusTimer";
    static constexpr const char* kDelayedCall = "delayedCall";
    static constexpr const char* kAddDriverTimer = "AddDriverTimer";

    // The body, bounced while the bus idles.
    engine::SceneObject* bus = nullptr;
    // Where departing passengers walk after the drop.
    engine::SceneObject* planePoint = nullptr;
    // Passengers aboard, in boarding order.
    std::vector<Traveller*> _Traveller;
    engine::ParticleSystem* smoke = nullptr;
    bool isDriver = false;
    bool isDriverComing = false;
    UpgradeManager* _upgradeManager = nullptr;
    BusStop* _busStop = nullptr;
    TravellerManager* _travellerManager = nullptr;
    UIManager* _uiManager = nullptr;
    AirPlane* _airPlane = nullptr;
    ImmigrationManager* _immigrationManager = nullptr;
    Helicopter* _helicopter = nullptr;
    // The hired driver's two destinations.
    engine::SceneObject* pickupDestination = nullptr;
    engine::SceneObject* dropDestination = nullptr;
    // Enabled only while the hired driver drives.
    engine::NavAgent* agent = nullptr;
    // The pickup and drop signs, shown while no driver drives.
    std::vector<engine::SceneObject*> pickupDropTexts;
    MoneyStacker* _moneyStacker = nullptr;
    // Shown while the helicopter VIP rides.
    engine::SceneObject* vipDropTraveller = nullptr;
    engine::SceneObject* vipDropPoint = nullptr;
    MoneyStacker* vipMoneyStack = nullptr;
    Traveller* vip = nullptr;
    BusDriver* _busDriver = nullptr;
    // The driver's time in seconds; its scene value is one hire's length.
    float timer = 60.f;
    float preTimer = 0.f;
    // Seconds one rewarded advert adds.
    float addTime = 30.f;
    bool isTimeOut = false;
    engine::Text* timerText = nullptr;
    engine::Text* buttonTimerText = nullptr;
    engine::SceneObject* timerTextBg = nullptr;
    // The timer panel, sliding in and out horizontally, and its button for
    // more time (AddRvTimer).
    engine::RectElement* uiTimer = nullptr;
    engine::Button* addTimerButton = nullptr;
    // Passengers dropped at the aeroplane on this flight.
    int travellerCounter = 0;
    bool delayedCall = false;

    // On the upgrade panel's OnCapacityChange: entry 1 relabels the bus and
    // sets the stop's limit.
    void SetCapacityText(int index, int capacity);
    // Passengers "/" seats.
    void UpdateCapacityText();
    // Asks for a rewarded advert that adds driver time.
    void AddRvTimer();
    void WantRVUnlock(RVType _rvType, const std::string& rvID);
    void AddTimer();
    void GotoPickup();
    void GotoDrop();
    void OnTimeOver();
    void ResetDriver();
    void DropVIP();
    void TweenBus();
    engine::Routine PickingTraveller();
    engine::Routine DroppingTraveller();
    engine::Routine DropTraveller();
    bool CheckPickTravellers() const;
    bool CheckDropTravellers() const;
    // The hired driver has reached the bus: he takes the wheel and the
    // shuttle and his countdown start. A driver whose time is out is ignored.
    void TakeDriver(BusDriver& driver);
    // A traveller touches the bus: on it gets while a seat is free.
    void Board(Traveller& t);

    bool HiredDriverDrives() const override { return isDriver; }
    bool HiredDriverBusy() const override { return isDriver || isDriverComing; }
    void OnPlayerSeated(Player& player) override;
    void OnPlayerGetOut(Player& player) override;
    void OnPlayerOut(Player& player) override;

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<Bus>& f);

    Bus() = default;
    // A copy keeps the settings, not the passengers or a driver.
    Bus(const Bus& other);

private:
    bool ReturnFare() const;
    int layout() const;
    bool OwnZone(const engine::SceneObject& zone) const;
    // The player is at this bus's wheel.
    bool DrivenByPlayer() const;
    void PlaySelection();
    void StartCountdown();
    void ShowTime(float seconds);
    void SlidePanel(float from, float to, bool in);
    void Drive();
    void DropOne(Traveller& t);

    engine::RoutineHandle dropping_;
    engine::RoutineHandle shuttle_;
    // The length of the countdown that ran last.
    float countdownLength_ = 0.f;
};
