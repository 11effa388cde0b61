/*
 * Runs a vehicle that loads travellers, lets them out one at a time and is driven by the player or
 * by a hired driver. Trigger volumes are its main input: the pickup zone starts boarding at the
 * stop, a traveller's touch leads to Board, and the drop zone starts DropTraveller. Under a hired
 * driver the same zones also start the shuttle routines, whose waits end in GotoDrop or
 * GotoPickup, so each leg leads to the next zone. `_Traveller` joins the two halves, as the
 * shuttle waits on how full it is. The countdown sets isTimeOut, and OnTimeOver hands the bus back
 * where that flag is tested.
 */
#include "travellers/bus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/ad_handler.h"
#include "ads/rv_type.h"
#include "core/game_manager.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/hire_clock.h"
#include "framework/sound_constants.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/services/haptics.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "player/money_stacker.h"
#include "player/player.h"
#include "stations/immigration_manager.h"
#include "travellers/air_plane.h"
#include "travellers/bodyguard.h"
#include "travellers/bus_driver.h"
#include "travellers/bus_stop.h"
#include "travellers/helicopter.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace {
const int kWalk = engine::Animator::ParameterId("Walk");
}  // namespace

void Bus::DeclareFields(engine::Fields<Bus>& f) {
    DeclareVehicleFields(f);
    f.Field("bus", &Bus::bus)
        .Field("planePoint", &Bus::planePoint)
        .Field("smoke", &Bus::smoke)
        .Field("pickupDestination", &Bus::pickupDestination)
        .Field("dropDestination", &Bus::dropDestination)
        .Field("agent", &Bus::agent)
        .Field("pickupDropTexts", &Bus::pickupDropTexts)
        .Field("_moneyStacker", &Bus::_moneyStacker)
        .Field("vipDropTraveller", &Bus::vipDropTraveller)
        .Field("vipDropPoint", &Bus::vipDropPoint)
        .Field("vipMoneyStack", &Bus::vipMoneyStack)
        .Field("timer", &Bus::timer)
        .Field("addTime", &Bus::addTime)
        .Field("timerText", &Bus::timerText)
        .Field("buttonTimerText", &Bus::buttonTimerText)
        .Field("timerTextBg", &Bus::timerTextBg)
        .Field("uiTimer", &Bus::uiTimer)
        .Field("addTimerButton", &Bus::addTimerButton);
}

// Copies the same members that DeclareFields lists. A field added there needs a line here too, or
// a copy starts with its default. The manager pointers are left out because OnStart looks them up
// again.
Bus::Bus(const Bus& other)
    : ComponentOf(other),
      bus(other.bus),
      planePoint(other.planePoint),
      smoke(other.smoke),
      pickupDestination(other.pickupDestination),
      dropDestination(other.dropDestination),
      agent(other.agent),
      pickupDropTexts(other.pickupDropTexts),
      _moneyStacker(other._moneyStacker),
      vipDropTraveller(other.vipDropTraveller),
      vipDropPoint(other.vipDropPoint),
      vipMoneyStack(other.vipMoneyStack),
      timer(other.timer),
      addTime(other.addTime),
      timerText(other.timerText),
      buttonTimerText(other.buttonTimerText),
      timerTextBg(other.timerTextBg),
      uiTimer(other.uiTimer),
      addTimerButton(other.addTimerButton) {}

// ---- start and the frame ----------------------------------------------------------

void Bus::OnStart() {
    _upgradeManager = UpgradeManager::Instance();
    _busStop = BusStop::Instance();
    _travellerManager = TravellerManager::Instance();
    _uiManager = UIManager::Instance();
    _airPlane = AirPlane::Instance();
    _immigrationManager = ImmigrationManager::Instance();
    _helicopter = Helicopter::Instance();
    // The callbacks registered below can outlive the bus, so each one tests this handle before it
    // touches `this`.
    const engine::ObjectHandle self = object().handle();
    if (AdHandler* ads = AdHandler::Instance()) {
        ads->_RvCallback += [this, self](RVType type, const std::string& id) {
            if (self.Alive()) WantRVUnlock(type, id);
        };
    }
    if (addTimerButton)
        addTimerButton->AddOnClick([this, self] {
            if (self.Alive()) AddRvTimer();
        });
    Vehical::OnStart();
    UpdateCapacityText();
    if (_upgradeManager) {
        _upgradeManager->OnCapacityChange += [this, self](int index, int value) {
            if (self.Alive()) SetCapacityText(index, value);
        };
    }
    if (_busStop) {
        // The stop's bus is the scene's bus unless the scene names one.
        if (!_busStop->_Bus) _busStop->_Bus = this;
        // With 6 seats the stop takes 12 travellers; on level 1 it takes 32 whatever the seats.
        _busStop->maxCount = layout() == 1 ? kArrivalStopLimit : 2 * capacity();
    }
    TweenBus();
    isDriver = false;
    // The agent stays off until a driver is hired, so that it does not compete with the base
    // class's physics step for the bus.
    if (agent) agent->SetEnabled(false);
}

void Bus::OnUpdate() {
    Vehical::OnUpdate();
    // The distance is tested only once the path is ready. Within 0.1 of the destination the agent
    // is stopped, and Drive clears that stop for the next leg.
    if (isDriver && agent && agent->isActiveAndEnabled() && !agent->pathPending() &&
        agent->remainingDistance() < kArrivalDistance)
        agent->isStopped = true;
}

void Bus::OnPhysicsStep() {
    // The navigation agent moves the bus while a hired driver drives, so the base class's driving
    // step is skipped.
    if (!isDriver) Vehical::OnPhysicsStep();
}

bool Bus::ReturnFare() const {
    // Without a traveller manager this is false, so the bus then works as on a departure trip.
    return _travellerManager && _travellerManager->returnFare;
}

int Bus::layout() const {
    const GameManager* gm = _gameManager ? _gameManager : GameManager::Instance();
    // Without a game manager the answer is 0, the level on which Board lowers the stop's count and
    // DropTraveller raises travellerCounter.
    return gm ? gm->level : 0;
}

bool Bus::OwnZone(const engine::SceneObject& zone) const {
    // Only a direct child of this bus's pickupDropArea counts, so zones elsewhere with the same
    // tags are ignored.
    return pickupDropArea && zone.parent() == pickupDropArea;
}

bool Bus::DrivenByPlayer() const {
    const Player* p = Player::Instance();
    return p && p->isDriving && p->_Vehical == this;
}

void Bus::PlaySelection() {
    // With a hired driver at the wheel, boardings and drops give neither vibration nor sound.
    if (isDriver || !am) return;
    am->OnVibrate(engine::HapticKind::Selection);
    am->Play(TAVRIN::SoundConstants::Clip_Stack);
}

void Bus::UpdateCapacityText() {
    if (capacityText)
        capacityText->SetText(std::to_string(_Traveller.size()) + "/" + std::to_string(capacity()));
}

void Bus::SetCapacityText(int index, int value) {
    // The event also reports other upgrade entries, which must not touch this label. For the bus,
    // a value of 8 with 3 aboard gives "3/8" and a stop limit of 16, unless that limit stands at
    // kArrivalStopLimit.
    if (index != UpgradeManager::kBus) return;
    if (capacityText)
        capacityText->SetText(std::to_string(_Traveller.size()) + "/" + std::to_string(value));
    if (_busStop && _busStop->maxCount != kArrivalStopLimit) _busStop->maxCount = 2 * value;
}

void Bus::TweenBus() {
    if (!bus) return;
    engine::Transform& body = bus->transform();
    engine::Vec3 low = body.localPosition();
    // Starting from the low point fixes the endless yoyo between -0.09 and 0, whatever height a
    // killed bounce left the body at.
    low.y = kBounceLow;
    body.SetLocalPosition(low);
    Tweens::LocalMoveY(body, 0.f, kBounceSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId(kBusTween)
        .SetTarget(*bus);
}

// ---- the player at the wheel ------------------------------------------------------

void Bus::OnPlayerSeated(Player& player) {
    Vehical::OnPlayerSeated(player);
    TweenBus();
    if (smoke) smoke->Play();
}

void Bus::OnPlayerGetOut(Player&) {
    // TweenBus makes the body the target of its bounce, which is what lets this call end it.
    if (bus) Tweens::KillTarget(*bus);
    if (smoke) smoke->Stop();
    if (vip) Extentions::Hide(vipDropTraveller);
}

void Bus::OnPlayerOut(Player&) {
    if (_busStop) _busStop->isBusEnter = false;
}

// ---- volumes ------------------------------------------------------------------------

void Bus::OnTriggerEnter(engine::Collider& other) {
    // The branches below exclude one another, so one collider entering causes at most one kind of
    // reaction.
    engine::SceneObject& o = other.object();
    if (BusDriver* driver = o.GetComponent<BusDriver>()) {
        // Only the hired driver on his way gets in: one standing at his
        // stand is not taken along by a bus driven past him.
        if (!isTimeOut && isDriverComing && !isDriver) TakeDriver(*driver);
        return;
    }
    if (o.CompareTag("Pickup") && OwnZone(o)) {
        if (isDriver) {
            // A flag left over from an earlier wait would make the new PickingTraveller leave at
            // once.
            delayedCall = false;
            // On a departure trip a driver whose time is out is released here, at the stop. A
            // return trip still loads and drives on, because its hire ends at the drop zone or in
            // GotoPickup.
            if (!isTimeOut || ReturnFare()) {
                StopRoutine(shuttle_);
                shuttle_ = StartRoutine(PickingTraveller());
            } else {
                OnTimeOver();
            }
        } else if (am) {
            am->Play(TAVRIN::SoundConstants::Clip_Horn);
        }
        // This also runs when the hire has just ended above: ResetDriver cleared isBusEnter, but
        // the bus still stands in the zone, so the flag is set again and boarding starts.
        if (_busStop) {
            _busStop->isBusEnter = true;
            _busStop->StartBoarding();
        }
        return;
    }
    if (Traveller* t = o.GetComponent<Traveller>()) {
        // Car-park customers and lounge visitors are no passengers: one
        // brushing past the bus on an arrival level was taken to immigration
        // and the claim, took a passenger's suitcase and left uncounted, so
        // the flight waited for ever for its last traveller.
        if (!t->isDrop && !t->notTraveller && t->object().activeInHierarchy()) Board(*t);
        return;
    }
    if (o.CompareTag("Drop") && OwnZone(o)) {
        if (isDriver) {
            // OnTimeOver stops the shuttle but not the unloading, so on a return trip the
            // passengers still get out through the routine started below.
            if (isTimeOut && ReturnFare()) {
                OnTimeOver();
            } else {
                StopRoutine(shuttle_);
                shuttle_ = StartRoutine(DroppingTraveller());
            }
        }
        // This must be set before DropTraveller starts, as that routine ends at once when it finds
        // the flag false.
        isEntered = true;
        // One drop at a time: a zone entered afresh restarts it.
        StopRoutine(dropping_);
        dropping_ = StartRoutine(DropTraveller());
        return;
    }
    // This zone is not checked with OwnZone; the tag and a VIP aboard are enough.
    if (o.CompareTag("DropHelicopter") && vip) DropVIP();
}

void Bus::OnTriggerExit(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    if (o.CompareTag("Pickup") && OwnZone(o)) {
        isEntered = false;
        if (_busStop) {
            _busStop->isBusEnter = false;
            _busStop->StartRoutine(_busStop->BusLeave());
        }
    } else if (o.CompareTag("Drop") && OwnZone(o) && isEntered) {
        // DropTraveller tests this flag before each passenger, so driving out of the zone ends the
        // unloading and the rest stay aboard.
        isEntered = false;
    }
}

// ---- boarding and dropping --------------------------------------------------------

void Bus::Board(Traveller& t) {
    // The test comes before the VIP is told apart, so a full bus refuses the VIP as well, although
    // it would take no seat.
    if (static_cast<int>(_Traveller.size()) >= capacity()) {
        if (_busStop) _busStop->isBusFull = true;
        return;
    }
    Extentions::Hide(&t);
    t.gotoBus = false;
    t._StopPoints = StopPoints::Walking;
    t.StopWaiting();
    t.isPlayingPs = false;
    if (_busStop) {
        auto& waiting = _busStop->_Traveller;
        // A traveller who boards without being in the waiting list is normal here; the end test
        // matters because erasing end() is undefined.
        if (auto it = std::find(waiting.begin(), waiting.end(), &t); it != waiting.end())
            waiting.erase(it);
    }
    PlaySelection();
    // The VIP is kept out of `_Traveller`, so the label, the seat test and DropTraveller do not
    // see it; it leaves through DropVIP alone.
    if (t.isHelicopterVip) {
        vip = &t;
        Extentions::Show(vipDropTraveller);
        Extentions::Hide(t._Bodyguards);
    } else {
        _Traveller.push_back(&t);
    }
    UpdateCapacityText();
    // A traveller refused by a full bus has already returned above and is not counted here.
    if (layout() == 0 && _busStop) _busStop->count -= 1;
}

engine::Routine Bus::DropTraveller() {
    for (;;) {
        // Every condition is tested again after each pause. With travellerCounter at 9, a flight
        // limit of 10 and 3 aboard, one passenger gets out, the counter becomes 10, and the next
        // round ends the routine with 2 still aboard.
        if (!isEntered || _Traveller.empty()) co_return;
        if (layout() == 0) {
            const GameManager* gm = _gameManager ? _gameManager : GameManager::Instance();
            // The aeroplane takes no more travellers on this flight.
            if (gm && travellerCounter >= gm->maxTravellerCounter) co_return;
            travellerCounter += 1;
        }
        Traveller* t = _Traveller.back();
        // The entry leaves the list before the label is redrawn, so the label shows those who
        // remain.
        _Traveller.pop_back();
        if (t) DropOne(*t);
        UpdateCapacityText();
        // A seat has just come free, so the full mark that Board may have set is lifted.
        if (_busStop) _busStop->isBusFull = false;
        co_await Extentions::WaitFor(kDropEvery);
    }
}

void Bus::DropOne(Traveller& t) {
    // Set before the traveller is shown: appearing next to the bus can raise OnTriggerEnter again,
    // and this flag keeps it from boarding straight away.
    t.isDrop = true;
    PlaySelection();
    if (ReturnFare()) {
        engine::Vec3 at = transform().position() + engine::kRight * kReturnStepOut;
        // The traveller keeps its own height; only the horizontal place comes from the bus.
        at.y = t.transform().position().y;
        t.transform().SetPosition(at);
        if (dropPointReturn) t.transform().SetRotation(dropPointReturn->transform().rotation());
        Extentions::Show(&t);
        t.SetCarryWeight(0.f);
        ImmigrationManager* im = _immigrationManager;
        if (im && im->waitingBounds && t.agent)
            t.agent->SetDestination(im->waitingBounds->bounds().RandomPoint());
        t.AnimateAgent(true);
        // The list and the total grow together, even when there is no waiting area or agent to
        // send the traveller walking.
        if (im) {
            im->_Travellers.push_back(&t);
            im->totalTraveller += 1;
        }
    } else {
        // With no drop point set, the traveller appears where the bus stands.
        const engine::Vec3 at =
            dropPoint ? dropPoint->transform().position() : transform().position();
        t.transform().SetPositionAndRotation(at, engine::kIdentityQuat);
        Extentions::Show(&t);
        t.SetCarryWeight(0.f);
        if (planePoint && t.agent) t.agent->SetDestination(planePoint->transform().position());
        t.AnimateAgent(true);
        t._MoneyStacker = _moneyStacker;
        // The payment starts 0.35 s later, and the traveller may be gone by then, so the handle is
        // tested before the raw pointer is used. The delay is tied to the bus's object, and the
        // payment routine runs on the bus.
        const engine::ObjectHandle who = t.object().handle();
        Traveller* payer = &t;
        MoneyStacker* tray = _moneyStacker;
        Tweens::DelayedCall(kPayDelay, [this, who, payer, tray] {
            if (who.Alive()) StartRoutine(payer->GiveMoneyStack(tray));
        }).SetTarget(object());
    }
    t._Bus = this;
}

void Bus::DropVIP() {
    Traveller* v = vip;
    if (!v) return;
    Extentions::Hide(vipDropTraveller);
    // The drop mark stops the VIP from boarding again when it reappears, and clearing `vip` makes
    // another touch of the zone do nothing.
    v->isDrop = true;
    vip = nullptr;
    PlaySelection();
    if (vipDropPoint)
        v->transform().SetPositionAndRotation(vipDropPoint->transform().position(),
                                              vipDropPoint->transform().rotation());
    Extentions::Show(v);
    v->SetCarryWeight(0.f);
    for (Bodyguard* guard : v->_Bodyguards) {
        if (!guard) continue;
        // With its agent off, the guard's own OnUpdate returns early and no longer steers it to a
        // corner.
        if (guard->agent) guard->agent->SetEnabled(false);
        Extentions::Show(guard);
        // The animator is set directly because Bodyguard::AnimateAgent does nothing while the
        // agent is off.
        if (guard->anim) guard->anim->SetBool(kWalk, true);
        const engine::Transform& at = v->transform();
        if (vipDropPoint) guard->transform().SetRotation(vipDropPoint->transform().rotation());
        // This is the sum FormationSpot uses, taken from the VIP's new pose. A sideDistance of 1
        // and an upDistance of -1 put the guard one unit to the right and one behind.
        guard->transform().SetPosition(at.position() + at.right() * guard->sideDistance +
                                       at.forward() * guard->upDistance);
        // As children of the VIP, the guards are carried along by the single tween that moves it.
        guard->object().SetParent(&v->object(), true);
    }
    // The tween below moves the VIP in a straight line, so the agent must not steer it at the same
    // time.
    if (v->agent) v->agent->SetEnabled(false);
    if (v->anim) v->anim->SetBool(kWalk, true);
    if (_helicopter && _helicopter->helicopterPosition) {
        const engine::ObjectHandle who = v->object().handle();
        Helicopter* heli = _helicopter;
        Tweens::Move(v->transform(), heli->helicopterPosition->transform().position(),
                     kVipWalkSeconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(v->object())
            .OnComplete([who, v, heli] {
                // The helicopter leaves only when the 3 s walk has finished and the VIP still
                // exists.
                if (who.Alive()) heli->FlyAway(*v);
            });
    } else {
        engine::LogError("Bus '" + object().path() +
                         "': the helicopter VIP got off but the scene has no Helicopter with "
                         "its helicopterPosition; add the helicopter to this level");
    }
    // Payment does not depend on the helicopter: it is scheduled even when the walk above could
    // not start.
    v->_MoneyStacker = vipMoneyStack;
    const engine::ObjectHandle who = v->object().handle();
    MoneyStacker* tray = vipMoneyStack;
    Tweens::DelayedCall(kPayDelay, [this, who, v, tray] {
        if (who.Alive()) StartRoutine(v->GiveMoneyStack(tray));
    }).SetTarget(object());
    v->_Bus = this;
}

// ---- the hired driver -------------------------------------------------------------

void Bus::TakeDriver(BusDriver& driver) {
    if (isTimeOut) return;
    if (agent) agent->SetEnabled(true);
    // From here on zone entries run the shuttle, the base physics step is skipped and
    // PlaySelection is silent.
    isDriver = true;
    Extentions::Hide(&driver);
    Extentions::Hide(pickupDropTexts);
    Extentions::Show(pickupDropArea);
    _busDriver = &driver;
    GotoPickup();
    Extentions::Show(timerTextBg);
    // The hidden driver rides along as a child of the bus; ResetDriver relies on this when it
    // works out his exit from his own position.
    driver.object().SetParent(&object(), true);
    if (rb) {
        // A kinematic body with no leftover velocity does not drift or answer to forces while the
        // agent moves the bus.
        rb->isKinematic = true;
        rb->velocity = engine::Vec3(0.f);
    }
    if (smoke) smoke->Play();
    SlidePanel(kPanelOut, kPanelIn, true);
    StartCountdown();
}

void Bus::SlidePanel(float from, float to, bool in) {
    HireClock::Slide(uiTimer, from, to, in, kPanelSeconds);
}

void Bus::ShowTime(float seconds) {
    HireClock::Show(seconds, timerText, buttonTimerText);
}

void Bus::StartCountdown() {
    countdownLength_ = timer;
    HireClock::Run(
        timer, preTimer, countdownLength_, kBusTimer, object(), [this] { ShowTime(timer); },
        [this] {
            isTimeOut = true;
            // Only a departure bus standing at its stop is handed back at once. Anywhere else the
            // flag waits for the next test: the pickup zone on a departure trip, the drop zone or
            // GotoPickup on a return trip.
            if (!ReturnFare() && _busStop && _busStop->isBusEnter) OnTimeOver();
        });
}

void Bus::AddTimer() {
    // A reward that arrives after the hire has ended adds nothing.
    if (!isDriver) return;
    // The running countdown has to go first, or two would run side by side. With preTimer at 12
    // and addTime at 30, the new one starts from 42.
    Tweens::Kill(kBusTimer);
    timer = preTimer + addTime;
    StartCountdown();
}

void Bus::AddRvTimer() {
    if (AdHandler* ads = AdHandler::Instance())
        ads->ShowRewardedAd(kAddDriverTimer, RVType::AddDriverTimer);
}

void Bus::WantRVUnlock(RVType _rvType, const std::string& rvID) {
    // The callback carries a type and an id, and both must match, so rewards meant for something
    // else add no time here.
    if (_rvType == RVType::AddDriverTimer && rvID == kAddDriverTimer) AddTimer();
}

void Bus::Drive() {
    // OnUpdate leaves the agent stopped on arrival, so a new destination alone would not get the
    // bus moving.
    if (agent && agent->isActiveAndEnabled()) agent->isStopped = false;
}

void Bus::GotoPickup() {
    // Reached from DroppingTraveller once the bus is empty: if the time ran out during unloading
    // on a return trip, the hire ends here instead of starting another leg.
    if (ReturnFare() && isTimeOut) {
        OnTimeOver();
        return;
    }
    if (!agent) return;
    agent->SetEnabled(true);
    if (pickupDestination) agent->SetDestination(pickupDestination->transform().position());
    Drive();
}

void Bus::GotoDrop() {
    // Unlike GotoPickup, this does not switch the agent on, so a call made after the hire has
    // ended moves nothing.
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (dropDestination && world())
        agent->SetDestination(
            Extentions::OnNavMesh(*world(), dropDestination->transform().position()));
    Drive();
}

bool Bus::CheckPickTravellers() const {
    // With 6 seats and 4 aboard this stays false until the 8 s delay sets delayedCall; the bus
    // then leaves, even if nobody got on.
    return static_cast<int>(_Traveller.size()) >= capacity() || delayedCall;
}

bool Bus::CheckDropTravellers() const {
    return _Traveller.empty();
}

engine::Routine Bus::PickingTraveller() {
    Tweens::DelayedCall(kPickupWait, [this] { delayedCall = true; })
        .SetId(kDelayedCall)
        .SetTarget(object());
    co_await engine::WaitUntil([this] { return CheckPickTravellers(); });
    delayedCall = false;
    // A bus that fills early leaves the delay still running, and it would later set delayedCall
    // and cut another wait short.
    Tweens::Kill(kDelayedCall);
    GotoDrop();
}

engine::Routine Bus::DroppingTraveller() {
    // This only watches the list; DropTraveller, started by the same zone entry, is what empties
    // it.
    co_await engine::WaitUntil([this] { return CheckDropTravellers(); });
    GotoPickup();
}

void Bus::OnTimeOver() {
    // The slide starts from where the panel is now, so a slide in that is still under way does not
    // jump.
    if (uiTimer) SlidePanel(uiTimer->anchoredPosition().x, kPanelOut, false);
    ResetDriver();
}

void Bus::ResetDriver() {
    // Stopped first, so that a pending wait cannot send the bus off again after the handover. The
    // call may come from inside the shuttle itself, by way of DroppingTraveller, GotoPickup and
    // OnTimeOver.
    StopRoutine(shuttle_);
    Tweens::Kill(kDelayedCall);
    if (agent) agent->SetEnabled(false);
    isDriver = false;
    isDriverComing = false;
    // Kept in a local because the member is cleared here while the steps below still have to set
    // him down.
    BusDriver* driver = _busDriver;
    _busDriver = nullptr;
    Extentions::Show(pickupDropTexts);
    Extentions::Hide(pickupDropArea);
    Extentions::Hide(timerTextBg);
    // Its idle bounce too: the player's getting in starts it again.
    if (bus) Tweens::KillTarget(*bus);
    if (rb) {
        rb->isKinematic = true;
        rb->collisionDetectionMode = engine::RigidBody::CollisionDetection::ContinuousSpeculative;
    }
    if (driver) {
        // He is detached before he steps out, so a bus that drives off does not drag him along.
        driver->object().SetParent(nullptr, true);
        Extentions::Show(driver);
        // Set down beside the bus on the ground it stands on.
        engine::Vec3 out = driver->transform().position() + engine::kRight * kDriverStepOut;
        out.y = transform().position().y;
        const engine::ObjectHandle who = driver->object().handle();
        Tweens::Move(driver->transform(), out, kDriverStepSeconds)
            .SetTarget(driver->object())
            .OnComplete([who, driver] {
                // He heads back only after the half-second step has ended, and only if he still
                // exists; isReset is set before GotoInitialPos is called.
                if (!who.Alive()) return;
                driver->isReset = true;
                driver->GotoInitialPos();
            });
    }
    if (_busStop) _busStop->isBusEnter = false;
    if (smoke) smoke->Stop();
    if (vip) Extentions::Hide(vipDropTraveller);
}
