#pragma once
// Goal: one named routine of the autopilot's plan ("collect cash", "pay
// pad", "buy upgrade", "tap level complete", ...). Each frame the planner
// hands the running goal what it sees and the steering; the goal steers,
// taps or waits and says whether it runs on, is done or has failed. Its
// end test is its own; its time-out (game seconds) is the planner's, so no
// goal can hold the bot for ever. The factories below make the goals; the
// planner owns the one that runs.

#include <memory>
#include <string>
#include <vector>

#include "app/autopilot_sight.h"

namespace app {

class Steering;

class Goal {
public:
    enum class Status { Running, Done, Failed };

    Goal(std::string name, float timeout) : name_(std::move(name)), timeout_(timeout) {}
    virtual ~Goal() = default;
    Goal(const Goal&) = delete;
    Goal& operator=(const Goal&) = delete;

    const std::string& name() const { return name_; }
    float timeout() const { return timeout_; }
    // The station, tray or pad the goal is about (null for none), so the
    // planner can leave one alone for a while that the goal could not do.
    const void* target() const { return target_; }

    // One frame. `sight` is the latest look, with the player's position of
    // this frame; `elapsed` the game seconds since the goal began.
    virtual Status Step(const Sight& sight, Steering& steering, float elapsed) = 0;

protected:
    const void* target_ = nullptr;

private:
    std::string name_;
    float timeout_;
};

// Walks over the cash lying at `at` until it is gone.
std::unique_ptr<Goal> CollectCash(const engine::Vec3& at);
// Stands in a cash tray until it is empty.
std::unique_ptr<Goal> EmptyTray(const Sight::Tray& tray);
// Stands on a pad's money half until it unlocks or the balance runs out.
std::unique_ptr<Goal> PayPad(const Sight::Pad& pad);
// Stands on the upgrade box until its panel opens, then buys the entries
// of `entries` one after another, the first that may be bought first, with
// money or, where only an advert buys, by watching one; done when none of
// them is left to buy.
std::unique_ptr<Goal> BuyUpgrades(std::vector<int> entries);
// Stands in a worker's hire volume until the ring gets round and the hire
// (free, or after its advert) is given.
std::unique_ptr<Goal> HireWorker(const Sight::Spot& spot);
// Taps an overlay button once it shows (the level-complete control, GET OUT).
std::unique_ptr<Goal> TapButton(std::string name, engine::RectElement* button);
// Stands at an open desk's spot: serving the queue without a clerk, and
// collecting the notes on it either way.
std::unique_ptr<Goal> WorkDesk(const Sight::Desk& desk);
// Stands in a scanner's picking area until the stack is full (or the car's
// room is taken up) or the stock is empty.
std::unique_ptr<Goal> PickSuitcases(const Sight::Stock& stock);
// Walks into the parked luggage car until the carried stack is handed over.
std::unique_ptr<Goal> LoadCar();
// Gets into a vehicle, drives it to its pickup zone and waits there while
// the load comes aboard (unless it was loaded before: the car on
// departures), drives to its drop zone and waits while the load leaves,
// drives back to where it parks and gets out. `bus` picks the bus, else the
// luggage car.
std::unique_ptr<Goal> DriveVehicle(bool bus, bool pickupFirst);
// Lets go of the stick for a while.
std::unique_ptr<Goal> Wait(float seconds);

}  // namespace app
