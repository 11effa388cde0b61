/*
 * Takes a lounge from a locked pad to endless seating. The hooks here serve the pad base, whose
 * unlock step opens the room and starts the seating routine. That routine pairs the first
 * traveller in _Travellers with the seat index at the back of emptySits, moving one from
 * queueCount to count. Whoever frees a seat must restore both emptySits and count, or seating
 * stalls.
 */
#include "stations/lounge.h"

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/tutorial_manager.h"
#include "core/ui_manager.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "stations/pad_kinds.h"
#include "travellers/traveller.h"

using TAVRIN::Extentions;

void Lounge::DeclareFields(engine::Fields<Lounge>& f) {
    UnlockPad::DeclareFields(f);
    f.Field("_LoungeData", &Lounge::_LoungeData)
        .Field("lockScanner", &Lounge::lockScanner)
        .Field("unlockLounge", &Lounge::unlockLounge)
        .Field("queueCount", &Lounge::queueCount)
        .Field("maxQueueCount", &Lounge::maxQueueCount)
        .Field("queueBound", &Lounge::queueBound)
        .Field("sittingDestination", &Lounge::sittingDestination)
        .Field("emptySits", &Lounge::emptySits)
        .Field("totalPassenger", &Lounge::totalPassenger)
        .Field("_MoneyStacker", &Lounge::_MoneyStacker);
}

// The traveller lists, count and seating_ keep their defaults, so a copy can start a seating
// routine of its own.
Lounge::Lounge(const Lounge& other)
    : ComponentOf(other),
      _LoungeData(other._LoungeData),
      lockScanner(other.lockScanner),
      unlockLounge(other.unlockLounge),
      queueCount(other.queueCount),
      maxQueueCount(other.maxQueueCount),
      queueBound(other.queueBound),
      sittingDestination(other.sittingDestination),
      emptySits(other.emptySits),
      totalPassenger(other.totalPassenger),
      _MoneyStacker(other._MoneyStacker) {}

const PadRules& Lounge::rules() const {
    return PadKinds::Lounge();
}

std::string Lounge::SaveKey() const {
    return PrefsKey::Lounge + prefsName;
}

void Lounge::ReadRecord(std::string_view savedText) {
    ReadUnlockRecord(savedText, _LoungeData);
}

std::string Lounge::WriteRecord() {
    return WriteUnlockRecord(_LoungeData);
}

std::string Lounge::UnlockName() const {
    // With loungeCount at 2 the name is Lounge_3, which holds as long as it is built before
    // UnlockLounge raises the count.
    const int opened = _gameManager ? _gameManager->loungeCount : 0;
    return "Lounge_" + std::to_string(opened + 1);
}

void Lounge::OnStart() {
    UnlockPad::OnStart();
    // A bad index is reported but stays in the list; with 4 points the valid seats are 0 to 3.
    for (int seat : emptySits)
        if (seat < 0 || seat >= static_cast<int>(sittingDestination.size()))
            engine::LogError("Lounge '" + object().path() + "': emptySits names seat " +
                             std::to_string(seat) + " but sittingDestination has " +
                             std::to_string(sittingDestination.size()) +
                             "; give every seat index a point");
}

// ---- the pad ----------------------------------------------------------------------

void Lounge::OnPadEnter() {
    if (_uiManager) _uiManager->unlockSpeed = 0;
}

void Lounge::OnPaymentTick() {
    if (!_gameManager || _gameManager->customLevel != 0) return;
    // The destination test keeps this pad from overwriting the price of another tutorial step.
    if (TutorialManager* guide = TutorialManager::Instance();
        guide && guide->destinationCount == kTutorialDestination)
        guide->currentUnlockPrice = unlockMoney;
}

// The argument is ignored, so the tutorial moves on whether the unlock was paid for or not.
void Lounge::OnUnlockStart(bool) {
    if (_gameManager && _gameManager->customLevel == 0)
        if (TutorialManager* guide = TutorialManager::Instance()) guide->ChangeDestination();
}

void Lounge::UnlockLounge() {
    if (trigger) trigger->SetEnabled(false);
    // Until this line HasQueueRoom and CheckSpawn both answer false, whatever room there is.
    isLock = false;
    if (_gameManager) _gameManager->loungeCount += 1;
    Extentions::Hide(lockScanner);
    Extentions::Show(unlockLounge);
    // Opened once a scene: a second start would seat twice as fast.
    if (!seating_) StartRoutine(SpawnTraveller());
    seating_ = true;
}

// ---- seating ----------------------------------------------------------------------

bool Lounge::CheckSpawn() const {
    // The two emptiness tests are what make back() in SpawnTraveller and front() in Seat valid.
    // The cap works apart from the seats: with 6 free seats but totalPassenger and count both 4,
    // nobody is seated.
    return !emptySits.empty() && count < totalPassenger && !_Travellers.empty() && !isLock;
}

engine::Routine Lounge::SpawnTraveller() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CheckSpawn(); });
        const int seat = emptySits.back();
        emptySits.pop_back();
        Seat(seat);
        // The pause follows a seating, so a traveller who arrives after it has run out does not
        // wait for another.
        co_await engine::Seconds(TAVRIN::Helper::RandomFloat(kSeatGapMin, kSeatGapMax));
    }
}

void Lounge::Seat(int seat) {
    Traveller* t = _Travellers.front();
    _Travellers.erase(_Travellers.begin());
    // From 5 queued and 2 seated this gives 4 and 3, which reopens a place for the scanner while
    // the walk to the seat has only begun.
    queueCount -= 1;
    count += 1;
    if (!t) return;
    // An index without a point gives a null place: the traveller keeps its present destination but
    // still records the seat number.
    engine::SceneObject* place =
        seat >= 0 && seat < static_cast<int>(sittingDestination.size())
            ? sittingDestination[static_cast<size_t>(seat)]
            : nullptr;
    if (place && t->agent) t->agent->SetDestination(place->transform().position());
    t->AnimateAgent(true);
    t->sittingDestination = place;
    // The traveller carries its seat index, and below its lounge and tray, so that its exit can
    // free this seat and pay here.
    t->sittingIndex = seat;
    t->_StopPoints = StopPoints::Lounge;
    t->isPlayingPs = false;
    t->_Lounge = this;
    t->_MoneyStacker = _MoneyStacker;
    if (!Extentions::Contains(currentTravellers, t)) currentTravellers.push_back(t);
}
