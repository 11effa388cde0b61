#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "core/upgrade_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"

namespace app {
namespace {

using engine::Vec3;

// Seconds between looks at the scene while a goal runs, and between finding
// its parts afresh (pools add cash items as the game goes).
constexpr float kLookEvery = 0.2f;
constexpr float kCatalogueEvery = 2.f;
// After the upgrade box turned the bot away, it tries again this much later.
constexpr float kUpgradeRetry = 30.f;
// A tray, desk, stock or pad whose goal failed or timed out is left alone
// this long (something in the way, a volume that gives nothing).
constexpr float kShunSeconds = 30.f;
// A car trip whose load found no taker (no aeroplane at its stand) is tried
// again this much later.
constexpr float kTripRetry = 20.f;
constexpr const char* kDismissGoal = "dismiss dialog";
// The hired driver's time is topped up (an advert's worth) once less than
// this is left. Each top-up also sets the length of the next hire, so it is
// made while well over the advert's worth is left.
constexpr float kTopUpBelow = 40.f;

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// How near the navigation mesh must lead to a thing for the bot to go for it.
constexpr float kReachable = 1.2f;

// The nearest item the player can walk to (cash lying beyond a wall, such as
// the other layout's, is not for this level).
template <class T, class At>
const T* Nearest(const std::vector<T>& items, const Vec3& from, const Steering& steering, At at) {
    std::vector<std::pair<float, const T*>> byDistance;
    for (const T& item : items) byDistance.emplace_back(Flat(at(item), from), &item);
    std::sort(byDistance.begin(), byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, item] : byDistance)
        if (steering.Reaches(from, at(*item), kReachable)) return item;
    return nullptr;
}

// The upgrades of an arrival level worth buying now, the one that frees the
// station holding the most travellers up first: officers for the desks'
// queues, seats for the bus stop, room in the car for the claim. Money
// buys what the next pad leaves over; advert-only levels cost nothing.
std::vector<int> ArrivalUpgrades(const Sight& s, int reserve) {
    auto holdUp = [&s](int entry) {
        switch (entry) {
            // Officers also free the bot from serving the desks itself.
            case UpgradeManager::kImmigration:
                return s.immigrationWaiting + 10;
            case UpgradeManager::kBus:
                return s.busStopWaiting;
            case UpgradeManager::kLuggage:
                return s.claimWaiting + s.planeHold / 4;
            default:
                return 0;
        }
    };
    std::vector<const Sight::Upgrade*> wanted;
    for (const Sight::Upgrade& u : s.upgrades) wanted.push_back(&u);
    std::stable_sort(wanted.begin(), wanted.end(), [&](const auto* a, const auto* b) {
        return holdUp(a->entry) > holdUp(b->entry);
    });
    std::vector<int> plan;
    int left = s.money - reserve;
    for (const Sight::Upgrade* u : wanted) {
        if (!u->advert && u->price > left) continue;
        if (!u->advert) left -= u->price;
        plan.push_back(u->entry);
    }
    return plan;
}

}  // namespace

Autopilot::Autopilot(engine::World& world, Settings settings)
    : world_(world), settings_(settings), steering_(world) {}

Autopilot::~Autopilot() = default;

bool Autopilot::Shunned(const void* target, float now) const {
    for (const auto& [t, until] : shunned_)
        if (t == target && now < until) return true;
    return false;
}

std::unique_ptr<Goal> Autopilot::Choose() const {
    Sight s = sight_;
    const float now = static_cast<float>(world_.clock().time());
    // What failed a moment ago is out of the plan for a while.
    std::erase_if(s.trays, [&](const Sight::Tray& t) { return Shunned(t.tray, now); });
    std::erase_if(s.desks, [&](const Sight::Desk& d) { return Shunned(d.desk, now); });
    std::erase_if(s.stocks, [&](const Sight::Stock& st) { return Shunned(st.scanner, now); });
    std::erase_if(s.pads, [&](const Sight::Pad& p) { return Shunned(p.pad, now); });
    if (s.levelCompleteButton)
        return settings_.tapLevelComplete ? TapButton("tap level complete", s.levelCompleteButton)
                                          : Wait(1.f);
    // At the wheel (a trip that ran out of time): carry on with the trip.
    if (s.driving) {
        if (s.hasCar && s.driving == s.car.vehicle)
            return DriveVehicle(false, s.returnTrip && s.car.load == 0);
        if (s.hasBus && s.driving == s.bus.vehicle) return DriveVehicle(true, s.bus.load == 0);
        if (s.getOutButton) return TapButton("get out", s.getOutButton);
        return Wait(0.5f);
    }
    const Sight::Pad* cheapest = s.CheapestPad();
    if (cheapest && cheapest->price <= s.money) return PayPad(*cheapest);
    // Arrivals: the bot spends like a player, on the workers and capacity
    // that take its own jobs off its hands, before it does them itself.
    if (s.returnTrip && s.carried == 0) {
        if (s.hasBus && s.driverForHire && !Shunned(s.driverHire.volume, now))
            return HireWorker(s.driverHire);
        if (s.driverTimeButton && s.driverTimeLeft < kTopUpBelow)
            return TapButton("more driver time", s.driverTimeButton);
        if (now - upgradeRefused_ > kUpgradeRetry) {
            std::vector<int> plan = ArrivalUpgrades(s, cheapest ? cheapest->price : 0);
            if (!plan.empty()) return BuyUpgrades(std::move(plan));
        }
    }
    const bool tripWorthIt = now - tripRefused_ > kTripRetry;
    // The bus: a load of travellers for the aeroplane (or from it).
    if (s.hasBus && !s.busHired && s.carried == 0 && tripWorthIt && s.busStopWaiting > 0) {
        const int wanted =
            s.returnTrip ? s.bus.capacity : std::min(s.bus.capacity, s.planeWantsTravellers);
        if ((s.returnTrip || s.planeAtStand) && wanted > 0 && s.busStopWaiting >= wanted)
            return DriveVehicle(true, true);
    }
    // The luggage run. Departures: what is carried goes into the car, a full
    // car (or one holding what the aeroplane still wants) goes out.
    // Arrivals: the car fetches the hold's suitcases for the claim.
    if (s.hasCar && s.returnTrip && s.carried == 0 && tripWorthIt &&
        (s.car.load > 0 || s.planeHold > 0))
        return DriveVehicle(false, s.car.load == 0);
    if (s.hasCar && !s.returnTrip) {
        const Sight::Vehicle& car = s.car;
        // A carried stack keeps the player out of both vehicles: into the
        // car it goes first (the car takes what it can).
        if (s.carried > 0) return LoadCar();
        // The aeroplane takes what its flight still wants, while it stands.
        const bool planeTakes = s.planeAtStand && s.planeWants > 0;
        const bool worthATrip = car.load >= std::min(car.capacity, s.planeWants);
        if (s.carried == 0 && tripWorthIt && planeTakes && car.load > 0 && worthATrip)
            return DriveVehicle(false, false);
        if (s.carried < s.carryCapacity && s.carried + car.load < car.capacity) {
            const Sight::Stock* fullest = nullptr;
            for (const Sight::Stock& st : s.stocks)
                if (st.suitcases > 0 && (!fullest || st.suitcases > fullest->suitcases))
                    fullest = &st;
            if (fullest) return PickSuitcases(*fullest);
        }
    }
    if (const Vec3* cash = Nearest(s.cash, s.player, steering_, [](const Vec3& c) { return c; }))
        return CollectCash(*cash);
    if (const Sight::Tray* tray =
            Nearest(s.trays, s.player, steering_, [](const Sight::Tray& t) { return t.spot.at; }))
        return EmptyTray(*tray);
    // The desks: serve a queue that has no clerk, collect the notes.
    {
        const Sight::Desk* pick = nullptr;
        auto work = [](const Sight::Desk& d) { return d.notes + (d.clerk ? 0 : d.queue * 5); };
        for (const Sight::Desk& d : s.desks)
            if (work(d) > (pick ? work(*pick) : 0)) pick = &d;
        if (pick) return WorkDesk(*pick);
    }
    // What is left over after the next pad goes into the airport's capacity.
    if (now - upgradeRefused_ > kUpgradeRetry) {
        const int reserve = cheapest ? cheapest->price : 0;
        const Sight::Upgrade* pick = nullptr;
        for (const Sight::Upgrade& u : s.upgrades)
            if (!u.advert && u.price + reserve <= s.money && (!pick || u.price < pick->price))
                pick = &u;
        if (pick) return BuyUpgrades({pick->entry});
    }
    // Suitcases left in the car, travellers at the stop: out they go when
    // nothing else needs doing.
    if (s.hasCar && !s.returnTrip && s.carried == 0 && s.car.load > 0 && tripWorthIt &&
        s.planeAtStand && s.planeWants > 0)
        return DriveVehicle(false, false);
    if (s.hasBus && !s.busHired && s.carried == 0 && s.busStopWaiting > 0 && tripWorthIt)
        return DriveVehicle(true, true);
    // Nothing else to do: a part payment brings the next pad nearer.
    if (cheapest && s.money > 0) return PayPad(*cheapest);
    return Wait(1.f);
}

void Autopilot::Begin(std::unique_ptr<Goal> goal, float now) {
    goal_ = std::move(goal);
    goalStart_ = now;
    goalStartLoad_ = sight_.hasCar ? sight_.car.load : 0;
    tripMaxLoad_ = 0;
    if (goal_)
        engine::LogInfo("autopilot: " + goal_->name() + " (money " + std::to_string(sight_.money) +
                        ", at " + std::to_string(sight_.player.x) + " " +
                        std::to_string(sight_.player.z) + ")");
}

void Autopilot::AfterFrame() {
    const float now = static_cast<float>(world_.clock().time());
    const auto* scenes = world_.GetSubsystem<engine::SceneManager>();
    const int scene = scenes ? scenes->activeSceneIndex() : -1;
    const void* game = GameManager::Instance();
    // A new scene: everything seen before is gone. Its objects start in the
    // next frame, so the bot looks from the frame after that, as a player
    // sees the scene once it is drawn.
    if (scene != lookedAtScene_ || game != lookedAtGame_) {
        lookedAtScene_ = scene;
        lookedAtGame_ = game;
        goal_.reset();
        steering_.Reset();
        steering_.Apply(PlayerPosition(), now);
        lastLook_ = -1e9f;
        lastCatalogue_ = -1e9f;
        return;
    }
    if (now - lastCatalogue_ >= kCatalogueEvery) {
        catalogue_.Refresh(world_);
        lastCatalogue_ = now;
    }
    if (now - lastLook_ >= kLookEvery || !goal_) {
        sight_ = Look(catalogue_);
        lastLook_ = now;
    } else {
        sight_.player = PlayerPosition();
    }
    // A dialog over the game (the review prompt) is answered "not now"
    // first, whatever the plan was: a player would not play on behind it.
    if (sight_.dismissButton) {
        if (goalName() != kDismissGoal) Begin(TapButton(kDismissGoal, sight_.dismissButton), now);
        steering_.Hold();
        if (goal_->Step(sight_, steering_, now - goalStart_) != Goal::Status::Running)
            goal_.reset();
        steering_.Apply(PlayerPosition(), now);
        return;
    }
    if (!sight_.inLevel) {
        goal_.reset();
        steering_.Hold();
        steering_.Apply(sight_.player, now);
        return;
    }
    // A camera move or the celebration holds the joystick: keep still,
    // though the level-complete control may already show.
    if (sight_.controlsHeld && !sight_.levelCompleteButton) {
        steering_.Hold();
        steering_.Apply(sight_.player, now);
        return;
    }
    // A rewarded advert the bot asked for covers the game: nothing to do
    // but wait for it (the goals that ask for one wait on their own).
    if (sight_.advertShowing &&
        (!goal_ || (goal_->name() != "buy upgrade" && goal_->name() != "hire driver"))) {
        steering_.Hold();
        steering_.Apply(sight_.player, now);
        goalStart_ += world_.clock().deltaTime();
        return;
    }
    if (!goal_) Begin(Choose(), now);

    if (sight_.hasBus) tripMaxLoad_ = std::max(tripMaxLoad_, sight_.bus.load);
    steering_.Hold();
    const Goal::Status status = goal_->Step(sight_, steering_, now - goalStart_);
    const bool timedOut = now - goalStart_ > goal_->timeout();
    if (status != Goal::Status::Running || timedOut) {
        if (status != Goal::Status::Done)
            engine::LogInfo("autopilot: " + goal_->name() + (timedOut ? " timed out" : " failed") +
                            " at " + std::to_string(sight_.player.x) + " " +
                            std::to_string(sight_.player.z));
        if (goal_->name() == "buy upgrade" && status != Goal::Status::Done) upgradeRefused_ = now;
        // A pad that stops taking money just means the balance ran out.
        const bool shun =
            timedOut || (status == Goal::Status::Failed && goal_->name() != "pay pad");
        if (goal_->target() && status != Goal::Status::Done && shun) {
            std::erase_if(shunned_, [&](const auto& e) { return now >= e.second; });
            shunned_.emplace_back(goal_->target(), now + kShunSeconds);
        }
        goal_.reset();
    }
    const Vec3 body = sight_.driving ? PlayerPosition() : sight_.player;
    steering_.Apply(body, now);
}

}  // namespace app
