#include "app/autopilot_goal.h"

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
        : Goal("empty tray", 30.f), tray_(tray.tray), spot_(tray.spot) {}
    Status Step(const Sight& s, Steering& steer, float) override {
        if (!FindTray(s, tray_)) return Status::Done;
        if (spot_.Holds(s.player, kInside))
            steer.Hold();
        else
            steer.WalkTo(spot_.at);
        return Status::Running;
    }

private:
    const MoneyStacker* tray_;
    Sight::Spot spot_;
};

const Sight::Pad* FindPad(const Sight& s, const UnlockPad* pad) {
    for (const Sight::Pad& p : s.pads)
        if (p.pad == pad) return &p;
    return nullptr;
}

class PayPadGoal final : public Goal {
public:
    explicit PayPadGoal(const Sight::Pad& pad)
        : Goal("pay pad", 45.f), pad_(pad.pad), spot_(pad.spot), price_(pad.price) {}
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        const Sight::Pad* pad = FindPad(s, pad_);
        if (!pad) return Status::Done;  // unlocked (or gone with its group)
        if (!spot_.Holds(s.player, kInside)) {
            steer.WalkTo(spot_.at);
            return Status::Running;
        }
        steer.Hold();
        if (pad->price < price_) {
            price_ = pad->price;
            lastPaid_ = elapsed;
        } else if (onSince_ < 0.f) {
            onSince_ = elapsed;
            lastPaid_ = elapsed;
        }
        // Nothing more to pay with, or the pad takes nothing.
        if (s.money <= 0 || elapsed - lastPaid_ > 4.f) return Status::Failed;
        return Status::Running;
    }

private:
    const UnlockPad* pad_;
    Sight::Spot spot_;
    int price_;
    float onSince_ = -1.f;
    float lastPaid_ = 0.f;
};

class BuyUpgradeGoal final : public Goal {
public:
    explicit BuyUpgradeGoal(int entry) : Goal("buy upgrade", 20.f), entry_(entry) {}
    Status Step(const Sight& s, Steering& steer, float elapsed) override {
        if (!s.upgradeBoxOpen) return Status::Failed;
        if (!s.upgradeBox.Holds(s.player, kInside)) {
            steer.WalkTo(s.upgradeBox.at);
            return Status::Running;
        }
        steer.Hold();
        if (tapped_ >= 0.f) return elapsed - tapped_ > 0.3f ? Status::Done : Status::Running;
        if (!s.upgradePanelShown) {
            if (onSince_ < 0.f) onSince_ = elapsed;
            // The ring takes a second; a panel that does not come is closed to us.
            return elapsed - onSince_ > 3.f ? Status::Failed : Status::Running;
        }
        for (const Sight::Upgrade& u : s.upgrades)
            if (u.entry == entry_ && u.buy) {
                steer.Tap(*u.buy);
                tapped_ = elapsed;
                return Status::Running;
            }
        return Status::Failed;
    }

private:
    int entry_;
    float onSince_ = -1.f;
    float tapped_ = -1.f;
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
std::unique_ptr<Goal> BuyUpgrade(int entry) {
    return std::make_unique<BuyUpgradeGoal>(entry);
}
std::unique_ptr<Goal> TapButton(std::string name, engine::RectElement* button) {
    return std::make_unique<TapButtonGoal>(std::move(name), button);
}
std::unique_ptr<Goal> Wait(float seconds) {
    return std::make_unique<WaitGoal>(seconds);
}

}  // namespace app
