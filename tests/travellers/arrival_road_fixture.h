#pragma once
// A small arrival level for the duty-free, taxi and car park tests:
// tests/fixtures/arrival.json (the shipped duty-free area, taxi manager,
// taxi area and car park area where the level scenes put them, the traveller
// manager and pool templates, the managers, a player body and one walkable
// floor) loaded into a headless world with physics and navigation on level 1
// (the arrivals layout), on a plain and a sealed save store in a temporary
// folder. Load() again on the same store is a relaunch.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_handler.h"
#include "core/all_components.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "luggage/baggage.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/component_registry.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_loader.h"
#include "platform/data/secure_store.h"
#include "platform/data/store_key.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/services/services.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

class ArrivalRoadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("arrival_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
        sealed =
            std::make_unique<engine::SecureStore>(store->database(), engine::StoreKey::Generate());
        SaveStore::Install(store.get(), sealed.get());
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
        sealed.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // Starts level 1 on the current save.
    void Load(uint64_t seed = 1) {
        host.reset();
        engine::Tweens::KillAll();
        SaveStore::SetInt(PrefsKey::Level, 1);
        host = std::make_unique<engine::HeadlessHost>(seed);
        engine::GameRandom().Seed(seed);
        engine::World& w = world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        services = &w.AddSubsystem(std::make_unique<engine::Services>(dir, false));
        navigation = &w.AddSubsystem(std::make_unique<engine::Navigation>());
        // The fixture lives beside the tests; its templates are the shipped ones.
        std::ifstream file(AIRPORT_SOURCE_DIR "/tests/fixtures/arrival.json");
        ASSERT_TRUE(file) << "tests/fixtures/arrival.json is missing";
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        w.AdoptAll(loader.LoadText(text, "arrival.json").roots);
        ASSERT_TRUE(navigation->Build(w)) << navigation->lastError();
        Step();
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        tm = TravellerManager::Instance();
        ads = AdHandler::Instance();
        baggage = Baggage::Instance();
        player = world().FindByPath("Player");
        ASSERT_TRUE(gm && ui && tm && ads && baggage && player)
            << "the arrival fixture lacks one of its objects";
        tm->returnFare = true;
    }
    // A relaunch on the same save: the app saves on quit.
    void Restart() {
        world().DispatchQuit();
        SaveStore::Flush();
        Load();
    }

    template <class T>
    T* Find(const std::string& path) {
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
    void PlayerAway() { PlayerAt({-30.f, 0.f, 100.f}); }
    // An arriving traveller with its suitcase, standing at `at`.
    Traveller& Make(const engine::Vec3& at, int index = 0) {
        Traveller* t = tm->CreateTraveller(tm->travellers.at(static_cast<size_t>(index)));
        EXPECT_NE(t, nullptr);
        t->agent->Warp(at);
        t->transform().SetPosition(at);
        tm->GiveLauggage(*t);
        t->isLauggageTaken = true;
        return *t;
    }
    // The reward a rewarded advert for (type, id) brings.
    void Reward(RVType type, const std::string& id) { ads->_RvCallback.Invoke(type, id); }
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
        return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PrefStore> store;
    std::unique_ptr<engine::SecureStore> sealed;
    engine::ComponentRegistry registry;
    engine::LogSink oldSink;
    std::vector<std::string> errors;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Services* services = nullptr;
    engine::Navigation* navigation = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    TravellerManager* tm = nullptr;
    AdHandler* ads = nullptr;
    Baggage* baggage = nullptr;
    engine::SceneObject* player = nullptr;
};
