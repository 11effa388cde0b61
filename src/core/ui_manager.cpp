/*
 * Changes the balance at once and lets the display follow: a credit is GetMoney then SetMoney, a
 * purchase is Upgrage alone and a pad payment is UnlockMoney, all reaching the text through
 * ShowMoney. Stored tween handles for the count-up, the banner's size and its retraction let a
 * newer request stop the older one before both write to the same element. At start the balance is
 * loaded before UpgradeManager checks its prices, since that check reads money. At the level's end
 * the joystick is hidden, which is also what controlsHeld reports, and the dance, confetti and
 * panel follow on timers.
 */
#include "core/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/upgrade_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/sound_constants.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object_handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween_engine.h"
#include "platform/core/tweens.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "player/player.h"
#include "player/vehical.h"

using TAVRIN::Extentions;
using TAVRIN::SoundConstants;

namespace {

// Room the tween engine keeps ready so that busy scenes never grow its tables
// mid-play: the game's sizing for single tweens and for sequences.
constexpr int kTweenRoom = 999999;
constexpr int kSequenceRoom = 99999;

// A null body is skipped, so a scene without one of the vehicles can still switch between the
// others.
void SetBodyEnabled(engine::Behaviour* body, bool enabled) {
    if (body) body->SetEnabled(enabled);
}

}  // namespace

// The base's fields are declared first. The names are plain strings, so renaming a member does not
// rename its entry.
void UIManager::DeclareFields(engine::Fields<UIManager>& f) {
    Singleton<UIManager>::DeclareFields(f);
    f.Field("money", &UIManager::money)
        .Field("tempMoney", &UIManager::tempMoney)
        .Field("moneyText", &UIManager::moneyText)
        .Field("moneyImage", &UIManager::moneyImage)
        .Field("canvas", &UIManager::canvas)
        .Field("joyStick", &UIManager::joyStick)
        .Field("notificationBG", &UIManager::notificationBG)
        .Field("notificationText", &UIManager::notificationText)
        .Field("travellerCountText", &UIManager::travellerCountText)
        .Field("travellerSlider", &UIManager::travellerSlider)
        .Field("luggageCountText", &UIManager::luggageCountText)
        .Field("luggageSlider", &UIManager::luggageSlider)
        .Field("unlockSpeed", &UIManager::unlockSpeed)
        .Field("unlockDelay", &UIManager::unlockDelay)
        .Field("levelCompleteUI", &UIManager::levelCompleteUI)
        .Field("levelCompleteRotation", &UIManager::levelCompleteRotation)
        .Field("_Player", &UIManager::_Player)
        .Field("_LaggageCar", &UIManager::_LaggageCar)
        .Field("_Bus", &UIManager::_Bus)
        .Field("_gameManager", &UIManager::_gameManager)
        .Field("levelCompleteButton", &UIManager::levelCompleteButton)
        .Field("getOutButton", &UIManager::getOutButton);
}

void UIManager::OnStart() {
    _gameManager = GameManager::Instance();
    if (_gameManager) {
        engine::ObjectHandle self = object().handle();
        // The event may fire after this component is gone, so the handler tests a handle to the
        // object before it touches `this`.
        _gameManager->_SaveData += [self, this] {
            if (self.Alive()) SaveData();
        };
    } else {
        engine::LogWarning(
            "UIManager: no GameManager in the scene, so the balance is never saved; add the "
            "GameManager object to the level scene");
    }
    if (!_Player) _Player = Player::Instance();
    // Must come before CheckPrice, which compares money with each price to choose the buttons.
    LoadData();
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) upgrades->CheckPrice();
    ClearFlightBars();
    // One figure covers tweens and sequences together: 999999 + 99999 = 1099998.
    engine::TweenEngine::Instance().Reserve(kTweenRoom + kSequenceRoom);
    // Read before SetNoticeSize, which overwrites the text's alpha with this value times the
    // banner's open share. Taken afterwards, a closed banner would give 0 and the text would stay
    // invisible.
    if (notificationText) noticeTextAlpha_ = notificationText->color().a;
    if (notificationBG) SetNoticeSize(notificationBG->sizeDelta());
    BindButtons();
    // Comes last, when the banner's size and the text's alpha are ready. An empty string means
    // there is nothing to tell.
    if (const std::string notice = SaveStore::TakeNotice(); !notice.empty())
        ShowNotification(notice);
}

// The handlers look up the game manager at each click, so they keep no pointer that could go stale
// and do nothing when there is none.
void UIManager::BindButtons() {
    if (levelCompleteButton) {
        levelCompleteButton->AddOnClick([] {
            if (GameManager* gm = GameManager::Instance()) gm->LevelComplete();
        });
    }
    if (getOutButton) {
        getOutButton->AddOnClick([] {
            if (GameManager* gm = GameManager::Instance()) gm->PlayerOUt();
        });
    }
}

// ---- the balance ----------------------------------------------------------

int UIManager::AddMoney(int balance, int64_t amount) {
    // The sum is made in 64 bits, so it cannot overflow before the clamp: 2147483600 + 100 gives
    // 2147483700, which is held at 2147483647.
    return static_cast<int>(std::clamp<int64_t>(int64_t{balance} + amount,
                                                std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// With 100 in hand, GetMoney(50) leaves tempMoney at 100 and money at 150, and the next SetMoney
// counts from 100 to 150. Two credits before one SetMoney leave tempMoney at the start of the
// second, so the count begins there.
void UIManager::GetMoney(int amount) {
    tempMoney = money;
    money = AddMoney(money, amount);
}

void UIManager::SetMoney(int) {
    CountMoney(tempMoney, money);
}

// Keeps its own starting value and leaves tempMoney alone. The balance drops before the count
// starts, so a price check right after the call sees the new sum. The amount is negated in 64
// bits, where even the lowest int has an opposite.
void UIManager::Upgrage(int amount) {
    const int before = money;
    money = AddMoney(money, -int64_t{amount});
    CountMoney(before, money);
}

// Takes whatever the UnlockSpeed ramp has reached, so payments grow while it runs: at unlockSpeed
// 7, a balance of 120 becomes 113.
void UIManager::UnlockMoney() {
    money = AddMoney(money, -int64_t{unlockSpeed});
    // A count-up still running would overwrite the exact balance.
    countUp_.Kill();
    ShowMoney(money);
}

void UIManager::CountMoney(int from, int to) {
    // Only the latest count-up writes the text, so a second credit within
    // the count-up time starts afresh from its own tempMoney.
    countUp_.Kill();
    // Writes the first number now, so the text does not wait for the tween's first step.
    ShowMoney(from);
    // The getter returns the fixed start instead of the number on screen, so the count begins at
    // `from` whatever the stopped tween last showed.
    countUp_ = engine::Tweens::Int([from] { return from; }, [this](int value) { ShowMoney(value); },
                                   to, kCountUpSeconds)
                   .SetTarget(object());
}

void UIManager::ShowMoney(int value) {
    if (moneyText) moneyText->SetText(Extentions::Abbreviate(value));
}

// Speed-based, so the last argument is a rate and not a duration. After 4 seconds the value is 2 +
// 4 x 3 = 14, or 2 + 4 x 1.5 = 8 for a small amount. The fraction is cut off, so unlockSpeed moves
// in whole units.
void UIManager::UnlockSpeed(bool smallAmount) {
    // Linear, so the rate is the stated units per second all the way.
    engine::Tweens::Float([] { return kUnlockSpeedFrom; },
                          [this](float value) { unlockSpeed = static_cast<int>(value); },
                          kUnlockSpeedTo, smallAmount ? kSmallUnlockRate : kUnlockRate)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .SetId(kUnlockSpeedId)
        .SetTarget(object());
}

void UIManager::SaveData() {
    SaveStore::SetInt(PrefsKey::Money, money);
}

// The accepted range starts at 0, so a loaded balance is not a debt. The text is set directly, as
// loading is no credit to count up.
void UIManager::LoadData() {
    money = SaveStore::GetIntInRange(PrefsKey::Money, 0, 0, std::numeric_limits<int>::max());
    ShowMoney(money);
}

// ---- notices and bars -----------------------------------------------------

void UIManager::ShowNotification(const std::string& text) {
    // Set ahead of the banner check, so the text changes even when there is no banner to open.
    if (notificationText) notificationText->SetText(text);
    if (!notificationBG) {
        engine::LogError("UIManager: cannot show the notice \"" + text +
                         "\": notificationBG is not set; point it at the banner's RectElement");
        // NoticeTo and SetNoticeSize use notificationBG without a test, so no size tween may start
        // without it.
        return;
    }
    // A new notice takes the banner over: the old pop and its pending
    // retraction stop, so the new text gets its full time.
    noticeTween_.Kill();
    noticeRetract_.Kill();
    noticeTween_ = NoticeTo(kNoticeOpenSize, engine::Ease::OutBack);
    // The hold runs from the start of the opening: 0.7 s to open, 2.55 s fully open, then 0.7 s to
    // close, 3.95 real seconds in all. The closing tween goes into noticeTween_ too, so a notice
    // that arrives during the retraction can stop it.
    noticeRetract_ =
        engine::Tweens::DelayedCall(
            kNoticeHoldSeconds,
            [this] { noticeTween_ = NoticeTo(kNoticeClosedSize, engine::Ease::Linear); })
            .SetRealTime()
            .SetTarget(object());
}

// Starts from the banner's present size, so a notice that interrupts a retraction reopens it from
// where it stands instead of jumping. The caller must have checked notificationBG.
engine::TweenHandle UIManager::NoticeTo(const engine::Vec2& size, engine::Ease ease) {
    // Real time: a notice still shows while the game is slowed or stopped.
    return engine::Tweens::Vector2([this] { return notificationBG->sizeDelta(); },
                                   [this](const engine::Vec2& s) { SetNoticeSize(s); }, size,
                                   kNoticeTweenSeconds)
        .SetEase(ease)
        .SetRealTime()
        .SetTarget(object());
}

void UIManager::SetNoticeSize(const engine::Vec2& size) {
    notificationBG->SetSizeDelta(size);
    // The overlay does not clip text to its parent, so the line fades in and
    // out with the banner's width instead of floating over a closed banner.
    if (notificationText) {
        // The share of the full width: 325 of 650 gives 0.5. The clamp matters because OutBack
        // overshoots its goal, and a width of 680 would otherwise push the alpha above its normal
        // value.
        const float open = std::clamp(size.x / kNoticeOpenSize.x, 0.f, 1.f);
        notificationText->SetAlpha(noticeTextAlpha_ * open);
    }
}

// Works in hundredths of a percent: a third becomes 3333.33, rounds to 3333 and prints as
// "33.33%".
std::string UIManager::Percent(float amount) {
    // Hundredths rounded half away from zero, as the "0.00" format does.
    const double hundredths = std::round(static_cast<double>(amount) * 10000.0);
    // Room for the largest finite float: 41 digits, a sign, the point, two decimals, the percent
    // sign and the terminator make 47.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f%%", hundredths / 100.0);
    return buf;
}

// The text jumps to the new figure while the bar takes kSliderSeconds to reach it. The tween is
// targeted at the bar's own object because its callbacks hold a bare pointer to the bar.
void UIManager::SetSlider(engine::Image* bar, engine::Text* text, float amount) {
    if (bar) {
        engine::Tweens::Float([bar] { return bar->fillAmount(); },
                              [bar](float v) { bar->SetFillAmount(v); }, amount, kSliderSeconds)
            .SetTarget(bar->object());
    }
    if (text) text->SetText(Percent(amount));
}

void UIManager::ClearFlightBars() {
    SetSlider(travellerSlider, travellerCountText, 0.f);
    SetSlider(luggageSlider, luggageCountText, 0.f);
    // SetSlider has just written "0.00%", so the shorter form has to be set after it.
    if (travellerCountText) travellerCountText->SetText("0%");
    if (luggageCountText) luggageCountText->SetText("0%");
}

void UIManager::SetTravellerSlider(float amount) {
    SetSlider(travellerSlider, travellerCountText, amount);
}

void UIManager::SetLuggageSlider(float amount) {
    SetSlider(luggageSlider, luggageCountText, amount);
}

// ---- level end ------------------------------------------------------------

Player* UIManager::player() {
    // Asks again on each call while unset, so a player that appears after OnStart is still found.
    if (!_Player) _Player = Player::Instance();
    return _Player;
}

// Being hidden through a parent counts as well. With no joystick set the controls are not held.
bool UIManager::controlsHeld() const {
    return joyStick && !joyStick->activeInHierarchy();
}

void UIManager::LevelComplete() {
    Extentions::Hide(joyStick);
    Player* p = player();
    // A driving or absent player skips the dance, the turn and the confetti; the sound and the
    // panel come in either case.
    if (p && !p->isDriving) {
        if (p->anim) p->anim->SetTrigger("Dance");
        p->levelComplete = true;
        const GameManager* gm = _gameManager ? _gameManager : GameManager::Instance();
        const int level = gm ? gm->customLevel : 0;
        // Starts as the present facing, so without an entry for the level the turn still runs,
        // goes nowhere, and its completion still starts the confetti.
        engine::Vec3 turn = engine::EulerFromQuat(p->transform().rotation());
        if (level >= 0 && level < static_cast<int>(levelCompleteRotation.size())) {
            turn = levelCompleteRotation[static_cast<size_t>(level)];
        } else {
            engine::LogError("UIManager: levelCompleteRotation has no entry for level " +
                             std::to_string(level) +
                             "; give it one Euler rotation per level (4 entries)");
        }
        engine::ObjectHandle self = object().handle();
        engine::ObjectHandle dancer = p->object().handle();
        // The turn may complete after the HUD is gone, hence the test on `self`. The dancer
        // travels as a handle because the loop outlasts this call.
        engine::Tweens::Rotate(p->transform(), turn, kTurnSeconds).OnComplete([self, dancer, this] {
            if (self.Alive()) StartRoutine(ConfettiLoop(dancer));
        });
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("LevelComplete");
    // Counted from the call and not from the end of the turn: with 0.15 s of turning, the panel
    // opens about 1.85 s into the confetti.
    engine::Tweens::DelayedCall(kPanelDelaySeconds, [this] {
        Extentions::Show(levelCompleteUI);
    }).SetTarget(object());
}

// Has no exit of its own and repeats every kConfettiSeconds. The dancer is looked up afresh each
// round because the player may be destroyed during the wait; the sound then goes on without the
// particles. The clip is stopped before the next round plays it again.
engine::Routine UIManager::ConfettiLoop(engine::ObjectHandle dancer) {
    for (;;) {
        if (AudioManager* audio = AudioManager::Instance())
            audio->Play(SoundConstants::Clip_Confetti);
        if (engine::SceneObject* o = dancer.Get()) {
            Player* p = o->GetComponent<Player>();
            if (p && p->confetti) p->confetti->Play();
        }
        co_await Extentions::WaitFor(kConfettiSeconds);
        if (AudioManager* audio = AudioManager::Instance())
            audio->Stop(SoundConstants::Clip_Confetti);
    }
}

// ---- vehicles -------------------------------------------------------------

void UIManager::ChangeVehical(const std::string& type) {
    // Each offset is worked out from camera->player and not from the current offset, so repeated
    // switches do not multiply up. A missing body leaves the camera's old target in place, though
    // the distance still changes.
    Player* p = player();
    MainCamera* camera = MainCamera::Instance();
    if (type == "Player") {
        SetBodyEnabled(p, true);
        SetBodyEnabled(_LaggageCar, false);
        SetBodyEnabled(_Bus, false);
        if (camera) {
            if (p) camera->target = &p->transform();
            camera->offset = camera->player;
        }
    } else if (type == "LauggageCar") {
        SetBodyEnabled(p, false);
        SetBodyEnabled(_LaggageCar, true);
        SetBodyEnabled(_Bus, false);
        if (camera) {
            if (_LaggageCar) camera->target = &_LaggageCar->transform();
            camera->offset = camera->player * camera->lauggages;
        }
    } else if (type == "Bus") {
        SetBodyEnabled(p, false);
        SetBodyEnabled(_LaggageCar, false);
        SetBodyEnabled(_Bus, true);
        // The bus keeps the camera's target: only the distance changes.
        if (camera) camera->offset = camera->player * camera->bus;
    }
}
