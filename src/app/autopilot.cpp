#include "app/autopilot.h"

#include <cmath>
#include <limits>

#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"

namespace app {
namespace {

using engine::Vec3;

// Seconds between looks at the scene while a goal runs.
constexpr float kLookEvery = 0.2f;
// After the upgrade box turned the bot away, it tries again this much later.
constexpr float kUpgradeRetry = 30.f;

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

template <class T, class At>
const T* Nearest(const std::vector<T>& items, const Vec3& from, At at) {
    const T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const T& item : items) {
        const float d = Flat(at(item), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = &item;
        }
    }
    return best;
}

}  // namespace

Autopilot::Autopilot(engine::World& world, Settings settings)
    : world_(world), settings_(settings), steering_(world) {}

Autopilot::~Autopilot() = default;

std::unique_ptr<Goal> Autopilot::Choose() const {
    const Sight& s = sight_;
    const float now = static_cast<float>(world_.clock().time());
    if (s.levelCompleteButton)
        return settings_.tapLevelComplete ? TapButton("tap level complete", s.levelCompleteButton)
                                          : Wait(1.f);
    if (s.driving) {
        if (s.getOutButton) return TapButton("get out", s.getOutButton);
        return Wait(0.5f);
    }
    const Sight::Pad* cheapest = s.CheapestPad();
    if (cheapest && cheapest->price <= s.money) return PayPad(*cheapest);
    if (const Vec3* cash = Nearest(s.cash, s.player, [](const Vec3& c) { return c; }))
        return CollectCash(*cash);
    if (const Sight::Tray* tray =
            Nearest(s.trays, s.player, [](const Sight::Tray& t) { return t.spot.at; }))
        return EmptyTray(*tray);
    // What is left over after the next pad goes into the airport's capacity.
    if (now - upgradeRefused_ > kUpgradeRetry) {
        const int reserve = cheapest ? cheapest->price : 0;
        const Sight::Upgrade* pick = nullptr;
        for (const Sight::Upgrade& u : s.upgrades)
            if (u.price + reserve <= s.money && (!pick || u.price < pick->price)) pick = &u;
        if (pick) return BuyUpgrade(pick->entry);
    }
    // Nothing else to do: a part payment brings the next pad nearer.
    if (cheapest && s.money > 0) return PayPad(*cheapest);
    return Wait(1.f);
}

void Autopilot::Begin(std::unique_ptr<Goal> goal, float now) {
    goal_ = std::move(goal);
    goalStart_ = now;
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
        return;
    }
    if (now - lastLook_ >= kLookEvery || !goal_) {
        sight_ = Look(world_);
        lastLook_ = now;
    } else {
        sight_.player = PlayerPosition();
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
    if (!goal_) Begin(Choose(), now);

    steering_.Hold();
    const Goal::Status status = goal_->Step(sight_, steering_, now - goalStart_);
    const bool timedOut = now - goalStart_ > goal_->timeout();
    if (status != Goal::Status::Running || timedOut) {
        if (goal_->name() == "buy upgrade" && status != Goal::Status::Done) upgradeRefused_ = now;
        goal_.reset();
    }
    const Vec3 body = sight_.driving ? PlayerPosition() : sight_.player;
    steering_.Apply(body, now);
}

}  // namespace app
