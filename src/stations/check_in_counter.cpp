/*
 * Runs one check-in desk with two endless routines: SpawnTraveller fills the queue and
 * CheckTraveller serves whoever stands in the desk's volume. UnlockTable opens the desk and starts
 * both. OnTravellerEnter names the active traveller, CanCheckIn finds it a scanner, and
 * CheckTraveller takes it off the queue and runs the timer ring. FinishCheckIn then collects the
 * money, sends the traveller on, frees its place and moves the queue up. The traveller total
 * belongs to TravellerManager, while queueCount is the desk's own.
 */
#include "stations/check_in_counter.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/tutorial_manager.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "framework/random_extensions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "player/player.h"
#include "stations/pad_kinds.h"
#include "stations/security_scanner.h"
#include "travellers/bus_stop.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace {

constexpr int kHelicopterLevel = 2;
// Compared with the manager's count before it is raised, so a VIP comes when 25 or 75 travellers
// are already counted.
constexpr int kHelicopterCounts[] = {25, 75};

}  // namespace

// The queue, the active traveller and started_ are not copied, so a copied desk has to go through
// UnlockTable itself before it spawns or serves anyone.
CheckInCounter::CheckInCounter(const CheckInCounter& other)
    : ComponentOf(other),
      _CheckInCounterData(other._CheckInCounterData),
      checkInPos(other.checkInPos),
      travellerCheckInTrigger(other.travellerCheckInTrigger),
      queueMaxCount(other.queueMaxCount),
      timer(other.timer),
      timerImage(other.timerImage) {}

const PadRules& CheckInCounter::rules() const {
    return PadKinds::CheckIn();
}

std::string CheckInCounter::SceneDataProblem() const {
    if (std::string problem = StaffedDesk::SceneDataProblem(); !problem.empty()) return problem;
    if (!checkInPos || !travellerCheckInTrigger)
        return "checkInPos or travellerCheckInTrigger is not set, so the queue has no front: "
               "point them at the desk's service point and its traveller volume";
    if (&travellerCheckInTrigger->object() != &object())
        return "travellerCheckInTrigger must be a BoxCollider of the counter's own object, "
               "whose behaviours hear its notifications";
    if (moneyStack.size() != 2 || !moneyStack[0] || !moneyStack[1])
        return "moneyStack must name the desk's two note piles";
    return {};
}

void CheckInCounter::DeclareFields(engine::Fields<CheckInCounter>& f) {
    StaffedDesk::DeclareFields(f);
    f.Field("_CheckInCounterData", &CheckInCounter::_CheckInCounterData)
        .Field("checkInPos", &CheckInCounter::checkInPos)
        .Field("travellerCheckInTrigger", &CheckInCounter::travellerCheckInTrigger)
        .Field("queueMaxCount", &CheckInCounter::queueMaxCount)
        .Field("timer", &CheckInCounter::timer)
        .Field("timerImage", &CheckInCounter::timerImage);
}

void CheckInCounter::OnStart() {
    Extentions::Hide(timer);
    UnlockPad::OnStart();
}

std::string CheckInCounter::SaveKey() const {
    return PrefsKey::CheckInCounter + prefsName;
}

void CheckInCounter::ReadRecord(std::string_view savedText) {
    ReadStaffedRecord(savedText, _CheckInCounterData);
}

std::string CheckInCounter::WriteRecord() {
    return WriteStaffedRecord(_CheckInCounterData);
}

// The desk joins the manager's list in UnlockTable, so the number depends on when this is called:
// with one desk listed, a second is "CheckIn_1" before it joins and "CheckIn_2" after.
std::string CheckInCounter::UnlockName() const {
    const size_t registered = _travellerManager ? _travellerManager->_CheckInCounter.size() : 0;
    return "CheckIn_" + std::to_string(registered);
}

// Place 0 is the service point and each later place lies one unit further along -z: with the front
// at z = 10, place 3 is at z = 7.
engine::Vec3 CheckInCounter::QueuePlace(int i) const {
    const engine::Vec3 front = checkInPos ? checkInPos->position() : transform().position();
    return front - engine::kForward * static_cast<float>(i);
}

// ---- in service -------------------------------------------------------------------

void CheckInCounter::UnlockTable() {
    // started_ guards the three routine starts, so a repeated call opens the desk again without
    // doubling its spawning, serving or money loops. It is set only at the end because each of
    // these blocks reads it.
    if (!started_) {
        Tweens::DelayedCall(kStartDelay, [this] {
            StartRoutine(SpawnTraveller());
        }).SetTarget(object());
    }
    if (prefsName == "CheckIn_1" && _player) _player->unlockScanner = true;
    OpenDesk();
    if (!started_) StartRoutine(CollectMoney());
    if (travellerCheckInTrigger) travellerCheckInTrigger->SetEnabled(true);
    // Listed once at most, since the length of this list also numbers the desks in UnlockName.
    if (_travellerManager && !Extentions::Contains(_travellerManager->_CheckInCounter, this))
        _travellerManager->_CheckInCounter.push_back(this);
    if (!started_) {
        Tweens::DelayedCall(kStartDelay, [this] {
            StartRoutine(CheckTraveller());
        }).SetTarget(object());
    }
    started_ = true;
}

// The manager's count is a running total that spawning raises, while queueCount covers this desk
// alone and still includes a traveller being served. With queueMaxCount 4 and four in the queue,
// nobody new comes until FinishCheckIn's delayed call lowers it to 3.
bool CheckInCounter::CheckSpace() const {
    const TravellerManager* tm = _travellerManager;
    return tm && tm->count < tm->totalPassenger && !tm->upgradeTutorial &&
           queueCount < queueMaxCount;
}

engine::Routine CheckInCounter::SpawnTraveller() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CheckSpace(); });
        // CheckSpace is false without a manager, so tm is not null once the wait has ended.
        TravellerManager* tm = _travellerManager;
        if (_gameManager && _gameManager->customLevel == kHelicopterLevel &&
            std::find(std::begin(kHelicopterCounts), std::end(kHelicopterCounts), tm->count) !=
                std::end(kHelicopterCounts))
            SpawnHelicopterVIP();
        // The count before the raise is this traveller's number: it picks the template and is what
        // PauseForTutorial receives.
        const int n = tm->count;
        const int index = TravellerManager::TemplateFor(n);
        tm->count += 1;
        queueCount += 1;
        tm->PauseForTutorial(n);
        const Traveller* templ = static_cast<size_t>(index) < tm->travellers.size()
                                     ? tm->travellers[static_cast<size_t>(index)]
                                     : nullptr;
        if (Traveller* t = tm->CreateTraveller(templ)) {
            tm->GiveLauggage(*t);
            tm->SendToQueue(*t, *this);
        }
        // One traveller a frame: a queue fills as a stream, not in one lump.
        co_await engine::NextFrame{};
    }
}

void CheckInCounter::SpawnHelicopterVIP() {
    if (_travellerManager) _travellerManager->CreateHelicopterVip(*this);
}

void CheckInCounter::OnTravellerEnter(engine::Collider& volume, engine::Collider& other) {
    if (&volume != travellerCheckInTrigger) return;
    Traveller* t = other.object().GetComponent<Traveller>();
    if (!t) return;
    // Only a traveller bound for this very desk and not yet taken is accepted; isCheckIn keeps a
    // second entry into the volume from making it active again.
    if (t->_StopPoints != StopPoints::CheckIn || t->isCheckIn || t->_CheckInCounter != this) return;
    t->isCheckIn = true;
    activeTraveller = t;
}

// Polled by CheckTraveller, and it does more than test: it writes the chosen scanner into the
// active traveller, even on a pass that then returns false. A later pass simply chooses again.
bool CheckInCounter::CanCheckIn() {
    bool room = false;
    if (activeTraveller && _travellerManager) {
        // A copy is shuffled so the manager's own order stays as it is. The loop runs to the end,
        // so the last scanner with room wins: for the order A, B, C with room at A and C, it is C.
        std::vector<SecurityScanner*> scanners = _travellerManager->_SecurityScanner;
        TAVRIN::RandomExtensions::Shuffle(scanners);
        for (SecurityScanner* s : scanners) {
            if (s && s->count < s->maxCount) {
                activeTraveller->_SecurityScanner = s;
                room = true;
            }
        }
    }
    if (_travellerManager && _travellerManager->wait) return false;
    return room && (isEnter || !isEmployeeLock);
}

engine::Routine CheckInCounter::CheckTraveller() {
    for (;;) {
        // Read from the save on each pass, so both tutorial hooks stop once the first scanner is
        // recorded as unlocked.
        const bool tutorial = !SaveStore::GetBool(PrefsKey::FirstScannerUnlock, false);
        if (tutorial && tutotialCount == kUpgradeHookCount) {
            UpgradeManager* upgrades = UpgradeManager::Instance();
            // The guide moves on with the box's reveal, once, not on every
            // pass while the count stays at four.
            if (upgrades && upgrades->isLock) {
                upgrades->UnlockUpgrade(true);
                if (_gameManager && _gameManager->customLevel == 0)
                    if (TutorialManager* guide = TutorialManager::Instance())
                        guide->ChangeDestination();
            }
        }
        if (tutorial && tutotialCount == kScannerHookCount && _uiManager)
            _uiManager->ShowNotification(kUnlockScannerNotice);

        co_await engine::WaitUntil([this] { return CanCheckIn(); });
        if (activeTraveller && !givingTicket) {
            Traveller* t = activeTraveller;
            tutotialCount += 1;
            // Clearing the slot makes CanCheckIn false until another traveller enters the volume.
            activeTraveller = nullptr;
            t->_StopPoints = StopPoints::Walking;
            t->StopWaiting();
            t->isPlayingPs = false;
            // The served traveller leaves the queue (normally its front).
            auto it = std::find(_Traveller.begin(), _Traveller.end(), t);
            if (it != _Traveller.end()) _Traveller.erase(it);
            givingTicket = true;
            Extentions::Show(timer);
            // The ring ends kRingSeconds later and the traveller may be gone by then, so the
            // callback checks this handle before using t.
            const engine::ObjectHandle served = t->object().handle();
            if (engine::Image* ring = timerImage) {
                ring->SetFillAmount(0.f);
                Tweens::Float([ring] { return ring->fillAmount(); },
                              [ring](float v) { ring->SetFillAmount(v); }, 1.f, kRingSeconds)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(object())
                    .OnComplete([this, served, t] {
                        if (served.Alive()) FinishCheckIn(*t);
                    });
            } else {
                // Without a ring image there is nothing to wait for, and the timer just shown is
                // hidden again at once.
                FinishCheckIn(*t);
            }
        }
        // The routine does not wait for the ring, so this gap counts from the start of the
        // service. Keep kServiceGap no shorter than kRingSeconds, or the next service could begin
        // while the ring still fills.
        co_await engine::Seconds(kServiceGap);
        givingTicket = false;
    }
}

void CheckInCounter::FinishCheckIn(Traveller& t) {
    Extentions::Hide(timer);
    StartRoutine(t.GiveCheckInMoney(moneyStack, this));
    // t is captured by reference for a delayed call, so it may be touched only while this handle
    // is alive.
    const engine::ObjectHandle served = t.object().handle();
    Tweens::DelayedCall(kSendOnDelay, [this, served, &t] {
        if (served.Alive()) {
            if (!t.thumbsupPs.empty()) {
                const int n = static_cast<int>(t.thumbsupPs.size());
                Extentions::Show(
                    t.thumbsupPs[static_cast<size_t>(TAVRIN::Helper::RandomInt(0, n))]);
                if (engine::ParticleSystem* p =
                        t.thumbsupPs[static_cast<size_t>(TAVRIN::Helper::RandomInt(0, n))])
                    p->Play();
            }
            // A helicopter VIP goes to the bus stop instead of a scanner, though CanCheckIn still
            // held it at the desk until some scanner had room.
            if (t.isHelicopterVip) {
                if (BusStop* stop = BusStop::Instance()) stop->WalkToBusStop(t, false);
            } else {
                t.GotoScanner();
            }
        }
        // The bookkeeping stands outside the Alive check: a traveller destroyed during the delay
        // must still give back its place, or CheckSpace would count it for ever.
        if (_travellerManager) _travellerManager->spawnCount -= 1;
        activeTraveller = nullptr;
        queueCount -= 1;
        // The served traveller left _Traveller when its service began, but the others start
        // walking only now, after it has been sent on.
        Tweens::DelayedCall(kQueueUpDelay, [this] { MoveQueueUp(); }).SetTarget(object());
    }).SetTarget(object());
}

// Places follow the index in _Traveller: with the front gone, whoever stood at place 1 has index 0
// and walks to the service point. A null entry is skipped but keeps its place, so those behind it
// do not close up.
void CheckInCounter::MoveQueueUp() {
    for (size_t i = 0; i < _Traveller.size(); ++i) {
        Traveller* t = _Traveller[i];
        if (!t) continue;
        if (t->agent) t->agent->SetDestination(QueuePlace(static_cast<int>(i)));
        t->AnimateAgent(true);
    }
}

// The ring's tween is not stopped here, so a service already under way still ends in FinishCheckIn
// with the timer out of sight.
void CheckInCounter::OnPlayerLeave() {
    givingTicket = false;
    Extentions::Hide(timer);
}
