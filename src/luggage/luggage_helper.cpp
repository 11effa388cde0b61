/*
 * Runs a helper that is hired at a stand and then carries suitcases from scanners to the car until
 * its time ends. A full ring or a rewarded advert leads to Unlock, which starts the work loop and
 * the countdown. The loop is a chain of routines, swapped in through Work so that one at a time
 * steers the agent. OnUpdate notices arrivals: it stops the agent and, once the time is out and
 * nothing is carried, calls ResetHelper. The flags isUnlock, isTimeOut, isEnter and
 * gotoLuggageCar, together with counter, tie these paths together.
 */
#include "luggage/luggage_helper.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "ads/ad_handler.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "framework/hire_clock.h"
#include "framework/random_extensions.h"
#include "luggage/laggage_car.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "player/player.h"
#include "stations/pad_kinds.h"
#include "stations/pad_ring.h"
#include "stations/security_scanner.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace {
// Hashed once at load; the Animator finds its parameters by the same hash of the name.
const int kWalk = engine::Animator::ParameterId("Walk");
const int kWave = engine::Animator::ParameterId("Wave");
constexpr int kCarryLayer = 1;
constexpr const char* kRingTag = "HelperHire";
constexpr float kSignYawLater = -75.f;
// Seconds. Both are longer than the 0.3 s between two pick-ups, so the next suitcase sets off
// while the last one is still landing.
constexpr float kPickTurn = 0.5f;
constexpr float kPickJump = 0.4f;
const engine::Vec3 kCarriedTurn{-90.f, 0.f, 90.f};
}  // namespace

// The load, the hire flags and the saved shape of the volume are left out, so they start from the
// class defaults.
void LuggageHelper::DeclareFields(engine::Fields<LuggageHelper>& f) {
    Singleton<LuggageHelper>::DeclareFields(f);
    f.Field("_LevelPositions", &LuggageHelper::_LevelPositions)
        .Field("agent", &LuggageHelper::agent)
        .Field("anim", &LuggageHelper::anim)
        .Field("capacity", &LuggageHelper::capacity)
        .Field("lauggagePoint", &LuggageHelper::lauggagePoint)
        .Field("_SecurityScanners", &LuggageHelper::_SecurityScanners)
        .Field("_SecurityScannerDestinations", &LuggageHelper::_SecurityScannerDestinations)
        .Field("_laggageCar", &LuggageHelper::_laggageCar)
        .Field("luggageCarDestination", &LuggageHelper::luggageCarDestination)
        .Field("timer", &LuggageHelper::timer)
        .Field("addTime", &LuggageHelper::addTime)
        .Field("timerText", &LuggageHelper::timerText)
        .Field("buttonTimerText", &LuggageHelper::buttonTimerText)
        .Field("timerTextBg", &LuggageHelper::timerTextBg)
        .Field("uiTimer", &LuggageHelper::uiTimer)
        .Field("addTimerButton", &LuggageHelper::addTimerButton)
        .Field("adTimer", &LuggageHelper::adTimer)
        .Field("hireNow", &LuggageHelper::hireNow)
        .Field("stand", &LuggageHelper::stand)
        .Field("freeText", &LuggageHelper::freeText)
        .Field("adFreeText", &LuggageHelper::adFreeText)
        .Field("_CapsuleCollider", &LuggageHelper::_CapsuleCollider);
}

// Members not listed here fall back to their class defaults, such as counter 0 and isUnlock false,
// so a new setting has to be added here as well as to DeclareFields or copies lose it.
LuggageHelper::LuggageHelper(const LuggageHelper& other)
    : ComponentOf(other),
      _LevelPositions(other._LevelPositions),
      agent(other.agent),
      anim(other.anim),
      capacity(other.capacity),
      lauggagePoint(other.lauggagePoint),
      _SecurityScanners(other._SecurityScanners),
      _SecurityScannerDestinations(other._SecurityScannerDestinations),
      _laggageCar(other._laggageCar),
      luggageCarDestination(other.luggageCarDestination),
      timer(other.timer),
      addTime(other.addTime),
      timerText(other.timerText),
      buttonTimerText(other.buttonTimerText),
      timerTextBg(other.timerTextBg),
      uiTimer(other.uiTimer),
      addTimerButton(other.addTimerButton),
      adTimer(other.adTimer),
      hireNow(other.hireNow),
      stand(other.stand),
      freeText(other.freeText),
      adFreeText(other.adFreeText),
      _CapsuleCollider(other._CapsuleCollider) {}

// ---- waking and start -------------------------------------------------------------

void LuggageHelper::OnAwake() {
    Singleton<LuggageHelper>::OnAwake();
    ShowHireLabels();
    // The agent stays off until Unlock; OnUpdate, WalkTo and AnimateAgent do nothing while it is
    // off.
    if (agent) agent->SetEnabled(false);
    if (hireNow) hireNow->transform().SetLocalScale(engine::Vec3(0.f));
    TweenHireNow();
}

void LuggageHelper::OnStart() {
    rvID = kRvId;
    duration_ = timer;
    if (const GameManager* gm = GameManager::Instance())
        LevelPositions::Place(transform(), _LevelPositions, gm->level);
    // Home is taken after Place and before the lift onto the stand, so WalkHome aims at the floor:
    // with the placement at height 0 the helper stands at 0.18 but walks back to 0.
    initialPosition = transform().position();
    initialRotation = transform().rotation();
    if (_CapsuleCollider) {
        // Unlock overwrites the volume's shape; ResetHelper restores it from these copies.
        triggerCenter = _CapsuleCollider->center;
        triggerRadius = _CapsuleCollider->radius;
    }
    // The callbacks below are held by other objects and may fire after this helper is gone, so
    // each asks the handle before it touches the captured this.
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
    Extentions::Show(stand);
    transform().SetPosition(initialPosition + transform().up() * kStandHeight);
    const GameManager* gm = GameManager::Instance();
    const int customLevel = gm ? gm->customLevel : 0;
    // Layout 0 turns the sign to 0 degrees and layouts 1 to 3 to -75; with another number it keeps
    // its scene rotation.
    if (hireNow && customLevel >= 0 && customLevel <= 3)
        hireNow->transform().SetLocalEulerAngles(
            engine::Vec3(0.f, customLevel == 0 ? 0.f : kSignYawLater, 0.f));
}

void LuggageHelper::ShowHireLabels() {
    // True once the free hire is used up; a key not yet written reads false and shows the free
    // label.
    const bool advert = SaveStore::GetBool(PrefsKey::IsFreeHelper, false);
    if (advert) {
        Extentions::Show(adFreeText);
        Extentions::Hide(freeText);
    } else {
        Extentions::Hide(adFreeText);
        Extentions::Show(freeText);
    }
}

// ---- the sign ---------------------------------------------------------------------

void LuggageHelper::TweenHireNow() {
    if (!hireNow) return;
    engine::Transform& sign = hireNow->transform();
    // Each round waits 2 to 4 s, grows for 1 s, holds for 0.75 s and shrinks for 1 s, so it takes
    // 4.75 to 6.75 s. The last callback starts the next round, and as all tweens here carry
    // kWaveTag, killing that tag ends the loop at whatever point it has reached.
    Tweens::Scale(sign, 1.f, kSignSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(TAVRIN::Helper::RandomFloat(kSignPauseMin, kSignPauseMax))
        .SetId(kWaveTag)
        .SetTarget(object())
        .OnStart([this] {
            if (anim) anim->SetBool(kWave, true);
            Tweens::DelayedCall(kWaveSeconds,
                                [this] {
                                    if (anim) anim->SetBool(kWave, false);
                                })
                .SetId(kWaveTag)
                .SetTarget(object());
        })
        .OnComplete([this, &sign] {
            Tweens::Scale(sign, 0.f, kSignSeconds)
                .SetEase(engine::Ease::OutBack)
                .SetDelay(kSignHold)
                .SetId(kWaveTag)
                .SetTarget(object())
                .OnComplete([this] { TweenHireNow(); });
        });
}

// ---- hiring -----------------------------------------------------------------------

void LuggageHelper::OnTriggerEnter(engine::Collider& other) {
    // Walking into a helper on shift starts no ring.
    if (isUnlock || !other.object().CompareTag("Player") || !adTimer) return;
    PadRing::Start(*adTimer, PadKinds::HelperHire(), kRingTag, [this] { OnRingFull(); });
}

void LuggageHelper::OnTriggerExit(engine::Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    PadRing::Cancel(adTimer, PadKinds::HelperHire(), kRingTag);
}

void LuggageHelper::OnRingFull() {
    // The hire may have been given in another way while the ring was filling.
    if (isUnlock) return;
    if (SaveStore::GetBool(PrefsKey::IsFreeHelper, false)) {
        // Only asks for the advert; the hire follows when the reward reaches WantRVUnlock. Without
        // an AdHandler the helper simply stays for hire.
        if (AdHandler* ads = AdHandler::Instance())
            ads->ShowRewardedAd(rvID, RVType::LuggageHelper);
        return;
    }
    // The free hire is spent on disk before it is given: the hire itself
    // does not outlive the run, the spent flag must.
    SaveStore::SetBool(PrefsKey::IsFreeHelper, true);
    SaveStore::Flush();
    Unlock();
}

// Type and id both have to match: extra time answers to kAddHelperTimer, the hire to rvID. Other
// rewards fall through without effect.
void LuggageHelper::WantRVUnlock(RVType _rvType, const std::string& id) {
    if (_rvType == RVType::AddHelperTimer && id == kAddHelperTimer)
        AddTimer();
    else if (_rvType == RVType::LuggageHelper && id == rvID)
        Unlock();
}

void LuggageHelper::Unlock() {
    // A second reward, or a hire while on shift, changes nothing.
    if (isUnlock) return;
    Extentions::Hide(freeText);
    Extentions::Show(adFreeText);
    Extentions::Hide(stand);
    // Down from the raised stand to the floor before the agent is switched on and warped to this
    // point; otherwise it would start 0.18 too high.
    if (const GameManager* gm = GameManager::Instance())
        LevelPositions::Place(transform(), _LevelPositions, gm->level);
    if (agent) {
        agent->SetEnabled(true);
        agent->Warp(transform().position());
    }
    // The flags are set before the loop starts: CheckScanner waits for isUnlock, and a leftover
    // isTimeOut would end the shift at the first scanner.
    isUnlock = true;
    isTimeOut = false;
    isReset = false;
    Work(CheckScanner());
    if (_CapsuleCollider) {
        _CapsuleCollider->center = engine::Vec3(0.f, 1.f, 0.f);
        _CapsuleCollider->radius = kWalkRadius;
    }
    // This also kills the pending call that lowers the wave, so the parameter is cleared by hand
    // afterwards.
    Tweens::Kill(kWaveTag);
    if (anim) anim->SetBool(kWave, false);
    isEnter = true;
    if (counter > 0) gotoLuggageCar = true;
    Extentions::Hide(hireNow);
    Extentions::Show(timerTextBg);
    SlidePanel(kPanelIn, true);
    StartCountdown(timer);
}

// ---- the time ---------------------------------------------------------------------

void LuggageHelper::ShowTime(float seconds) {
    HireClock::Show(seconds, timerText, buttonTimerText);
}

void LuggageHelper::StartCountdown(float length) {
    duration_ = length;
    // The length is a copy, because Unlock passes timer itself, which counts down while the clock
    // runs.
    HireClock::Run(
        timer, preTimer, length, kTimerTag, object(), [this] { ShowTime(timer); },
        [this] {
            isTimeOut = true;
            // Carrying, it hands over first; the hand-over sends it home.
            if (counter == 0) OnTimeOver();
        });
}

void LuggageHelper::AddTimer() {
    // More time only while the time runs: an advert that ends after the
    // time is out must not start a countdown for a helper going home.
    if (!isUnlock || isTimeOut || !Tweens::IsTweening(kTimerTag)) return;
    // The old countdown goes first, so that two never work on the same timer. With preTimer at 20
    // and addTime at 60 the new one runs for 80 s.
    Tweens::Kill(kTimerTag);
    StartCountdown(preTimer + addTime);
}

void LuggageHelper::AddRvTimer() {
    // The time is added when the reward comes back through WantRVUnlock with this same id.
    if (AdHandler* ads = AdHandler::Instance())
        ads->ShowRewardedAd(kAddHelperTimer, RVType::AddHelperTimer);
}

void LuggageHelper::SlidePanel(float to, bool in) {
    HireClock::Slide(uiTimer, in ? std::optional<float>(kPanelOut) : std::nullopt, to, in,
                     kPanelSeconds);
}

void LuggageHelper::OnTimeOver() {
    // The work loop ends here: a search still waiting must not send it
    // back to a scanner on its way home.
    StopAllRoutines();
    work_ = {};
    // Left set, this would make OnUpdate replace the way home with the car's position every frame.
    gotoLuggageCar = false;
    WalkHome();
    SlidePanel(kPanelOut, false);
    isTimeOut = true;
    AnimateAgent(true);
}

// Undoes Unlock and puts the helper back as OnStart left it. The load and counter are not touched,
// so both have to be empty by now; OnUpdate calls this only when counter is 0.
void LuggageHelper::ResetHelper() {
    StopAllRoutines();
    work_ = {};
    if (hireNow) {
        hireNow->transform().SetLocalScale(engine::Vec3(0.f));
        Extentions::Show(hireNow);
    }
    // Off before the position is set below, so that the agent does not work against the lift onto
    // the stand.
    if (agent) agent->SetEnabled(false);
    isTimeOut = false;
    isReset = false;
    isUnlock = false;
    gotoLuggageCar = false;
    Extentions::Show(stand);
    Extentions::Hide(timerTextBg);
    transform().SetPositionAndRotation(initialPosition + transform().up() * kStandHeight,
                                       initialRotation);
    // Set directly, since AnimateAgent does nothing once the agent is off.
    if (anim) anim->SetBool(kWalk, false);
    if (_CapsuleCollider) {
        _CapsuleCollider->center = triggerCenter;
        _CapsuleCollider->radius = triggerRadius;
    }
    // Back on its stand it invites a hire again.
    Tweens::Kill(kWaveTag);
    TweenHireNow();
}

// ---- walking ----------------------------------------------------------------------

void LuggageHelper::AnimateAgent(bool walk) {
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (anim) anim->SetBool(kWalk, walk);
    agent->isStopped = !walk;
}

void LuggageHelper::WalkTo(const engine::Vec3& to) {
    if (!agent || !agent->isActiveAndEnabled()) return;
    agent->SetDestination(to);
    AnimateAgent(true);
}

void LuggageHelper::WalkHome() {
    WalkTo(initialPosition);
}

void LuggageHelper::OnUpdate() {
    // While the flag is set this overrides a destination given by WalkTo.
    if (gotoLuggageCar && luggageCarDestination && agent && agent->isActiveAndEnabled())
        agent->SetDestination(luggageCarDestination->transform().position());
    // While a path is still being worked out the remaining distance says nothing about arrival, so
    // that case counts as still walking.
    if (!agent || !agent->isActiveAndEnabled() || agent->pathPending() ||
        agent->remainingDistance() >= kArrivalDistance)
        return;
    AnimateAgent(false);
    // Home with its time out; one still carrying waits there for the car
    // and hands over first.
    if (isTimeOut && !isReset && counter == 0) {
        isReset = true;
        ResetHelper();
    }
}

// ---- the work loop ----------------------------------------------------------------

void LuggageHelper::Work(engine::Routine routine) {
    // One step of the loop drives the helper at a time. A step may start the
    // next from inside itself, so every routine of the helper is stopped
    // (the running ones once they suspend) rather than only the last handle.
    StopAllRoutines();
    work_ = StartRoutine(std::move(routine));
}

bool LuggageHelper::IsScannerAvailable() const {
    return !_SecurityScanners.empty() && isUnlock;
}

int LuggageHelper::CarCapacity() const {
    // Without a car the room is 0 and StartPicking takes nothing, as 0 < 0 fails. A negative
    // capacity counts as 0 too.
    return _laggageCar ? std::max(_laggageCar->capacity(), 0) : 0;
}

int LuggageHelper::SuitcasesForCar() const {
    // Counts what is on its way to the car as well as what lies in it. With room for 10, 6 in the
    // car, 2 with the player and 1 here make 9, so one more is picked; at 10 picking stops.
    const Player* player = Player::Instance();
    const size_t carried = player ? player->lauggages.size() : 0;
    const size_t load = _laggageCar ? _laggageCar->lauggages.size() : 0;
    return static_cast<int>(luggages.size() + carried + load);
}

bool LuggageHelper::CheckCarCapacity() const {
    return _laggageCar && static_cast<int>(_laggageCar->lauggages.size()) < CarCapacity() &&
           isEnter;
}

engine::Routine LuggageHelper::CheckScanner() {
    // With no scanner listed this goes on waiting.
    co_await engine::WaitUntil([this] { return IsScannerAvailable(); });
    // Indices are shuffled rather than scanners, so each scanner still finds its destination under
    // the same index.
    std::vector<size_t> order(_SecurityScanners.size());
    std::iota(order.begin(), order.end(), size_t{0});
    TAVRIN::RandomExtensions::Shuffle(order);
    for (size_t i : order) {
        SecurityScanner* ss = _SecurityScanners[i];
        if (!ss || ss->isLock || ss->lauggages.empty()) continue;
        // The destination list may be shorter than the scanner list or hold nulls; the scanner's
        // own position then serves.
        engine::SceneObject* to =
            i < _SecurityScannerDestinations.size() ? _SecurityScannerDestinations[i] : nullptr;
        WalkTo(to ? to->transform().position() : ss->transform().position());
        co_return;
    }
    // Nothing in stock: ReturnInitial starts RetryScanner, which comes back here after 2 s, so the
    // search repeats until something turns up.
    ReturnInitial(false);
}

engine::Routine LuggageHelper::RetryScanner() {
    co_await Extentions::WaitFor(kRetrySeconds);
    co_await CheckScanner();
}

void LuggageHelper::ArrivedAtScanner(SecurityScanner& ss) {
    // A helper that already carries something passes scanners by.
    if (!isUnlock || counter > 0) return;
    if (isTimeOut) {
        OnTimeOver();
        return;
    }
    AnimateAgent(false);
    // Stock is checked again, as the suitcases seen on setting out may be gone by now.
    if (!ss.lauggages.empty())
        Work(StartPicking(&ss));
    else
        ReturnInitial(false);
}

void LuggageHelper::SetCarryPose(bool on) {
    isHolding = on;
    if (!anim) return;
    // The tween is tied to the animator's object and holds only that pointer, not this helper. It
    // starts from the layer's present weight, so the pose does not jump.
    engine::Animator* a = anim;
    Tweens::Float([a] { return a->GetLayerWeight(kCarryLayer); },
                  [a](float w) { a->SetLayerWeight(kCarryLayer, w); }, on ? 1.f : 0.f, kPoseSeconds)
        .SetTarget(a->object());
}

engine::Routine LuggageHelper::StartPicking(SecurityScanner* ss) {
    co_await engine::NextFrame{};
    for (;;) {
        // Checked anew for each suitcase, since stock and room can change during the 0.3 s pause.
        const bool canTake = ss && !ss->lauggages.empty() && SuitcasesForCar() < CarCapacity();
        if (!canTake) {
            if (counter == 0) {
                ReturnInitial(false);
            } else {
                // Stock or room ran out with part of a load, say 2 of 3, so it sets off for the
                // car with that.
                gotoLuggageCar = true;
                AnimateAgent(true);
            }
            co_return;
        }
        engine::SceneObject* suitcase = ss->lauggages.back();
        ss->lauggages.pop_back();
        // Follows the scanner's list even for a null entry, which costs a pause but does not raise
        // counter.
        ss->luggageCount -= 1;
        if (suitcase) {
            if (!isHolding) SetCarryPose(true);
            engine::SceneObject* anchor = lauggagePoint ? lauggagePoint : &object();
            suitcase->SetParent(anchor, true);
            luggages.push_back(suitcase);
            // Motion left from before would pull against the turn and the jump started next.
            Tweens::KillTarget(*suitcase);
            Tweens::LocalRotate(suitcase->transform(), kCarriedTurn, kPickTurn)
                .SetTarget(*suitcase);
            // The list already holds the new suitcase, so the first is raised by 0.25 and the
            // third by 0.75.
            const engine::Vec3 top =
                anchor->transform().localPosition() +
                engine::kUp * (kStackStep * static_cast<float>(luggages.size()));
            Tweens::LocalJump(suitcase->transform(), top, 1.f, 1, kPickJump).SetTarget(*suitcase);
            counter += 1;
        }
        co_await Extentions::WaitFor(kPickEvery);
        if (counter < capacity) continue;
        // Fully loaded: with the car away it waits at home, otherwise OnUpdate steers it to the
        // car.
        if (!isEnter) {
            ReturnInitial(true);
        } else {
            gotoLuggageCar = true;
            AnimateAgent(true);
        }
        co_return;
    }
}

void LuggageHelper::ArrivedAtCar() {
    // The time is not tested, because a helper whose time has run out still hands over its load.
    if (!isUnlock || counter == 0) return;
    AnimateAgent(false);
    Work(PutLuggages());
}

engine::Routine LuggageHelper::PutLuggages() {
    co_await engine::NextFrame{};
    for (;;) {
        // Checked before each suitcase; if the car fills up, the rest stays in hand and CarWaiting
        // takes over.
        const bool room =
            _laggageCar && static_cast<int>(_laggageCar->lauggages.size()) < CarCapacity();
        if (!room || counter == 0 || luggages.empty()) {
            gotoLuggageCar = false;
            ReturnInitial(true);
            co_return;
        }
        // Last picked, first handed over, so the stack comes down from the top.
        engine::SceneObject* suitcase = luggages.back();
        luggages.pop_back();
        if (suitcase) _laggageCar->LoadSuitcase(*suitcase);
        counter -= 1;
        co_await Extentions::WaitFor(kPutEvery);
        if (counter > 0) continue;
        SetCarryPose(false);
        gotoLuggageCar = false;
        // The time ran out while it was carrying; the countdown left the closing step to be done
        // here.
        if (isTimeOut)
            OnTimeOver();
        else
            Work(CheckScanner());
        co_return;
    }
}

// Work puts the next step in place of the running one, so a routine that calls this has to end
// right after, as the callers here do.
void LuggageHelper::ReturnInitial(bool dontCheckScanner) {
    WalkHome();
    if (dontCheckScanner) {
        gotoLuggageCar = false;
        Work(CarWaiting());
    } else {
        Work(RetryScanner());
    }
}

engine::Routine LuggageHelper::CarWaiting() {
    co_await engine::WaitUntil([this] { return CheckCarCapacity(); });
    // The flag hands the steering to OnUpdate; AnimateAgent restarts the agent, which was stopped
    // on reaching home.
    gotoLuggageCar = isEnter;
    AnimateAgent(true);
}
