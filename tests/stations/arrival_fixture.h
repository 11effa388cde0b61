#pragma once
// A small arrival level for the immigration, cafe and claim tests:
// tests/fixtures/arrivals.json (the shipped immigration booth, cafe area and
// carousel templates on one walkable floor, with the managers, a player, the
// traveller templates and pools) loaded as level 1 into a headless world
// with physics and navigation, on a save store in a temporary folder. Both
// desks start open and unstaffed, seating area Cafe_1 open and Cafe_2
// locked; the claim starts locked behind its pad (ClaimPad); the player
// stands away from all. Every log line is kept in `lines`, errors also in
// `errors`.
// The onward stations of the claim are TestOnward doubles.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/all_components.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "framework/pool.h"
#include "luggage/baggage.h"
#include "luggage/claim_onward.h"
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
#include "player/player.h"
#include "player/pool_manager.h"
#include "stations/cafe.h"
#include "stations/cafe_manager.h"
#include "stations/immigration.h"
#include "stations/immigration_manager.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

// An onward station of the claim: takes whoever it is given while it has room.
class TestOnward : public ClaimOnward {
public:
    int room = 100;
    std::vector<Traveller*> received;
    bool HasRoom() const override { return static_cast<int>(received.size()) < room; }
    void Receive(Traveller& t) override { received.push_back(&t); }
};

class ArrivalFixture : public ::testing::Test {
public:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps runs in other checkouts from sharing the folder.
        dir = std::filesystem::temp_directory_path() /
              ("arrival_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
        SaveStore::Install(store.get(), nullptr);
        RegisterAllComponents(registry);
        oldSink = engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
            lines.emplace_back(m);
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

    void Load(int level = 1, uint64_t seed = 1) {
        host.reset();
        engine::Tweens::KillAll();
        SaveStore::SetInt(PrefsKey::Level, level);
        SaveStore::SetBool(PrefsKey::TutorialComplete, true);
        if (before) before();
        host = std::make_unique<engine::HeadlessHost>(seed);
        engine::GameRandom().Seed(seed);
        engine::World& w = world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        navigation = &w.AddSubsystem(std::make_unique<engine::Navigation>());
        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        // The fixture lies outside the asset root, which scene names may not
        // leave; its text is read here and its templates come from the assets.
        std::ifstream file(AIRPORT_SOURCE_DIR "/tests/fixtures/arrivals.json");
        std::stringstream text;
        text << file.rdbuf();
        w.AdoptAll(loader.LoadText(text.str(), "tests/fixtures/arrivals.json").roots);
        ASSERT_TRUE(navigation->Build(w)) << navigation->lastError();
        Step();
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        tm = TravellerManager::Instance();
        player = Player::Instance();
        manager = ImmigrationManager::Instance();
        cafe = CafeManager::Instance();
        claim = Baggage::Instance();
        desk1 = Find<Immigration>("Immigration_1");
        desk2 = Find<Immigration>("Immigration_2");
        ASSERT_TRUE(gm && ui && tm && player && manager && cafe && claim && desk1 && desk2)
            << "the arrival fixture lacks one of its objects";
        claim->SetDutyFree(&dutyFree);
        claim->SetTaxi(&taxi);
        // The desks' service spots open 0.1 s after the desks do.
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
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        return host->StepUntil(done, static_cast<int>(seconds * 60.f));
    }

    void PlayerAt(const engine::Vec3& at) {
        player->transform().SetPosition(at);
        Step(2);
    }
    void PlayerAway() { PlayerAt({30.f, 0.f, -30.f}); }
    // On the desk's service spot.
    void PlayerAtDesk(const Immigration& desk) { PlayerAt(desk.transform().position()); }

    // An arriving traveller, made the way the aeroplane makes them, at `at`.
    Traveller& Arrival(const engine::Vec3& at) {
        Traveller* t = tm->CreateTraveller(tm->travellers.at(0));
        EXPECT_NE(t, nullptr);
        t->agent->Warp(at);
        return *t;
    }
    // A suitcase from the pool, lying at `at` with its volume off.
    engine::SceneObject& Suitcase(const engine::Vec3& at) {
        PoolManager* pools = PoolManager::Instance();
        engine::SceneObject* l =
            TAVRIN::Pool(pools->lauggage, pools->lauggageTemplate, at, engine::kIdentityQuat);
        EXPECT_NE(l, nullptr);
        return *l;
    }
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
        return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PrefStore> store;
    engine::ComponentRegistry registry;
    engine::LogSink oldSink;
    std::vector<std::string> errors;
    std::vector<std::string> lines;
    std::function<void()> before;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Navigation* navigation = nullptr;
    TestOnward dutyFree, taxi;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    TravellerManager* tm = nullptr;
    Player* player = nullptr;
    ImmigrationManager* manager = nullptr;
    CafeManager* cafe = nullptr;
    Baggage* claim = nullptr;
    Immigration* desk1 = nullptr;
    Immigration* desk2 = nullptr;
};
