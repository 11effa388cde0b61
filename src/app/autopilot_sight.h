#pragma once
// Sight: what the autopilot sees of the running level, read from the scene
// the way a player reads the screen: where the player, the cash, the trays,
// the locked pads with their prices, the upgrade box and the vehicles are,
// the balance, which overlay buttons show. Nothing here changes the game.
//
// Look() builds a fresh one; the autopilot looks again several times a
// second and at once after a scene change. The pointers refer to objects of
// the running scene, valid until that scene goes (the game hides and shows
// objects rather than destroying them).

#include <vector>

#include "platform/core/math.h"

namespace engine {
class Button;
class Collider;
class RectElement;
class World;
}  // namespace engine
class LaggageCar;
class MoneyStacker;
class UnlockPad;
class Vehical;

namespace app {

struct Sight {
    // A volume to stand in (its ground-level centre and its extent).
    struct Spot {
        engine::Vec3 at{0.f};
        engine::Vec3 extents{0.f};
        // Whether a point stands inside it, seen from above.
        bool Holds(const engine::Vec3& point, float margin = 0.f) const;
    };
    struct Tray {
        MoneyStacker* tray = nullptr;
        Spot spot;
        int items = 0;
    };
    struct Pad {
        UnlockPad* pad = nullptr;
        Spot spot;  // the half that takes money
        int price = 0;
    };
    struct Upgrade {
        int entry = 0;
        int price = 0;
        engine::RectElement* buy = nullptr;  // with the panel open
    };

    // A level scene with its player and HUD runs.
    bool inLevel = false;
    // A camera move or the level's end holds the joystick: nothing moves.
    bool controlsHeld = false;
    engine::Vec3 player{0.f};
    Vehical* driving = nullptr;
    int carried = 0;
    int carryCapacity = 0;
    int money = 0;
    int layout = 0;

    std::vector<engine::Vec3> cash;
    std::vector<Tray> trays;
    std::vector<Pad> pads;

    // The upgrade box once it is revealed, whether its panel is open, and
    // the entries the balance covers (with the panel open: whose buy button
    // shows and may be pressed).
    bool upgradeBoxOpen = false;
    Spot upgradeBox;
    bool upgradePanelShown = false;
    std::vector<Upgrade> upgrades;

    // Overlay buttons that show now (null otherwise).
    engine::RectElement* levelCompleteButton = nullptr;
    engine::RectElement* getOutButton = nullptr;

    // The cheapest pad that is still locked, or null.
    const Pad* CheapestPad() const;
};

Sight Look(engine::World& world);
// The player's position now (the origin outside a level).
engine::Vec3 PlayerPosition();

}  // namespace app
