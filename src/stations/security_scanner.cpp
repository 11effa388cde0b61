/*
 * Passes travellers and their suitcases through a gate and lets the player carry the stocked
 * suitcases away. A traveller entering the gate volume becomes activeTraveller, and TryPass
 * repeats until it may go; its suitcase then jumps to the belt and rides to the piles, while
 * Release moves the traveller on, closes up the queue and later has a destination chosen. The
 * player's side is a timed loop between OnStartPicking and TakeOneLauggage, held together by one
 * tween tag. Both sides meet in luggageCount, raised as soon as a traveller is released, and in
 * lauggages, which holds the suitcases that have finished the belt.
 */
#include "stations/security_scanner.h"

#include <algorithm>
#include <cstdint>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "framework/random_extensions.h"
#include "luggage/laggage_car.h"
#include "luggage/luggage_helper.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "player/player.h"
#include "stations/lounge.h"
#include "stations/pad_kinds.h"
#include "travellers/bus_stop.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace {

constexpr float kSuitcaseJump = 0.5f;
constexpr float kSuitcaseTurn = 0.65f;
// Local heights the light sweep moves between, one direction per released traveller. Each
// direction has its own delay below, picked together with the height by the old value of chageDir.
constexpr float kSweepUp = 0.85f;
constexpr float kSweepDown = -2.1f;
constexpr float kSweepUpDelay = 0.85f;
constexpr float kSweepDownDelay = 0.8f;
constexpr float kSweepSeconds = 1.2f;
constexpr float kBalloonHide = 1.f;
constexpr float kPunch = 1.1f;
constexpr float kPunchSeconds = 1.f;
constexpr float kLevelTwoMin = -13.f;
constexpr float kLevelTwoMax = -7.f;
// Distance in z before the scanner at which PushPlayer sets the player on level 2: for a scanner
// at z = 10 the target is z = 8.
constexpr float kLevelTwoBack = 2.f;
constexpr int kLevelTwo = 2;
constexpr const char* kMainTex = "_MainTex";
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
const engine::Color kGreen{0.f, 1.f, 0.f, 1.f};
const engine::Color kRed{1.f, 0.f, 0.f, 1.f};

}  // namespace

// Members are listed by hand, so a new scene setting must be added both here and in DeclareFields,
// or copies lose it. What is left out starts at its default: counters at zero, colorStat and
// chageDir false, the bus stop and helper null until the copy's own OnStart looks them up.
SecurityScanner::SecurityScanner(const SecurityScanner& other)
    : ComponentOf(other),
      _SecurityScannerData(other._SecurityScannerData),
      scanningPos(other.scanningPos),
      lauggagePos(other.lauggagePos),
      lauggageStockPos(other.lauggageStockPos),
      mr(other.mr),
      gate(other.gate),
      scanEffect(other.scanEffect),
      pickingTimer(other.pickingTimer),
      timerBg(other.timerBg),
      lockAdd(other.lockAdd),
      _Lounges(other._Lounges),
      _LaggageCar(other._LaggageCar),
      _VehicalUnlock(other._VehicalUnlock),
      lockScanner(other.lockScanner),
      unlockScanner(other.unlockScanner),
      gateTrigger(other.gateTrigger),
      pickingArea(other.pickingArea) {}

const PadRules& SecurityScanner::rules() const {
    return lockAdd ? PadKinds::FirstScanner() : PadKinds::Scanner();
}

// Gives the first problem found, the base pad's before the scanner's own, or an empty string when
// there is none.
std::string SecurityScanner::SceneDataProblem() const {
    if (std::string problem = UnlockPad::SceneDataProblem(); !problem.empty()) return problem;
    // Null fails this test too, so both volumes must be set as well as sit on the scanner's own
    // object.
    auto own = [this](const engine::BoxCollider* v) { return v && &v->object() == &object(); };
    if (!own(gateTrigger) || !own(pickingArea))
        return "gateTrigger and pickingArea must be BoxColliders of the scanner's own object, "
               "whose behaviours hear their notifications";
    // Exactly two piles are required because LauggageTween chooses one by the stock size modulo 2.
    if (!scanningPos || !lauggagePos || lauggageStockPos.size() != 2 || !lauggageStockPos[0] ||
        !lauggageStockPos[1])
        return "scanningPos, lauggagePos and two lauggageStockPos must be set for travellers "
               "to pass and suitcases to stock";
    return {};
}

void SecurityScanner::DeclareFields(engine::Fields<SecurityScanner>& f) {
    UnlockPad::DeclareFields(f);
    f.Field("_SecurityScannerData", &SecurityScanner::_SecurityScannerData)
        .Field("scanningPos", &SecurityScanner::scanningPos)
        .Field("lauggagePos", &SecurityScanner::lauggagePos)
        .Field("lauggageStockPos", &SecurityScanner::lauggageStockPos)
        .Field("mr", &SecurityScanner::mr)
        .Field("gate", &SecurityScanner::gate)
        .Field("scanEffect", &SecurityScanner::scanEffect)
        .Field("pickingTimer", &SecurityScanner::pickingTimer)
        .Field("timerBg", &SecurityScanner::timerBg)
        .Field("lockAdd", &SecurityScanner::lockAdd)
        .Field("_Lounges", &SecurityScanner::_Lounges)
        .Field("_LaggageCar", &SecurityScanner::_LaggageCar)
        .Field("_VehicalUnlock", &SecurityScanner::_VehicalUnlock)
        .Field("lockScanner", &SecurityScanner::lockScanner)
        .Field("unlockScanner", &SecurityScanner::unlockScanner)
        .Field("gateTrigger", &SecurityScanner::gateTrigger)
        .Field("pickingArea", &SecurityScanner::pickingArea);
}

std::string SecurityScanner::SaveKey() const {
    return PrefsKey::SecurityScanner + prefsName;
}

void SecurityScanner::ReadRecord(std::string_view savedText) {
    ReadUnlockRecord(savedText, _SecurityScannerData);
}

std::string SecurityScanner::WriteRecord() {
    return WriteUnlockRecord(_SecurityScannerData);
}

// The address makes the id differ between live scanners, so stopping one belt leaves the others
// running. It has meaning for this run only and must not be saved.
std::string SecurityScanner::BeltId() const {
    return "Belt" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

// ---- start and unlock ------------------------------------------------------------

void SecurityScanner::OnStart() {
    InstanceMono::OnStart();
    _busStop = BusStop::Instance();
    _luggageHelper = _gameManager ? _gameManager->_luggageHelper : nullptr;
    if (lockAdd && _travellerManager) _travellerManager->_SecurityScanner.push_back(this);
    // Must come before the isLock test below, so that a scanner unlocked in an earlier session
    // does not have its pad handled as a locked one.
    LoadData();
    // A locked scanner shows its pad only once the tutorial is past it (the
    // game manager shows the first one's when the tutorial gets there).
    if (isLock && SaveStore::GetInt(PrefsKey::TutorialComplete, 0) != 1)
        Extentions::Hide(lockScanner);
    Extentions::Hide(timerBg);
    // The first toggle: colorStat goes from false to true and the gate rests at red. A sweep
    // toggles once at its start, to green, and once at its end, back to red.
    ChangeLight();
    if (_gameManager) {
        maxCount = _gameManager->securityCounts;
        luggageMaxCount = _gameManager->luggageCounts;
    }
}

void SecurityScanner::UnlockStep() {
    Extentions::Hide(lockScanner);
    Extentions::Show(unlockScanner);
    UnlockScanner();
}

// Swaps the volumes, the pad's trigger for the picking area. Once isLock is false, a traveller
// already waiting at the gate passes at its next retry, provided the stock and the bus stop have
// room.
void SecurityScanner::UnlockScanner() {
    if (trigger) trigger->SetEnabled(false);
    if (pickingArea) pickingArea->SetEnabled(true);
    if (_travellerManager) _travellerManager->AddScanner(*this);
    isLock = false;
}

// A lockAdd scanner put itself on the manager's list in OnStart, so the list size already counts
// it; another one is named one past the size. With two registered, the names are Scanner_2 and
// Scanner_3.
std::string SecurityScanner::UnlockName() const {
    const size_t registered = _travellerManager ? _travellerManager->_SecurityScanner.size() : 0;
    return "Scanner_" + std::to_string(lockAdd ? registered : registered + 1);
}

void SecurityScanner::PushPlayer(bool paid) {
    // A paid unlock on level 2 first sets the player before the scanner;
    // then, on both roads, beside it (MovePlayer: the kind's push).
    if (paid && _player && _gameManager && _gameManager->customLevel == kLevelTwo) {
        // Only z is replaced, so the player keeps its own x and height in the target.
        engine::Vec3 to = _player->transform().position();
        to.z = transform().position().z - kLevelTwoBack;
        _player->SecurityScannerMove(to, kLevelTwoMin, kLevelTwoMax);
    }
    UnlockPad::PushPlayer(paid);
}

void SecurityScanner::OnUnlockStart(bool /*paid*/) {
    Extentions::Hide(timerBg);
}

void SecurityScanner::OnPopStart() {
    if (lockAdd && _player) _player->unlockScanner = false;
}

// Calls the base version by name, which skips the level 2 placement in this class's PushPlayer.
void SecurityScanner::MovePlayer() {
    UnlockPad::PushPlayer(false);
}

// ---- the queue and the gate ------------------------------------------------------

engine::Vec3 SecurityScanner::QueueStep() const {
    return _gameManager && _gameManager->customLevel == kLevelTwo ? -engine::kForward
                                                                  : engine::kRight;
}

// Places are one step apart, counted from scanningPos, or from the scanner itself when that is
// unset. On level 2, place 3 lies three units along -z from the front.
engine::Vec3 SecurityScanner::QueuePlace(int i, const engine::Vec3& step) const {
    const engine::Vec3 front = scanningPos ? scanningPos->position() : transform().position();
    return front + step * static_cast<float>(i);
}

// Both limits must have room even for a traveller that ends up in a lounge, since the destination
// is drawn only after it has passed. Without a bus stop the answer stays false and the queue stays
// put.
CountData SecurityScanner::BusStopInit() const {
    const bool room = luggageCount < luggageMaxCount && _busStop && _busStop->HasRoom();
    return {room, "BusStop"};
}

void SecurityScanner::OnVolumeEnter(engine::Collider& volume, engine::Collider& other) {
    if (IsPlayer(other)) {
        // The pad hears the player's entry first, whichever volume it was; picking is decided
        // afterwards.
        UnlockPad::OnVolumeEnter(volume, other);
        // A player already picking must not start a second loop, which would run on the same ring
        // and tag.
        if (&volume != pickingArea || pickingLauggage) return;
        if (!CarUnlocked()) {
            if (!lauggages.empty() && _uiManager) _uiManager->ShowNotification(kUnlockCarFirst);
        } else if (!isLock) {
            pickingLauggage = true;
            OnStartPicking();
        }
        return;
    }
    if (other.object().CompareTag("LuggageHelper")) {
        // The hired helper picks from the stock, standing where the player does.
        if (&volume == pickingArea)
            if (auto* helper = other.object().GetComponent<LuggageHelper>())
                helper->ArrivedAtScanner(*this);
        return;
    }
    Traveller* t = other.object().GetComponent<Traveller>();
    // Only at its own scanner's gate: a traveller walking past another
    // scanner, or along its own queue, is not let through there.
    if (&volume != gateTrigger || !t || t->isScanned || t->notTraveller ||
        t->_SecurityScanner != this)
        return;
    // Marked on entry, not on passing, so that entering the volume again while waiting does not
    // start a second retry loop.
    t->isScanned = true;
    activeTraveller = t;
    // Kept as a function so that each retry asks for the room there is now, not for the answer at
    // arrival.
    CheckCountData = [this] { return BusStopInit(); };
    WalkThroughScannerBusStop();
}

// Tries at once, then every kRetrySeconds until TryPass returns true. If the stock is full at
// arrival and a suitcase is taken 2.4 seconds later, the traveller passes with the try at 3
// seconds.
void SecurityScanner::WalkThroughScannerBusStop() {
    if (TryPass()) return;
    Tweens::DelayedCall(kRetrySeconds, [this] { WalkThroughScannerBusStop(); }).SetTarget(object());
}

// True means the retries can end, because the traveller was let through or because none is
// waiting. False leaves activeTraveller set, so the next try is for the same one.
bool SecurityScanner::TryPass() {
    if (!activeTraveller) return true;
    if (isLock || !CheckCountData || !CheckCountData().isCountTrue) return false;
    Traveller& t = *activeTraveller;
    // Cleared as soon as the pass is decided; the delayed steps below work on the captured
    // traveller, so the member is free for the next arrival.
    activeTraveller = nullptr;
    if (engine::SceneObject* suitcase = t.lauggage; suitcase && lauggagePos) {
        // Stops whatever tween still moves the suitcase, so that it does not pull against the jump
        // to the belt.
        Tweens::KillTarget(*suitcase);
        // As a child of lauggagePos the suitcase can ride the belt by its local y alone, which
        // LauggageTween relies on.
        suitcase->SetParent(lauggagePos, true);
        engine::Transform* s = &suitcase->transform();
        const engine::ObjectHandle carried = suitcase->handle();
        Traveller* owner = &t;
        Tweens::Jump(*s, lauggagePos->transform().position(), 1.f, 1, kSuitcaseJump)
            .SetTarget(*suitcase)
            .OnStart([owner, s] {
                owner->SetCarryWeight(0.f);
                Tweens::LocalRotate(*s, engine::Vec3(0.f), kSuitcaseTurn).SetTarget(s->object());
            })
            .OnComplete([this, carried] {
                if (engine::SceneObject* o = carried.Get()) LauggageTween(*o);
            });
    }
    const engine::ObjectHandle passing = t.object().handle();
    Traveller* through = &t;
    // The handle is captured beside the pointer because the traveller may be gone when the delay
    // ends; the pointer is used only while the handle is alive.
    Tweens::DelayedCall(kReleaseDelay, [this, passing, through] {
        if (passing.Alive()) Release(*through);
    }).SetTarget(object());
    return true;
}

void SecurityScanner::Release(Traveller& t) {
    auto it = std::find(_Traveller.begin(), _Traveller.end(), &t);
    if (it != _Traveller.end()) _Traveller.erase(it);
    count -= 1;
    // The stock place is taken here, not when the suitcase lands seconds later. With
    // luggageMaxCount at 4, two suitcases stocked and two still on the belt, luggageCount is 4 and
    // BusStopInit already holds the next traveller back.
    luggageCount += 1;
    t._StopPoints = StopPoints::Walking;
    t.StopWaiting();
    t.isPlayingPs = false;
    const bool mainLevel = !_gameManager || _gameManager->customLevel == 0;
    // On levels 0 and 2 this is the opposite of QueueStep, so the traveller walks away from the
    // queue: on level 2 the queue runs along -z and the walk goes 8 units along +z.
    const engine::Vec3 on = mainLevel ? -engine::kRight : engine::kForward;
    if (t.agent) t.agent->SetDestination(t.transform().position() + on * kWalkOn);
    t.AnimateAgent(true);

    // The light sweep: through the gate one way, then the other, the gate
    // green while it runs.
    const bool wasSet = chageDir;
    // Flipped for the next traveller, while wasSet picks height, delay and angle for this one.
    // Starting from false, the first sweep goes to -2.1 after 0.8 seconds, the second to 0.85
    // after 0.85 seconds, and so on in turn.
    chageDir = !chageDir;
    if (scanEffect) {
        engine::Transform* sweep = &scanEffect->transform();
        Tweens::LocalMoveY(*sweep, wasSet ? kSweepUp : kSweepDown, kSweepSeconds)
            .SetDelay(wasSet ? kSweepUpDelay : kSweepDownDelay)
            .SetId("Scan" + prefsName)
            .SetTarget(*scanEffect)
            .OnStart([this, sweep, wasSet] {
                sweep->SetLocalEulerAngles(wasSet ? engine::Vec3(90.f, 0.f, -90.f)
                                                  : engine::Vec3(270.f, 0.f, -90.f));
                ChangeLight();
            })
            .OnComplete([this] { ChangeLight(); });
    }

    // The queue closes up 0.2 seconds after the release; the destination follows at 1.25 seconds
    // and replaces the walk straight on ordered above.
    Tweens::DelayedCall(kQueueUpDelay, [this] { MoveQueueUp(); }).SetTarget(object());
    const engine::ObjectHandle going = t.object().handle();
    Traveller* traveller = &t;
    Tweens::DelayedCall(kChooseDelay, [this, going, traveller] {
        if (going.Alive()) ChooseDestination(*traveller);
    }).SetTarget(object());
}

// Sends each queued traveller to the place of its index. Release has already erased the one that
// left: with A, B and C queued and A gone, B has index 0 and walks to the gate.
void SecurityScanner::MoveQueueUp() {
    const engine::Vec3 step = QueueStep();
    for (size_t i = 0; i < _Traveller.size(); ++i) {
        Traveller* t = _Traveller[i];
        if (!t) continue;
        if (t->agent) t->agent->SetDestination(QueuePlace(static_cast<int>(i), step));
        t->AnimateAgent(true);
    }
}

// A draw of 0.4 or more looks for a lounge, so 0.39 means the bus stop at once. When no lounge has
// room, the traveller falls through to the bus stop as well.
void SecurityScanner::ChooseDestination(Traveller& t) {
    if (engine::GameRandom().Value() >= kLoungeChance) {
        // Shuffles a copy: the first lounge with room wins, so the random order spreads the
        // travellers while _Lounges keeps its own order.
        std::vector<Lounge*> lounges = _Lounges;
        TAVRIN::RandomExtensions::Shuffle(lounges);
        for (Lounge* l : lounges) {
            if (l && l->HasQueueRoom()) {
                GotoLounge(*l, t);
                return;
            }
        }
    }
    if (_busStop) {
        _busStop->WalkToBusStop(t, false);
        _busStop->count += 1;
    }
    if (_travellerManager) _travellerManager->wait = false;
}

// Books the traveller in before it walks, so queueCount includes those still on their way. A
// random point in the queue's bounds keeps them from all heading for one spot.
void SecurityScanner::GotoLounge(Lounge& l, Traveller& t) {
    l._Travellers.push_back(&t);
    l.queueCount += 1;
    if (t.agent) {
        const engine::Vec3 to =
            l.queueBound ? l.queueBound->bounds().RandomPoint() : l.transform().position();
        t.agent->SetDestination(to);
    }
    t.AnimateAgent(true);
}

// Flips between two states: material 1 red with 0 grey, or material 0 green with 1 grey. The flag
// flips even without a gate renderer.
void SecurityScanner::ChangeLight() {
    const bool was = colorStat;
    colorStat = !colorStat;
    if (!gate) return;
    gate->SetColor(was ? kGrey : kRed, 1);
    gate->SetColor(was ? kGreen : kGrey, 0);
}

// ---- the belt --------------------------------------------------------------------

void SecurityScanner::LauggageTween(engine::SceneObject& suitcase) {
    const engine::ObjectHandle handle = suitcase.handle();
    // The jump ended at lauggagePos, so the ride starts at local y 0 and covers 6.28 units in 5
    // seconds, about 1.26 units a second.
    Tweens::LocalMoveY(suitcase.transform(), kBeltLength, kBeltSeconds)
        .SetEase(engine::Ease::Linear)
        .SetId("movingLauggage" + std::to_string(reinterpret_cast<std::uintptr_t>(&suitcase)))
        .SetTarget(suitcase)
        .OnStart([this] {
            // One scrolling loop serves all suitcases on this belt; a second one would write the
            // same texture offset.
            if (!Tweens::IsTweening(BeltId())) OffsetTween();
        })
        .OnComplete([this, handle] {
            engine::SceneObject* s = handle.Get();
            if (!s) return;
            // The stock size at landing is the new suitcase's index: even ones go to the first
            // pile, odd ones to the second. With 5 stocked, 5 % 2 picks the second pile and 5 / 2
            // gives layer 2, so it lands 0.644 above the pile's base.
            const size_t n = lauggages.size();
            if (lauggageStockPos.size() >= 2 && lauggageStockPos[n % 2]) {
                const engine::Vec3 pile = lauggageStockPos[n % 2]->transform().position() +
                                          engine::kUp * (kStockLayer * static_cast<float>(n / 2));
                Tweens::Jump(s->transform(), pile, 1.f, 1, kSuitcaseJump).SetTarget(*s);
            }
            lauggages.push_back(s);
            // With nobody left in the queue, the endless scroll gives way to one last run to
            // offset -1. The texture looks the same there as at 0, where OffsetTween begins, so
            // the next start shows no jump.
            if (_Traveller.empty() && mr) {
                Tweens::Kill(BeltId());
                engine::Material* belt = &mr->material(1);
                Tweens::Vector2(
                    [belt] { return belt->GetTextureOffset(kMainTex); },
                    [belt](const engine::Vec2& o) { belt->SetTextureOffset(kMainTex, o); },
                    engine::Vec2(0.f, -1.f), kBeltScroll)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(object());
            }
        });
}

void SecurityScanner::OffsetTween() {
    if (!mr) return;
    engine::Material* belt = &mr->material(1);
    // The texture repeats every unit, so starting the loop from zero shows
    // no jump.
    belt->SetTextureOffset(kMainTex, engine::Vec2(0.f));
    Tweens::Vector2([belt] { return belt->GetTextureOffset(kMainTex); },
                    [belt](const engine::Vec2& o) { belt->SetTextureOffset(kMainTex, o); },
                    engine::Vec2(0.f, -1.f), kBeltScroll)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1)
        .SetId(BeltId())
        .SetTarget(object());
}

// ---- picking ---------------------------------------------------------------------

bool SecurityScanner::CarUnlocked() const {
    // A scanner with no car pad linked counts the car as unlocked.
    return !_VehicalUnlock || !_VehicalUnlock->isLock;
}

bool SecurityScanner::CarHasRoom() const {
    if (!_LaggageCar) return true;
    // Suitcases carried by the helper and the player count as if already in the car, since that is
    // where they go. With capacity 10, 3 on the helper, 4 on the player and 2 in the car make 9,
    // so one more fits.
    const size_t helper = _luggageHelper ? _luggageHelper->luggages.size() : 0;
    const size_t carried = _player ? _player->lauggages.size() : 0;
    return helper + carried + _LaggageCar->lauggages.size() <
           static_cast<size_t>(std::max(_LaggageCar->capacity(), 0));
}

void SecurityScanner::OnStartPicking() {
    const bool playerRoom =
        _player && static_cast<int>(_player->lauggages.size()) < _player->capacity();
    if (playerRoom && CarHasRoom()) {
        // TakeOneLauggage schedules one more call even after it has ended the picking; if room has
        // come free by then, this keeps the loop from starting again.
        if (!pickingLauggage) return;
        if (lauggages.empty()) {
            // On an empty stock the loop keeps asking every half second, until a suitcase lands or
            // the player's leaving kills the tag.
            Tweens::DelayedCall(kPickRetry, [this] { OnStartPicking(); })
                .SetId(kPickingTag)
                .SetTarget(object());
            return;
        }
        Extentions::Show(timerBg);
        if (engine::Image* ring = pickingTimer) {
            ring->SetFillAmount(0.f);
            Tweens::Float([ring] { return ring->fillAmount(); },
                          [ring](float v) { ring->SetFillAmount(v); }, 1.f, kPickRing)
                .SetEase(engine::Ease::Linear)
                .SetId(kPickingTag)
                .SetTarget(object())
                .OnComplete([this] { TakeOneLauggage(); });
        } else {
            TakeOneLauggage();
        }
        return;
    }
    // Either the player or the car is full. The message is about the car, so it is shown only when
    // the player still has room.
    pickingLauggage = false;
    OnStopPicking();
    if (playerRoom && _uiManager) _uiManager->ShowNotification(kEmptyCarFirst);
}

void SecurityScanner::TakeOneLauggage() {
    if (!_player || lauggages.empty()) return;
    if (timerBg) {
        // The scale is reset first because a punch lasts a full second and the next suitcase can
        // follow in under 0.2 seconds; the new punch would otherwise start from a half-finished
        // one.
        timerBg->transform().SetLocalScale(engine::Vec3(1.f));
        Tweens::PunchScale(timerBg->transform(), engine::Vec3(kPunch), kPunchSeconds)
            .SetTarget(*timerBg);
    }
    // Takes the newest suitcase, the top of its pile, so the place it leaves is the one the next
    // landing gets. Removing index 4 leaves a size of 4, which again means the first pile, layer
    // 2.
    engine::SceneObject* suitcase = lauggages.back();
    lauggages.pop_back();
    luggageCount -= 1;
    if (suitcase) _player->AddLauggage(*suitcase);
    const bool full = static_cast<int>(_player->lauggages.size()) >= _player->capacity();
    if (full || !CarHasRoom()) {
        pickingLauggage = false;
        OnStopPicking();
    }
    // Must come after OnStopPicking, which kills this tag and would cancel the call. When the car
    // has just filled up and the player has not, this last call is what brings up the message.
    Tweens::DelayedCall(kPickNext, [this] { OnStartPicking(); })
        .SetId(kPickingTag)
        .SetTarget(object());
}

// Killing the tag ends the ring, the empty-stock retry and the next-suitcase call together. The
// tag is the same text for every scanner, so it reaches beyond this one.
void SecurityScanner::OnStopPicking() {
    Tweens::Kill(kPickingTag);
    Extentions::Hide(timerBg);
    Tweens::Kill(kUnlockSpeedTag);
}

void SecurityScanner::OnVolumeExit(engine::Collider& volume, engine::Collider& other) {
    if (!IsPlayer(other)) return;
    UnlockPad::OnVolumeExit(volume, other);
    if (&volume != pickingArea) return;
    Tweens::Kill(kPickingTag);
    // Cleared so that the next entry into the picking area can start the loop again.
    pickingLauggage = false;
    Extentions::Hide(timerBg);
    Player* player = _player;
    // The balloon goes a second later, and the player may be gone by then, so the handle is
    // checked before the pointer is used.
    const engine::ObjectHandle who = player ? player->object().handle() : engine::ObjectHandle();
    Tweens::DelayedCall(kBalloonHide, [player, who] {
        if (who.Alive()) Extentions::Hide(player->balloon());
    }).SetTarget(object());
}
