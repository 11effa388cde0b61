/*
 * Turns the running game into one plain snapshot, a Sight, that the planner can read without
 * touching the game itself. Catalogue::Refresh searches the world and stores what it finds; Look
 * then walks those stored lists and the manager singletons, keeps what is shown and usable now,
 * and copies positions, counts and button rects. The order inside Look matters: money and layout
 * are read before the helpers that test against them, and desks before the vehicle pass, which
 * sums their queues. Spots and entries still point at live game objects, so a snapshot must not
 * outlive them.
 */
#include "app/autopilot_sight.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "luggage/baggage.h"
#include "luggage/laggage_car.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/services/local_advert_network.h"
#include "platform/services/review_dialog_view.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_element.h"
#include "player/money.h"
#include "player/money_stacker.h"
#include "player/player.h"
#include "player/vehical.h"
#include "stations/check_in_counter.h"
#include "stations/immigration.h"
#include "stations/immigration_manager.h"
#include "stations/security_scanner.h"
#include "stations/staffed_desk.h"
#include "stations/unlock_pad.h"
#include "travellers/air_plane.h"
#include "travellers/bus.h"
#include "travellers/bus_driver.h"
#include "travellers/bus_stop.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

namespace app {
namespace {

using engine::Vec3;

bool Shown(const engine::SceneObject* o) {
    return o && o->activeInHierarchy();
}

// A volume that takes part in the physics now.
bool Live(const engine::Collider* c) {
    return c && c->registered();
}

// The centre is put on the ground plane, since walking targets need just x and z. Extents are half
// sizes, and the volume pointer is kept so that Holds can test the true shape later.
Sight::Spot SpotOf(const engine::Collider& volume) {
    const engine::Bounds b = volume.bounds();
    return {Vec3(b.center.x, 0.f, b.center.z), b.extents, &volume};
}

// The rect of a button that shows and may be pressed, else null.
engine::RectElement* Pressable(const engine::Button* button) {
    if (!button || !Shown(&button->object()) || !button->interactable()) return nullptr;
    return button->object().GetComponent<engine::RectElement>();
}

// Cash lying in the world: shown, its pick-up volume live, not in a tray.
bool Lying(const Money& m) {
    if (!Shown(&m.object())) return false;
    if (!Live(m.object().GetComponent<engine::Collider>())) return false;
    // Notes under a tray are left out here because Look counts them through the tray, and they
    // would otherwise turn up both as loose cash and as tray items.
    const engine::SceneObject* parent = m.object().parent();
    return !parent || !parent->GetComponentInParent<MoneyStacker>();
}

// Needs s.money to be filled in already. Lists the entries that can be bought now, each by its
// index in _Upgrades, with price 0 when an advert buys it.
void LookAtUpgrades(Sight& s) {
    const UpgradeManager* box = UpgradeManager::Instance();
    if (!box || box->isLock || !Live(box->_BoxCollider)) return;
    s.upgradeBoxOpen = true;
    s.upgradeBox = SpotOf(*box->_BoxCollider);
    s.upgradePanelShown = Shown(box->upgradePanel);
    for (size_t i = 0; i < box->_Upgrades.size(); ++i) {
        const Upgrades& u = box->_Upgrades[i];
        // Rows of the other layout stay hidden; money buys levels below the
        // advert-only ones.
        if (!u.buyButton || u.atTop()) continue;
        // The row's own flag is tested, not the whole hierarchy: with the panel closed every row
        // is hidden through its parents, yet the own flag still tells which layout the row belongs
        // to.
        const engine::SceneObject* row = u.buyButton->object().parent();
        if (row && !row->activeSelf()) continue;
        // From its advert level on, the entry's advert button buys it.
        if (u.advertLevel > 0 && u._UpgradeData.level >= u.advertLevel) {
            // With advertLevel 3, levels below 3 fall through to the money test and level 3 onward
            // lands here; advertLevel 0 means money at every level. While the panel is closed the
            // entry is listed with a null button, so there is still a reason to walk to the box.
            if (!u.adButton) continue;
            engine::RectElement* ad = s.upgradePanelShown ? Pressable(u.adButton) : nullptr;
            if (s.upgradePanelShown && !ad) continue;
            s.upgrades.push_back({static_cast<int>(i), 0, true, ad});
            continue;
        }
        // A price equal to the balance passes: 100 buys an entry that costs 100.
        if (u._UpgradeData.price > s.money) continue;
        // The panel refreshes its buttons as it opens: until then only the
        // price tells.
        engine::RectElement* buy = s.upgradePanelShown ? Pressable(u.buyButton) : nullptr;
        if (s.upgradePanelShown && !buy) continue;
        s.upgrades.push_back({static_cast<int>(i), u._UpgradeData.price, false, buy});
    }
}

// Where a zone marker's volume lies: on the marker, or on its first child.
Sight::Spot ZoneOf(const engine::SceneObject* marker) {
    if (!marker) return {};
    const engine::Collider* volume = marker->GetComponent<engine::Collider>();
    if (!volume && marker->childCount() > 0)
        volume = marker->child(0).GetComponent<engine::Collider>();
    // A missing marker or volume yields a default Spot, so callers must be ready for one without a
    // volume.
    return volume ? SpotOf(*volume) : Sight::Spot{};
}

void LookAtStations(const Catalogue& catalogue, Sight& s) {
    for (StaffedDesk* d : Catalogue::Alive(catalogue.desks)) {
        if (d->isLock || d->unlocking() || !d->inRunningLayout() || !Shown(&d->object())) continue;
        Sight::Desk desk;
        desk.desk = d;
        desk.clerk = !d->isEmployeeLock;
        // With a clerk the notes are collected in the clerk's volume, else
        // at the service spot the pad became.
        const engine::Collider* spot = desk.clerk ? d->collectTrigger : d->trigger;
        if (!Live(spot)) continue;
        desk.serve = SpotOf(*spot);
        // Extra money counts as one more note whatever its amount: 4 notes and 30 extra give 5. A
        // desk with extra money alone therefore still has something to collect.
        desk.notes = d->moneyCount + (d->extraMoney > 0 ? 1 : 0);
        if (const auto* counter = dynamic_cast<const CheckInCounter*>(d))
            desk.queue = static_cast<int>(counter->_Traveller.size());
        else if (const auto* booth = dynamic_cast<const Immigration*>(d))
            desk.queue = static_cast<int>(booth->_Traveller.size());
        s.desks.push_back(desk);
    }
    for (SecurityScanner* sc : Catalogue::Alive(catalogue.scanners)) {
        // Scanners with no suitcases are listed too, with a count of 0, so users of the list have
        // to check it.
        if (!sc->inRunningLayout() || !Shown(&sc->object()) || !Live(sc->pickingArea)) continue;
        s.stocks.push_back({sc, SpotOf(*sc->pickingArea), static_cast<int>(sc->lauggages.size())});
    }
}

// Where a vehicle stands, its zones and where it parks.
void LookAtVehicle(const Vehical& v, int load, const Sight& s, Sight::Vehicle& out) {
    // Nothing is changed here; the const is cast away because the snapshot holds a pointer to a
    // mutable vehicle.
    out.vehicle = const_cast<Vehical*>(&v);
    out.at = v.transform().position();
    out.load = load;
    out.capacity = v.capacity();
    out.pickup = ZoneOf(v._PickupDrop.pickup);
    out.drop = ZoneOf(v._PickupDrop.drop);
    // Stays the fallback when the layout has no parking reference, for instance layout 2 with two
    // entries in the list. Home then follows the vehicle, because it is just where it stands at
    // this look.
    out.home = out.at;
    const auto& places = v._LevelPositions;
    if (s.layout >= 0 && s.layout < static_cast<int>(places.size()) &&
        places[static_cast<size_t>(s.layout)].reference)
        out.home = places[static_cast<size_t>(s.layout)].reference->position() + v.parkingShift;
}

void LookAtVehicles(const Catalogue& catalogue, Sight& s) {
    const TravellerManager* travellers = TravellerManager::Instance();
    s.returnTrip = travellers && travellers->returnFare;
    const std::vector<LaggageCar*> cars = Catalogue::Alive(catalogue.cars);
    // Only the first living car is considered; if that one is hidden, the snapshot has no car.
    if (LaggageCar* car = cars.empty() ? nullptr : cars.front(); car && Shown(&car->object())) {
        s.hasCar = true;
        LookAtVehicle(*car, static_cast<int>(car->lauggages.size()), s, s.car);
        if (car->putLuggageTrigger) s.car.handOver = SpotOf(*car->putLuggageTrigger);
        // Has to follow LookAtVehicle, which sets the drop zone from the marker: the car's own
        // drop collider takes precedence over it.
        if (car->DropCollider) s.car.drop = SpotOf(*car->DropCollider);
    }
    const std::vector<Bus*> buses = Catalogue::Alive(catalogue.buses);
    if (Bus* bus = buses.empty() ? nullptr : buses.front(); bus && Shown(&bus->object())) {
        s.hasBus = true;
        s.busHired = bus->HiredDriverBusy();
        LookAtVehicle(*bus, static_cast<int>(bus->_Traveller.size()), s, s.bus);
    }
    if (const BusStop* stop = BusStop::Instance())
        s.busStopWaiting = static_cast<int>(stop->_Traveller.size());
    if (s.hasBus) {
        // Front is valid here because hasBus is set only when the list has a first bus.
        const Bus* bus = buses.front();
        if (bus->isDriver) s.driverTimeLeft = bus->timer;
        if (bus->isDriver) s.driverTimeButton = Pressable(bus->addTimerButton);
        const BusDriver* driver = BusDriver::Instance();
        // The driver is offered only while none is hired and busy, the bus has not timed out, and
        // his hire volume is live to stand in.
        if (driver && !s.busHired && !bus->isTimeOut && !driver->isUnlock && !driver->isReset &&
            Shown(&driver->object()) && Live(driver->_CapsuleCollider)) {
            s.driverForHire = true;
            s.driverHire = SpotOf(*driver->_CapsuleCollider);
        }
    }
    if (s.returnTrip) {
        if (const ImmigrationManager* arrivals = ImmigrationManager::Instance())
            s.immigrationWaiting += static_cast<int>(arrivals->_Travellers.size());
        // Adds the queues at the booths to those still waiting at the manager. It reads s.desks,
        // so booths that LookAtStations skipped, such as locked ones, add nothing.
        for (const Sight::Desk& d : s.desks)
            if (dynamic_cast<const Immigration*>(d.desk)) s.immigrationWaiting += d.queue;
        if (const Baggage* claim = Baggage::Instance()) {
            // Places may be null, so they are counted one by one. With 4 filled places, 1 entry in
            // luggageTraveller and 3 in travellers the result is 4 - 1 + 3 = 6; the clamp keeps
            // the first part from going negative.
            int atPlaces = 0;
            for (const Traveller* t : claim->activeTravellers)
                if (t) ++atPlaces;
            s.claimWaiting =
                std::max(0, atPlaces - static_cast<int>(claim->luggageTraveller.size())) +
                static_cast<int>(claim->travellers.size());
        }
    }
    if (const AirPlane* plane = AirPlane::Instance(); plane && s.returnTrip)
        s.planeHold = static_cast<int>(plane->lauggages.size());
    if (const AirPlane* plane = AirPlane::Instance(); plane && !s.returnTrip) {
        const GameManager* game = GameManager::Instance();
        const int flight = game ? game->maxTravellerCounter : 0;
        // What the flight still lacks, never below zero: 20 travellers and 14 pieces loaded leave
        // 6.
        s.planeWants = std::max(0, flight - plane->lauggageCount);
        s.planeWantsTravellers = std::max(0, flight - (game ? game->travellerCounter : 0));
        s.planeAtStand = !plane->isTakeOff && !plane->levelCompleted;
    }
}

}  // namespace

// True when a point and its margin lie inside the spot. The box test is a cheap first cut: extents
// of 2 with a margin of 0.5 allow 1.5 from the centre, and a margin larger than the extents holds
// nothing.
bool Sight::Spot::Holds(const Vec3& p, float margin) const {
    if (std::abs(p.x - at.x) > extents.x - margin || std::abs(p.z - at.z) > extents.z - margin)
        return false;
    // A bounding box is larger than a turned or round volume, so the volume itself is asked about
    // the point and four neighbours along x and z. The volume's mid height is used because the
    // player's own height may lie outside it.
    if (!volume) return true;
    // The point and its margin around it, at the volume's own height.
    const float y = volume->bounds().center.y;
    for (const Vec3& d : {Vec3(0.f), Vec3(margin, 0, 0), Vec3(-margin, 0, 0), Vec3(0, 0, margin),
                          Vec3(0, 0, -margin)})
        if (!volume->ContainsPoint(Vec3(p.x, y, p.z) + d)) return false;
    return true;
}

// Null when there are no pads; on equal prices the earlier pad wins. The pointer leads into this
// Sight's own vector and dies with it.
const Sight::Pad* Sight::CheapestPad() const {
    const Pad* best = nullptr;
    for (const Pad& p : pads)
        if (!best || p.price < best->price) best = &p;
    return best;
}

// Without a player this gives the origin, which callers cannot tell from a real position there.
Vec3 PlayerPosition() {
    const Player* p = Player::Instance();
    return p ? p->transform().position() : Vec3(0.f);
}

template <class T>
void Find(engine::World& world, std::vector<Catalogue::Entry<T>>& out) {
    // Cleared first, so no entry of an earlier search survives; each new one pairs the pointer
    // with its object's handle.
    out.clear();
    for (T* part : world.FindBehaviours<T>()) out.push_back({part->object().handle(), part});
}

// Objects created after this call stay unseen by Look until the next one. The advert pointer keeps
// its former value when the world has no services, while the review view is replaced each time, by
// null if none is found.
void Catalogue::Refresh(engine::World& world) {
    Find(world, cash);
    Find(world, trays);
    Find(world, pads);
    Find(world, desks);
    Find(world, scanners);
    Find(world, cars);
    Find(world, buses);
    review = world.FindBehaviour<engine::ReviewDialogView>();
    if (auto* services = world.GetSubsystem<engine::Services>())
        adverts = &services->localAdverts();
}

Sight Look(const Catalogue& catalogue) {
    Sight s;
    // Looked at before the managers are checked, so the dialog can be dismissed even outside a
    // level.
    if (const engine::ReviewDialogView* review = catalogue.review;
        review && Shown(review->dialog())) {
        const engine::SceneObject* notNow = review->button("NotNow");
        s.dismissButton = notNow ? Pressable(notNow->GetComponent<engine::Button>()) : nullptr;
    }
    const GameManager* game = GameManager::Instance();
    const UIManager* hud = UIManager::Instance();
    const Player* player = Player::Instance();
    // From here on the snapshot may be returned partly filled: without a game or HUD inLevel is
    // not set, and without a player just the level-complete button is added.
    if (!game || !hud) return s;
    s.inLevel = true;
    if (Shown(hud->levelCompleteUI)) s.levelCompleteButton = Pressable(hud->levelCompleteButton);
    if (!player) return s;
    // Other advert formats do not count as showing.
    if (catalogue.adverts && catalogue.adverts->showing())
        s.advertShowing = catalogue.adverts->showing()->format == engine::AdFormat::Rewarded;
    s.controlsHeld = hud->controlsHeld();
    s.player = player->transform().position();
    s.driving = player->isDriving ? player->_Vehical : nullptr;
    s.carried = static_cast<int>(player->lauggages.size());
    s.carryCapacity = player->capacity();
    // The upgrade pass compares prices with this balance, and the vehicle pass picks the parking
    // place by the layout below, so both must be set before those calls.
    s.money = hud->money;
    s.layout = game->level;

    if (hud->getOutButton) s.getOutButton = Pressable(hud->getOutButton);

    for (const Money* m : Catalogue::Alive(catalogue.cash))
        if (Lying(*m)) s.cash.push_back(m->transform().position());
    for (MoneyStacker* t : Catalogue::Alive(catalogue.trays)) {
        // Counted as at the desks, with extra money as one item; a tray with neither is not
        // listed.
        const int items = static_cast<int>(t->moneyStack.size()) + (t->extraMoney > 0 ? 1 : 0);
        const engine::Collider* volume = t->object().GetComponent<engine::Collider>();
        if (items > 0 && Shown(&t->object()) && Live(volume))
            s.trays.push_back({t, SpotOf(*volume), items});
    }
    for (UnlockPad* pad : Catalogue::Alive(catalogue.pads)) {
        // Pads already paid for, in the middle of unlocking or belonging to another layout are no
        // targets.
        if (!pad->isLock || pad->unlocking() || !pad->inRunningLayout()) continue;
        if (pad->unlockMoney <= 0 || !Shown(&pad->object()) || !Live(pad->trigger)) continue;
        s.pads.push_back({pad, SpotOf(*pad->trigger), pad->unlockMoney});
    }
    LookAtUpgrades(s);
    // Must run before LookAtVehicles, which reads the desks gathered here.
    LookAtStations(catalogue, s);
    LookAtVehicles(catalogue, s);
    return s;
}

}  // namespace app
