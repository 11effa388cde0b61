// The shipped scene list and every scene in it load headless through the
// scene manager with every component of the game registered, run a few
// seconds without an error line, and the level scenes hold what a level
// start needs, the HUD switches and adverts wired included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_handler.h"
#include "ads/ad_manager.h"
#include "core/all_components.h"
#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/save_store.h"
#include "framework/audio_manager.h"
#include "level_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/data/scene_manager.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/ui/overlay.h"
#include "player/player.h"
#include "stations/unlock_pad.h"

namespace {

class ShippedScenes : public ::testing::Test {
protected:
    void SetUp() override {
        SaveStore::Install(&store, nullptr);
        folder = std::filesystem::temp_directory_path() / "shipped_scenes_test";
        std::filesystem::create_directories(folder);
        RegisterAllComponents(registry);

        engine::World& w = host.world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        w.AddSubsystem(std::make_unique<engine::Navigation>());
        w.AddSubsystem(std::make_unique<engine::Renderer>());
        auto& overlay = w.AddSubsystem(std::make_unique<engine::Overlay>(w));
        w.AddSubsystem(std::make_unique<engine::Input>(w, &overlay));
        w.AddSubsystem(engine::Audio::CreateSilent());
        w.AddSubsystem(std::make_unique<engine::Services>(folder, false));
        scenes = &w.AddSubsystem(
            std::make_unique<engine::SceneManager>(w, registry, AIRPORT_SOURCE_DIR "/assets"));
        oldSink = engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        engine::SetLogSink(std::move(oldSink));
        SaveStore::Uninstall();
        std::filesystem::remove_all(folder);
    }

    MemoryStore store;
    std::filesystem::path folder;
    engine::ComponentRegistry registry;
    engine::HeadlessHost host;
    engine::SceneManager* scenes = nullptr;
    engine::LogSink oldSink;
    std::vector<std::string> errors;
};

TEST_F(ShippedScenes, EveryListedSceneLoadsAndRunsWithoutErrors) {
    ASSERT_TRUE(scenes->LoadSceneList()) << scenes->error();
    ASSERT_EQ(scenes->sceneCount(), 4) << "the loader and the three level scenes";
    for (int i = 0; i < scenes->sceneCount(); ++i) {
        SCOPED_TRACE(scenes->scene(i).file);
        store.values.clear();
        // A level scene is entered with its own level saved, as the loader does.
        if (i > 0) SaveStore::SetInt(PrefsKey::Level, i == 1 ? 0 : i);
        ASSERT_TRUE(scenes->LoadSceneNow(i)) << scenes->error();
        host.StepSeconds(i == 0 ? 0.5f : 3.f);
        EXPECT_EQ(scenes->activeSceneIndex(), i) << "still running: " << scenes->error();
        EXPECT_TRUE(errors.empty()) << errors.front();
        errors.clear();
        if (i == 0) continue;
        const GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(gm->_LevelUnlockObjects.size(), 2u);
        for (const LevelUnlockObjects& luo : gm->_LevelUnlockObjects) {
            SCOPED_TRACE(luo.name);
            EXPECT_EQ(luo._lockImage.size(), luo._UnlockObjects.size());
            ASSERT_NE(luo.startMoney, nullptr);
            EXPECT_EQ(luo.startMoney->childCount(), 10);
            for (const UnlockObjects& g : luo._UnlockObjects) EXPECT_FALSE(g.objects.empty());
        }
        // The wiring between the managers and the HUD, and the advert objects.
        const AudioManager* audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        for (const auto* buttons : {&audio->soundButtons, &audio->vibrationButtons}) {
            ASSERT_EQ(buttons->size(), 2u);
            EXPECT_TRUE((*buttons)[0] && (*buttons)[1]);
        }
        ASSERT_NE(Player::Instance(), nullptr);
        EXPECT_NE(Player::Instance()->getOutButton, nullptr);
        EXPECT_NE(AdHandler::Instance(), nullptr);
        ASSERT_NE(AdManager::Instance(), nullptr);
        EXPECT_FALSE(AdManager::Instance()->appKey.empty());
        const MainCamera* camera = MainCamera::Instance();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->_LevelCameras.size(), 2u);
        EXPECT_NE(camera->target, nullptr);
        // Both layouts stand in every level scene; each pad names its own,
        // the one of the terminal or the unlock groups it stands in.
        for (const UnlockPad* pad : host.world().FindBehaviours<UnlockPad>()) {
            SCOPED_TRACE(pad->object().path());
            const engine::SceneObject* top = &pad->object();
            while (top->parent()) top = top->parent();
            const std::string root = top->name();
            EXPECT_EQ(pad->layout, root == "DeparturesTerminal" || root == "Layout0" ? 0 : 1);
            EXPECT_TRUE(root == "DeparturesTerminal" || root == "Layout0" ||
                        root == "ArrivalsTerminal" || root == "Layout1");
        }
    }
}

}  // namespace
