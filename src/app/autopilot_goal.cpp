#include "app/autopilot_goal.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot_steering.h"
#include "platform/ui/rect_element.h"
#include "stations/unlock_pad.h"

namespace app {
namespace {

using engine::Vec3;
using Status = Goal::Status;

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Within this distance of a lying item the player's body has touched it.
constexpr float kTouch = 0.45f;
// How far inside a volume the player aims to stand.
constexpr float kInside = 0.35f;

// Standing in a volume: the stations act when the player walks in, so a
// stay that brings nothing for `patience` seconds steps out and in again.
class StandIn {
public:
    explicit StandIn(float patience) : patience_(patience) {}
    // Steers toward the spot and stands in it; true while standing inside.
    // `progress`: the stay paid off this frame.
    bool Step(const Sight::Spot& spot, const Vec3& player, Steering& steer, float elapsed,
              bool progress) {
        if (elapsed < backOffUntil_) {
            const Vec3 away = player - spot.at;
            const float n = std::hypot(away.x, away.z);
            const Vec3 dir = n > 0.1f ? away / n : Vec3(1.f, 0.f, 0.f);
            steer.WalkTo(spot.at + dir * (std::max(spot.extents.x, spot.extents.z) + 2.f));
            return false;
        }
        if (!spot.Holds(player, kInside)) {
            steer.WalkTo(spot.at);
            lastProgress_ = elapsed;
            return false;
        }
        steer.Hold();
        if (progress) lastProgress_ = elapsed;
        if (elapsed - lastProgress_ > patience_) {
            backOffUntil_ = elapsed + kBackOff;
            ++backOffs_;
        }
        return true;
    }
    // Times it stepped out without the stay paying off.
    int backOffs() const { return backOffs_; }

private:
    static constexpr float kBackOff = 0.8f;
    float patience_;
    float lastProgress_ = 0.f;
    float backOffUntil_ = -1.f;
    int backOffs_ = 0;
};

bool CashStillAt(const Sight& s, const Vec3& at) {
    for (const Vec3& c : s.cash)
        if (Flat(c, at) < 0.05f) return true;
    return false;
}

class CollectCashGoal final : public Goal {
public:
    explicit CollectCashGoal(const Vec3& at) : Goal("collect cash", 20.f), at_(at) {}
    Status Step(const Sight& s, Steering& steer, float) override {
        if (!CashStillAt(s, at_)) return Status::Done;
        // Walk through the item rather than stopping short of it.
        if (Flat(s.player, at_) < kTouch)
            steer.Hold();
        else
            steer.WalkTo(at_);
        return Status::Running;
    }

private:
    Vec3 at_;
};

const Sight::Tray* FindTray(const Sight& s, const MoneyStacker* tray) {
    for (const Sight::Tray& t : s.trays)
        if (t.tray == tray) return &t;
    return nullptr;
}

class EmptyTrayGoal final : public Goal {
public:
    explicit EmptyTrayGoal(const Sight::Tray& tray)
        : Goal("empty tray", 30.f), tray_(tray.tray), spot_(tray.spot), items_(tray.items) {
        target_ = tray_;
    }
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        const Sight::Tray* t = FindTray(s, tray_);
        if (!t) return Status::Done;
        const bool took = t->items < items_;
        items_ = t->items;
        stand_.Step(spot_, s.player, steer, elapsed, took);
        return stand_.backOffs() > 2 ? Status::Failed : Status::Running;
    }

private:
    const MoneyStacker* tray_;
    Sight::Spot spot_;
    int items_;
    StandIn stand_{2.5f};
};

const Sight::Pad* FindPad(const Sight& s, const UnlockPad* pad) {
    for (const Sight::Pad& p : s.pads)
        if (p.pad == pad) return &p;
    return nullptr;
}

class PayPadGoal final : public Goal {
public:
    explicit PayPadGoal(const Sight::Pad& pad)
        : Goal("pay pad", 45.f), pad_(pad.pad), spot_(pad.spot), price_(pad.price) {
        target_ = pad_;
    }
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        const Sight::Pad* pad = FindPad(s, pad_);
        if (!pad) return Status::Done;  // unlocked (or gone with its group)
        const bool paid = pad->price < price_;
        price_ = pad->price;
        const bool on = stand_.Step(spot_, s.player, steer, elapsed, paid);
        // Nothing more to pay with, or a pad that takes nothing.
        if ((on && s.money <= 0) || stand_.backOffs() > 2) return Status::Failed;
        return Status::Running;
    }

private:
    const UnlockPad* pad_;
    Sight::Spot spot_;
    int price_;
    // The pad waits a moment (and an advert pad runs its ring) first.
    StandIn stand_{3.5f};
};

class BuyUpgradesGoal final : public Goal {
public:
    explicit BuyUpgradesGoal(std::vector<int> entries)
        : Goal("buy upgrade", 40.f), entries_(std::move(entries)) {}
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        if (!s.upgradeBoxOpen) return Status::Failed;
        // What a tap started (an advert, a purchase) plays out first.
        if (s.advertShowing) {
            steer.Hold();
            tapped_ = elapsed;
            return Status::Running;
        }
        if (!s.upgradeBox.Holds(s.player, kInside)) {
            if (bought_ > 0) return Status::Done;
            steer.WalkTo(s.upgradeBox.at);
            return Status::Running;
        }
        steer.Hold();
        if (tapped_ >= 0.f && elapsed - tapped_ < kSettle) return Status::Running;
        if (!s.upgradePanelShown) {
            // A purchase may close the panel (the first one of a departures
            // level turns the camera to the clerk it hires).
            if (bought_ > 0) return Status::Done;
            if (onSince_ < 0.f) onSince_ = elapsed;
            // The ring takes a second; a panel that does not come is closed to us.
            return elapsed - onSince_ > 3.f ? Status::Failed : Status::Running;
        }
        for (auto e = entries_.begin(); e != entries_.end(); ++e)
            for (const Sight::Upgrade& u : s.upgrades)
                if (u.entry == *e && u.buy) {
                    steer.Tap(*u.buy);
                    tapped_ = elapsed;
                    ++bought_;
                    entries_.erase(e);
                    return Status::Running;
                }
        return bought_ > 0 ? Status::Done : Status::Failed;
    }

private:
    // A purchase (or an advert's reward) shows on the panel a moment later.
    static constexpr float kSettle = 0.6f;
    std::vector<int> entries_;
    float onSince_ = -1.f;
    float tapped_ = -1.f;
    int bought_ = 0;
};

class HireWorkerGoal final : public Goal {
public:
    explicit HireWorkerGoal(const Sight::Spot& spot) : Goal("hire driver", 25.f), spot_(spot) {}
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        if (s.advertShowing) {
            steer.Hold();
            return Status::Running;
        }
        if (!s.driverForHire) return s.busHired ? Status::Done : Status::Failed;
        // The ring fills while the player stays; an advert hire needs a
        // moment more for its reward.
        stand_.Step(spot_, s.player, steer, elapsed, false);
        return stand_.backOffs() > 2 ? Status::Failed : Status::Running;
    }

private:
    Sight::Spot spot_;
    StandIn stand_{4.f};
};

class TapButtonGoal final : public Goal {
public:
    TapButtonGoal(std::string name, engine::RectElement* button)
        : Goal(std::move(name), 5.f), button_(button) {}
    Status Step(const Sight&, Steering& steer, float elapsed) override {
        steer.Hold();
        if (!tapped_) {
            if (button_) steer.Tap(*button_);
            tapped_ = true;
            tappedAt_ = elapsed;
        }
        // What the tap starts needs a moment before the next look.
        return elapsed - tappedAt_ > 0.5f ? Status::Done : Status::Running;
    }

private:
    engine::RectElement* button_;
    bool tapped_ = false;
    float tappedAt_ = 0.f;
};

const Sight::Desk* FindDesk(const Sight& s, const StaffedDesk* desk) {
    for (const Sight::Desk& d : s.desks)
        if (d.desk == desk) return &d;
    return nullptr;
}

class WorkDeskGoal final : public Goal {
public:
    explicit WorkDeskGoal(const Sight::Desk& desk)
        : Goal("work desk", 25.f), desk_(desk.desk), spot_(desk.serve) {
        target_ = desk_;
    }
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        const Sight::Desk* d = FindDesk(s, desk_);
        if (!d) return Status::Failed;
        if (!spot_.Holds(s.player, kInside)) {
            steer.WalkTo(spot_.at);
            return Status::Running;
        }
        steer.Hold();
        const bool busy = d->notes > 0 || (!d->clerk && d->queue > 0);
        if (busy) idleSince_ = elapsed;
        // Nobody to serve and nothing to collect for a moment, or long
        // enough here that the plan deserves another look.
        if (elapsed - idleSince_ > 1.5f || elapsed > 15.f) return Status::Done;
        return Status::Running;
    }

private:
    const StaffedDesk* desk_;
    Sight::Spot spot_;
    float idleSince_ = 0.f;
};

const Sight::Stock* FindStock(const Sight& s, const SecurityScanner* scanner) {
    for (const Sight::Stock& st : s.stocks)
        if (st.scanner == scanner) return &st;
    return nullptr;
}

class PickSuitcasesGoal final : public Goal {
public:
    explicit PickSuitcasesGoal(const Sight::Stock& stock)
        : Goal("pick suitcases", 30.f), scanner_(stock.scanner), spot_(stock.pick) {
        target_ = scanner_;
    }
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        const Sight::Stock* st = FindStock(s, scanner_);
        if (!st) return Status::Failed;
        if (s.carried >= s.carryCapacity) return Status::Done;
        if (s.hasCar && s.carried + s.car.load >= s.car.capacity) return Status::Done;
        const bool gained = s.carried > carried_;
        carried_ = s.carried;
        const bool on = stand_.Step(spot_, s.player, steer, elapsed, gained);
        if (on && st->suitcases == 0) return s.carried > 0 ? Status::Done : Status::Failed;
        if (stand_.backOffs() > 2) return s.carried > 0 ? Status::Done : Status::Failed;
        return Status::Running;
    }

private:
    const SecurityScanner* scanner_;
    Sight::Spot spot_;
    int carried_ = 0;
    StandIn stand_{1.5f};
};

class LoadCarGoal final : public Goal {
public:
    LoadCarGoal() : Goal("load car", 25.f) {}
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        if (s.carried == 0) return Status::Done;
        if (!s.hasCar || s.driving) return Status::Failed;
        const bool gave = carried_ >= 0 && s.carried < carried_;
        carried_ = s.carried;
        // The car takes a stack from a player who walks into it.
        stand_.Step(s.car.handOver, s.player, steer, elapsed, gave);
        return stand_.backOffs() > 3 ? Status::Failed : Status::Running;
    }

private:
    int carried_ = -1;
    StandIn stand_{2.f};
};

class DriveVehicleGoal final : public Goal {
public:
    DriveVehicleGoal(bool bus, bool pickupFirst)
        : Goal(bus ? "drive bus" : "drive car", 150.f), bus_(bus), pickupFirst_(pickupFirst) {}
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        if (!(bus_ ? s.hasBus : s.hasCar)) return Status::Failed;
        const Sight::Vehicle& car = bus_ ? s.bus : s.car;
        if (!s.driving) {
            if (phase_ != Phase::Board) return Status::Done;  // out again
            if (bus_ && s.busHired) return Status::Failed;
            if (s.carried > 0) return Status::Failed;  // a carried stack keeps the player out
            steer.WalkTo(car.at);
            return Status::Running;
        }
        if (s.driving != car.vehicle) return Status::Failed;
        if (phase_ == Phase::Board) {
            phase_ = pickupFirst_ ? Phase::ToPickup : Phase::ToDrop;
            since_ = elapsed;
        }
        switch (phase_) {
            case Phase::ToPickup:
                if (Arrive(s, car.pickup, steer, elapsed)) Next(Phase::AtPickup, elapsed);
                break;
            case Phase::AtPickup:
                steer.Hold();
                // Travellers walk over from the stop: give them time.
                if (Settled(car.load, elapsed, 5.f) || car.load >= car.capacity)
                    Next(car.load > 0 ? Phase::ToDrop : Phase::Home, elapsed);
                break;
            case Phase::ToDrop:
                if (car.load == 0)
                    Next(Phase::Home, elapsed);
                else if (Arrive(s, car.drop, steer, elapsed))
                    Next(Phase::AtDrop, elapsed);
                else if (Stalled(car.at, car.drop.at, elapsed))
                    Next(Phase::Retreat, elapsed);
                break;
            case Phase::Retreat:
                // Wedged on the way (a route the walkers' floor has and a
                // vehicle does not fit, or a crowd): back to where it parks,
                // whose way to the zone is the open one, and on again.
                if (Flat(car.at, car.home) > kRetreatNear && elapsed - since_ < kRetreatSeconds)
                    steer.DriveTo(car.at, car.home);
                else
                    Next(Phase::ToDrop, elapsed);
                break;
            case Phase::AtDrop:
                steer.Hold();
                if (car.load == 0 || Settled(car.load, elapsed, 3.f)) Next(Phase::Home, elapsed);
                break;
            case Phase::Home:
                if (Flat(car.at, car.home) > 1.5f && elapsed - since_ < 30.f) {
                    steer.DriveTo(car.at, car.home);
                } else {
                    steer.Hold();
                    if (s.getOutButton && !tapped_) {
                        steer.Tap(*s.getOutButton);
                        tapped_ = true;
                    }
                }
                break;
            case Phase::Board:
                break;
        }
        return Status::Running;
    }

private:
    enum class Phase { Board, ToPickup, AtPickup, ToDrop, AtDrop, Home, Retreat };
    static constexpr float kStallSeconds = 8.f;
    static constexpr float kRetreatNear = 3.f;
    static constexpr float kRetreatSeconds = 30.f;
    // No nearer to `goal` by a metre for a while.
    bool Stalled(const Vec3& at, const Vec3& goal, float elapsed) {
        const float d = Flat(at, goal);
        if (d < nearest_ - 1.f) {
            nearest_ = d;
            nearestAt_ = elapsed;
        }
        return elapsed - nearestAt_ > kStallSeconds;
    }
    bool bus_;
    bool pickupFirst_;
    void Next(Phase p, float elapsed) {
        nearest_ = 1e9f;
        nearestAt_ = elapsed;
        phase_ = p;
        since_ = elapsed;
        lastLoad_ = -1;
    }
    // Drives toward the zone; true once the car stands in it.
    bool Arrive(const Sight& s, const Sight::Spot& zone, Steering& steer, float) {
        const Vec3 at = (bus_ ? s.bus : s.car).at;
        if (zone.Holds(at, 0.5f)) {
            steer.Hold();
            return true;
        }
        steer.DriveTo(at, zone.at);
        return false;
    }
    // The load has not changed for a while.
    bool Settled(int load, float elapsed, float patience) {
        if (load != lastLoad_) {
            lastLoad_ = load;
            loadSince_ = elapsed;
        }
        return elapsed - loadSince_ > patience;
    }
    Phase phase_ = Phase::Board;
    float nearest_ = 1e9f;
    float nearestAt_ = 0.f;
    float since_ = 0.f;
    int lastLoad_ = -1;
    float loadSince_ = 0.f;
    bool tapped_ = false;
};

class WaitGoal final : public Goal {
public:
    explicit WaitGoal(float seconds) : Goal("wait", seconds + 1.f), seconds_(seconds) {}
    Status Step(const Sight&, Steering& steer, float elapsed) override {
        steer.Hold();
        return elapsed >= seconds_ ? Status::Done : Status::Running;
    }

private:
    float seconds_;
};

}  // namespace

std::unique_ptr<Goal> CollectCash(const Vec3& at) {
    return std::make_unique<CollectCashGoal>(at);
}
std::unique_ptr<Goal> EmptyTray(const Sight::Tray& tray) {
    return std::make_unique<EmptyTrayGoal>(tray);
}
std::unique_ptr<Goal> PayPad(const Sight::Pad& pad) {
    return std::make_unique<PayPadGoal>(pad);
}
std::unique_ptr<Goal> BuyUpgrades(std::vector<int> entries) {
    return std::make_unique<BuyUpgradesGoal>(std::move(entries));
}
std::unique_ptr<Goal> HireWorker(const Sight::Spot& spot) {
    return std::make_unique<HireWorkerGoal>(spot);
}
std::unique_ptr<Goal> TapButton(std::string name, engine::RectElement* button) {
    return std::make_unique<TapButtonGoal>(std::move(name), button);
}
std::unique_ptr<Goal> WorkDesk(const Sight::Desk& desk) {
    return std::make_unique<WorkDeskGoal>(desk);
}
std::unique_ptr<Goal> PickSuitcases(const Sight::Stock& stock) {
    return std::make_unique<PickSuitcasesGoal>(stock);
}
std::unique_ptr<Goal> LoadCar() {
    return std::make_unique<LoadCarGoal>();
}
std::unique_ptr<Goal> DriveVehicle(bool bus, bool pickupFirst) {
    return std::make_unique<DriveVehicleGoal>(bus, pickupFirst);
}
std::unique_ptr<Goal> Wait(float seconds) {
    return std::make_unique<WaitGoal>(seconds);
}

}  // namespace app
