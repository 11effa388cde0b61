#pragma once
// A shipped level scene played headless the way the executable runs it:
// every component registered, the engine subsystems and service stand-ins
// added, the scene of a level loaded through the scene manager on a save
// store in a temporary folder. A test writes the save it wants with
// SaveStore before Launch(). Kill() throws the world and the store away
// without a save, as a crash would, and reopens the store from its file;
// Relaunch() quits properly first.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/all_components.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_manager.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"

class ShippedLevel : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs of the same test in other trees apart.
        std::string name = std::string("shipped_") + info->test_suite_name() + "_" + info->name() +
                           "_" + std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        OpenStore();
        RegisterAllComponents(registry);
        oldSink = engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
            if (level != engine::LogLevel::Info) problems.emplace_back(m);
        });
    }
    void TearDown() override {
        host.reset();
        engine::Tweens::KillAll();
        engine::SetLogSink(std::move(oldSink));
        SaveStore::Uninstall();
        store.reset();
        std::filesystem::remove_all(folder);
    }

    // The scene of `level` on the current save.
    void Launch(int level) {
        host.reset();
        engine::Tweens::KillAll();
        SaveStore::SetInt(PrefsKey::Level, level);
        host = std::make_unique<engine::HeadlessHost>();
        engine::World& w = host->world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        w.AddSubsystem(std::make_unique<engine::Navigation>());
        w.AddSubsystem(std::make_unique<engine::Renderer>());
        overlay = &w.AddSubsystem(std::make_unique<engine::Overlay>(w));
        overlay->SetScreenSize({540.f, 960.f});
        input = &w.AddSubsystem(std::make_unique<engine::Input>(w, overlay));
        w.AddSubsystem(engine::Audio::CreateSilent());
        services = &w.AddSubsystem(std::make_unique<engine::Services>(folder, false));
        scenes = &w.AddSubsystem(
            std::make_unique<engine::SceneManager>(w, registry, AIRPORT_SOURCE_DIR "/assets"));
        ASSERT_TRUE(scenes->LoadSceneList()) << scenes->error();
        ASSERT_TRUE(scenes->LoadSceneNow(GameManager::SceneOfLevel(level))) << scenes->error();
        host->StepFrames(2);
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        upgrades = UpgradeManager::Instance();
        player = w.FindByPath("Player");
        ASSERT_TRUE(gm && ui && upgrades && player)
            << "the level scene lacks a manager or the player";
    }
    void Relaunch() {
        const int level = gm->customLevel;
        host->world().DispatchQuit();
        ASSERT_TRUE(SaveStore::Flush());
        Launch(level);
    }
    // The game dies: nothing more is saved; the store is read back from its file.
    void Kill() {
        const int level = gm->customLevel;
        host.reset();
        engine::Tweens::KillAll();
        SaveStore::Uninstall();
        store.reset();
        OpenStore();
        Launch(level);
    }

    // The save of a level whose luggage car and bus are bought, with
    // `unlocks` done so that their pads' areas show.
    static void SaveVehiclesBought(int unlocks) {
        SaveStore::SetInt(PrefsKey::TotalUnlock, unlocks);
        for (const char* type : {"LaggageCar", "Bus"})
            SaveStore::SetString(std::string(PrefsKey::VehicalData) + type,
                                 R"({"Items": {"unlockMoney": 0, "isLock": false}})");
    }

    engine::World& world() { return host->world(); }
    void Step(int frames = 1) { host->StepFrames(frames); }
    void StepSeconds(float s) { host->StepSeconds(s); }
    engine::Vec3 PlayerAt() const { return player->transform().position(); }
    void Stick(float h, float v) {
        input->InjectAxis(engine::Input::kHorizontal, h);
        input->InjectAxis(engine::Input::kVertical, v);
    }
    void Tap(engine::Component* element) {
        ASSERT_NE(element, nullptr);
        auto* rect = element->object().GetComponent<engine::RectElement>();
        ASSERT_NE(rect, nullptr) << element->object().path() << " is not an overlay element";
        input->InjectTap(*rect);
    }

    // Steers with the joystick axes until `mover` is within `reach` of `to`
    // on the floor plane; false when it does not get there.
    bool SteerTo(const engine::Transform& mover, const engine::Vec3& to, float reach = 0.25f,
                 int maxFrames = 900) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            engine::Vec3 d = to - mover.position();
            d.y = 0.f;
            const float distance = glm::length(d);
            if (distance < reach) {
                Stick(0.f, 0.f);
                host->StepFrame();
                return true;
            }
            const float push = std::min(1.f, distance / 0.5f + 0.2f);
            Stick(push * d.x / distance, push * d.z / distance);
            host->StepFrame();
        }
        Stick(0.f, 0.f);
        host->StepFrame();
        return false;
    }
    bool WalkTo(const engine::Vec3& to, float reach = 0.25f) {
        return SteerTo(player->transform(), to, reach);
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::PrefStore> store;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Overlay* overlay = nullptr;
    engine::Input* input = nullptr;
    engine::Services* services = nullptr;
    engine::SceneManager* scenes = nullptr;
    engine::LogSink oldSink;
    std::vector<std::string> problems;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    UpgradeManager* upgrades = nullptr;
    engine::SceneObject* player = nullptr;

private:
    void OpenStore() {
        store = std::make_unique<engine::PrefStore>(folder / "prefs.db");
        SaveStore::Install(store.get(), nullptr);
    }
};
