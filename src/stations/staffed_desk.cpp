/*
 * Runs a desk that is first an unlock pad and then a place to serve and collect money, with or
 * without a clerk. While it is locked or unlocking, volume notifications go to the pad; afterwards
 * the player's entry starts a ramp on speed and its exit resets it. CollectMoney waits for the
 * player and takes one note per round, using speed as the pause between notes. OpenDesk and
 * HireClerk decide which volume is live: the trigger as the service spot without a clerk,
 * collectTrigger with one.
 */
#include "stations/staffed_desk.h"

#include <algorithm>

#include "core/ui_manager.h"
#include "framework/extentions.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/box_collider.h"
#include "player/money.h"
#include "player/player.h"
#include "player/pool_manager.h"

using TAVRIN::Extentions;

namespace {
constexpr float kCollectLift = 0.2f;
constexpr float kIconFlight = 1.f;
// A ramp that reaches 0 would make the routine spin within one frame.
constexpr float kShortestGap = 0.01f;
}  // namespace

// speed is taken from the ramp's start, not from the other desk's current value, so a desk copied
// while the player stands at it does not begin halfway down the ramp.
StaffedDesk::StaffedDesk(const StaffedDesk& other)
    : UnlockPad(other),
      isEmployeeLock(other.isEmployeeLock),
      lockCheckIn(other.lockCheckIn),
      unlockCheckIn(other.unlockCheckIn),
      counterEmployee(other.counterEmployee),
      collectTrigger(other.collectTrigger),
      serviceSpotCenter(other.serviceSpotCenter),
      serviceSpotSize(other.serviceSpotSize),
      moneyStack(other.moneyStack),
      speed(other.from),
      from(other.from),
      to(other.to) {}

void StaffedDesk::SetVolume(engine::BoxCollider* volume, bool on) {
    if (volume) volume->SetEnabled(on);
}

// Returns the first problem found, the pad's own before the desk's, or an empty string.
// collectTrigger may be left unset; only one on another object is refused.
std::string StaffedDesk::SceneDataProblem() const {
    if (std::string problem = UnlockPad::SceneDataProblem(); !problem.empty()) return problem;
    if (collectTrigger && &collectTrigger->object() != &object())
        return "collectTrigger is a BoxCollider of '/" + collectTrigger->object().path() +
               "'; it must be one of the station's own object, whose behaviours hear its "
               "notifications";
    if (serviceSpotSize == engine::Vec3(0))
        return "serviceSpotSize is zero, so the open desk has no spot to serve from: set "
               "serviceSpotCenter and serviceSpotSize";
    return {};
}

void StaffedDesk::OpenDesk() {
    Extentions::Hide(lockCheckIn);
    Extentions::Show(unlockCheckIn);

    if (!isEmployeeLock) {
        Extentions::Show(counterEmployee);
        // While isLock still holds, the trigger is left alone, since it is the pad the player
        // unlocks with.
        if (!isLock) SetVolume(trigger, false);
        SetVolume(collectTrigger, true);
        return;
    }
    Extentions::Hide(counterEmployee);
    if (trigger) {
        // The pad's own collider is moved and resized into the service spot, so its former shape
        // is lost. It stays off for kServiceSpotDelay, so the spot does not take the player in at
        // the very moment of opening.
        trigger->center = serviceSpotCenter;
        trigger->size = serviceSpotSize;
        trigger->SetEnabled(false);
        engine::BoxCollider* spot = trigger;
        engine::Tweens::DelayedCall(kServiceSpotDelay, [spot] {
            spot->SetEnabled(true);
        }).SetTarget(object());
    }
    SetVolume(collectTrigger, false);
}

void StaffedDesk::HireClerk() {
    // Set before the lock test, so a clerk hired early is remembered and OpenDesk shows it when
    // the pad is unlocked.
    isEmployeeLock = false;
    // A clerk behind a locked pad would stand at no desk, and a collecting
    // volume there would be entered as a second pad.
    if (isLock) return;
    SetVolume(collectTrigger, true);
    SetVolume(trigger, false);
    Extentions::Show(counterEmployee);
}

// ---- the player at the open desk ------------------------------------------------

void StaffedDesk::OnVolumeEnter(engine::Collider& volume, engine::Collider& other) {
    if (isLock || unlocking()) {
        UnlockPad::OnVolumeEnter(volume, other);
        return;
    }
    if (!IsPlayer(other)) {
        OnTravellerEnter(volume, other);
        return;
    }
    // A repeated entry must not restart the ramp, which would put the pause between notes back to
    // its longest.
    if (isEnter) return;
    isEnter = true;
    TweenSpeed(true);
}

void StaffedDesk::OnVolumeExit(engine::Collider& volume, engine::Collider& other) {
    if (isLock || unlocking()) {
        UnlockPad::OnVolumeExit(volume, other);
        return;
    }
    if (!IsPlayer(other)) return;
    isEnter = false;
    // The lock may have opened while the player stood here, so the entry may have gone to the pad
    // and the exit comes to the desk; the pad's timers are therefore stopped as well.
    engine::Tweens::Kill(kUnlockSpeedTag);
    engine::Tweens::Kill(kIsReadyUnlockTag);
    isReadyUnlock = false;
    TweenSpeed(false);
    OnPlayerLeave();
}

// speed is a pause in seconds, so a falling ramp means faster collecting. With from at 0.2 and to
// at 0, notes start 0.2 seconds apart and speed up until kShortestGap sets the floor, about 100 a
// second.
void StaffedDesk::TweenSpeed(bool start) {
    if (!start) {
        engine::Tweens::Kill(kTweenSpeedTag);
        speed = from;
        return;
    }
    speed = from;
    engine::Tweens::Float([this] { return speed; }, [this](float s) { speed = s; }, to,
                          kSpeedRampSeconds)
        .SetId(kTweenSpeedTag)
        .SetTarget(object());
}

// ---- collecting -----------------------------------------------------------------

engine::Routine StaffedDesk::CollectMoney() {
    for (;;) {
        co_await engine::WaitUntil([this] { return IsPlayerEnter(); });
        // The extra sum is paid in one go and zeroed, so it counts once; without a UI it stays for
        // a later round. With 50 extra and 3 notes, the first round pays 50 and one note, the next
        // two a note each.
        if (extraMoney > 0 && _uiManager) {
            _uiManager->GetMoney(extraMoney);
            extraMoney = 0;
            _uiManager->SetMoney(0);
        }
        if (!moneyCountStack.empty()) {
            Money* note = moneyCountStack.back();
            // Popped before the flight starts, so the same note cannot be picked again in the next
            // round.
            moneyCountStack.pop_back();
            moneyCount -= 1;
            if (note) CollectOne(*note);
        }
        // The pause also runs when the stack is empty, which keeps the loop from spinning while
        // the player just stands there.
        co_await engine::Seconds(std::max(speed, kShortestGap));
    }
}

void StaffedDesk::CollectOne(Money& note) {
    if (!_player) return;
    engine::SceneObject& item = note.object();
    item.SetParent(&_player->object(), true);
    engine::Tweens::KillTarget(item);
    const engine::ObjectHandle handle = item.handle();
    // Read before the flight because the callback keeps only a handle to the object. A clerk hired
    // while the note is in the air does not change how this note is counted.
    const bool gold = note.isGold;
    const int value = note.value();
    const bool clerk = !isEmployeeLock;
    engine::Tweens::Jump(item.transform(),
                         _player->transform().position() + engine::kUp * kCollectLift, 1.f, 1,
                         CollectJumpSeconds())
        .SetEase(engine::Ease::Linear)
        .SetTarget(item)
        .OnComplete([handle, gold, value, clerk] {
            engine::SceneObject* o = handle.Get();
            if (!o) return;
            Extentions::Hide(o);
            UIManager* ui = UIManager::Instance();
            PoolManager* pools = PoolManager::Instance();
            Player* player = Player::Instance();
            if (ui) ui->GetMoney(value);
            if (clerk) Money::CountCollected();
            // The money is already credited above, so a missing pool or player costs only the
            // flying icon.
            if (!ui || !pools || !player) return;
            const engine::Vec2 pixel =
                Money::ScreenPointOf(*o->world(), player->transform().position());
            engine::SceneObject* icon =
                pools->CashIcon(gold, o->transform().position(), engine::kIdentityQuat);
            engine::SceneObject* parent = ui->moneyImage ? ui->moneyImage->parent() : nullptr;
            if (icon)
                Money::FlyIcon(*icon, parent, pixel, kIconFlight);
            else
                ui->SetMoney(0);
        });
}
