// The settings asset as a data-asset singleton, and the settings panel: its
// switches, their storage across relaunches, the links, and how the panel's
// switches and the HUD's meet.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/save_store.h"
#include "framework/audio_manager.h"
#include "framework/framework_components.h"
#include "framework/game_settings.h"
#include "framework/settings_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_components.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/data/asset_dir.h"
#include "platform/data/component_registry.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_loader.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_components.h"

namespace {

using TAVRIN::GameSettings;
using TAVRIN::SettingsManager;
using ::testing::HasSubstr;

// The two flags have opposite senses: soundStatus false leaves the sound playing, while
// vibrateStatus true leaves vibration on. A launch from this asset therefore starts with both
// working.
constexpr const char* kSettings = R"({"soundStatus": false, "vibrateStatus": true,
    "url_Android_PrivacyPolicy": "https://example.com/privacy",
    "url_Android": "market://details?id=airport",
    "url_Android_MoreGames": "market://search?q=pub:Example"})";

// Gives each test its own asset folder and collects the log in lines. Tests of the asset alone
// call GameSettings::Instance() directly; tests of the panel write the asset first and then call
// Launch, which sets host, services and panel.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        engine::DataAssetBase::SetAssetRoot(assets.root());
        // The instance is kept for the whole process, so one read by an earlier test would
        // otherwise be returned here instead of the asset under the new root.
        GameSettings::Unload();
        oldSink = engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
            lines.push_back({level, std::string(m)});
        });
    }
    ~SettingsTest() override {
        // The order matters: the world goes first, while the save store is still installed, and
        // the store is uninstalled before the object it points to is freed. The old log sink
        // returns before lines is destroyed, because the sink set in the constructor writes to it
        // through this.
        host.reset();
        SaveStore::Uninstall();
        store.reset();
        engine::SetLogSink(std::move(oldSink));
        // The quitting flag is process-wide. Left set by the quitting test, it would make
        // Instance() return null in the tests that follow.
        engine::DataAssetBase::SetQuitting(false);
        engine::DataAssetBase::SetAssetRoot({});
        GameSettings::Unload();
    }

    // A level with the panel from its template (and, when asked, the HUD's
    // sound list with its own switches) on a store kept across relaunches.
    void Launch(bool withHudSwitches = false) {
        // Destroying the old world leaves services and panel dangling until they are assigned
        // again further down, so references taken from an earlier launch must not be used after
        // this call.
        host.reset();
        GameSettings::Unload();  // a new process reads the asset again
        // Created by the first launch of a test only. A second Launch finds the same store with
        // the values saved before it, which is what makes it act as a relaunch.
        if (!store) {
            store = std::make_unique<engine::PrefStore>(std::string(assets.root()) + "/prefs.db");
            SaveStore::Install(store.get(), nullptr);
        }
        host = std::make_unique<engine::HeadlessHost>();
        services = &world().AddSubsystem(
            std::make_unique<engine::Services>(std::string(assets.root()), false));
        engine::ComponentRegistry registry;
        engine::RegisterUiComponents(registry);
        RegisterFrameworkComponents(registry);
        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        if (withHudSwitches) {
            engine::RegisterAudioComponents(registry);
            world().Adopt(loader.LoadTemplate("templates/audio_manager.json"));
        }
        world().Adopt(loader.LoadTemplate("templates/settings_panel.json"));
        panel = world().FindByPath("SettingsPanel")->GetComponent<SettingsManager>();
        host->StepFrames(1);
    }
    engine::World& world() { return host->world(); }
    // The path is relative to SettingsPanel. Both the object and its Button must exist, since the
    // results are dereferenced directly.
    engine::Button& ButtonAt(const char* path) {
        return *world()
                    .FindByPath(std::string("SettingsPanel/") + path)
                    ->GetComponent<engine::Button>();
    }
    // Asks for activity in the hierarchy, so a switch inside Panel counts as hidden while Panel
    // itself is closed, whatever its own state.
    bool Shown(const char* path) {
        return world().FindByPath(std::string("SettingsPanel/") + path)->activeInHierarchy();
    }
    bool paused() { return engine::Audio::Of(world()).paused(); }
    bool hapticsOn() { return services->haptics().active(); }

    engine::testing::AssetDir assets;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    engine::LogSink oldSink;
    std::unique_ptr<engine::PrefStore> store;
    std::unique_ptr<engine::HeadlessHost> host;
    // Owned by the world inside host, as is panel; both are null until Launch has run.
    engine::Services* services = nullptr;
    SettingsManager* panel = nullptr;
};

TEST_F(SettingsTest, OneAssetIsReadOnceAndKeptForTheProcess) {
    assets.Write("settings.json", kSettings);
    GameSettings* s = GameSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->VibrateStatue());
    EXPECT_EQ(s->AppUrl(), "market://details?id=airport");
    // The file now says false, yet the checks below still expect the same pointer and true: the
    // asset is not read again while the instance is kept.
    assets.Write("settings.json", R"({"vibrateStatus": false})");
    EXPECT_EQ(GameSettings::Instance(), s);
    EXPECT_TRUE(GameSettings::Instance()->VibrateStatue());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(lines.empty()) << lines.front().second;
}

TEST_F(SettingsTest, OfTwoAssetsTheFirstIsUsedAndTheCountReported) {
    assets.Write("settings.json", kSettings);
    // A file of the same name in a subfolder counts as a second asset. The one at the root comes
    // first, so its link is the one expected, and the surplus costs a single warning.
    assets.Write("extra/settings.json", R"({"url_Android": "market://other"})");
    GameSettings* s = GameSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->AppUrl(), "market://details?id=airport");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].second,
              "[SingletonScriptable<GameSettings>] There should never be more than one "
              "SingletonScriptable of type GameSettings in the scene, but 2 were found. The first "
              "instance found will be used, and all others will be destroyed.");
}

TEST_F(SettingsTest, WithoutAnAssetAnEmptyOneIsMade) {
    // The notice is logged at Info level, so verbose logging is switched on just around the call
    // that makes the instance, and off again because the setting is global.
    engine::SetLogVerbose(true);
    GameSettings* s = GameSettings::Instance();
    engine::SetLogVerbose(false);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->SoundStatus());
    EXPECT_FALSE(s->VibrateStatue());
    EXPECT_TRUE(s->PrivacyPolicy().empty() && s->AppUrl().empty() && s->MoreGames().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Info);
    EXPECT_THAT(lines[0].second, HasSubstr("no existing instances were found"));
}

TEST_F(SettingsTest, AfterQuittingNoInstanceIsReturned) {
    assets.Write("settings.json", kSettings);
    // The instance is made before quitting starts, so the null below shows that the flag wins even
    // over an instance that already exists.
    ASSERT_NE(GameSettings::Instance(), nullptr);
    engine::DataAssetBase::SetQuitting(true);
    EXPECT_EQ(GameSettings::Instance(), nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().second,
              "[SingletonScriptable<GameSettings>] Instance will not be returned because the "
              "application is quitting.");
}

TEST_F(SettingsTest, TheSwitchesAreStoredAndTheNextLaunchStartsFromThem) {
    assets.Write("settings.json", kSettings);
    Launch();
    EXPECT_FALSE(paused());
    EXPECT_TRUE(hapticsOn());
    // Holds for a panel that starts open or closed: an open one must show SoundOn, and a closed
    // one hides everything beneath it.
    EXPECT_TRUE(Shown("Panel/Card/SoundOn") || !Shown("Panel"));

    ButtonAt("SettingsButton").Click();
    ASSERT_TRUE(Shown("Panel"));
    EXPECT_TRUE(Shown("Panel/Card/SoundOn"));
    EXPECT_FALSE(Shown("Panel/Card/SoundOff"));
    // Each button shows the present state and a click flips it, so clicking SoundOn turns the
    // sound off and brings up SoundOff in its place.
    ButtonAt("Panel/Card/SoundOn").Click();
    ButtonAt("Panel/Card/VibrateOn").Click();
    EXPECT_TRUE(paused());
    EXPECT_FALSE(hapticsOn());
    EXPECT_TRUE(Shown("Panel/Card/SoundOff"));
    EXPECT_TRUE(Shown("Panel/Card/VibrateOff"));
    // The stored words follow the senses of the asset's flags: "True" under the sound key means
    // muted, while "False" under the vibrate key means vibration is off.
    EXPECT_EQ(SaveStore::GetString(GameSettings::kSoundKey), "True");
    EXPECT_EQ(SaveStore::GetString(GameSettings::kVibrateKey), "False");
    ASSERT_TRUE(SaveStore::Flush());

    Launch();
    // The asset still says soundStatus false, which would play. Staying paused shows that the
    // stored value takes precedence over the asset.
    EXPECT_TRUE(paused()) << "sound stays off after a relaunch";
    EXPECT_FALSE(hapticsOn());
    ButtonAt("SettingsButton").Click();
    EXPECT_TRUE(Shown("Panel/Card/SoundOff"));
    ButtonAt("Panel/Card/SoundOff").Click();
    EXPECT_FALSE(paused());
    EXPECT_EQ(SaveStore::GetString(GameSettings::kSoundKey), "False");
    ButtonAt("Panel/Card/CloseButton").Click();
    EXPECT_FALSE(Shown("Panel"));
}

TEST_F(SettingsTest, WithNothingStoredThePanelStartsFromTheAsset) {
    // No key is saved in the fresh store, so soundStatus true reaches the audio as paused. It is
    // the reverse of the other tests' asset, which rules out a fixed default.
    assets.Write("settings.json", R"({"soundStatus": true, "vibrateStatus": true})");
    Launch();
    EXPECT_TRUE(paused());
    EXPECT_TRUE(hapticsOn());
}

TEST_F(SettingsTest, SoundPlaysOnlyWhileBothSwitchesAllowIt) {
    assets.Write("settings.json", kSettings);
    Launch(true);
    AudioManager* hud = AudioManager::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(paused());
    ButtonAt("Panel/Card/SoundOn").Click();
    EXPECT_TRUE(paused());
    hud->MuteToggle(true);  // the HUD's switch on does not override the panel's off
    EXPECT_TRUE(paused());
    ButtonAt("Panel/Card/SoundOff").Click();
    EXPECT_FALSE(paused());
    // Completes the cases for sound: panel on with HUD on plays, panel off with HUD on is silent,
    // and panel on with HUD off is silent.
    hud->MuteToggle(false);
    EXPECT_TRUE(paused());
    hud->MuteToggle(true);
    ButtonAt("Panel/Card/VibrateOn").Click();
    EXPECT_FALSE(hapticsOn());
    // Vibration follows the same rule: the HUD's switch cannot bring back what the panel has
    // turned off.
    hud->VibrateToggle(true);
    EXPECT_FALSE(hapticsOn());
}

TEST_F(SettingsTest, TheLinksOpenThroughTheLinkServiceAndAnEmptyOneIsRefused) {
    assets.Write("settings.json", kSettings);
    Launch();
    ButtonAt("Panel/Card/PrivacyPolicyButton").Click();
    ButtonAt("Panel/Card/RateButton").Click();
    ButtonAt("Panel/Card/MoreGamesButton").Click();
    EXPECT_THAT(services->systemLinks().opened(),
                ::testing::ElementsAre("https://example.com/privacy", "market://details?id=airport",
                                       "market://search?q=pub:Example"));

    // The link is emptied in the kept instance, not in the file, and the panel picks that up at
    // the click. The count of opened links stays at the 3 from above, and the refusal is logged.
    GameSettings::Instance()->url_Android_MoreGames.clear();
    lines.clear();
    ButtonAt("Panel/Card/MoreGamesButton").Click();
    EXPECT_EQ(services->systemLinks().opened().size(), 3u);
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back().second, HasSubstr("more games link is empty"));
}

TEST_F(SettingsTest, TheShippedAssetReadsCleanlyWithWorkingLinks) {
    // Replaces the temporary root from the constructor. The constructor has already unloaded the
    // instance and nothing has asked for it since, so the next call reads from this folder.
    engine::DataAssetBase::SetAssetRoot(AIRPORT_SOURCE_DIR "/assets");
    GameSettings* s = GameSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(lines.empty()) << lines.front().second;
    // Each link must pass the link service's own check, so a malformed or empty one in the shipped
    // asset fails here and prints the link.
    for (const std::string* url : {&s->PrivacyPolicy(), &s->AppUrl(), &s->MoreGames()})
        EXPECT_TRUE(engine::LinkOpener::IsAcceptable(*url)) << *url;
    EXPECT_FALSE(s->developerPasswordHash.empty());
}

}  // namespace
