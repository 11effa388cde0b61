/*
 * Runs a station's floor pad from load to opening. LoadData restores the lock and price, then
 * either shows the locked station or goes straight to UnlockStep. The volume callbacks pass
 * through Listening into Enter, PaymentTick and Leave; Enter sets the visit's floors and starts a
 * delay or a ring, and payment waits until that sets isReadyUnlock. The last payment and a
 * matching advert reward meet in Unlock, which leads through PopStarted to RunUnlockStep and
 * Report. The unlocking_ flag covers the time between Unlock and RunUnlockStep, so neither road
 * can start a second unlock.
 */
#include "stations/unlock_pad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ads/ad_handler.h"
#include "core/game_manager.h"
#include "core/save_store.h"
#include "core/tutorial_manager.h"
#include "core/ui_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/sound_constants.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player.h"
#include "stations/pad_ring.h"

using engine::Tweens;
using TAVRIN::Extentions;
using TAVRIN::SoundConstants;

namespace {

// The angle in degrees between two directions; 0 when either is (nearly) zero.
float AngleBetween(const engine::Vec3& from, const engine::Vec3& to) {
    // The product of both lengths, so a zero vector is caught before the division. The clamp below
    // matters because rounding can give a cosine such as 1.0000001, for which acos returns NaN.
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.f;
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.f, 1.f);
    return glm::degrees(std::acos(cosine));
}

// An unset volume contains nothing, so callers need no null check.
bool Inside(const engine::BoxCollider* volume, const engine::Vec3& point) {
    return volume && volume->bounds().Contains(point);
}

// Returns a reference, so the same helper reads a coordinate and writes it in PushPlayerAlong.
float& Along(engine::Vec3& v, PadAxis axis) {
    return axis == PadAxis::X ? v.x : v.z;
}

}  // namespace

// A setting added to the class must be added here too, or copies silently get its default. Visit
// and unlock state (triggerCount, col, unlocking_, owedReport_) is left out on purpose and keeps
// its initial values.
UnlockPad::UnlockPad(const UnlockPad& other)
    : InstanceMono(other),
      isLock(other.isLock),
      unlockMoney(other.unlockMoney),
      unlockMoneyText(other.unlockMoneyText),
      trigger(other.trigger),
      adTrigger(other.adTrigger),
      directionCube(other.directionCube),
      moneyTimer(other.moneyTimer),
      adTimer(other.adTimer),
      isAlsoRv(other.isAlsoRv),
      confetti(other.confetti),
      prefsName(other.prefsName),
      layout(other.layout),
      pushTo(other.pushTo),
      pushMin(other.pushMin),
      pushMax(other.pushMax) {}

bool UnlockPad::advertCapable() const {
    return rules().advert && isAlsoRv && adTrigger;
}

// Without a game manager no layout is known, and the pad counts as running.
bool UnlockPad::inRunningLayout() const {
    return layout == kAnyLayout || !_gameManager || _gameManager->level == layout;
}

bool UnlockPad::IsPlayer(const engine::Collider& other) const {
    return other.object().CompareTag("Player");
}

// The advert volume counts only while the pad is advert-capable; the station's other volumes on
// the same object are turned away here.
bool UnlockPad::IsPadVolume(const engine::Collider& volume) const {
    return &volume == trigger || (advertCapable() && &volume == adTrigger);
}

// With no UI manager the balance reads as 0, which alone keeps PaymentTick from deducting
// anything.
int UnlockPad::balance() const {
    return _uiManager ? _uiManager->money : 0;
}

void UnlockPad::SetBalance(int value) {
    if (_uiManager) _uiManager->money = value;
}

// Returns the first problem found, or an empty string when the scene data will do.
std::string UnlockPad::SceneDataProblem() const {
    auto notOwn = [this](const engine::BoxCollider* volume, const char* field) -> std::string {
        // An unset volume passes here; whether it may be unset is decided by the separate checks
        // below.
        if (!volume || &volume->object() == &object()) return {};
        return std::string(field) + " is a BoxCollider of '/" + volume->object().path() +
               "'; it must be one of the station's own object, whose behaviours hear its "
               "notifications";
    };
    if (!trigger) return "trigger is not set: point it at the pad's BoxCollider on this object";
    if (std::string problem = notOwn(trigger, "trigger"); !problem.empty()) return problem;
    if (layout < kAnyLayout || layout > 1)
        return "layout is " + std::to_string(layout) +
               ": give 0 (departures), 1 (arrivals) or -1 (both)";
    // The remaining checks concern advert pads only.
    if (!isAlsoRv) return {};
    if (!rules().advert)
        return "isAlsoRv is set but this kind of station offers no adverts: clear isAlsoRv";
    if (!adTrigger)
        return "isAlsoRv is set but adTrigger is not: point adTrigger at the advert half's "
               "BoxCollider on this object";
    if (std::string problem = notOwn(adTrigger, "adTrigger"); !problem.empty()) return problem;
    if (!moneyTimer || !adTimer)
        return "an advert pad shows a ring on each half: point moneyTimer and adTimer at their "
               "radial Images";
    return {};
}

// ---- load and save -------------------------------------------------------

void UnlockPad::OnStart() {
    InstanceMono::OnStart();
    LoadData();
}

void UnlockPad::LoadData() {
    // The handle is captured beside `this` because the managers' events can outlive the station:
    // each callback asks Alive() before it touches the pad. Every call of LoadData subscribes
    // again, so it belongs in start-up only.
    const engine::ObjectHandle self = object().handle();
    if (_adManager) {
        _adManager->_RvCallback += [this, self](RVType type, const std::string& id) {
            if (self.Alive()) WantRVUnlock(type, id);
        };
    }
    if (_gameManager) {
        _gameManager->_SaveData += [this, self] {
            if (self.Alive()) SaveData();
        };
    } else {
        engine::LogError("UnlockPad '" + object().path() +
                         "': no GameManager in the scene, so the pad can neither load nor save "
                         "its record; add the GameManager to the level scene");
    }
    isReadyUnlock = false;

    switch (rules().storage) {
        case PadStorage::SealedRecord:
            ReadRecord(_gameManager ? _gameManager->GetJson(SaveKey()) : std::string());
            break;
        case PadStorage::PlainRecord:
            ReadRecord(SaveStore::installed() ? SaveStore::GetString(SaveKey()) : std::string());
            break;
        case PadStorage::LockKey:
            // The empty text makes ReadRecord copy the scene's price. The lock key is read
            // afterwards so that it overrides the lock that came with the record; a key never
            // saved reads as locked.
            ReadRecord({});
            if (SaveStore::installed()) isLock = SaveStore::GetBool(SaveKey(), true);
            break;
    }
    if (isLock) {
        Extentions::Show(LockedModel());
        Extentions::Hide(UnlockedModel());
        if (unlockMoneyText) unlockMoneyText->SetText(std::to_string(unlockMoney));
        if (rules().enableTriggerAtLoad) {
            if (trigger) trigger->SetEnabled(true);
            if (advertCapable()) adTrigger->SetEnabled(true);
        }
    } else {
        // Loaded open: only the station's own step runs, and neither model is touched here.
        UnlockStep();
    }
    // A pad without adverts has its money gate open from the start; an advert pad's opens when the
    // money ring fills.
    dontWantRV = !isAlsoRv;
}

// When the store a kind needs is absent, nothing is written.
void UnlockPad::SaveData() {
    switch (rules().storage) {
        case PadStorage::SealedRecord:
            if (_gameManager) _gameManager->SetJson(SaveKey(), WriteRecord());
            break;
        case PadStorage::PlainRecord:
            if (SaveStore::installed()) SaveStore::SetString(SaveKey(), WriteRecord());
            break;
        case PadStorage::LockKey:
            // Uses savedLock() rather than isLock, so a save in the middle of the unlock sequence
            // records the station as open.
            if (SaveStore::installed()) SaveStore::SetBool(SaveKey(), savedLock());
            break;
    }
}

void UnlockPad::WantRVUnlock(RVType _rvType, const std::string& rvID) {
    // Every pad subscribed to the callback hears every reward; the type and id together pick out
    // the one that asked.
    if (_rvType != rules().rvType || rvID != AdvertId()) return;
    // A reward for a station that is open, or opening, must not open it twice.
    if (!isLock || unlocking_) return;
    Unlock(false);
}

// ---- the player on the pad -----------------------------------------------------

bool UnlockPad::Listening(const engine::Collider& volume, const engine::Collider& other) const {
    // isLock can stay true during the unlock sequence, so unlocking_ is tested as well; otherwise
    // the pad would go on charging while the model pops.
    return isLock && !unlocking_ && IsPlayer(other) && IsPadVolume(volume) && inRunningLayout();
}

void UnlockPad::OnVolumeEnter(engine::Collider& volume, engine::Collider& other) {
    if (Listening(volume, other)) Enter(other);
}

void UnlockPad::OnVolumeStay(engine::Collider& volume, engine::Collider& other) {
    if (Listening(volume, other)) PaymentTick();
}

void UnlockPad::OnVolumeExit(engine::Collider& volume, engine::Collider& other) {
    if (Listening(volume, other)) Leave(other);
}

void UnlockPad::Enter(engine::Collider& other) {
    // Taken at entry because the notice appears later, after the delay or the ring, and should
    // reflect how the player arrived.
    comesWithoutMoney_ = isLock && balance() <= 0;
    if (rules().noticeOnEveryEntry && _uiManager) {
        Tweens::DelayedCall(_uiManager->unlockDelay, [this] { ShowNoMoneyNotice(); })
            .SetId(kIsReadyUnlockTag)
            .SetTarget(object());
    }
    const bool advert = advertCapable();
    // A plain pad has nothing to do for a player without money, but an advert pad goes on, since
    // its advert half costs nothing.
    if (unlockMoney <= 0 || !(balance() > 0 || advert)) return;

    if (advert) {
        isReadyUnlock = false;
        // Shuts the money gate until OnMoneyRingFull, so standing on the advert half does not
        // spend money on kinds that use the gate.
        dontWantRV = false;
        // The test point is raised one unit above the player's position; ChooseSide checks it
        // against both halves.
        closestPoint = other.object().transform().position() + engine::kUp;
        StartRing(ChooseSide(other.object().transform().position()));
    } else if (_uiManager) {
        // Stepping off before the delay ends kills this call by its tag, so crossing the pad
        // briefly costs nothing.
        Tweens::DelayedCall(_uiManager->unlockDelay,
                            [this] {
                                if (!rules().noticeOnEveryEntry) ShowNoMoneyNotice();
                                isReadyUnlock = true;
                            })
            .SetId(kIsReadyUnlockTag)
            .SetTarget(object());
    }

    const int money = balance();
    // The visit's end values for SteppedTick. With a balance of 100 and a price of 30, _diff is 70
    // and _priceDiff 0; with a balance of 40 and a price of 100, _diff is 0 and _priceDiff 60.
    _diff = money - unlockMoney;
    _priceDiff = 0;
    if (_diff < 0) {
        _priceDiff = unlockMoney - money;
        _diff = 0;
    }
    // Each visit starts slowly again, at 1 per tick.
    _frameCount = 0;
    _moneyDeductor = 1;
    switch (rules().entryRamp) {
        case PadEntryRamp::None:
            break;
        case PadEntryRamp::SmallAmount:
            RestartRamp(true);
            break;
        case PadEntryRamp::LargeAmount:
            RestartRamp(false);
            break;
    }
    OnPadEnter();
}

// Picks the half whose ring starts: the one containing the raised point, otherwise one chosen by
// angle and by how many entries are still open.
UnlockPad::Side UnlockPad::ChooseSide(const engine::Vec3& playerPosition) {
    // Tested first, so the advert half wins where the two volumes overlap.
    if (Inside(adTrigger, closestPoint)) {
        triggerCount = 0;
        return Side::Advert;
    }
    if (Inside(trigger, closestPoint)) {
        triggerCount = 0;
        return Side::Money;
    }
    Side byAngle = Side::Money;
    if (directionCube) {
        const engine::Vec3 cube = directionCube->position();
        // Flattened to the cube's height so that only the horizontal direction counts. With the
        // cube at the origin facing +z, a player at z = 2 gives 0 degrees and the money side, one
        // at z = -2 gives 180 and the advert side; exactly 90 is advert too.
        const engine::Vec3 flat{playerPosition.x, cube.y, playerPosition.z};
        engine::Vec3 dir = flat - cube;
        const float length = glm::length(dir);
        // A player right on the cube gives a zero direction, which AngleBetween reads as 0
        // degrees, hence the money side.
        dir = length > 1e-5f ? dir / length : engine::Vec3(0);
        if (AngleBetween(dir, directionCube->forward()) >= 90.f) byAngle = Side::Advert;
    }
    // A first entry takes the side given by the angle, a second one the opposite side, and further
    // ones keep the ring started last.
    Side chosen = col;
    if (triggerCount == 0)
        chosen = byAngle;
    else if (triggerCount == 1)
        chosen = byAngle == Side::Money ? Side::Advert : Side::Money;
    if (chosen == Side::None) chosen = byAngle;
    ++triggerCount;
    return chosen;
}

// ---- rings ------------------------------------------------------------------

engine::Image* UnlockPad::Ring(Side side) const {
    return side == Side::Money ? moneyTimer : side == Side::Advert ? adTimer : nullptr;
}

// Side::None falls to the advert tag, though Ring gives null for it.
const char* UnlockPad::RingTag(Side side) {
    return side == Side::Money ? kMoneyTimerTag : kAdTimerTag;
}

void UnlockPad::CancelRing(Side side) {
    PadRing::Cancel(Ring(side), rules(), RingTag(side));
}

// Resets and cancels the other half's ring before starting this one, so the pad never fills both
// at once.
void UnlockPad::StartRing(Side side) {
    const Side otherSide = side == Side::Money ? Side::Advert : Side::Money;
    if (engine::Image* otherRing = Ring(otherSide))
        otherRing->SetFillAmount(PadRing::StartValue(rules()));
    CancelRing(otherSide);
    col = side;

    engine::Image* ring = Ring(side);
    if (!ring) return;  // the scene check makes advert pads carry both rings
    if (side == Side::Money) {
        PadRing::Start(*ring, rules(), RingTag(side), [this] { OnMoneyRingFull(); });
        return;
    }
    // A full advert ring only asks for the advert. The station opens later, when the reward comes
    // back to WantRVUnlock with the same type and id.
    PadRing::Start(*ring, rules(), RingTag(side), [this] {
        if (_adManager)
            _adManager->ShowRewardedAd(AdvertId(), rules().rvType);
        else
            engine::LogError("UnlockPad '" + object().path() +
                             "': no AdHandler in the scene, so no advert can be asked for; "
                             "add the AdHandler to the level scene");
    });
}

// Opens both gates PaymentTick looks at, so deductions begin with the next tick.
void UnlockPad::OnMoneyRingFull() {
    ShowNoMoneyNotice();
    isReadyUnlock = true;
    dontWantRV = true;
    RestartRamp(false);
}

void UnlockPad::RestartRamp(bool smallAmount) {
    if (!_uiManager) return;
    // The old ramp goes first, or two of them would run side by side. The tag is shared, so this
    // stops a ramp begun from another pad as well.
    Tweens::Kill(kUnlockSpeedTag);
    _uiManager->UnlockSpeed(smallAmount);
}

void UnlockPad::ShowNoMoneyNotice() {
    if (comesWithoutMoney_ && _uiManager) _uiManager->ShowNotification(kNotEnoughMoney);
}

// ---- paying -----------------------------------------------------------------

void UnlockPad::PaymentTick() {
    // Standing in both halves of an advert pad is still one tick per step.
    if (engine::World* w = world()) {
        // Each volume the player stands in sends its own stay notification. The first in a physics
        // step records the step number, and a second one with the same number returns.
        const uint64_t step = w->clock().physicsStepCount();
        if (step == lastTickStep_) return;
        lastTickStep_ = step;
    }
    // Moves a debt onto the price: a balance of -30 and a price of 200 become 0 and 230. isAdjust
    // keeps it from happening again until it is cleared, and on kinds with correctionNeedsGate it
    // waits for the money gate.
    if (rules().correction != PadCorrection::None && balance() <= 0 && unlockMoney > 0 &&
        !isAdjust && (dontWantRV || !rules().correctionNeedsGate)) {
        isAdjust = true;
        unlockMoney += std::abs(balance());
        SetBalance(0);
        WriteLabels();
    }
    if (!(balance() > 0 && unlockMoney > 0 && isReadyUnlock && (dontWantRV || !rules().moneyGate)))
        return;
    // Kinds correcting on every tick are re-armed by each payment; for the others isAdjust stays
    // set.
    if (rules().correction == PadCorrection::EveryTick) isAdjust = false;
    // Looks at the price before this tick's deduction: going down by ones from 20, it sounds at 20
    // and next at 15.
    if (unlockMoney % 5 == 0 && _audioManager) _audioManager->Play(SoundConstants::Clip_DashUp);

    if (rules().payment == PadPaymentRule::Stepped)
        SteppedTick();
    else
        RampTick();
    WriteLabels();
    OnPaymentTick();
    if (unlockMoney <= 0) Unlock(true);
}

// The deduction grows by 1 after every three ticks. For a price of 10 and a balance of 100, nine
// ticks take 1, 1, 1, 2, 2, 2, 3, 3, 3, which would overshoot: after the sixth the price is 1, so
// the seventh would reach -2 and is clamped to 0, with the balance set to 90.
void UnlockPad::SteppedTick() {
    unlockMoney -= _moneyDeductor;
    if (unlockMoney < _priceDiff) {
        unlockMoney = _priceDiff;
        SetBalance(_diff);
    } else {
        SetBalance(std::max(balance() - _moneyDeductor, _diff));
    }
    if (++_frameCount == 3) {
        _frameCount = 0;
        ++_moneyDeductor;
    }
}

void UnlockPad::RampTick() {
    // The ramp grows past what is left to pay: a tick takes the ramp's
    // value but never more than the remaining price or the balance, so
    // neither goes below zero and the player pays the price exactly.
    const int step = std::min({_uiManager->unlockSpeed, unlockMoney, balance()});
    // With a ramp value of 50, a price of 20 and a balance of 35, the step is 20. PaymentTick
    // calls this only with a balance above 0, which implies that _uiManager is set.
    SetBalance(balance() - step);
    unlockMoney -= step;
}

void UnlockPad::WriteLabels() {
    if (unlockMoneyText) unlockMoneyText->SetText(std::to_string(unlockMoney));
    if (_uiManager && _uiManager->moneyText)
        _uiManager->moneyText->SetText(Extentions::Abbreviate(balance()));
}

// ---- leaving ----------------------------------------------------------------

void UnlockPad::Leave(engine::Collider& other) {
    // Both tags are shared by all pads, so this also stops another pad's pending delay or ramp.
    Tweens::Kill(kUnlockSpeedTag);
    Tweens::Kill(kIsReadyUnlockTag);
    isReadyUnlock = false;
    if (advertCapable()) {
        closestPoint = other.object().transform().position() + engine::kUp;
        // Rings are left alone while an earlier entry is still open; only the last exit cancels
        // them.
        if (triggerCount > 0) --triggerCount;
        if (triggerCount == 0) {
            // If the raised point still lies in one half, only the other half's ring is cancelled.
            if (Inside(adTrigger, closestPoint)) {
                CancelRing(Side::Money);
            } else if (Inside(trigger, closestPoint)) {
                CancelRing(Side::Advert);
            } else {
                CancelRing(Side::Money);
                CancelRing(Side::Advert);
            }
        }
    }
    // Back to the resting value, so on an advert pad the money ring has to fill again at the next
    // visit.
    dontWantRV = !isAlsoRv;
}

// ---- unlocking --------------------------------------------------------------

void UnlockPad::After(float seconds, PadClock clock, std::function<void()> fn) {
    // Without a delay the function runs inside this call, before the caller's next line;
    // PopStarted's order depends on that.
    if (seconds <= 0.f) {
        fn();
        return;
    }
    Tweens::DelayedCall(seconds, std::move(fn))
        .SetRealTime(clock == PadClock::Real)
        .SetTarget(object());
}

void UnlockPad::PlaceConfetti() {
    engine::ParticleSystem* burst = confetti;
    // The station's own burst comes before the game manager's shared one, which may still stand
    // where another station left it; hence the placing below.
    if (!burst && _gameManager) burst = _gameManager->confetti;
    if (!burst) return;
    engine::Vec3 at = burst->transform().position();
    const engine::Vec3 here = transform().position();
    switch (rules().confetti) {
        case PadConfetti::InPlace:
            break;
        case PadConfetti::AlignX:
            at.x = here.x;
            break;
        case PadConfetti::AlignZ:
            at.z = here.z;
            break;
        case PadConfetti::AtStation:
            at = here;
            break;
    }
    burst->transform().SetPosition(at);
    burst->Play();
}

void UnlockPad::PushPlayerAlong(PadAxis axis, float value) {
    if (!_player) return;
    engine::Vec3 to = _player->transform().position();
    Along(to, axis) = value;
    _player->SecurityScannerMove(to, pushMin, pushMax);
}

void UnlockPad::PushPlayer(bool paid) {
    const PadRules& r = rules();
    // PadRoads::Paid limits the push to paid unlocks; after an advert the player then stays put.
    if (r.push == PadRoads::None || (r.push == PadRoads::Paid && !paid) || !_player) return;
    engine::Vec3 station = transform().position();
    engine::Vec3 player = _player->transform().position();
    const float here = Along(station, r.pushAxis);
    switch (r.pushTo) {
        case PadPushTo::Station:
            PushPlayerAlong(r.pushAxis, here + r.pushOffset);
            break;
        case PadPushTo::Scene:
            PushPlayerAlong(r.pushAxis, pushTo);
            break;
        case PadPushTo::Beside:
            // Pushes to the side the player already stands on. With the station at 5 and an offset
            // of 2, a player at 6 goes to 7 and one at 4 goes to 3; one exactly at 5 goes to 3.
            PushPlayerAlong(r.pushAxis, here < Along(player, r.pushAxis) ? here + r.pushOffset
                                                                         : here - r.pushOffset);
            break;
    }
}

void UnlockPad::HideGuide(bool paid, PadGuideAt at) const {
    const PadRules& r = rules();
    // Called both at the pop's start and at the report; the kind's rule lets just one of the two
    // through.
    if (r.hideGuideAt != at || r.hideGuide == PadRoads::None) return;
    if (r.hideGuide == PadRoads::Paid && !paid) return;
    if (r.hideGuideOnLevel0Only && (!_gameManager || _gameManager->customLevel != 0)) return;
    if (TutorialManager* guide = TutorialManager::Instance()) guide->HideLine();
}

void UnlockPad::Unlock(bool paid) {
    if (!isLock || unlocking_) return;
    // Set before the hook and everything after it, so from here the pad stops listening and a save
    // counts the station as open.
    unlocking_ = true;
    OnUnlockStart(paid);
    if (_uiManager && _uiManager->moneyText)
        _uiManager->moneyText->SetText(Extentions::Abbreviate(balance()));
    if (_audioManager) {
        _audioManager->Play(SoundConstants::Clip_Unlock);
        _audioManager->OnVibrate(engine::HapticKind::Selection);
    }
    // Some kinds read as unlocked at once; for the others isLock stays true until RunUnlockStep.
    if (rules().clearLockAtUnlock) isLock = false;
    PlaceConfetti();
    PushPlayer(paid);
    // Owed from this moment (the station saves itself open while it
    // unlocks): a save before the report must count it too.
    owedReport_ =
        _gameManager ? _gameManager->OweUnlockReport(object(), [this] { return UnlockName(); }) : 0;

    engine::SceneObject* model = UnlockedModel();
    // With no pop to wait for, the pop's start and end fall together: PopStarted runs now, and a
    // PopEnd step counts its delay from here.
    if (rules().pop == PadPop::None || !model) {
        PopStarted(paid);
        if (rules().stepAt == PadStepAt::PopEnd)
            After(rules().stepDelay, rules().stepClock, [this] { RunUnlockStep(); });
        return;
    }
    // Read before the scale is zeroed below; read afterwards, a SceneScale pop would grow from 0
    // to 0 and the model would stay invisible.
    const engine::Vec3 full =
        rules().pop == PadPop::SceneScale ? model->transform().localScale() : rules().popScale;
    model->transform().SetLocalScale(engine::Vec3(0));
    // OutBack overshoots the full size a little and settles back. The model swap waits for the
    // tween's start, by which time the scale is already 0, so the full-size model does not flash
    // up.
    Tweens::Scale(model->transform(), full, kPopSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(*model)
        .OnStart([this, paid] { PopStarted(paid); })
        .OnComplete([this] {
            if (rules().stepAt == PadStepAt::PopEnd)
                After(rules().stepDelay, rules().stepClock, [this] { RunUnlockStep(); });
        });
}

void UnlockPad::PopStarted(bool paid) {
    Extentions::Hide(LockedModel());
    Extentions::Show(UnlockedModel());
    OnPopStart();
    // With a zero delay the station's step runs right here, after the swap and OnPopStart but
    // before the guide line is hidden.
    if (rules().stepAt == PadStepAt::PopStart)
        After(rules().stepDelay, rules().stepClock, [this] { RunUnlockStep(); });
    HideGuide(paid, PadGuideAt::PopStart);
    // Timed from the pop's start on its own clock, independently of the unlock step, so the rules'
    // delays decide which comes first.
    After(rules().reportDelay, rules().reportClock, [this, paid] { Report(paid); });
}

void UnlockPad::RunUnlockStep() {
    // Both flags change before UnlockStep, so the station's own code already sees an open pad that
    // is no longer unlocking.
    isLock = false;
    unlocking_ = false;
    // The advert half has done its part; the open station keeps only its own volumes.
    if (advertCapable()) adTrigger->SetEnabled(false);
    UnlockStep();
}

void UnlockPad::Report(bool paid) {
    HideGuide(paid, PadGuideAt::Report);
    // Made now, unless a save already made it.
    if (_gameManager) _gameManager->PayUnlockReport(owedReport_);
    // Runs even when there is no game manager to report to.
    OnReported();
}
