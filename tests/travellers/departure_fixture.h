#pragma once
// A small departure level for the traveller, check-in and scanner tests:
// tests/fixtures/departure.json (the shipped traveller, counter, scanner,
// bus-stop and pool templates on one walkable floor, with the managers, a
// player, the luggage car and helper, a boarding point, an exit and a tray)
// loaded into a headless world with physics and navigation, on a save store
// in a temporary folder. Counter and scanner start unlocked; the player
// stands away from both. Load() again on the same store is a relaunch.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/all_components.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "luggage/laggage_car.h"
#include "luggage/luggage_helper.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/component_registry.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_loader.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "player/money_stacker.h"
#include "player/player.h"
#include "stations/check_in_counter.h"
#include "stations/security_scanner.h"
#include "travellers/air_plane.h"
#include "travellers/bus_stop.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

class DepartureFixture : public ::testing::Test {
public:
    static constexpr int kMoneyPrice = 5;
    static constexpr int kGoldPrice = 20;

protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps runs in other checkouts from sharing the folder.
        dir = std::filesystem::temp_directory_path() /
              ("departure_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
        SaveStore::Install(store.get(), nullptr);
        RegisterAllComponents(registry);
        oldSink = engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        host.reset();
        engine::Tweens::KillAll();
        engine::SetLogSink(std::move(oldSink));
        SaveStore::Uninstall();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // Starts the level on the current save. `tutorialDone` saves the flag
    // that the level's one upgrade-tutorial pause has been had.
    void Load(int level = 0, bool tutorialDone = true, uint64_t seed = 1) {
        host.reset();
        engine::Tweens::KillAll();
        SaveStore::SetInt(PrefsKey::Level, level);
        if (tutorialDone) SaveStore::SetBool(PrefsKey::TutorialComplete, true);
        if (before) before();
        host = std::make_unique<engine::HeadlessHost>(seed);
        engine::GameRandom().Seed(seed);
        engine::World& w = world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        navigation = &w.AddSubsystem(std::make_unique<engine::Navigation>());
        // The fixture lies outside the asset root; its templates are the shipped ones.
        std::ifstream file(AIRPORT_SOURCE_DIR "/tests/fixtures/departure.json");
        ASSERT_TRUE(file) << "tests/fixtures/departure.json is missing";
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        w.AdoptAll(loader.LoadText(text, "departure.json").roots);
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

    template <class T>
    T* Find(const char* path) {
        engine::SceneObject* o = world().FindByPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    engine::World& world() { return host->world(); }
    void Step(int frames = 1) { host->StepFrames(frames); }
    void StepSeconds(float s) { host->StepSeconds(s); }
    // Steps until `done` holds; false after `seconds` without.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        return host->StepUntil(done, static_cast<int>(seconds * 60.f));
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
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
        return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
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

    std::filesystem::path dir;
    std::unique_ptr<engine::PrefStore> store;
    engine::ComponentRegistry registry;
    engine::LogSink oldSink;
    std::vector<std::string> errors;
    // Runs on the save store just before the world is made (a test's save).
    std::function<void()> before;
    std::unique_ptr<engine::HeadlessHost> host;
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
