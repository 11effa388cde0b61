/*
 * Runs one car park bay: once unlocked, its car drives in, lets a customer out, drives off and
 * starts over for as long as the bay lives. Each drive in waits until CheckTween finds the other
 * bays' cars far enough along, so the bays share the road by reading each other's isLock and path
 * percent. Customers come from a pool, walk to a random point and pay into the bay's money stacker
 * after a delay. The methods use their scene references mostly untested and rely on what
 * SceneDataProblem demands.
 */
#include "travellers/parking.h"

#include <utility>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "framework/pool.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/path_follower.h"
#include "platform/physics/box_collider.h"
#include "player/money_stacker.h"
#include "player/tip_box.h"
#include "stations/pad_kinds.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

using engine::Tweens;
using TAVRIN::Extentions;

void Parking::DeclareFields(engine::Fields<Parking>& f) {
    UnlockPad::DeclareFields(f);
    f.Field("_ParkingData", &Parking::_ParkingData)
        .Field("lockScanner", &Parking::lockScanner)
        .Field("unlockLounge", &Parking::unlockLounge)
        .Field("pathFollower", &Parking::pathFollower)
        .Field("driveSeconds", &Parking::driveSeconds)
        .Field("travellers", &Parking::travellers)
        .Field("travellerSpawmPoint", &Parking::travellerSpawmPoint)
        .Field("exitPoint", &Parking::exitPoint)
        .Field("randomDestinationTrigger", &Parking::randomDestinationTrigger)
        .Field("otherParkings", &Parking::otherParkings)
        .Field("minReached", &Parking::minReached)
        .Field("_moneyStacker", &Parking::_moneyStacker)
        .Field("_TipBox", &Parking::_TipBox);
}

const PadRules& Parking::rules() const {
    return PadKinds::Parking();
}

std::string Parking::SaveKey() const {
    // prefsName tells the bays' records apart, so it must be unique per bay, and changing it
    // leaves the old record unread.
    return PrefsKey::Parking + prefsName;
}

void Parking::ReadRecord(std::string_view savedText) {
    ReadUnlockRecord(savedText, _ParkingData);
}

std::string Parking::WriteRecord() {
    return WriteUnlockRecord(_ParkingData);
}

std::string Parking::UnlockName() const {
    // UnlockParking raises parkingCount, so the name depends on whether it is asked for before or
    // after that call. With a count of 2 it is Parking_2.
    return "Parking_" + std::to_string(_gameManager ? _gameManager->parkingCount : 0);
}

std::string Parking::SceneDataProblem() const {
    // The pad's own problems come first and only the first one found is returned. An empty string
    // means the data is usable.
    if (std::string problem = UnlockPad::SceneDataProblem(); !problem.empty()) return problem;
    if (!pathFollower || !travellerSpawmPoint || !exitPoint || !randomDestinationTrigger ||
        !_moneyStacker || !lockScanner || !unlockLounge)
        return "a car park bay needs pathFollower (its car's), travellerSpawmPoint, exitPoint, "
               "randomDestinationTrigger, _moneyStacker, lockScanner and unlockLounge";
    if (travellers.empty())
        return "travellers lists no customer templates: list the hidden traveller templates";
    // CheckTween reads both lists with one index, so a shorter minReached would be read past its
    // end.
    if (otherParkings.size() != minReached.size())
        return "otherParkings and minReached must be parallel: one threshold per other bay";
    for (const Parking* bay : otherParkings)
        if (!bay || bay == this) return "otherParkings must list the car park's other bays";
    if (driveSeconds <= 0.f) return "driveSeconds must be above 0";
    return {};
}

// ---- opening -------------------------------------------------------------------------

void Parking::UnlockParking() {
    if (trigger) trigger->SetEnabled(false);
    isLock = false;
    Extentions::Hide(lockScanner);
    Extentions::Show(unlockLounge);
    if (_gameManager) _gameManager->parkingCount += 1;
    // Only a hidden tip box is shown and started, so opening a further bay does not restart a
    // timer already running.
    if (_TipBox && !_TipBox->object().activeSelf()) {
        Extentions::Show(&_TipBox->object());
        _TipBox->StartTimer();
    }
    CallOnStartTween();
}

// ---- the car --------------------------------------------------------------------------

bool Parking::CheckTween() const {
    int clear = 0;
    for (size_t j = 0; j < otherParkings.size(); ++j) {
        const Parking* bay = otherParkings[j];
        // A locked bay has no car on the road and counts as clear. Otherwise its car must have
        // reached the threshold: with 0.6, a car at 0.4 holds this one back and a car at 0.6 lets
        // it go.
        if (bay->isLock || (bay->pathFollower && minReached[j] <= bay->pathFollower->percent))
            ++clear;
    }
    // Every other bay must be clear, so otherParkings has to list exactly kOtherBays bays or the
    // car never starts.
    return clear == kOtherBays;
}

void Parking::CallOnStartTween() {
    StartRoutine(OnStartTween());
}

engine::Routine Parking::OnStartTween() {
    // The test is repeated until it passes; meanwhile the car stays where its last drive left it.
    co_await engine::WaitUntil([this] { return CheckTween(); });
    StartTweenTaxi();
}

void Parking::MoveCar(float from, float to, std::function<void()> then) {
    engine::PathFollower* car = pathFollower;
    // Placed at once: a bay looking at this car in the same frame sees it started.
    car->SetPercent(from);
    // Each leg lasts driveSeconds whatever its length, so a shorter stretch of path is driven more
    // slowly. The callbacks hold the car's own pointer, which must outlive the tween.
    Tweens::Float([car] { return car->percent; }, [car](float v) { car->SetPercent(v); }, to,
                  driveSeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(object())
        .OnComplete(std::move(then));
}

void Parking::StartTweenTaxi() {
    MoveCar(0.f, kParked, [this] {
        // Both delays count from the moment the car parks, not from each other, so the car leaves
        // on time even if no customer could be spawned.
        Tweens::DelayedCall(kGetOut, [this] { SpawnTraveller(); }).SetTarget(object());
        Tweens::DelayedCall(kDriveOff, [this] { GotoExit(); }).SetTarget(object());
    });
}

void Parking::GotoExit() {
    // At the end of the path the car goes back to waiting for a clear road, which closes the
    // cycle.
    MoveCar(kLeaving, 1.f, [this] { CallOnStartTween(); });
}

// ---- customers -----------------------------------------------------------------------------

Traveller* Parking::TakeCustomer() {
    const engine::Vec3 at = travellerSpawmPoint->transform().position();
    // The pick must stay below the list size: with three templates, 0 to 2. An empty list has
    // nothing to pick, which SceneDataProblem reports.
    const int pick = TAVRIN::Helper::RandomInt(0, static_cast<int>(travellers.size()));
    const Traveller* templ = travellers[static_cast<size_t>(pick)];
    Traveller* t = TAVRIN::TravellerPool(poolTravellers, templ, at, engine::kIdentityQuat);
    if (!t) return nullptr;
    // The pool may hand back a customer it already holds, so only a new one is added and none is
    // listed twice.
    if (std::find(poolTravellers.begin(), poolTravellers.end(), t) == poolTravellers.end())
        poolTravellers.push_back(t);
    // A reused customer's agent may still be where its last visit ended, so it is brought to the
    // spawn point before it gets a destination.
    if (t->agent) t->agent->Warp(at);
    return t;
}

void Parking::SpawnTraveller() {
    Traveller* t = TakeCustomer();
    if (!t) return;
    t->notTraveller = true;
    t->_MoneyStacker = _moneyStacker;
    t->SetCarryWeight(1.f);
    t->exitPoint = exitPoint->transform().position();
    if (t->agent) {
        t->agent->SetEnabled(true);
        t->agent->SetDestination(Extentions::RandomPointInBounds(*randomDestinationTrigger));
    }
    t->AnimateAgent(true);
    // The flag stays set on a pooled customer, so one that comes round again is not given luggage
    // a second time.
    if (!t->isLauggageTaken) {
        t->isLauggageTaken = true;
        if (TravellerManager* hub = TravellerManager::Instance()) hub->GiveLauggage(*t);
    }
    t->isPlayingPs = false;
    // The customer may be gone by the time payment is due. The handle decides whether `t` may
    // still be used, and the routine itself runs on the bay.
    const engine::ObjectHandle customer = t->object().handle();
    MoneyStacker* tray = _moneyStacker;
    Tweens::DelayedCall(kPayAfter, [this, t, customer, tray] {
        if (customer.Alive()) StartRoutine(t->GiveMoneyStack(tray));
    }).SetTarget(object());
    t->_StopPoints = StopPoints::Parking;
}
