#pragma once
// A shipped level scene played headless the way the executable runs it:
// every component registered, the engine subsystems and service stand-ins
// added, the scene of a level loaded through the scene manager on a save
// store in a temporary folder. A test writes the save it wants with
// SaveStore before Launch(). Kill() throws the world and the store away
// without a save, as a crash would, and reopens the store from its file;
// Relaunch() quits properly first.

#include <algorithm>
#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/scene_object.h"
#include "platform/data/scene_manager.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "support/save_folder_fixture.h"

class ShippedLevel : public SaveFolderFixture {
protected:
    // The scene of `level` on the current save.
    void Launch(int level) {
        DropHost();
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
        services = &w.AddSubsystem(std::make_unique<engine::Services>(dir, false));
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
        DropHost();
        CloseStore();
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

    engine::Overlay* overlay = nullptr;
    engine::Input* input = nullptr;
    engine::Services* services = nullptr;
    engine::SceneManager* scenes = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    UpgradeManager* upgrades = nullptr;
    engine::SceneObject* player = nullptr;
};
