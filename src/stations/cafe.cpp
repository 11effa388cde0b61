/*
 * Runs one buyable seating area, from its saved unlock state to seating and releasing guests.
 * CafeManager raises queueCount when it picks this area and appends the guest to _Travellers after
 * the payment. SpawnTraveller takes the front guest and a seat index from emptySits, and GotoExit
 * later returns that index. UnlockCafe starts the seating loop once. count and emptySits track the
 * same seats but change at different moments.
 */
#include "stations/cafe.h"

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "luggage/baggage.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "stations/pad_kinds.h"
#include "travellers/traveller.h"

namespace {
const int kSit = engine::Animator::ParameterId("Sit");
}  // namespace

// The guests, count, queueCount and seating_ stay at their defaults, so a copy seats nobody until
// its own UnlockCafe runs.
Cafe::Cafe(const Cafe& other)
    : ComponentOf(other),
      _CafeData(other._CafeData),
      lockScanner(other.lockScanner),
      unlockLounge(other.unlockLounge),
      sits(other.sits),
      emptySits(other.emptySits),
      totalSit(other.totalSit),
      maxQueueCount(other.maxQueueCount),
      queueBound(other.queueBound) {}

const PadRules& Cafe::rules() const {
    return PadKinds::Cafe();
}

void Cafe::DeclareFields(engine::Fields<Cafe>& f) {
    UnlockPad::DeclareFields(f);
    f.Field("_CafeData", &Cafe::_CafeData)
        .Field("lockScanner", &Cafe::lockScanner)
        .Field("unlockLounge", &Cafe::unlockLounge)
        .Field("sits", &Cafe::sits)
        .Field("emptySits", &Cafe::emptySits)
        .Field("totalSit", &Cafe::totalSit)
        .Field("maxQueueCount", &Cafe::maxQueueCount)
        .Field("queueBound", &Cafe::queueBound);
}

std::string Cafe::SceneDataProblem() const {
    if (std::string problem = UnlockPad::SceneDataProblem(); !problem.empty()) return problem;
    // Seat indexes sits without a range check, so bad indexes are refused here: with 4 entries in
    // sits, seat 3 passes and seat 4 is reported.
    for (int seat : emptySits)
        if (seat < 0 || seat >= static_cast<int>(sits.size()) || !sits[static_cast<size_t>(seat)])
            return "emptySits names seat " + std::to_string(seat) + " but sits has " +
                   std::to_string(sits.size()) + "; list only seats of sits";
    if (totalSit > static_cast<int>(emptySits.size()))
        return "totalSit is " + std::to_string(totalSit) + " but only " +
               std::to_string(emptySits.size()) +
               " seats are free; lower totalSit or free more seats";
    if (!queueBound) return "queueBound is not set: point it at the waiting spot's BoxCollider";
    return {};
}

void Cafe::OnStart() {
    _baggage = Baggage::Instance();
    UnlockPad::OnStart();
    if (isLock) return;
    TAVRIN::Extentions::Hide(lockScanner);
    TAVRIN::Extentions::Show(unlockLounge);
    // An area loaded open counts toward the next area's unlock name.
    if (_gameManager) _gameManager->cafeCount += 1;
}

std::string Cafe::SaveKey() const {
    return PrefsKey::CafeData + prefsName;
}

void Cafe::ReadRecord(std::string_view savedText) {
    ReadUnlockRecord(savedText, _CafeData);
}

std::string Cafe::WriteRecord() {
    return WriteUnlockRecord(_CafeData);
}

std::string Cafe::UnlockName() const {
    return "Cafe_" + std::to_string(_gameManager ? _gameManager->cafeCount : 0);
}

void Cafe::OnPopStart() {
    if (_gameManager) _gameManager->cafeCount += 1;
}

// May be called again: seating_ keeps a second SpawnTraveller loop from drawing on the same guests
// and seats.
void Cafe::UnlockCafe() {
    isLock = false;
    if (seating_) return;
    seating_ = true;
    StartRoutine(SpawnTraveller());
}

bool Cafe::CheckCount() const {
    return count < totalSit && !_Travellers.empty();
}

engine::Routine Cafe::SpawnTraveller() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CheckCount(); });
        // The delay applies to each guest in turn: two waiting with two seats free sit down after
        // about 2 s and 4 s.
        co_await engine::Seconds(kSeatDelay);
        if (_Travellers.empty() || emptySits.empty()) continue;
        Traveller* t = _Travellers.front();
        _Travellers.erase(_Travellers.begin());
        const int seat = emptySits.back();
        emptySits.pop_back();
        count += 1;
        // CafeManager counted this guest when it chose the area, before the walk; lowering the
        // count now lets it send another.
        queueCount -= 1;
        if (!t) continue;
        t->_Cafe = nullptr;
        TAVRIN::Extentions::Hide(t->lauggage);
        Seat(*t, seat);
        StartRoutine(GotoExit(t, seat));
    }
}

void Cafe::Seat(Traveller& t, int seat) {
    t.SetCarryWeight(0.f);
    t.isSit = true;
    if (t.anim) t.anim->SetBool(kSit, true);
    if (engine::Transform* at = sits[static_cast<size_t>(seat)])
        t.transform().SetPositionAndRotation(at->position(), at->rotation());
    if (t.agent) t.agent->SetEnabled(false);
}

engine::Routine Cafe::GotoExit(Traveller* t, int i) {
    // The guest may be destroyed during its stay, so t is used only once the handle proves alive;
    // the seat index goes back either way.
    const engine::ObjectHandle guest = t->object().handle();
    co_await engine::Seconds(TAVRIN::Helper::RandomFloat(kStayMin, kStayMax));
    emptySits.push_back(i);
    if (guest.Alive()) {
        if (t->agent) t->agent->SetEnabled(true);
        if (t->anim) t->anim->SetBool(kSit, false);
        if (!_baggage) _baggage = Baggage::Instance();
        if (_baggage) _baggage->OnArrvingTraveller(*t);
        t->_StopPoints = StopPoints::Walking;
    }
    // count falls after the seat index is back, so a full area keeps CheckCount false this much
    // longer and seats its next guest about 2.2 s after the seat is vacated.
    co_await engine::Seconds(kCountDelay);
    count -= 1;
}
