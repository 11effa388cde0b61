// Level completion through the loader scene: the store is cleared but for
// the keys that carry over, and the next level's scene opens when the intro
// animation ends. Runs over the small scenes in tests/fixtures/level_flow.

#include <gtest/gtest.h>

#include <ostream>

#include <set>

#include "core/core_components.h"
#include "core/cutscene.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "level_fixture.h"
#include "platform/core/headless_host.h"
#include "platform/data/scene_manager.h"

namespace {

// Runs scenes loaded from fixture files through a SceneManager, unlike LevelFixture, from whose
// header it takes only MemoryStore. The component types are registered before any scene loads,
// since the manager builds scene objects through that registry. Scene 0 is the loader. Scene index
// and level number are separate things: level 0 lives in scene 1, while level 3 lives in scene 3.
class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveStore::Install(&store, nullptr);
        RegisterCoreComponents(registry);
        scenes = &host.world().AddSubsystem(std::make_unique<engine::SceneManager>(
            host.world(), registry, AIRPORT_SOURCE_DIR "/tests/fixtures/level_flow"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // scene list.
        ASSERT_TRUE(scenes->LoadSceneList()) << scenes->error();
    }
    void TearDown() override { SaveStore::Uninstall(); }

    // The frame limit turns a scene that never opens into a failed assertion in the caller instead
    // of an endless loop.
    bool StepUntilScene(int index, int maxFrames) {
        return host.StepUntil([&] { return scenes->activeSceneIndex() == index; }, maxFrames);
    }

    // Returns all the keys as a set, so one comparison catches both a key that should have gone
    // and one that should have stayed.
    std::set<std::string> Keys() const {
        std::set<std::string> keys;
        for (const auto& [k, v] : store.values) keys.insert(k);
        return keys;
    }

    MemoryStore store;
    engine::ComponentRegistry registry;
    engine::HeadlessHost host;
    engine::SceneManager* scenes = nullptr;
};

TEST_F(LevelFlowTest, CompletingLevelThreeClearsTheSaveAndOpensLevelZeroAfterTheIntro) {
    SaveStore::SetInt(PrefsKey::Level, 3);
    SaveStore::SetInt(PrefsKey::Money, 900);
    SaveStore::SetInt(PrefsKey::TotalUnlock, 5);
    SaveStore::SetInt(PrefsKey::DestinationCount, 3);
    // A station's record stands for saved progress here. Like the money and the unlock counts, it
    // must not survive the clear.
    SaveStore::SetString("CheckInCounterCheckIn_1", R"({"Items": {"isLock": false}})");
    SaveStore::SetBool("IsPlayMusic", false);
    SaveStore::SetBool(PrefsKey::IsFreeDriver, true);
    SaveStore::SetBool(PrefsKey::IsTutorialComplete, true);
    SaveStore::SetBool(PrefsKey::IsReviewShown, true);
    // Stored as text, not through SetBool, so reading it back with GetString also shows that the
    // carry-over kept the value's type.
    SaveStore::SetString("Sound", "True");
    SaveStore::SetInt("RewardItem", 80);
    ASSERT_TRUE(scenes->LoadSceneNow(3)) << scenes->error();
    host.StepFrame();
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->customLevel, 3);

    gm->LevelComplete();
    // Checked before any frame is stepped, so LevelComplete must write both keys itself and not
    // leave them to the loader.
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Level, -1), 0) << "level 3 wraps to 0";
    EXPECT_FALSE(SaveStore::GetBool(PrefsKey::GameFirstStart, true));
    host.StepFrames(2);
    ASSERT_EQ(scenes->activeSceneIndex(), 0);

    // The set is exact: Money, TotalUnlock, DestinationCount and the check-in record must be gone.
    // IsVibration and IsFreeHelper appear although this test never set them, because the loader
    // writes them back.
    EXPECT_EQ(Keys(), (std::set<std::string>{"FirstTime", "Level", "IsPlayMusic", "IsVibration",
                                             "IsFreeDriver", "IsFreeHelper", "IsTutorialComplete",
                                             "IsReviewShown", "Sound", "RewardItem"}))
        << "the loader's carryOverKeys that exist are kept too (Vibrate was never set)";
    EXPECT_EQ(SaveStore::GetString("Sound"), "True");
    EXPECT_EQ(SaveStore::GetInt("RewardItem"), 80);
    // The default passed in is the opposite of the expected value, so a missing key fails the
    // check just as a wrong value does. The other bool checks here work the same way.
    EXPECT_FALSE(SaveStore::GetBool("FirstTime", true));
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Level, -1), 0);
    EXPECT_FALSE(SaveStore::GetBool("IsPlayMusic", true));
    EXPECT_TRUE(SaveStore::GetBool("IsVibration", false)) << "absent: written back as its default";
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::IsFreeDriver, false));
    EXPECT_FALSE(SaveStore::GetBool(PrefsKey::IsFreeHelper, true));
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::IsTutorialComplete, false));
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::IsReviewShown, false));

    host.StepSeconds(0.5f);
    EXPECT_EQ(scenes->activeSceneIndex(), 0) << "held while the intro plays";
    ASSERT_TRUE(StepUntilScene(1, 120));
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->customLevel, 0);
}

TEST_F(LevelFlowTest, ANormalLaunchKeepsTheSaveAndOpensTheSavedLevelsScene) {
    SaveStore::SetInt(PrefsKey::Level, 2);
    SaveStore::SetInt(PrefsKey::Money, 900);
    ASSERT_TRUE(scenes->LoadSceneNow(0)) << scenes->error();
    host.StepFrame();
    EXPECT_FALSE(SaveStore::GetBool(PrefsKey::GameFirstStart, true));
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Money), 900);
    // The loader has just set GameFirstStart to false. Losing focus must turn it back to true
    // without touching the saved progress.
    host.world().DispatchFocus(false);
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::GameFirstStart, false))
        << "a focus change while the loader runs marks a normal launch again";
    ASSERT_TRUE(StepUntilScene(2, 180));
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Money), 900);
}

// What the loader finds in the save, and whether it must clear it.
struct LoaderStart {
    const char* name;
    bool levelCompleted;  // the marker LevelComplete writes
    // Varied on its own to show that it has no say: in all four rows `cleared` equals
    // `levelCompleted`.
    bool gameFirstStart;
    bool cleared;
};

// gtest finds this by argument-dependent lookup and prints the case's name in a failure instead of
// its raw bytes.
void PrintTo(const LoaderStart& c, std::ostream* os) {
    *os << c.name;
}

class LoaderStartTest : public LevelFlowTest, public ::testing::WithParamInterface<LoaderStart> {};

TEST_P(LoaderStartTest, OnlyACompletedLevelClearsTheSave) {
    SaveStore::SetInt(PrefsKey::Level, 1);
    SaveStore::SetInt(PrefsKey::Money, 900);
    SaveStore::SetBool(PrefsKey::GameFirstStart, GetParam().gameFirstStart);
    // The marker is written directly instead of by calling LevelComplete, so it can be paired with
    // either value of GameFirstStart.
    if (GetParam().levelCompleted) SaveStore::SetBool(GameManager::kLevelClearPending, true);
    ASSERT_TRUE(scenes->LoadSceneNow(0)) << scenes->error();
    host.StepFrame();
    EXPECT_EQ(SaveStore::HasKey(PrefsKey::Money), !GetParam().cleared);
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Level, -1), 1) << "the level always carries over";
    EXPECT_FALSE(SaveStore::HasKey(GameManager::kLevelClearPending)) << "a clear happens once";

    // The next launch, after a kill right here, keeps whatever this one left.
    SaveStore::SetInt(PrefsKey::Money, 40);
    // The first load removed the marker, so this one must leave the new 40 alone, even in the rows
    // where the first load cleared the save.
    ASSERT_TRUE(scenes->LoadSceneNow(0)) << scenes->error();
    host.StepFrame();
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Money), 40);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, LoaderStartTest,
    ::testing::Values(
        // The previous launch's loader wrote GameFirstStart false, then the game was
        // killed before its first save.
        LoaderStart{"KilledBeforeTheFirstSave", false, false, false},
        LoaderStart{"NormalLaunch", false, true, false},
        LoaderStart{"CompletedLevel", true, false, true},
        // Focus went and came back between the level's end and the loader's start.
        LoaderStart{"CompletedLevelThenAFocusChange", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
