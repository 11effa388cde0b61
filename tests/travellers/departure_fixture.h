#pragma once
// A small departure level for the traveller, check-in and scanner tests:
// tests/fixtures/departure.json (the shipped traveller, counter, scanner,
// bus-stop and pool templates on one walkable floor, with the managers, a
// player, the luggage car and helper, a boarding point, an exit and a tray)
// loaded into a headless world with physics and navigation, on a save store
// in a temporary folder. Counter and scanner start unlocked; the player
// stands away from both. Load() again on the same store is a relaunch.

#include <functional>
#include <vector>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "luggage/laggage_car.h"
#include "luggage/luggage_helper.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "player/money_stacker.h"
#include "player/player.h"
#include "stations/check_in_counter.h"
#include "stations/security_scanner.h"
#include "support/save_folder_fixture.h"
#include "travellers/air_plane.h"
#include "travellers/bus_stop.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

class DepartureFixture : public SaveFolderFixture {
public:
    static constexpr int kMoneyPrice = 5;
    static constexpr int kGoldPrice = 20;

protected:
    // Starts the level on the current save. `tutorialDone` saves the flag
    // that the level's one upgrade-tutorial pause has been had.
    void Load(int level = 0, bool tutorialDone = true, uint64_t seed = 1) {
        DropHost();
        SaveStore::SetInt(PrefsKey::Level, level);
        if (tutorialDone) SaveStore::SetBool(PrefsKey::TutorialComplete, true);
        if (before) before();
        NewHost(seed);
        engine::World& w = world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        navigation = &w.AddSubsystem(std::make_unique<engine::Navigation>());
        AdoptFixture("departure.json");
        ASSERT_TRUE(navigation->Build(w)) << navigation->lastError();
        Step();
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        tm = TravellerManager::Instance();
        player = Player::Instance();
        stop = BusStop::Instance();
        plane = AirPlane::Instance();
        counter = Find<CheckInCounter>("CheckInCounter_1");
        scanner = Find<SecurityScanner>("Scanner_1");
        car = Find<LaggageCar>("LaggageCar");
        helper = Find<LuggageHelper>("LuggageHelper");
        tray = Find<MoneyStacker>("Tray");
        ASSERT_TRUE(gm && ui && tm && player && stop && plane && counter && scanner && car &&
                    helper && tray)
            << "the departure fixture lacks one of its objects";
        PlayerAway();
        // The desk's service spot opens 0.1 s after the desk does.
        StepSeconds(0.2f);
    }

    void PlayerAt(const engine::Vec3& at) {
        player->transform().SetPosition(at);
        Step(2);
    }
    void PlayerAway() { PlayerAt({15.f, 0.f, -10.f}); }
    // The counter spawns nobody (call before its spawner starts, 1 s after load).
    void NoSpawns() { counter->queueMaxCount = 0; }
    // A traveller of template `index` made the way the spawners make them.
    Traveller& Make(int index = 0) {
        Traveller* t = tm->CreateTraveller(tm->travellers.at(static_cast<size_t>(index)));
        EXPECT_NE(t, nullptr);
        return *t;
    }
    void Walk(Traveller& t, const engine::Vec3& to, StopPoints stop) {
        t.agent->SetDestination(to);
        t.AnimateAgent(true);
        t._StopPoints = stop;
        t.isPlayingPs = false;
    }
    // The player's service spot at the counter.
    void PlayerAtCounter() { PlayerAt(counter->transform().position() + engine::Vec3(0, 0, 0.5f)); }
    // Beside the scanner's stock, in its picking area.
    void PlayerAtStock() { PlayerAt(scanner->transform().TransformPoint({-7.2f, 0.f, 1.5f})); }

    // The travellers spawned so far, in spawn order.
    std::vector<Traveller*> Spawned() const {
        std::vector<Traveller*> out;
        const engine::SceneObject* parent = tm->travellerParent;
        for (int i = 0; i < parent->childCount(); ++i)
            if (auto* t = parent->child(i).GetComponent<Traveller>()) out.push_back(t);
        return out;
    }

    // Runs on the save store just before the world is made (a test's save).
    std::function<void()> before;
    engine::Navigation* navigation = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    TravellerManager* tm = nullptr;
    Player* player = nullptr;
    BusStop* stop = nullptr;
    AirPlane* plane = nullptr;
    CheckInCounter* counter = nullptr;
    SecurityScanner* scanner = nullptr;
    LaggageCar* car = nullptr;
    LuggageHelper* helper = nullptr;
    MoneyStacker* tray = nullptr;
};
