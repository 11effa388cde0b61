/*
 * Runs a taxi rank as two loops that meet at the line. One, started in OnStart, moves travellers
 * from the queue area into `_TaxiWaitingTravellers`; the other, started by the unlock, keeps the
 * car going. The car's cycle is a chain of callbacks: StartTweenTaxi, then WaintingTaxi, then
 * GotoExit, which runs once the called traveller touches the car and whose tween ends in
 * StartTweenTaxi again. `count` ties the loops together, since calling a passenger frees the place
 * that the next one needs.
 */
#include "travellers/taxi.h"

#include <algorithm>
#include <utility>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "framework/extentions.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/path_follower.h"
#include "platform/physics/box_collider.h"
#include "player/money_stacker.h"
#include "stations/pad_kinds.h"
#include "travellers/traveller.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace {
constexpr float kAtRank = 0.5f;
const int kSit = engine::Animator::ParameterId("Sit");
}  // namespace

void Taxi::DeclareFields(engine::Fields<Taxi>& f) {
    UnlockPad::DeclareFields(f);
    f.Field("_TaxiData", &Taxi::_TaxiData)
        .Field("lockScanner", &Taxi::lockScanner)
        .Field("unlockLounge", &Taxi::unlockLounge)
        .Field("pathFollower", &Taxi::pathFollower)
        .Field("_moneyStacker", &Taxi::_moneyStacker)
        .Field("maxCount", &Taxi::maxCount)
        .Field("queuePoint", &Taxi::queuePoint)
        .Field("speed", &Taxi::speed)
        .Field("taxiModel", &Taxi::taxiModel)
        .Field("sitPos", &Taxi::sitPos)
        .Field("queueMaxCount", &Taxi::queueMaxCount)
        .Field("queuePointTrigger", &Taxi::queuePointTrigger);
}

const PadRules& Taxi::rules() const {
    return PadKinds::Taxi();
}

// Two ranks with the same prefsName would share one saved record.
std::string Taxi::SaveKey() const {
    return PrefsKey::TaxiData + prefsName;
}

void Taxi::ReadRecord(std::string_view savedText) {
    ReadUnlockRecord(savedText, _TaxiData);
}

std::string Taxi::WriteRecord() {
    return WriteUnlockRecord(_TaxiData);
}

std::string Taxi::UnlockName() const {
    return "Parking_" + std::to_string(_gameManager ? _gameManager->parkingCount : 0);
}

std::string Taxi::SceneDataProblem() const {
    if (std::string problem = UnlockPad::SceneDataProblem(); !problem.empty()) return problem;
    if (!pathFollower || !taxiModel || !sitPos || !queuePoint || !queuePointTrigger ||
        !_moneyStacker || !lockScanner || !unlockLounge)
        return "a taxi rank needs pathFollower (the car's), taxiModel, sitPos, queuePoint, "
               "queuePointTrigger, _moneyStacker, lockScanner and unlockLounge";
    if (!taxiModel->GetComponent<engine::BoxCollider>() || !taxiModel->CompareTag("Taxi"))
        return "taxiModel needs a BoxCollider and the tag \"Taxi\": passengers get in by touching "
               "it";
    if (speed <= 0.f)
        return "speed is the seconds for each half of the car's path: give it above 0";
    return {};
}

void Taxi::OnStart() {
    UnlockPad::OnStart();
    StartRoutine(Wainting());
}

// ---- the line -------------------------------------------------------------------

engine::Vec3 Taxi::LinePlace(int k) const {
    // Steps along the fixed kForward axis, so turning queuePoint does not turn the line. Member 0
    // stands on the point itself, member 3 three steps back.
    return queuePoint->transform().position() - engine::kForward * static_cast<float>(k);
}

bool Taxi::CheckTraveller() const {
    return !_Travellers.empty() && count < maxCount;
}

bool Taxi::CheckWaitingTaxi() const {
    return !_TaxiWaitingTravellers.empty();
}

// Sends members to the place of their current index, so it must follow every change to the line.
// AnimateAgent(true) is needed because arriving stopped the agent.
void Taxi::RealignLine() {
    for (size_t k = 0; k < _TaxiWaitingTravellers.size(); ++k) {
        Traveller* t = _TaxiWaitingTravellers[k];
        if (!t) continue;
        if (t->agent) t->agent->SetDestination(LinePlace(static_cast<int>(k)));
        t->AnimateAgent(true);
    }
}

engine::Routine Taxi::Wainting() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CheckTraveller(); });
        Traveller* t = _Travellers.front();
        queueCount -= 1;
        // The place is taken before the wait: with maxCount 4 and count 3, count becomes 4 now,
        // and the loop admits nobody else until the car calls a passenger.
        count += 1;
        if (t && t->agent)
            t->agent->SetDestination(Extentions::RandomPointInBounds(*queuePointTrigger));
        co_await Extentions::WaitFor(kJoinLine);
        // More travellers may be appended during the second's wait, so `t` is looked up again; an
        // iterator kept from before could be invalid once the vector has grown.
        if (auto it = std::find(_Travellers.begin(), _Travellers.end(), t); it != _Travellers.end())
            _Travellers.erase(it);
        _TaxiWaitingTravellers.push_back(t);
        RealignLine();
    }
}

// ---- the car ----------------------------------------------------------------------

void Taxi::SetCarVolume(bool on) {
    if (auto* volume = taxiModel->GetComponent<engine::BoxCollider>()) volume->SetEnabled(on);
}

void Taxi::MoveCar(float from, float to, std::function<void()> then) {
    engine::PathFollower* car = pathFollower;
    // The tween runs from the car's current percent, so `from` must be set first. `speed` is a
    // duration, not a rate: 0 to 0.5 takes as long as 0.5 to 1.
    car->SetPercent(from);
    Tweens::Float([car] { return car->percent; }, [car](float v) { car->SetPercent(v); }, to, speed)
        .SetEase(engine::Ease::Linear)
        .SetTarget(object())
        .OnComplete(std::move(then));
}

void Taxi::StartTweenTaxi() {
    // The last passenger is cleared before the volume goes on, because a touch counts only for the
    // traveller in sittedTraveller. Until WaintingTaxi names the next one, nobody can get in.
    if (sittedTraveller) {
        Extentions::Hide(&sittedTraveller->object());
        sittedTraveller = nullptr;
    }
    SetCarVolume(true);
    MoveCar(0.f, kAtRank, [this] { StartRoutine(WaintingTaxi()); });
}

engine::Routine Taxi::WaintingTaxi() {
    co_await engine::WaitUntil([this] { return CheckWaitingTaxi(); });
    Traveller* t = _TaxiWaitingTravellers.front();
    _TaxiWaitingTravellers.erase(_TaxiWaitingTravellers.begin());
    t->_StopPoints = StopPoints::Walking;
    t->_Taxi = this;
    // Set before the walk begins: Traveller::OnTriggerEnter lets a traveller in only if `_Taxi`
    // and sittedTraveller both match.
    sittedTraveller = t;
    if (t->agent) t->agent->SetDestination(sitPos->transform().position());
    t->AnimateAgent(true);
    count -= 1;
    RealignLine();
}

void Taxi::GotoExit() {
    Traveller* t = sittedTraveller;
    if (!t) return;
    SetCarVolume(false);
    // GiveMoneyStack prefers the traveller's own tray to its argument, so a tray left from an
    // earlier station would get the fare.
    t->_MoneyStacker = _moneyStacker;
    StartRoutine(t->GiveMoneyStack(_moneyStacker));
    t->object().SetParent(sitPos->parent(), true);
    Extentions::Hide(t->lauggage);
    // Passenger and seat now have the same parent, so the seat's local pose puts the passenger
    // exactly on it.
    t->transform().SetLocalPose(sitPos->transform().localPosition(),
                                sitPos->transform().localRotation());
    if (t->anim) t->anim->SetBool(kSit, true);
    t->SetEnabled(false);
    if (t->agent) t->agent->SetEnabled(false);
    MoveCar(kAtRank, 1.f, [this] { StartTweenTaxi(); });
}

// ---- unlocking ------------------------------------------------------------------------

void Taxi::UnlockTaxi() {
    // Must run once per rank, since each call raises parkingCount and starts another car cycle.
    if (trigger) trigger->SetEnabled(false);
    isLock = false;
    Extentions::Hide(lockScanner);
    Extentions::Show(unlockLounge);
    if (_gameManager) _gameManager->parkingCount += 1;
    StartTweenTaxi();
}
