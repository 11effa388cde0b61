/*
 * Drives one traveller from stop to stop: OnUpdate watches the distance left on the agent's path,
 * and Arrive acts on `_StopPoints` once it is short enough. Stations set the destination and the
 * stop kind from outside, then call AnimateAgent(true) to start the walk. Payments are routines
 * that send pooled money to a desk or tray one piece at a time, so they check after their waits
 * that the objects they use still exist. Touching a tagged volume picks up a suitcase, boards the
 * aeroplane, leaves by the exit or gets into a taxi, and these update the flight's counters that
 * start the take-off.
 */
#include "travellers/traveller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/ui_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "framework/pool.h"
#include "framework/sound_constants.h"
#include "luggage/baggage.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/particle_system.h"
#include "player/money.h"
#include "player/money_stacker.h"
#include "player/player.h"
#include "player/pool_manager.h"
#include "stations/check_in_counter.h"
#include "stations/immigration.h"
#include "stations/lounge.h"
#include "stations/security_scanner.h"
#include "travellers/air_plane.h"
#include "travellers/bus.h"
#include "travellers/bus_stop.h"
#include "travellers/taxi.h"
#include "travellers/taxi_manager.h"
#include "travellers/traveller_manager.h"

using engine::Tweens;
using TAVRIN::Extentions;
using TAVRIN::Helper;

namespace {

constexpr float kWaitingDelay = 2.5f;
constexpr float kQueueTurn = 0.35f;
constexpr float kSeatTurn = 0.2f;
// The seat turn takes 0.2 s from the start and the slide waits 0.45 s, so the traveller has
// finished turning before it moves; it is on the seat at 0.65 s.
constexpr float kSeatMoveDelay = 0.45f;
constexpr float kSeatMove = 0.2f;
constexpr float kNoteGap = 0.04f;
constexpr float kNoteTurn = 0.25f;
constexpr float kNoteJump = 0.5f;
// Half of kNoteJump, so a note beyond the desk's limit vanishes in mid-air instead of landing.
constexpr float kOverflowHide = 0.25f;
constexpr float kStackGap = 0.1f;
constexpr float kScatterJump = 1.f;
constexpr float kScatterHeight = 1.5f;
constexpr float kScatterLift = 0.325f;
constexpr float kSpinSeconds = 2.f;
constexpr float kPickUpSeconds = 1.f;
constexpr float kPayHeight = 2.f;
constexpr float kGoldYaw = 90.f;

const int kWalk = engine::Animator::ParameterId("Walk");
const int kSit = engine::Animator::ParameterId("Sit");

// The yaw of the VIP label on each level.
float LabelYaw(int customLevel, float fallback) {
    // Levels without a case keep the angle given in the scene data, which OnStart passes as the
    // fallback.
    switch (customLevel) {
        case 0:
            return 135.f;
        case 1:
            return 37.f;
        case 2:
            return 135.f;
        case 3:
            return -100.f;
        default:
            return fallback;
    }
}

// `count` / `of` on a progress bar; nothing when the bar has no total.
void SetTravellerSlider(UIManager* ui, int count, int of) {
    // Both counts are cast before dividing: 3 of 12 must give 0.25, where integer division would
    // give 0.
    if (ui && of > 0) ui->SetTravellerSlider(static_cast<float>(count) / static_cast<float>(of));
}

}  // namespace

void Traveller::DeclareFields(engine::Fields<Traveller>& f) {
    f.Field("anim", &Traveller::anim)
        .Field("agent", &Traveller::agent)
        .Field("lauggagePos", &Traveller::lauggagePos)
        .Field("_Collider", &Traveller::_Collider)
        .Field("waitingPs", &Traveller::waitingPs)
        .Field("thumbsupPs", &Traveller::thumbsupPs)
        .Field("moneySpawnCount", &Traveller::moneySpawnCount)
        .Field("isVIP", &Traveller::isVIP)
        .Field("vipText", &Traveller::vipText)
        .Field("exitPoint", &Traveller::exitPoint)
        .Field("angelOffset", &Traveller::angelOffset)
        .Field("isHelicopterVip", &Traveller::isHelicopterVip);
}

Baggage* Traveller::Claim() {
    // The claim wakes with its unlock group, after most travellers started.
    if (!_baggage) _baggage = Baggage::Instance();
    return _baggage;
}

void Traveller::TakeReferences() {
    _uiManager = UIManager::Instance();
    _player = Player::Instance();
    _gameManager = GameManager::Instance();
    _audioManager = AudioManager::Instance();
    _poolManager = PoolManager::Instance();
    _mainCamera = MainCamera::Instance();
    _travellerManager = TravellerManager::Instance();
    _airPlane = AirPlane::Instance();
    _baggage = Baggage::Instance();
    _busStop = BusStop::Instance();
    _taxiManager = TaxiManager::Instance();
}

void Traveller::OnStart() {
    TakeReferences();
    luggageTakenIndex = -1;
    if (_busStop) _Bus = _busStop->_Bus;
    if (_gameManager) angelOffset = LabelYaw(_gameManager->customLevel, angelOffset);
}

// ---- walking and arriving -----------------------------------------------------

void Traveller::AnimateAgent(bool walk) {
    // With the agent disabled this does nothing at all, not even to the animation, so callers that
    // switch the agent back on must do so first. It clears arrived_ for a stop as well as for a
    // walk, which is why Arrive sets that flag after calling it.
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (anim) anim->SetBool(kWalk, walk);
    agent->isStopped = !walk;
    arrived_ = false;
}

void Traveller::OnUpdate() {
    // Set again on each update so that the label keeps its yaw while the traveller turns.
    if (isVIP && vipText)
        vipText->transform().SetRotation(engine::QuatFromEuler({0.f, angelOffset, 0.f}));
    // The bus may move, so its position is taken as the destination again every kBusChaseFrames
    // frames. The return skips the arrival test, so a traveller chasing the bus never stops
    // through Arrive.
    if (gotoBus) {
        if (world()->clock().frameCount() % kBusChaseFrames == 0 && _Bus && agent)
            agent->SetDestination(_Bus->transform().position());
        return;
    }
    // While a path is pending, the remaining distance does not yet describe the new destination,
    // and testing it could report an arrival at the old one.
    if (!agent || !agent->isActiveAndEnabled() || agent->pathPending()) return;
    const float remaining = agent->remainingDistance();
    // Between the two distances nothing changes, so a traveller nudged slightly off its spot stays
    // standing and does not flicker between walking and waiting.
    if (remaining < kArrivalDistance) {
        Arrive();
    } else if (arrived_ && remaining > kShovedDistance) {
        // Someone pushing past shoved it off its spot: left standing there a
        // traveller at the carousel never met a suitcase, and the flight
        // waited for ever for it.
        AnimateAgent(true);
    }
}

void Traveller::Arrive() {
    AnimateAgent(false);
    arrived_ = true;
    // OnUpdate calls Arrive again on each update while the traveller stands at its destination, so
    // isPlayingPs limits the part below to once per stop. A Walking stop leaves the flag clear: if
    // a station changes `_StopPoints` while the traveller stands there, the new stop's action
    // still runs.
    if (isPlayingPs || _StopPoints == StopPoints::Walking) return;
    isPlayingPs = true;
    if (_StopPoints == StopPoints::Lounge && !isSit) {
        isSit = true;
        if (anim) anim->SetBool(kSit, true);
        // The stay is timed from here, not from the moment the traveller is on the seat; GotoExit
        // picks its lounge branch by `_Lounge`.
        StartRoutine(GotoExit());
        if (sittingDestination) {
            engine::Transform& seat = sittingDestination->transform();
            Tweens::Rotate(transform(), seat.rotation(), kSeatTurn).SetTarget(object());
            Tweens::Move(transform(), seat.position(), kSeatMove)
                .SetDelay(kSeatMoveDelay)
                .SetTarget(object());
        }
        // The agent would otherwise go on steering the body while the tweens move it to the seat.
        // It also ends the arrival tests, as OnUpdate returns early for a disabled agent, until
        // GotoExit enables it again.
        if (agent) agent->SetEnabled(false);
        return;
    }
    if (_StopPoints == StopPoints::Parking) {
        // isPlayingPs stays set after this, so reaching exitPoint later does not start a second
        // GotoExit.
        StartRoutine(GotoExit());
        return;
    }
    // On this level the queues run along the forward axis (GotoScanner makes the same choice), so
    // the traveller is turned to the unrotated pose to face along the queue.
    if (_StopPoints == StopPoints::CheckIn && _gameManager && _gameManager->customLevel == 2)
        Tweens::Rotate(transform(), engine::kIdentityQuat, kQueueTurn).SetTarget(object());
    engine::ParticleSystem* effect = waitingPs;
    Tweens::DelayedCall(kWaitingDelay, [effect] {
        if (effect) effect->Play();
    }).SetTarget(object());
}

void Traveller::StopWaiting() {
    if (waitingPs) waitingPs->Stop(true, true);
}

void Traveller::SetCarryWeight(float weight) {
    if (anim) anim->SetLayerWeight(kCarryLayer, weight);
}

void Traveller::PlayThumbsUp() {
    if (thumbsupPs.empty()) return;
    // The upper bound has to be exclusive: with three effects the pick must be 0, 1 or 2 to stay
    // inside the list.
    const int pick = Helper::RandomInt(0, static_cast<int>(thumbsupPs.size()));
    if (engine::ParticleSystem* p = thumbsupPs[static_cast<size_t>(pick)]) {
        Extentions::Show(p);
        p->Play();
    }
}

engine::Vec3 Traveller::PayPoint() const {
    return transform().position() + engine::kUp * kPayHeight;
}

void Traveller::GotoScanner() {
    SecurityScanner* scanner = _SecurityScanner;
    if (!scanner) {
        engine::LogError("Traveller '" + object().path() +
                         "' was sent on with no security scanner chosen; the check-in counter "
                         "chooses one before GotoScanner");
        return;
    }
    // Joins the list before asking for a place, so its own index is size - 1: behind two others
    // the size becomes 3 and it gets place 2, counted from 0.
    scanner->_Traveller.push_back(this);
    const bool alongZ = _gameManager && _gameManager->customLevel == 2;
    const engine::Vec3 step = alongZ ? -engine::kForward : engine::kRight;
    if (agent)
        agent->SetDestination(
            scanner->QueuePlace(static_cast<int>(scanner->_Traveller.size()) - 1, step));
    AnimateAgent(true);
    _StopPoints = StopPoints::SecurityScanner;
    scanner->count += 1;
}

// ---- paying -------------------------------------------------------------------

engine::Routine Traveller::GiveCheckInMoney(std::vector<engine::SceneObject*> destination,
                                            CheckInCounter* cc) {
    co_await PayAtDesk(std::move(destination), cc);
}

engine::Routine Traveller::GiveImmigrationMoney(std::vector<engine::SceneObject*> destination,
                                                Immigration* cc) {
    co_await PayAtDesk(std::move(destination), cc);
}

// Shared by the check-in counter and the immigration desk. It sends kPayCount notes 0.04 s apart
// to two piles on the desk, in turn, and books each note as it sets off rather than when it lands.
engine::Routine Traveller::PayAtDesk(std::vector<engine::SceneObject*> destination,
                                     StaffedDesk* desk) {
    if (!desk || destination.size() < 2 || !destination[0] || !destination[1]) {
        engine::LogError("Traveller '" + object().path() +
                         "': the desk has no two money piles to pay onto; set its moneyStack "
                         "to two points on the desk");
        co_return;
    }
    if (!_poolManager) _poolManager = PoolManager::Instance();
    if (!_poolManager) co_return;
    // The traveller may be destroyed during a wait. The handle lives in the routine itself, so it
    // can be tested before any member is touched again.
    const engine::ObjectHandle self = object().handle();
    const bool gold = isVIP;
    engine::SceneObject* pileParent = destination[0]->parent();
    for (int i = 0; i < kPayCount; ++i) {
        co_await Extentions::WaitFor(kNoteGap);
        if (!self.Alive()) co_return;
        const engine::Quat turn =
            gold ? engine::QuatFromEuler({0.f, kGoldYaw, 0.f}) : engine::kIdentityQuat;
        Money* note = gold ? TAVRIN::Pool(_poolManager->checkInGold,
                                          _poolManager->checkInGoldTemplate, PayPoint(), turn)
                           : TAVRIN::Pool(_poolManager->checkInMoney,
                                          _poolManager->checkInMoneyTemplate, PayPoint(), turn);
        if (!note) co_return;
        engine::SceneObject& item = note->object();
        // A reused note may still have tweens from its last use, such as the jump of an overflow
        // note hidden halfway; left running, they would pull it to the old place.
        Tweens::KillTarget(item);
        item.SetParent(pileParent, true);
        Tweens::LocalRotate(item.transform(), engine::Vec3(0.f, gold ? kGoldYaw : 0.f, 0.f),
                            kNoteTurn)
            .SetTarget(item);

        // Even numbers go on pile 0 and odd ones on pile 1, two notes to a layer: k = 5 lands on
        // pile 1, two layers (2 × kDeskLayer) up.
        const int k = desk->moneyCount;
        const engine::Vec3 target =
            destination[static_cast<size_t>(k % 2)]->transform().position() +
            engine::kUp * (static_cast<float>(k / 2) * kDeskLayer);
        // Raised while the note is still in the air, so the next note, even one from another
        // traveller at this desk, aims for the next place.
        desk->moneyCount += 1;
        engine::ObjectHandle noteHandle = item.handle();
        engine::ObjectHandle parentHandle =
            pileParent ? pileParent->handle() : engine::ObjectHandle();
        Tweens::Jump(item.transform(), target, 1.f, 1, kNoteJump)
            .SetTarget(item)
            .OnComplete([noteHandle, parentHandle] {
                // A note given another parent during its jump is put back under the piles' parent.
                // Handles are used because the note or that parent may be gone by then.
                engine::SceneObject* o = noteHandle.Get();
                if (o && o->parent() != parentHandle.Get()) o->SetParent(parentHandle.Get(), true);
            });

        if (desk->moneyCount <= StaffedDesk::kMaxDeskItems) {
            desk->moneyCountStack.push_back(note);
        } else {
            // Beyond the limit only the value is kept: the count returns to kMaxDeskItems, the
            // worth goes to extraMoney and the note is not listed. Further notes therefore all aim
            // for the same place above the full piles.
            desk->moneyCount = StaffedDesk::kMaxDeskItems;
            desk->extraMoney += note->value();
            Tweens::DelayedCall(kOverflowHide, [noteHandle] {
                if (engine::SceneObject* o = noteHandle.Get()) Extentions::Hide(o);
            }).SetTarget(item);
        }
        if (desk->isEmployeeLock && _audioManager) {
            _audioManager->OnVibrate(engine::HapticKind::Selection);
            _audioManager->Play(TAVRIN::SoundConstants::Clip_Stack);
        }
    }
}

// `ms` is used only when the traveller has no `_MoneyStacker` of its own; with neither, the
// routine ends without paying. Each of the kPayCount stacks takes 0.1 s plus one frame.
engine::Routine Traveller::GiveMoneyStack(MoneyStacker* ms) {
    // The tray is taken once: a reset during the payment clears
    // `_MoneyStacker`, and the stacks already on their way must still land
    // in the tray the payment began with.
    MoneyStacker* tray = _MoneyStacker ? _MoneyStacker : ms;
    if (!tray) co_return;
    if (!_poolManager) _poolManager = PoolManager::Instance();
    if (!_poolManager) co_return;
    const engine::ObjectHandle self = object().handle();
    const engine::ObjectHandle trayHandle = tray->object().handle();
    const bool gold = isVIP;
    for (int i = 0; i < kPayCount; ++i) {
        co_await Extentions::WaitFor(kStackGap);
        // Either side may disappear during the wait: the traveller is the place the stack starts
        // from, the tray the place it goes to.
        if (!self.Alive() || !trayHandle.Alive()) co_return;
        const engine::Quat turn =
            gold ? engine::QuatFromEuler({0.f, kGoldYaw, 0.f}) : engine::kIdentityQuat;
        Money* stack = gold ? TAVRIN::Pool(_poolManager->goldStacks,
                                           _poolManager->goldStacksTemplate, PayPoint(), turn)
                            : TAVRIN::Pool(_poolManager->moneyStacks,
                                           _poolManager->moneyStacksTemplate, PayPoint(), turn);
        if (!stack) co_return;
        engine::SceneObject& item = stack->object();
        Tweens::KillTarget(item);
        Tweens::LocalRotate(item.transform(), engine::Vec3(0.f, gold ? kGoldYaw : 0.f, 0.f),
                            kNoteTurn)
            .SetTarget(item);
        item.SetParent(tray->itemParent(), true);
        co_await engine::NextFrame{};
        if (!trayHandle.Alive()) co_return;
        tray->Deposit(*stack);
    }
}

// Scatters moneySpawnCount pieces in a single call, with no waits; gold starts unrotated and
// ordinary money at a random angle.
void Traveller::GiveMoney() {
    if (!_poolManager) _poolManager = PoolManager::Instance();
    if (!_poolManager) return;
    const engine::Vec3 at = transform().position();
    for (int i = 0; i < moneySpawnCount; ++i) {
        const engine::Quat turn = isVIP ? engine::kIdentityQuat
                                        : engine::QuatFromEuler({Helper::RandomFloat(0.f, 360.f),
                                                                 Helper::RandomFloat(0.f, 360.f),
                                                                 Helper::RandomFloat(0.f, 360.f)});
        engine::SceneObject* cash =
            isVIP
                ? TAVRIN::Pool(_poolManager->gold, _poolManager->goldTemplate, PayPoint(), turn)
                : TAVRIN::Pool(_poolManager->money, _poolManager->moneyTemplate, PayPoint(), turn);
        if (!cash) return;
        // A pooled piece may still have a parent from its last use and would move along with it.
        cash->SetParent(nullptr, true);
        const float r1 = Helper::RandomFloat(-1.5f, 0.f);
        const float r2 = Helper::RandomFloat(-1.5f, 1.5f);
        // r1 is never positive, so money falls level with the traveller or behind it, within 1.5
        // units to either side. With r1 = -1 and r2 = 0.5 it lands one unit back and half a unit
        // to the right.
        const engine::Vec3 to =
            at + transform().forward() * r1 + transform().right() * r2 + engine::kUp * kScatterLift;
        engine::Transform* spin = &cash->transform();
        Tweens::Jump(cash->transform(), to, kScatterHeight, 2, kScatterJump)
            .SetTarget(*cash)
            .OnComplete([spin] {
                // Adds a full turn every 2 s; with -1 loops it goes on until the tween is killed.
                Tweens::Rotate(*spin, engine::Vec3(0.f, 360.f, 0.f), kSpinSeconds,
                               engine::RotateMode::Additive)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1)
                    .SetTarget(spin->object());
            });
    }
}

// ---- leaving --------------------------------------------------------------------

bool Traveller::CheckBusStop() const {
    // It is also false without a bus stop, so GotoExit can use `_busStop` without a test once this
    // has been true.
    return _busStop && _busStop->count < _busStop->maxCount;
}

// Two ways out. A lounge visitor sits for 5 to 15 s, waits for room at the bus stop, gives its
// seat back and pays; a traveller without a lounge waits 1 to 2 s and walks to exitPoint.
engine::Routine Traveller::GotoExit() {
    if (_Lounge) {
        co_await engine::Seconds(Helper::RandomFloat(5.f, 15.f));
        co_await engine::WaitUntil([this] { return CheckBusStop(); });
        Lounge* lounge = _Lounge;
        // Arrive disabled the agent for the seat; it must be on before WalkToBusStop so that the
        // traveller can walk.
        if (agent) agent->SetEnabled(true);
        // Taken at once, so the next traveller testing CheckBusStop already sees one place fewer.
        _busStop->count += 1;
        _StopPoints = StopPoints::Walking;
        StopWaiting();
        // Lets the once-per-stop part of Arrive run again at the next stop.
        isPlayingPs = false;
        _busStop->WalkToBusStop(*this, false);
        if (lounge) {
            lounge->count -= 1;
            lounge->emptySits.push_back(sittingIndex);
            auto& seated = lounge->currentTravellers;
            // Payment depends on still being in the seated list, and the entry is erased first, so
            // one stay is paid for once.
            if (auto it = std::find(seated.begin(), seated.end(), this); it != seated.end()) {
                seated.erase(it);
                StartRoutine(GiveMoneyStack(_MoneyStacker));
            }
        }
        if (anim) anim->SetBool(kSit, false);
        co_return;
    }
    co_await engine::Seconds(Helper::RandomFloat(1.f, 2.f));
    if (agent) agent->SetEnabled(true);
    AnimateAgent(true);
    if (agent) agent->SetDestination(exitPoint);
}

// Starts only the walk to the waiting area and the carrying pose; joining the manager's list and
// its queueCount is the work of TaxiManager::GotoTaxiQueue.
void Traveller::GotoTaxi() {
    if (!_taxiManager || !_taxiManager->_waitingBound) {
        engine::LogError("Traveller '" + object().path() +
                         "': GotoTaxi needs the TaxiManager with its _waitingBound in the scene");
        return;
    }
    if (agent) agent->SetDestination(_taxiManager->_waitingBound->bounds().RandomPoint());
    AnimateAgent(true);
    SetCarryWeight(1.f);
}

// Prepares the traveller for reuse and hides it. Callers must read what they need beforehand: it
// clears notTraveller, which CountAtExit tests, and `_MoneyStacker`, of which a running
// GiveMoneyStack keeps its own copy.
void Traveller::ResetTraveller() {
    isCheckIn = false;
    isScanned = false;
    isShopping = false;
    isLauggageRecieve = false;
    isSit = false;
    isPlayingPs = false;
    notTraveller = false;
    gotoBus = false;
    isDrop = false;
    _StopPoints = StopPoints::Walking;
    _MoneyStacker = nullptr;
    _Lounge = nullptr;
    Extentions::Hide(&object());
}

// ---- volumes --------------------------------------------------------------------

void Traveller::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& o = other.object();
    if (o.CompareTag("Lauggage")) {
        // Only a traveller at one of the claim's places takes a suitcase: one
        // passing the carousel on its way to the cafe's queue or the claim's
        // waiting area would be sent on from there, and the queue it left
        // would wait for it for good.
        if (!isLauggageRecieve && Claim() && Claim()->HasPlace(*this)) TakeLauggage(other.object());
    } else if (o.CompareTag("PlanePoint")) {
        Board();
    } else if (o.CompareTag("Exit")) {
        CountAtExit();
    } else if (o.CompareTag("Taxi")) {
        // Only the passenger this car called gets in. Anyone else brushing
        // past it (on the way to the line, or to the exit) would be counted
        // as gone and lose its volume, and if it stood in a line the car
        // would later wait for it for good.
        if (!isTaxiSit && _Taxi && _Taxi->sittedTraveller == this && _Taxi->taxiModel == &o)
            SitInTaxi();
    }
}

void Traveller::TakeLauggage(engine::SceneObject& item) {
    // Set at the first touch, not when the suitcase reaches the hand, so a second one touched
    // during that second is ignored. Switching off the suitcase's box likewise keeps other
    // travellers from taking it.
    isLauggageRecieve = true;
    if (_gameManager) _gameManager->showArea = true;
    if (auto* box = item.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    lauggage = &item;
    engine::SceneObject* hand = lauggagePos ? lauggagePos : &object();
    // The suitcase becomes a sibling of the hand, which makes the hand's local position the right
    // target for the local move below.
    item.SetParent(hand->parent() ? hand->parent() : &object(), true);
    // A tween still moving the suitcase would work against the pick-up.
    Tweens::KillTarget(item);
    Tweens::LocalRotate(item.transform(), engine::Vec3(45.f, 0.f, 0.f), kPickUpSeconds)
        .SetTarget(item);
    const engine::ObjectHandle self = object().handle();
    const engine::ObjectHandle taken = item.handle();
    Tweens::LocalMove(item.transform(), hand->transform().localPosition(), kPickUpSeconds)
        .SetTarget(item)
        .OnComplete([this, self, taken] {
            if (!self.Alive()) return;
            SetCarryWeight(1.f);
            isLauggageTaken = true;
            // The claim hears of the suitcase only now that it is in the hand, and only if it
            // still exists; the payment starts either way.
            if (engine::SceneObject* l = taken.Get(); l && Claim())
                Claim()->LauggageTakken(*l, *this);
            PlayThumbsUp();
            StartRoutine(GiveMoneyStack(_MoneyStacker));
        });
}

void Traveller::CountArrivalLeft() {
    if (_busStop) _busStop->count -= 1;
    if (!Claim()) return;
    // Raised when an arrival leaves, on foot or by taxi, so here it counts departures. With a
    // total of 20, the 20th fills the bar (20/20 = 1) and starts the take-off.
    _baggage->luggageTaken += 1;
    const int total = _travellerManager ? _travellerManager->totalPassenger : 0;
    SetTravellerSlider(_uiManager, _baggage->luggageTaken, total);
    if (_baggage->luggageTaken >= total) StartTakeOffOnce();
}

void Traveller::StartTakeOffOnce() {
    // The flight's last traveller may be counted more than once (a late
    // walker, a second volume); the aeroplane leaves once per flight.
    if (!_airPlane || _airPlane->isTakeOff) return;
    _airPlane->isTakeOff = true;
    if (_mainCamera) _mainCamera->OnTakingOff();
}

void Traveller::Board() {
    const bool returnFare = _travellerManager && _travellerManager->returnFare;
    // Both counters rise for each boarding, but returnFare decides which one counts: the
    // aeroplane's against totalPassenger, or the game manager's against maxTravellerCounter.
    if (_airPlane) _airPlane->travellerCount += 1;
    if (_gameManager) _gameManager->travellerCounter += 1;
    if (returnFare) {
        if (_airPlane)
            SetTravellerSlider(_uiManager, _airPlane->travellerCount,
                               _travellerManager->totalPassenger);
    } else if (_gameManager) {
        SetTravellerSlider(_uiManager, _gameManager->travellerCounter,
                           _gameManager->maxTravellerCounter);
    }
    ResetTraveller();
    if (!_airPlane || !_gameManager) return;
    if (!returnFare) {
        // Passengers and luggage must both be complete: with 10 of 10 travellers aboard but 9
        // suitcases loaded, this boarding starts nothing.
        if (_gameManager->travellerCounter >= _gameManager->maxTravellerCounter &&
            _airPlane->lauggageCount >= _gameManager->travellerCounter && !_airPlane->isTakeOff) {
            _airPlane->isTakeOff = true;
            if (_mainCamera) _mainCamera->OnTakingOff();
        }
        return;
    }
    // returnFare can be true only when `_travellerManager` exists, so it needs no test here.
    const int total = _travellerManager->totalPassenger;
    if (_airPlane->travellerCount >= total && _airPlane->lauggageCount >= total) StartTakeOffOnce();
}

void Traveller::CountAtExit() {
    // Only a passenger of the flight counts: car-park customers and lounge
    // visitors (`notTraveller`) walk out through the same volume.
    if (_gameManager && _gameManager->level != 0 && !notTraveller) CountArrivalLeft();
    // Has to come after the count, because it clears the notTraveller flag tested above.
    ResetTraveller();
}

void Traveller::SitInTaxi() {
    isTaxiSit = true;
    // A seated passenger must not touch further volumes while the car carries it off; the exit's
    // would count it a second time.
    if (_Collider) _Collider->SetEnabled(false);
    CountArrivalLeft();
    // Comes last, because Taxi::GotoExit disables this component and its agent and sends the car
    // away.
    if (_Taxi) _Taxi->GotoExit();
}
