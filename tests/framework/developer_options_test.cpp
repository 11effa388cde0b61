// Developer mode: the hidden hold, the login against the configured hash,
// and what the developer menu then offers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/all_components.h"
#include "core/developer_panel.h"
#include "core/game_manager.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "framework/developer_options.h"
#include "framework/game_settings.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/data/asset_dir.h"
#include "platform/data/component_registry.h"
#include "platform/data/passphrase.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace {

using TAVRIN::DeveloperOptions;
using TAVRIN::GameSettings;

// The wrong phrases tried below are near misses of this one, so a change here has to be carried
// over to that list.
constexpr const char* kPhrase = "tEst-phrase-015";

// Each test calls Build itself, because the configured hash differs from test to test. After that
// the tests mostly work through the template's buttons and password field, so the wiring in the
// template is tested along with the component.
class DeveloperOptionsTest : public ::testing::Test {
protected:
    // The HUD's developer template in a level with a game manager and a
    // balance; the settings asset holds `hash`.
    void Build(const std::string& hash) {
        // The asset root has to point at the temporary folder and the file has to be written
        // before the settings are unloaded. The next read then takes this hash and not one left
        // over from an earlier test.
        engine::DataAssetBase::SetAssetRoot(assets.root());
        // The hash is pasted into the JSON without escaping, so it must not contain a quote or a
        // backslash.
        assets.Write("settings.json", R"({"developerPasswordHash": ")" + hash + R"("})");
        GameSettings::Unload();
        store = std::make_unique<engine::PrefStore>(std::string(assets.root()) + "/prefs.db");
        SaveStore::Install(store.get(), nullptr);
        // The new sink captures this fixture, so the previous one is kept and put back in TearDown
        // before the fixture goes away.
        oldSink = engine::SetLogSink(
            [this](engine::LogLevel, std::string_view m) { logged += std::string(m) + "\n"; });
        host = std::make_unique<engine::HeadlessHost>();
        auto& gmObject = world().CreateObject("GameManager");
        // The object stays inactive while the component is added, so the unlock list already has
        // its two entries when the manager wakes.
        gmObject.SetActive(false);
        auto& gm = gmObject.AddComponent<GameManager>();
        gm._LevelUnlockObjects.resize(2);
        gmObject.SetActive(true);
        ui = &world().CreateObject("HUD").AddComponent<UIManager>();

        engine::ComponentRegistry registry;
        RegisterAllComponents(registry);
        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        world().Adopt(loader.LoadTemplate("templates/developer_panel.json"));
        options = world().FindByPath("DeveloperOptions")->GetComponent<DeveloperOptions>();
        events.clear();
        // Build runs once per test, but a static initialiser runs once per process. The handler is
        // therefore added a single time and each switch is recorded once. It captures nothing and
        // touches only static members, so it may outlive the fixture that added it.
        static const bool subscribed = [] {
            TAVRIN::DeveloperOptions::OnSwitchedDevMode() += [](bool on) {
                if (listening) events.push_back(on);
            };
            return true;
        }();
        (void)subscribed;
        listening = true;
        host->StepFrames(1);
    }
    void TearDown() override {
        // Recording stops first, so nothing raised while the world is torn down is noted. The host
        // goes before the store, and the store is uninstalled before it is freed, so that no
        // component or SaveStore is left with a dead pointer.
        listening = false;
        host.reset();
        if (oldSink) engine::SetLogSink(std::move(oldSink));
        SaveStore::Uninstall();
        store.reset();
        engine::DataAssetBase::SetAssetRoot({});
        GameSettings::Unload();
    }
    engine::World& world() { return host->world(); }
    // Paths are relative to the DeveloperOptions object. The path must exist, because the result
    // is dereferenced unchecked.
    engine::SceneObject& At(const char* path) {
        return *world().FindByPath(std::string("DeveloperOptions/") + path);
    }
    engine::Button& ButtonAt(const char* path) { return *At(path).GetComponent<engine::Button>(); }
    // Presses, lets the time pass, releases, and then runs one more frame so that the release is
    // processed before the test looks at the panel.
    void Hold(float seconds) {
        engine::Button& control = ButtonAt("HiddenControl");
        control.PointerDown();
        host->StepSeconds(seconds);
        control.PointerUp(true);
        host->StepFrames(1);
    }
    bool loginShown() { return At("LoginPanel").activeSelf(); }
    bool menuShown() { return At("DeveloperMenu").activeSelf(); }
    void Type(const std::string& text) {
        options->_passwordInputField->SetText(text);
        ButtonAt("LoginPanel/Card/LoginButton").Click();
    }

    engine::testing::AssetDir assets;
    std::unique_ptr<engine::PrefStore> store;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::LogSink oldSink;
    std::string logged;
    UIManager* ui = nullptr;
    DeveloperOptions* options = nullptr;
    // The event is process-wide: one recorder for every test, on while one runs.
    static inline bool listening = false;
    static inline std::vector<bool> events;
};

TEST_F(DeveloperOptionsTest, HoldsAddUpToFiveSecondsBeforeTheLoginOpens) {
    // The hash is computed from the phrase on the spot, so the two cannot drift apart.
    Build(engine::Passphrase::Hash(kPhrase, engine::Passphrase::Cost::Minimal));
    EXPECT_FALSE(loginShown());
    Hold(3.f);
    EXPECT_FALSE(loginShown()) << "3 s is not enough";
    // Ten seconds would pass the five-second limit on their own if idle time were counted.
    host->StepSeconds(10.f);
    EXPECT_FALSE(loginShown()) << "nothing counts while the control is up";
    // 3 s from the first hold and 2.1 s from this one make 5.1 s. The extra tenth keeps the result
    // clear of rounding in the frame steps.
    Hold(2.1f);
    EXPECT_TRUE(loginShown());
    EXPECT_TRUE(options->_isLogin);
    // Opening the login sets the timer back to zero, so the surplus tenth of a second does not
    // count towards a later hold.
    EXPECT_FLOAT_EQ(options->_timer, 0.f);
    EXPECT_TRUE(options->_passwordInputField->masked());

    // While the panel is open another hold counts nothing.
    Hold(6.f);
    EXPECT_FLOAT_EQ(options->_timer, 0.f);
    ButtonAt("LoginPanel/Card/CancelButton").Click();
    EXPECT_FALSE(loginShown());
    EXPECT_FALSE(options->_isLogin);
    // Opening and cancelling the login is not a change of mode, so no event may be raised, not
    // even one with false.
    EXPECT_TRUE(events.empty());
}

TEST_F(DeveloperOptionsTest, OnlyTheConfiguredPhraseTurnsDeveloperModeOn) {
    Build(engine::Passphrase::Hash(kPhrase, engine::Passphrase::Cost::Minimal));
    Hold(5.1f);
    ASSERT_TRUE(loginShown());
    // After the empty try come the phrase with its last character missing, with one letter in the
    // other case, and with one character too many. A comparison by prefix or one that ignores case
    // would let one of them through.
    for (const std::string wrong : {"", "tEst-phrase-01", "test-phrase-015", "tEst-phrase-0155"}) {
        Type(wrong);
        EXPECT_TRUE(loginShown()) << wrong;
        EXPECT_TRUE(options->_passwordInputField->text().empty()) << "cleared after every try";
        EXPECT_FALSE(menuShown());
    }
    EXPECT_TRUE(events.empty());

    Type(kPhrase);
    EXPECT_FALSE(loginShown());
    EXPECT_TRUE(options->_passwordInputField->text().empty());
    // This looks at the parents as well, so it holds only if the menu around the button is shown
    // too.
    EXPECT_TRUE(At("DeveloperMenu/DevModeOffButton").activeInHierarchy());
    EXPECT_TRUE(menuShown());
    EXPECT_THAT(events, ::testing::ElementsAre(true));

    // Holding does nothing while developer mode is on.
    Hold(6.f);
    EXPECT_FALSE(loginShown());

    ButtonAt("DeveloperMenu/DevModeOffButton").Click();
    EXPECT_FALSE(menuShown());
    EXPECT_FALSE(options->_isLogin);
    EXPECT_THAT(events, ::testing::ElementsAre(true, false));
    Hold(5.1f);
    EXPECT_TRUE(loginShown()) << "back to the start: the hold opens the login again";

    // The log covers everything since Build. One of the wrong tries contains the whole phrase with
    // an extra character, so logging a rejected try would fail here as well.
    EXPECT_EQ(logged.find(kPhrase), std::string::npos) << "the phrase never reaches the log";
}

TEST_F(DeveloperOptionsTest, WithoutAConfiguredPhraseNothingOpensDeveloperMode) {
    Build("");
    Hold(5.1f);
    // The login opens even with no phrase configured. Refusal comes on submitting, and the log
    // then gives the reason.
    ASSERT_TRUE(loginShown());
    Type("");
    Type("anything");
    EXPECT_FALSE(menuShown());
    EXPECT_TRUE(events.empty());
    EXPECT_NE(logged.find("no pass phrase is configured"), std::string::npos);
}

TEST_F(DeveloperOptionsTest, TheMenuChangesSpeedAndMoneyAndLeavingItRestoresTheSpeed) {
    Build(engine::Passphrase::Hash(kPhrase, engine::Passphrase::Cost::Minimal));
    Hold(5.1f);
    Type(kPhrase);
    ASSERT_TRUE(menuShown());
    ButtonAt("DeveloperMenu/Speed5").Click();
    EXPECT_FLOAT_EQ(world().clock().timeScale(), 5.f);
    // The balance is compared with its value just before the click, so the test does not depend on
    // the starting money.
    const int before = ui->money;
    ButtonAt("DeveloperMenu/AddMoney").Click();
    EXPECT_EQ(ui->money, before + DeveloperPanel::Instance()->moneyGift);
    // With a gift of zero the check above would pass even if the button did nothing.
    EXPECT_GT(DeveloperPanel::Instance()->moneyGift, 0);
    ButtonAt("DeveloperMenu/DevModeOffButton").Click();
    // No speed button is pressed in between, so it is leaving developer mode that brings the scale
    // from 5 back to 1.
    EXPECT_FLOAT_EQ(world().clock().timeScale(), 1.f);
}

}  // namespace
