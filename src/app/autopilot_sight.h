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
#include "platform/core/object_handle.h"

namespace engine {
class LocalAdvertNetwork;
class ReviewDialogView;
class Button;
class Collider;
class RectElement;
class World;
}  // namespace engine
class Bus;
class LaggageCar;
class Money;
class MoneyStacker;
class SecurityScanner;
class StaffedDesk;
class UnlockPad;
class Vehical;

namespace app {

struct Sight {
    // A volume to stand in (its ground-level centre and its extent).
    struct Spot {
        engine::Vec3 at{0.f};
        engine::Vec3 extents{0.f};
        // The volume itself, for its true shape (a turned box's bounds are
        // wider than the box).
        const engine::Collider* volume = nullptr;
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
    // An open desk: where the player serves (without a clerk) and where the
    // notes are collected, who queues and what lies on it.
    struct Desk {
        StaffedDesk* desk = nullptr;
        Spot serve;
        bool clerk = false;
        int queue = 0;
        int notes = 0;
    };
    // A scanner's stock of suitcases and where the player picks them.
    struct Stock {
        SecurityScanner* scanner = nullptr;
        Spot pick;
        int suitcases = 0;
    };
    // A bought vehicle: where it is, its load, where it loads from the
    // player, its two zones and where it parks.
    struct Vehicle {
        Vehical* vehicle = nullptr;
        engine::Vec3 at{0.f};
        int load = 0;
        int capacity = 0;
        Spot handOver;  // the car's volume that takes the player's stack
        Spot pickup, drop;
        engine::Vec3 home{0.f};
    };
    struct Upgrade {
        int entry = 0;
        int price = 0;
        // Only an advert buys this level (price is then 0).
        bool advert = false;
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
    std::vector<Desk> desks;
    std::vector<Stock> stocks;
    // The luggage car and the bus once bought, and whether the travellers
    // and suitcases come from the aeroplane (arrivals).
    bool hasCar = false;
    Vehicle car;
    bool hasBus = false;
    // A hired driver has the bus (or is on his way to it).
    bool busHired = false;
    Vehicle bus;
    bool returnTrip = false;
    // Travellers waiting at the bus stop.
    int busStopWaiting = 0;
    // Suitcases and travellers the aeroplane's flight still wants
    // (departures), and whether the aeroplane stands open at its stand.
    int planeWants = 0;
    int planeWantsTravellers = 0;
    bool planeAtStand = false;
    // Suitcases waiting in the aeroplane's hold (arrivals).
    int planeHold = 0;
    // Arrivals: travellers the bus has set down that wait for a desk or
    // stand in a desk's queue, and those at the baggage claim (at its places
    // or in its waiting area) still without a suitcase.
    int immigrationWaiting = 0;
    int claimWaiting = 0;

    // The bus driver standing on his stand, ready for hire, and the volume
    // a player stands in to hire him.
    bool driverForHire = false;
    Spot driverHire;
    // The hired driver's time left, and the HUD's +TIME button while it shows.
    float driverTimeLeft = 0.f;
    engine::RectElement* driverTimeButton = nullptr;
    // A rewarded advert (one the player asked for) covers the screen:
    // nothing else can be done until it ends.
    bool advertShowing = false;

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
    // "Not now" on a dialog that stands over the game (the review prompt).
    engine::RectElement* dismissButton = nullptr;

    // The cheapest pad that is still locked, or null.
    const Pad* CheapestPad() const;
};

// The parts of the running scene the bot looks at, found by type once in a
// while rather than at every look (finding is a walk over every behaviour).
// Each part is kept with its object's handle, so a part whose object went
// is never touched.
class Catalogue {
public:
    void Refresh(engine::World& world);

    template <class T>
    struct Entry {
        engine::ObjectHandle object;
        T* part = nullptr;
    };
    template <class T>
    static std::vector<T*> Alive(const std::vector<Entry<T>>& entries) {
        std::vector<T*> out;
        for (const Entry<T>& e : entries)
            if (e.object.Alive()) out.push_back(e.part);
        return out;
    }

    std::vector<Entry<Money>> cash;
    std::vector<Entry<MoneyStacker>> trays;
    std::vector<Entry<UnlockPad>> pads;
    std::vector<Entry<StaffedDesk>> desks;
    std::vector<Entry<SecurityScanner>> scanners;
    std::vector<Entry<LaggageCar>> cars;
    std::vector<Entry<Bus>> buses;
    // The review prompt's dialog, in a window only; it lives as long as the world.
    engine::ReviewDialogView* review = nullptr;
    // The advert network's stand-in; it lives as long as the world.
    const engine::LocalAdvertNetwork* adverts = nullptr;
};

Sight Look(const Catalogue& catalogue);
// The player's position now (the origin outside a level).
engine::Vec3 PlayerPosition();

}  // namespace app
