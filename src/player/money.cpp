/*
 * Turns a cash pile touched by a collector into credit and an icon that flies to the HUD.
 * OnTriggerEnter counts the pile and tweens it to the collector, and when that ends it takes an
 * icon from PoolManager for MoneyOperation. That method credits the value at once and starts the
 * icon's flight, so the second tween is only for show.
 */
#include "player/money.h"

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/tweens.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/services/haptics.h"
#include "platform/ui/rect_element.h"
#include "player/pool_manager.h"
#include "player/vehical.h"

using TAVRIN::Extentions;

namespace {
// Both are in seconds: the pile's move to the collector, then the icon's move to the HUD.
constexpr float kPileFlight = 0.2f;
constexpr float kIconFlight = 0.7f;
}  // namespace

// Fills only the pointers that are still null, so it can be called again. MoneyOperation does so
// in case a manager was not there yet at OnStart.
void Money::TakeManagers() {
    if (!_gameManager) _gameManager = GameManager::Instance();
    if (!_uiManager) _uiManager = UIManager::Instance();
}

void Money::OnStart() {
    TakeManagers();
}

int Money::value() const {
    // Looks the manager up when OnStart has not run yet. A price of 5 with a multiplier of 2 gives
    // 10.
    const GameManager* gm = _gameManager ? _gameManager : GameManager::Instance();
    if (!gm) return 0;
    return (isGold ? gm->goldPrice : gm->moneyPrice) * gm->moneyMultiplier;
}

bool Money::IsCollector(const engine::SceneObject& collector) {
    if (!collector.CompareTag("Player") && collector.layer() != kCollectorLayer) return false;
    // The search includes parents, so a collider on part of a vehicle counts as that vehicle. One
    // driven by a hired driver collects nothing, even with the right tag or layer.
    const Vehical* vehicle = collector.GetComponentInParent<Vehical>();
    return !(vehicle && vehicle->HiredDriverDrives());
}

void Money::CountCollected() {
    GameManager::moneyCounter += 1;
    if (AudioManager* audio = AudioManager::Instance()) {
        // Vibrates on every third pile (3, 6, 9), while the sound plays for each.
        if (GameManager::moneyCounter % 3 == 0) audio->OnVibrate(engine::HapticKind::Selection);
        audio->Play("Stack");
    }
}

engine::Vec2 Money::ScreenPointOf(const engine::World& world, const engine::Vec3& point) {
    const engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return engine::Vec2(0.f);
    const engine::Vec3 screen = camera->WorldToScreen(point);
    return {screen.x, screen.y};
}

void Money::FlyIcon(engine::SceneObject& icon, engine::SceneObject* parent,
                    const engine::Vec2& screenPixel, float seconds) {
    UIManager* ui = UIManager::Instance();
    auto* rect = icon.GetComponent<engine::RectElement>();
    if (!rect || !ui || !ui->moneyImage) {
        // Nothing to fly to (or nothing that can fly): the credit stands, the
        // display catches up at once.
        Extentions::Hide(&icon);
        if (ui) ui->SetMoney(0);
        return;
    }
    if (parent) icon.SetParent(parent, false);
    icon.transform().SetLocalScale(engine::Vec3(1.f));
    Extentions::Show(&icon);
    rect->SetScreenPosition(screenPixel);
    const auto* goal = ui->moneyImage->GetComponent<engine::RectElement>();
    // Without a target rectangle the icon tweens to where it already is, so the completion below
    // still runs and updates the HUD.
    const engine::Vec2 end = goal ? goal->canvasPosition() : rect->canvasPosition();
    engine::ObjectHandle handle = icon.handle();
    engine::Tweens::Vector2([rect] { return rect->canvasPosition(); },
                            [rect](const engine::Vec2& p) { rect->SetCanvasPosition(p); }, end,
                            seconds)
        .SetEase(engine::Ease::InBack)
        .SetTarget(icon)
        .OnComplete([handle] {
            // The icon or the HUD may be gone when the flight ends, so the icon is reached through
            // its handle and the HUD is looked up afresh.
            if (engine::SceneObject* o = handle.Get()) Extentions::Hide(o);
            if (UIManager* hud = UIManager::Instance()) hud->SetMoney(0);
        });
}

void Money::OnTriggerEnter(engine::Collider& other) {
    if (collecting_ || !IsCollector(other.object())) return;
    // Set before the tween starts, so another collider entering during the flight cannot collect
    // the same pile twice.
    collecting_ = true;
    CountCollected();
    engine::Tweens::Move(transform(), other.object().transform().position(), kPileFlight)
        .SetTarget(object())
        .OnComplete([this] {
            PoolManager* pools = PoolManager::Instance();
            if (!pools) {
                engine::LogError(
                    "Money: no PoolManager in the scene for the cash icon; instance "
                    "templates/pool_manager.json in the level scene");
                return;
            }
            const engine::Quat turn =
                isGold ? engine::QuatFromEuler({0.f, 90.f, 0.f}) : engine::kIdentityQuat;
            engine::SceneObject* icon =
                pools->CashIcon(isGold, transform().position() + engine::kUp * 2.f, turn);
            if (icon) MoneyOperation(*icon);
        });
}

void Money::MoneyOperation(engine::SceneObject& icon) {
    TakeManagers();
    if (!_uiManager) {
        engine::LogError("Money: no UIManager in the scene to credit; instance templates/hud.json");
        return;
    }
    const engine::Vec2 pixel =
        ScreenPointOf(*world(), transform().position() + engine::kUp * kIconLift);
    // Credited before the flight, so the money does not depend on the icon arriving.
    _uiManager->GetMoney(value());
    FlyIcon(icon, _uiManager->canvas, pixel, kIconFlight);
    // Counts down to 0 and stays there.
    if (GameManager::starterMoneyCount > 0) GameManager::starterMoneyCount -= 1;
    SaveStore::SetInt(PrefsKey::StarterMoney, GameManager::starterMoneyCount);
    Extentions::Hide(this);
}
