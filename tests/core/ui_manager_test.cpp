/*
 * Runs the game's HUD template headless and checks what it shows and saves: the balance text, the
 * bars, notices, the unlock ramp, the level-complete panel and the vehicle switch. A test writes
 * any save it needs through SaveStore, calls Build() for a fresh world with the templates loaded,
 * adds a player or camera if wanted, and steps frames so that start-up work and tweens run. The
 * store outlives the world, so a second Build() acts as another level start on the same save. Many
 * checks sample an animation before and after its expected end, so a changed duration in the HUD
 * code moves these windows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/all_components.h"
#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "framework/audio_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_source.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/component_registry.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/input/input_components.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "player/player.h"
#include "player/vehical.h"

namespace {

// A level with the HUD and the sound list loaded from their templates, a
// game manager on a saved store, and (when asked) a player.
class UIManagerTest : public ::testing::Test {
protected:
    // Gives the test its own store file, installed before Build() so that a test can write a save
    // the level start will read.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // For a parameterized test both names contain slashes, so the path is nested;
        // create_directories makes the levels in between. The folder is emptied first in case an
        // aborted run left a save there.
        dir = std::filesystem::temp_directory_path() /
              (std::string("ui_manager_test_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
        SaveStore::Install(store.get(), nullptr);
        // The HUD instances the game's panels: every component it may name.
        RegisterAllComponents(registry);
    }
    // The order matters: tweens are global and must go before the world they act on, the world
    // before the store it saves to, and the store before the folder that holds its file.
    void TearDown() override {
        engine::Tweens::KillAll();
        host.reset();
        SaveStore::Uninstall();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // Starts a level on the installed store. It may be called again in one test: leftover tweens
    // are killed first, then the old world is replaced, which leaves references taken from it
    // dangling.
    void Build() {
        engine::Tweens::KillAll();
        host = std::make_unique<engine::HeadlessHost>();
        auto& overlay = world().AddSubsystem(std::make_unique<engine::Overlay>(world()));
        world().AddSubsystem(std::make_unique<engine::Input>(world(), &overlay));

        auto& gmObject = world().CreateObject("GameManager");
        // The object stays inactive while its lists are filled, so that the component does not
        // come alive with empty ones.
        gmObject.SetActive(false);
        auto& starters = world().CreateObject("StartMoney");
        gm = &gmObject.AddComponent<GameManager>();
        gm->_Colors = {engine::Color(), engine::Color()};
        gm->sideRoadColor = {engine::Color(), engine::Color()};
        // Two entries, one per layout; both share a single empty start-money object, since these
        // tests do not look at the starter money.
        gm->_LevelUnlockObjects.resize(2);
        gm->_LevelUnlockObjects[0].startMoney = &starters;
        gm->_LevelUnlockObjects[1].startMoney = &starters;
        gmObject.SetActive(true);

        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        world().Adopt(loader.LoadTemplate("templates/audio_manager.json"));
        world().Adopt(loader.LoadTemplate("templates/hud.json"));
        // The instances exist only once the templates have been adopted, so they are looked up
        // last.
        ui = UIManager::Instance();
        audio = AudioManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(audio, nullptr);
    }

    // Call after Build(). As with the game manager, the object is inactive until `anim` is set, so
    // the player never wakes without its animator.
    Player& AddPlayer() {
        auto& o = world().CreateObject("Player");
        o.SetActive(false);
        auto& animator = o.AddComponent<engine::Animator>();
        auto& p = o.AddComponent<Player>();
        p.anim = &animator;
        o.SetActive(true);
        return p;
    }

    engine::World& world() { return host->world(); }
    const std::string& moneyText() const { return ui->moneyText->text(); }
    float noticeWidth() const { return ui->notificationBG->sizeDelta().x; }
    // The name must be in the loaded sound list, because the result of Find is followed directly.
    bool playing(const char* sound) { return audio->Find(sound)->source->isPlaying(); }

    std::filesystem::path dir;
    std::unique_ptr<engine::PrefStore> store;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::HeadlessHost> host;
    // Set by Build() and owned by the host's world, so they are valid only until the next Build()
    // or TearDown().
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    AudioManager* audio = nullptr;
};

// The fill is set to 0.6 before the first frame, so the zero read later proves that the start
// emptied the bar. 12345 is 12.345 thousand, shown rounded as 12.35K. The bars start at a plain
// "0%", unlike the two decimals that Percent writes. The 9999 put straight into `money` reaches
// the store through SaveData().
TEST_F(UIManagerTest, StartLoadsTheBalanceEmptiesTheBarsAndSavesOnTheSaveEvent) {
    SaveStore::SetInt(PrefsKey::Money, 12345);
    Build();
    ui->travellerSlider->SetFillAmount(0.6f);
    host->StepFrames(10);
    EXPECT_EQ(ui->money, 12345);
    EXPECT_EQ(moneyText(), "12.35K");
    EXPECT_EQ(ui->travellerCountText->text(), "0%");
    EXPECT_EQ(ui->luggageCountText->text(), "0%");
    EXPECT_FLOAT_EQ(ui->travellerSlider->fillAmount(), 0.f);
    EXPECT_FLOAT_EQ(ui->luggageSlider->fillAmount(), 0.f);

    ui->money = 9999;
    gm->SaveData();
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Money), 9999);
}

struct BalanceCase {
    int balance;
    const char* shown;
};

// The fixture for credits from an empty save, where the count-up runs from 0 to the case's
// balance.
class BalanceText : public UIManagerTest, public ::testing::WithParamInterface<BalanceCase> {};

// A credit takes two calls: GetMoney adds to the balance and keeps the old one in tempMoney, and
// SetMoney starts the count-up from there. The samples at 0.15 s and 0.35 s bracket its end.
TEST_P(BalanceText, ACreditCountsUpToTheAbbreviatedBalance) {
    Build();
    host->StepFrame();
    ui->GetMoney(GetParam().balance);
    EXPECT_EQ(ui->tempMoney, 0);
    EXPECT_EQ(moneyText(), "0") << "GetMoney leaves the display alone";
    ui->SetMoney(0);
    host->StepSeconds(0.15f);
    EXPECT_NE(moneyText(), GetParam().shown) << "still counting";
    host->StepSeconds(0.2f);
    EXPECT_EQ(moneyText(), GetParam().shown);
}

// 9999 is still written in full, while 12345 and 2500000 get two decimals and a suffix.
INSTANTIATE_TEST_SUITE_P(UIManager, BalanceText,
                         ::testing::Values(BalanceCase{12345, "12.35K"}, BalanceCase{9999, "9999"},
                                           BalanceCase{2500000, "2.50M"}));

// The second credit comes 0.1 s into the first count-up. tempMoney is then 100, the whole first
// credit, so the text jumps to 100 and runs on to 150.
TEST_F(UIManagerTest, ASecondCreditWithinTheCountUpStartsFromItsOwnTempMoney) {
    Build();
    host->StepFrame();
    ui->GetMoney(100);
    ui->SetMoney(0);
    host->StepSeconds(0.1f);
    ui->GetMoney(50);
    EXPECT_EQ(ui->tempMoney, 100);
    ui->SetMoney(0);
    EXPECT_EQ(moneyText(), "100") << "the second count-up starts at the second tempMoney";
    int last = 100;
    for (int frame = 0; frame < 24; ++frame) {
        // If the first count-up were still writing, values under 100 would show between the new
        // ones and the text would fall. stoi is enough here because such small balances carry no
        // suffix.
        host->StepFrame();
        const int shown = std::stoi(moneyText());
        EXPECT_GE(shown, last) << "the first count-up no longer writes, frame " << frame;
        last = shown;
    }
    EXPECT_EQ(moneyText(), "150");
}

// Upgrage takes 1000 to 700 at once in `money`, while the text counts down behind it.
TEST_F(UIManagerTest, DebitsCountDownOrShowAtOnce) {
    SaveStore::SetInt(PrefsKey::Money, 1000);
    Build();
    host->StepFrame();
    ui->Upgrage(300);
    EXPECT_EQ(ui->money, 700);
    host->StepSeconds(0.1f);
    const int midway = std::stoi(moneyText());
    EXPECT_LT(midway, 1000);
    EXPECT_GT(midway, 700);

    // A pad's payment tick shows the exact balance at once, even mid count-down.
    ui->unlockSpeed = 7;
    ui->UnlockMoney();
    EXPECT_EQ(ui->money, 693);
    EXPECT_EQ(moneyText(), "693");
    // By now the count-down would have ended on 700, so a text still at 693 shows that the payment
    // tick stopped it.
    host->StepSeconds(0.4f);
    EXPECT_EQ(moneyText(), "693");
}

// The percentage text changes at once but the fill is tweened: partly there at 0.05 s, exact at
// 0.15 s.
TEST_F(UIManagerTest, SlidersFillAndShowTwoDecimalPercentages) {
    Build();
    host->StepFrame();
    ui->SetTravellerSlider(1.f);
    ui->SetLuggageSlider(0.25f);
    EXPECT_EQ(ui->travellerCountText->text(), "100.00%");
    EXPECT_EQ(ui->luggageCountText->text(), "25.00%");
    host->StepSeconds(0.05f);
    EXPECT_GT(ui->travellerSlider->fillAmount(), 0.f);
    EXPECT_LT(ui->travellerSlider->fillAmount(), 1.f);
    host->StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(ui->travellerSlider->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(ui->luggageSlider->fillAmount(), 0.25f);

    // 0.12345 is 12.345 percent and rounds up to 12.35; zero keeps its decimals here.
    const std::pair<float, const char*> cases[] = {
        {0.f, "0.00%"}, {0.12345f, "12.35%"}, {0.5f, "50.00%"}, {2.f / 3.f, "66.67%"}};
    for (const auto& [amount, text] : cases) EXPECT_EQ(UIManager::Percent(amount), text) << amount;
}

TEST_F(UIManagerTest, ANoticePopsAndRetractsOnRealTimeAndANewOneRestartsIt) {
    Build();
    host->StepFrame();
    // With game time frozen, a banner that still moves must be running on unscaled time.
    world().clock().SetTimeScale(0.f);
    ui->ShowNotification("Not Enough Money");
    EXPECT_EQ(ui->notificationText->text(), "Not Enough Money");
    host->StepSeconds(0.35f);
    EXPECT_GT(noticeWidth(), 500.f) << "out-back is well on its way at half time";
    host->StepSeconds(0.4f);
    EXPECT_NEAR(noticeWidth(), 650.f, 0.01f);
    EXPECT_FLOAT_EQ(ui->notificationBG->sizeDelta().y, 100.f);

    // 3.25 s after the notice the banner closes linearly in 0.7 s.
    host->StepSeconds(2.85f);  // 3.6 s
    // At 3.6 s the closing has run 0.35 of its 0.7 s, so half of 650 is left. The width falls by
    // about 929 a second, so the tolerance of 25 allows some 27 ms of frame rounding.
    EXPECT_NEAR(noticeWidth(), 325.f, 25.f);
    host->StepSeconds(0.5f);  // 4.1 s
    EXPECT_FLOAT_EQ(noticeWidth(), 0.f);

    // The second notice of this pair comes 2 s after the first. At 3.6 s the first one's
    // retraction would have the banner half closed, so full width there means that it was
    // replaced.
    ui->ShowNotification("Put Luggages First");
    host->StepSeconds(2.f);
    ui->ShowNotification("Empty LuggageCar first");
    EXPECT_EQ(ui->notificationText->text(), "Empty LuggageCar first");
    host->StepSeconds(1.6f);  // 3.6 s after the first of the pair
    EXPECT_NEAR(noticeWidth(), 650.f, 0.01f) << "the earlier retraction was cancelled";
    host->StepSeconds(2.f);  // 3.6 s after the second
    EXPECT_NEAR(noticeWidth(), 325.f, 25.f);
}

// The notice is posted before any HUD exists and has to wait for the level start. The second
// Build() keeps the store installed, so a notice that was not used up would show again.
TEST_F(UIManagerTest, ANoticeAboutTheSaveShowsOnceAtTheNextLevelStart) {
    SaveStore::PostNotice("Save unreadable: copy kept");
    Build();
    host->StepFrame();
    EXPECT_EQ(ui->notificationText->text(), "Save unreadable: copy kept");
    host->StepSeconds(1.f);
    EXPECT_NEAR(noticeWidth(), 650.f, 0.01f) << "the banner opened for it";

    Build();
    host->StepFrame();
    EXPECT_NE(ui->notificationText->text(), "Save unreadable: copy kept")
        << "told once, not at every level start";
}

// `smallAmount` picks the slower ramp, 1.5 a second instead of 3; `after10s` is the whole number
// reached after 10.3 s.
struct RampCase {
    bool smallAmount;
    int after10s;
};

class UnlockRamp : public UIManagerTest, public ::testing::WithParamInterface<RampCase> {};

// Kill returning 1 shows that a single tween runs under the id. Had it survived, the next 2 s
// would have added 3 or 6 to the speed.
TEST_P(UnlockRamp, RisesAtItsRateFromTwoAndStopsWhenKilled) {
    Build();
    host->StepFrame();
    ui->UnlockSpeed(GetParam().smallAmount);
    host->StepSeconds(10.3f);
    EXPECT_EQ(ui->unlockSpeed, GetParam().after10s);
    EXPECT_TRUE(engine::Tweens::IsTweening(UIManager::kUnlockSpeedId));
    EXPECT_EQ(engine::Tweens::Kill(UIManager::kUnlockSpeedId), 1);
    host->StepSeconds(2.f);
    EXPECT_EQ(ui->unlockSpeed, GetParam().after10s);
}

// 2 + 1.5 x 10.3 = 17.45 and 2 + 3 x 10.3 = 32.9, truncated.
INSTANTIATE_TEST_SUITE_P(UIManager, UnlockRamp,
                         ::testing::Values(RampCase{true, 17}, RampCase{false, 32}));

// The panel opens between 1.9 s and 2.1 s after the call. The heading is taken beforehand to show
// that a driving player is not turned, and the confetti is still silent at 1.9 s, whereas on foot
// it plays by 0.2 s.
TEST_F(UIManagerTest, LevelCompleteWhileDrivingShowsThePanelWithoutTheDance) {
    Build();
    Player& player = AddPlayer();
    host->StepFrame();
    player.isDriving = true;
    const engine::Quat heading = player.transform().rotation();

    ui->LevelComplete();
    EXPECT_FALSE(ui->joyStick->activeSelf());
    EXPECT_FALSE(player.anim->GetTrigger("Dance"));
    EXPECT_FALSE(player.levelComplete);
    host->StepSeconds(1.9f);
    EXPECT_TRUE(playing("LevelComplete"));
    EXPECT_FALSE(ui->levelCompleteUI->activeSelf());
    EXPECT_FALSE(playing("Confetti"));
    host->StepSeconds(0.2f);
    EXPECT_TRUE(ui->levelCompleteUI->activeSelf());
    EXPECT_LT(engine::AngleBetween(player.transform().rotation(), heading), 0.01f);
}

TEST_F(UIManagerTest, LevelCompleteOnFootDancesTurnsAndLoopsTheConfetti) {
    Build();
    Player& player = AddPlayer();
    // One rotation per layout; they differ, so turning by the wrong entry would fail the 90 degree
    // check.
    ui->levelCompleteRotation = {{0.f, 90.f, 0.f}, {0.f, 180.f, 0.f}};
    host->StepFrame();

    ui->LevelComplete();
    EXPECT_TRUE(player.anim->GetTrigger("Dance"));
    EXPECT_TRUE(player.levelComplete);
    host->StepSeconds(0.2f);
    EXPECT_LT(engine::AngleBetween(player.transform().rotation(),
                                   engine::QuatFromEuler({0.f, 90.f, 0.f})),
              0.1f);
    EXPECT_TRUE(playing("Confetti"));
    // The 2.5 s clip has run out by now unless the loop restarted it.
    host->StepSeconds(2.6f);
    EXPECT_TRUE(playing("Confetti"));
    // 2.8 s have passed since the call; less the 2.5 s clip, the second run can be at most 0.3 s
    // old.
    EXPECT_LT(audio->Find("Confetti")->source->time(), 0.3f);
    EXPECT_TRUE(ui->levelCompleteUI->activeSelf());
}

// Clicks the template's own buttons, so it covers their wiring as well as the handlers. The player
// is given a vehicle first, because getting out starts from the driving state. The save has no
// level yet, so the stored 1 comes from the click.
TEST_F(UIManagerTest, TheHudControlsReachTheGameManager) {
    Build();
    Player& player = AddPlayer();
    auto& car = world().CreateObject("LuggageCar").AddComponent<Vehical>();
    host->StepFrame();
    player.isDriving = true;
    player._Vehical = &car;
    ui->getOutButton->Click();
    EXPECT_FALSE(player.isDriving) << "get-out runs GameManager.PlayerOUt";

    ui->levelCompleteButton->Click();
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Level), 1) << "the panel's control completes the level";
}

// The three flags tell which bodies are enabled after the switch. An `offsetScale` of 0 marks a
// type that is not recognised.
struct VehicleCase {
    const char* type;
    bool player, car, bus;
    float offsetScale;  // camera offset as a multiple of MainCamera.player
};

class VehicleSwitch : public UIManagerTest, public ::testing::WithParamInterface<VehicleCase> {};

// The offset is overwritten with ones before the switch, so a correct value afterwards must have
// been written by ChangeVehical. It is scaled from `camera.player`, not from the current offset,
// so repeated switches do not add up.
TEST_P(VehicleSwitch, EnablesOneBodyAndScalesTheCameraOffset) {
    Build();
    Player& player = AddPlayer();
    auto& camObject = world().CreateObject("Camera");
    camObject.SetActive(false);
    auto& camera = camObject.AddComponent<MainCamera>();
    camera._LevelCameras.resize(2);
    camera._LevelCameras[0].offset = {0.f, 10.f, -8.f};
    camera.bus = 1.5f;
    camera.lauggages = 1.25f;
    camObject.SetActive(true);
    ui->_LaggageCar = &world().CreateObject("LuggageCar").AddComponent<Vehical>();
    ui->_Bus = &world().CreateObject("Bus").AddComponent<Vehical>();
    host->StepFrame();
    const engine::Vec3 walking = camera.player;
    camera.offset = engine::Vec3(1.f);
    engine::Transform* target = camera.target;

    ui->ChangeVehical(GetParam().type);
    EXPECT_EQ(player.enabled(), GetParam().player);
    EXPECT_EQ(ui->_LaggageCar->enabled(), GetParam().car);
    EXPECT_EQ(ui->_Bus->enabled(), GetParam().bus);
    if (GetParam().offsetScale == 0.f) {
        EXPECT_EQ(camera.offset, engine::Vec3(1.f)) << "an unknown body changes nothing";
        return;
    }
    EXPECT_EQ(camera.offset, walking * GetParam().offsetScale);
    const std::string type = GetParam().type;
    // The target saved before the switch is the expected one for the bus; the unknown type has
    // already returned above.
    const engine::Transform* expected = type == "Player"        ? &player.transform()
                                        : type == "LauggageCar" ? &ui->_LaggageCar->transform()
                                                                : target;
    EXPECT_EQ(camera.target, expected) << "the bus keeps the camera's target";
}

// The type strings are matched as spelled here, "LauggageCar" included. "Boat" matches none, so
// the three bodies stay enabled as they were created.
INSTANTIATE_TEST_SUITE_P(UIManager, VehicleSwitch,
                         ::testing::Values(VehicleCase{"Player", true, false, false, 1.f},
                                           VehicleCase{"LauggageCar", false, true, false, 1.25f},
                                           VehicleCase{"Bus", false, false, true, 1.5f},
                                           VehicleCase{"Boat", true, true, true, 0.f}));

}  // namespace
