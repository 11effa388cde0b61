#pragma once
// Autopilot: a bot that plays the game through the input a player has, the
// joystick's two axes and taps on overlay buttons, never by calling into the
// game's objects. It reads the scene (Sight) to decide where to go and
// follows the plan of a good player as a small planner of named goals: tap
// the level-complete control, pay the next pad it can afford, pick up the
// cash lying about and empty the trays, buy an upgrade with what is left
// over, and otherwise wait for the airport to earn. On the arrival levels it
// spends like a player before it works the stations itself: it hires the
// bus driver and keeps his time topped up (+TIME), and buys the officers,
// bus seats and car room the panel offers, the one for the station that
// holds the most travellers up first, watching the advert where only an
// advert buys. One goal runs at a time
// until its end test or its time-out; then the planner chooses again.
//
// The host calls AfterFrame() after every frame; the input it injects is
// what the next frame reads. Deterministic: it draws no randomness and reads
// only game time, so the same seed gives the same run.
//
// It refers to the World, which outlives it, and owns its steering and the
// running goal.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot_goal.h"
#include "app/autopilot_sight.h"
#include "app/autopilot_steering.h"

namespace engine {
class World;
}

namespace app {

class Autopilot {
public:
    struct Settings {
        // Tap the level-complete control (playing on into the next level).
        bool tapLevelComplete = true;
    };

    Autopilot(engine::World& world, Settings settings);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void AfterFrame();

    // The goal running now ("" when none), for diagnostics and tests.
    std::string goalName() const { return goal_ ? goal_->name() : std::string(); }

private:
    std::unique_ptr<Goal> Choose() const;
    // Whether the planner leaves `target` alone now: a goal about it timed
    // out or failed not long ago.
    bool Shunned(const void* target, float now) const;
    void Begin(std::unique_ptr<Goal> goal, float now);

    engine::World& world_;
    Settings settings_;
    Steering steering_;
    Catalogue catalogue_;
    float lastCatalogue_ = -1e9f;
    Sight sight_;
    std::unique_ptr<Goal> goal_;
    float goalStart_ = 0.f;
    float lastLook_ = -1e9f;
    // The scene and game manager the sight was taken in.
    const void* lookedAtGame_ = nullptr;
    int lookedAtScene_ = -1;
    // When the upgrade box last turned the bot away.
    float upgradeRefused_ = -1e9f;
    // The car's load when the running goal began, and when a car trip last
    // came back as loaded as it left.
    int goalStartLoad_ = 0;
    // The most passengers the bus held during the running goal.
    int tripMaxLoad_ = 0;
    float tripRefused_ = -1e9f;
    // Targets left alone until the time beside them.
    std::vector<std::pair<const void*, float>> shunned_;
};

}  // namespace app
