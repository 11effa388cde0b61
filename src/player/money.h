#pragma once
// Money: one cash item. Lying in the world (a starter pile, cash a traveller
// scattered) it is collected the moment the player touches its trigger
// volume; deposited into a MoneyStacker it waits in the tray until the
// player empties it. Either way it credits UIManager.money with its value and
// a cash icon flies from the item to the HUD's money counter.
//
// The item refers to the managers it reads; the scene owns it, and pooled
// items are reused by showing them again (PoolManager).

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class SceneObject;
}
class GameManager;
class UIManager;

class Money : public engine::ComponentOf<Money, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Money";
    // Physics layer of the objects other than the player that may collect cash.
    static constexpr int kCollectorLayer = 7;

    bool isGold = false;
    int amount = 0;
    GameManager* _gameManager = nullptr;
    UIManager* _uiManager = nullptr;

    // (goldPrice or moneyPrice) × moneyMultiplier.
    int value() const;

    // Credits the item and sends `icon` to the HUD counter, then hides the pile.
    void MoneyOperation(engine::SceneObject& icon);

    // Whether `collector` may pick cash up: the player, or a collector-layer
    // object, but never a vehicle its hired driver is driving.
    static bool IsCollector(const engine::SceneObject& collector);
    // Counts one collected item: the game-wide counter with a selection
    // haptic on every third, and the "Stack" sound.
    static void CountCollected();
    // Puts a pooled cash icon under `parent` at a screen pixel and flies it to
    // the HUD money icon; on arrival it hides and the HUD counts up.
    static void FlyIcon(engine::SceneObject& icon, engine::SceneObject* parent,
                        const engine::Vec2& screenPixel, float seconds);
    // Where a world point shows on screen through the main camera.
    static engine::Vec2 ScreenPointOf(const engine::World& world, const engine::Vec3& point);
    // Metres above a standing figure's feet where flying cash icons start:
    // far enough above its head that the in-back ease's first swing away
    // from the balance does not bring the icon down over the character.
    static constexpr float kIconLift = 4.6f;

    void OnStart() override;
    void OnEnable() override { collecting_ = false; }
    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<Money>& f) {
        f.Field("isGold", &Money::isGold).Field("amount", &Money::amount);
    }

    Money() = default;
    Money(const Money& other) : ComponentOf(other), isGold(other.isGold), amount(other.amount) {}

private:
    void TakeManagers();
    // Set from the touch until the pile hides, so a second toucher in the
    // same flight does not credit it twice.
    bool collecting_ = false;
};
