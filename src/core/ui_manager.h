#pragma once
// UIManager: the HUD, and with it the player's money balance. `money` is the
// balance (saved under the key Money on every save event); the HUD shows it
// through Extentions::Abbreviate with a short count-up, pops up one-line
// notices, shows the current flight's two progress bars, holds the on-screen
// joystick that camera moves hide, runs the level-complete celebration and
// supplies the rising payment rate (`unlockSpeed`) the unlock pads use.
//
// A scene singleton on the HUD's canvas object (assets/templates/hud.json).
// It refers to overlay elements of that tree and to the player, the
// vehicles and the game manager; the scene owns them all. Its tweens are
// targeted at its object, so they die with the HUD.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

namespace engine {
class Button;
class Image;
class RectElement;
class SceneObject;
class Text;
}  // namespace engine
class GameManager;
class Player;
class Vehical;

class UIManager : public engine::ComponentOf<UIManager, Singleton<UIManager>> {
public:
    static constexpr std::string_view kTypeName = "UIManager";
    // The tween id the unlock pads kill when the player steps off.
    static constexpr const char* kUnlockSpeedId = "UnlockSpeed";
    static constexpr float kCountUpSeconds = 0.3f;
    static constexpr engine::Vec2 kNoticeOpenSize{650.f, 100.f};
    static constexpr engine::Vec2 kNoticeClosedSize{0.f, 100.f};
    static constexpr float kNoticeTweenSeconds = 0.7f;
    // Real seconds from a notice to the start of its retraction.
    static constexpr float kNoticeHoldSeconds = 3.25f;
    static constexpr float kSliderSeconds = 0.1f;
    static constexpr float kTurnSeconds = 0.15f;
    static constexpr float kConfettiSeconds = 2.5f;
    static constexpr float kPanelDelaySeconds = 2.f;
    static constexpr float kUnlockSpeedFrom = 2.f;
    static constexpr float kUnlockSpeedTo = 10000.f;
    static constexpr float kSmallUnlockRate = 1.5f;
    static constexpr float kUnlockRate = 3.f;

    int money = 0;
    // The balance before the last credit: where the count-up starts.
    int tempMoney = 0;
    engine::Text* moneyText = nullptr;
    // The money icon; flying cash icons end here.
    engine::SceneObject* moneyImage = nullptr;
    // The overlay root; flying cash icons are parented here.
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* joyStick = nullptr;
    engine::RectElement* notificationBG = nullptr;
    engine::Text* notificationText = nullptr;
    engine::Text* travellerCountText = nullptr;
    engine::Image* travellerSlider = nullptr;
    engine::Text* luggageCountText = nullptr;
    engine::Image* luggageSlider = nullptr;
    int unlockSpeed = 0;
    float unlockDelay = 0.5f;
    engine::SceneObject* levelCompleteUI = nullptr;
    // Per level, the Euler angles the dancing player turns to.
    std::vector<engine::Vec3> levelCompleteRotation;
    Player* _Player = nullptr;
    Vehical* _LaggageCar = nullptr;
    Vehical* _Bus = nullptr;
    GameManager* _gameManager = nullptr;
    // The level-complete panel's control (GameManager::LevelComplete) and
    // the driving player's get-out button (GameManager::PlayerOUt); bound at start.
    engine::Button* levelCompleteButton = nullptr;
    engine::Button* getOutButton = nullptr;

    // A credit: remembers the balance in tempMoney and raises it; the
    // display is left to SetMoney.
    void GetMoney(int amount);
    // balance + amount, held at the ends of int: money sums saturate, so a
    // balance near the top stays there instead of turning negative.
    static int AddMoney(int balance, int64_t amount);
    // Display only: counts the text from tempMoney up to money (`amount` unused).
    void SetMoney(int amount);
    // A purchase: lowers the balance and counts the text down to it.
    void Upgrage(int amount);
    // One payment tick of a pad: money -= unlockSpeed, shown at once.
    void UnlockMoney();
    // Ramps unlockSpeed from 2 toward 10000 at 1.5 (small amounts) or 3
    // units per second, as tween "UnlockSpeed".
    void UnlockSpeed(bool smallAmount);
    // Pops the notice banner open with `text` and retracts it 3.25 real
    // seconds later; a new notice restarts both.
    void ShowNotification(const std::string& text);
    // `amount` 0..1: the bar fills to it and the text reads amount x 100 as "0.00%".
    void SetTravellerSlider(float amount);
    // Both flight bars empty, their texts "0%": a new flight has begun.
    void ClearFlightBars();
    void SetLuggageSlider(float amount);
    // The celebration after the level's last take-off, then the panel.
    void LevelComplete();
    // The on-screen joystick is hidden (a camera reveal, the level's end):
    // then no device moves the player or a vehicle, keys and pads included.
    bool controlsHeld() const;
    // "Player", "LauggageCar" or "Bus": that body alone is enabled and the
    // camera follows it at its offset; any other text does nothing.
    void ChangeVehical(const std::string& type);
    void SaveData();
    void LoadData();

    // The percentage text of a fraction: 0.25 gives "25.00%".
    static std::string Percent(float amount);

    void OnStart() override;

    static void DeclareFields(engine::Fields<UIManager>& f);

private:
    // Counts the money text from `from` to `to` over the count-up time.
    void CountMoney(int from, int to);
    void ShowMoney(int value);
    void SetSlider(engine::Image* bar, engine::Text* text, float amount);
    void SetNoticeSize(const engine::Vec2& size);
    // The banner's size tween toward `size`, on real time.
    engine::TweenHandle NoticeTo(const engine::Vec2& size, engine::Ease ease);
    void BindButtons();
    Player* player();
    engine::Routine ConfettiLoop(engine::ObjectHandle dancer);

    engine::TweenHandle countUp_;
    engine::TweenHandle noticeTween_;
    engine::TweenHandle noticeRetract_;
    float noticeTextAlpha_ = 1.f;
};
