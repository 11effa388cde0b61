// The game manager's level start, unlock counting and reveals, saving on
// focus, and the analytics texts it sends.

#include <cstdint>
#include <fstream>
#include <limits>
#include <ostream>
#include <string_view>
#include <vector>

#include "framework/tavrin_analytics.h"
#include "level_fixture.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

namespace {

using engine::Vec3;

class GameManagerTest : public LevelFixture {};

// Build without a level here reads an empty store, so these are the defaults: level 0, multiplier
// 1, scene 1, all starter piles shown and no group revealed.
TEST_F(GameManagerTest, AFreshInstallStartsLevelZeroOnLayoutZeroWithItsColours) {
    Build();
    EXPECT_EQ(gm->customLevel, 0);
    EXPECT_EQ(gm->level, 0);
    EXPECT_EQ(gm->moneyMultiplier, 1);
    EXPECT_EQ(GameManager::SceneOfLevel(gm->customLevel), 1);
    EXPECT_EQ(ground->drawnMaterial().color(), kLevelGround[0]);
    for (auto* road : roads) EXPECT_EQ(road->drawnMaterial().color(), kLevelRoad[0]);
    EXPECT_EQ(ShownPiles(0), kPiles);
    EXPECT_EQ(ShownGroups(0), 0);
    EXPECT_FALSE(driver->object().activeSelf());
    EXPECT_FALSE(helper->object().activeSelf());
}

// Layouts alternate with the level while the multiplier keeps growing: level 3 gives layout 3 % 2
// = 1 and multiplier 3 + 1 = 4.
TEST_F(GameManagerTest, LevelThreeUsesTheArrivalLayoutAndKeepsTheScenesColours) {
    Build(3);
    EXPECT_EQ(gm->customLevel, 3);
    EXPECT_EQ(gm->level, 1);
    EXPECT_EQ(gm->moneyMultiplier, 4);
    EXPECT_EQ(GameManager::SceneOfLevel(gm->customLevel), 3);
    EXPECT_FALSE(ground->HasInstance()) << "levels 2 and 3 leave the ground's material alone";
    EXPECT_EQ(ground->drawnMaterial().color(), kSceneGround);
    EXPECT_EQ(roads[0]->drawnMaterial().color(), kSceneRoad);
}

TEST_F(GameManagerTest, StartRevealsEarlierUnlocksAndTheRemainingStarterPiles) {
    // Layout, saved unlocks: groups below the count shown, their locks hidden,
    // and the helpers by the layout's thresholds.
    struct Case {
        int level, unlocks;
        bool helper, driver;
    };
    // The helper thresholds differ by layout. On layout 0 three unlocks show neither figure and
    // four show both; on layout 1 two show neither and three show the driver alone.
    for (const Case c : {Case{0, 3, false, false}, Case{0, 4, true, true}, Case{1, 2, false, false},
                         Case{1, 3, false, true}, Case{2, 5, true, true}}) {
        // The store outlives each Build, so it is emptied on every pass and the new values are
        // written before Build reads them.
        store.values.clear();
        SaveStore::SetInt(PrefsKey::TotalUnlock, c.unlocks);
        SaveStore::SetInt(PrefsKey::StarterMoney, 4);
        Build(c.level);
        const int layout = c.level % 2;
        SCOPED_TRACE("level " + std::to_string(c.level) + ", unlocks " + std::to_string(c.unlocks));
        EXPECT_EQ(ShownGroups(layout), c.unlocks);
        // With n unlocks saved, groups 0 to n - 1 are open, so lock 0 is hidden and lock n, the
        // next one to buy, still shows. For n = 3 that is the lock at index 3.
        EXPECT_FALSE(layouts[static_cast<size_t>(layout)]._lockImage[0].objects[0]->activeSelf());
        EXPECT_TRUE(layouts[static_cast<size_t>(layout)]
                        ._lockImage[static_cast<size_t>(c.unlocks)]
                        .objects[0]
                        ->activeSelf());
        EXPECT_EQ(ShownPiles(layout), 4);
        // The count alone does not say which piles remain, so this pins index 3 as one of the four
        // shown.
        EXPECT_TRUE(layouts[static_cast<size_t>(layout)].startMoney->child(3).activeSelf());
        EXPECT_EQ(helper->object().activeSelf(), c.helper);
        EXPECT_EQ(driver->object().activeSelf(), c.driver);
    }
}

TEST_F(GameManagerTest, RelaunchWithTwoUnlocksOpensTheScannerOneRealSecondAfterStart) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 2);
    Build(0);
    gm->ChangeTimeScale(0.f);  // the wait is unscaled: it runs with the game stopped
    // The two steps bracket the one-second wait: still closed at 0.9 seconds, open by 1.1.
    StepSeconds(0.9f);
    EXPECT_FALSE(scanner->trigger->enabled());
    StepSeconds(0.2f);
    EXPECT_TRUE(scanner->trigger->enabled());
    EXPECT_FALSE(scanner->object().child(1).activeSelf())
        << "the gate shows on the live unlock only";
}

// The unlock still has to count and save although nothing is revealed, so the counter and the
// store are checked at once and the camera only after four seconds.
TEST_F(GameManagerTest, TheFirstUnlockOfLayoutZeroCountsAndSavesButMovesNoCamera) {
    Build(0);
    Step();
    const Vec3 before = CameraPosition();
    const engine::Quat turn = camera->transform().rotation();
    gm->UnlockingObjects("CheckIn_1");
    EXPECT_EQ(GameManager::totalUnlock, 1);
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::TotalUnlock), 1);
    // The default passed is false, so a true result proves the key was written.
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::GameFirstStart, false));
    StepSeconds(4.f);
    EXPECT_FALSE(camera->isAnimate);
    EXPECT_EQ(camera->transform().rotation(), turn);
    EXPECT_NEAR(glm::distance(CameraPosition(), before), 0.f, 1e-3f);
    EXPECT_EQ(ShownGroups(0), 0) << "group 0 waits for the next reveal";
}

// The checks follow the reveal's timeline from the unlock: by 1.1 seconds the camera is taken over
// and the joystick hidden, by 2.1 the group is shown and the camera turned, and by 5.1 everything
// is back.
TEST_F(GameManagerTest, ALookAtRevealHidesTheJoystickShowsTheGroupAndTurnsBack) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 2);
    Build(0);
    Step();
    // The resting rotation has to be taken before the unlock, since it is the reference for both
    // the turn away and the return.
    const engine::Quat rest = camera->transform().rotation();
    gm->UnlockingObjects("");
    EXPECT_EQ(GameManager::totalUnlock, 3);
    StepSeconds(1.1f);
    EXPECT_TRUE(camera->isAnimate);
    EXPECT_FALSE(joystick->activeSelf());
    StepSeconds(1.f);
    EXPECT_EQ(ShownGroups(0), 3);
    EXPECT_GT(engine::AngleBetween(camera->transform().rotation(), rest), 1.f)
        << "turned toward the new group";
    StepSeconds(3.f);
    EXPECT_FALSE(camera->isAnimate);
    EXPECT_TRUE(joystick->activeSelf());
    EXPECT_LT(engine::AngleBetween(camera->transform().rotation(), rest), 0.1f);
}

TEST_F(GameManagerTest, ARevealFreezesFollowingUntilItEnds) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 2);
    Build(0);
    Step();
    gm->UnlockingObjects("");
    StepSeconds(1.1f);
    ASSERT_TRUE(camera->isAnimate);
    const Vec3 frozen = CameraPosition();
    // The target moves while the reveal runs. Were following still active, the camera would shift
    // and the exact comparison with the frozen position would fail.
    target->transform().SetPosition({8.f, 0.f, -18.f});
    StepSeconds(1.f);
    EXPECT_EQ(CameraPosition(), frozen);
    StepSeconds(3.f);
    ASSERT_FALSE(camera->isAnimate);
    // Only x is compared with the target's 8, which relies on the camera having no sideways offset
    // from its target.
    EXPECT_NEAR(CameraPosition().x, 8.f, 1e-4f) << "following resumes on the new target spot";
}

// Unlike the look-at reveal, this one moves the camera. Counted from the unlock, it is at baggage
// by 1.25 seconds, at duty-free by 4.8 and back at its start by 7.9.
TEST_F(GameManagerTest, TheSecondUnlockOfLayoutOneToursBaggageAndDutyFreeAndOpensTheBox) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 1);
    Build(1);
    Step();
    const Vec3 start = CameraPosition();
    gm->UnlockingObjects("Immigration_1");
    StepSeconds(1.25f);
    EXPECT_NEAR(glm::distance(CameraPosition(), kBaggageSpot), 0.f, 1e-3f);
    EXPECT_EQ(ShownGroups(1), 2);
    // The lock is checked at the first stop as well, so a box that opened too early, at baggage,
    // would fail here.
    EXPECT_TRUE(upgrades->isLock);
    StepSeconds(3.55f);
    EXPECT_NEAR(glm::distance(CameraPosition(), kDutyFreeSpot), 0.f, 1e-3f);
    EXPECT_FALSE(upgrades->isLock) << "the box opens at the duty-free stop";
    // The default is 1, so reading 0 shows that the opened lock was saved and not merely changed
    // in memory.
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::UpgradeLock, 1), 0);
    StepSeconds(3.1f);
    EXPECT_NEAR(glm::distance(CameraPosition(), start), 0.f, 1e-3f);
    EXPECT_FALSE(camera->isAnimate);
    EXPECT_TRUE(joystick->activeSelf());
}

TEST_F(GameManagerTest, TheFourthUnlockOfLayoutOneVisitsTheCafeAndShowsTheDriverLater) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 3);
    Build(3);
    Step();
    ASSERT_TRUE(driver->object().activeSelf()) << "shown at start from three unlocks";
    // Start has already shown the driver for three saved unlocks. Hiding it by hand makes its
    // later appearance the work of this unlock.
    driver->object().SetActive(false);
    gm->UnlockingObjects("Cafe_1");
    StepSeconds(1.25f);
    EXPECT_NEAR(glm::distance(CameraPosition(), kCafeSpot), 0.f, 1e-3f);
    EXPECT_EQ(ShownGroups(1), 4);
    // The group is up at 1.25 seconds but the driver is not; it has to appear by 2.35.
    EXPECT_FALSE(driver->object().activeSelf());
    StepSeconds(1.1f);
    EXPECT_TRUE(driver->object().activeSelf()) << "one real second after the reveal";
}

// One more unlock at the last group must leave the counter at kGroups, because a higher value
// would index past the layout's groups. The save event is still raised once, and no reveal starts.
TEST_F(GameManagerTest, TheCounterSaturatesAtTheLayoutsGroupsAndStillSaves) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, kGroups);
    Build(0);
    Step();
    const Vec3 before = CameraPosition();
    int saves = 0;
    gm->_SaveData += [&] { ++saves; };
    gm->UnlockingObjects("Lounge_2");
    EXPECT_EQ(GameManager::totalUnlock, kGroups);
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::TotalUnlock), kGroups);
    EXPECT_EQ(saves, 1);
    StepSeconds(4.f);
    EXPECT_FALSE(camera->isAnimate);
    EXPECT_EQ(CameraPosition(), before);
}

TEST_F(GameManagerTest, TheFifthLiveUnlockShowsTheHelpersOnceARealSecondLater) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 4);
    Build(0);
    // Four saved unlocks on layout 0 already show both figures at start, so they are hidden here
    // to let the fifth unlock bring them back.
    driver->object().SetActive(false);
    helper->object().SetActive(false);
    Step();
    gm->UnlockingObjects("Bus");
    StepSeconds(2.1f);  // the look-at reveal's wait and turn end in ShowNextUnlock
    EXPECT_TRUE(gm->isUpgradeBoxUnlock);
    EXPECT_FALSE(helper->object().activeSelf());
    // This brings the time since the unlock to 3.2 seconds, past the reveal's end plus the
    // one-second wait.
    StepSeconds(1.1f);
    EXPECT_TRUE(helper->object().activeSelf());
    EXPECT_TRUE(driver->object().activeSelf());
}

TEST_F(GameManagerTest, FocusLossSavesAndARelaunchRestoresMoneyAndCounter) {
    Build(0);
    Step();
    ui->GetMoney(750);
    gm->UnlockingObjects("CheckIn_1");
    // The unlock above has set this flag to true. Clearing it means that the true read below can
    // only come from the focus loss.
    SaveStore::SetBool(PrefsKey::GameFirstStart, false);
    world().DispatchFocus(false);
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::GameFirstStart, false))
        << "so the loader will not clear this save";
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Money), 750);

    // The counter is static and survives a rebuild, so it is zeroed to prove that the next Build
    // loads the saved 1.
    GameManager::totalUnlock = 0;
    Build();
    Step();
    EXPECT_EQ(GameManager::totalUnlock, 1);
    EXPECT_EQ(ui->money, 750);
}

// The mode is consulted on each call, not fixed at Build: flipping it on the same manager switches
// which store is read. Records are not copied between stores, so one written under one mode is not
// found under the other.
TEST_F(GameManagerTest, RecordsGoThroughTheStoreThatEncryptModeNames) {
    MemoryStore secure;
    SaveStore::Install(&store, &secure);
    Build();
    gm->encryptMode = true;
    gm->SetJson("CheckInCounterCheckIn_1", R"({"Items": {"unlockMoney": 5}})");
    EXPECT_TRUE(secure.Has("CheckInCounterCheckIn_1"));
    EXPECT_FALSE(store.Has("CheckInCounterCheckIn_1"));
    EXPECT_EQ(gm->GetJson("CheckInCounterCheckIn_1"), R"({"Items": {"unlockMoney": 5}})");
    gm->encryptMode = false;
    EXPECT_EQ(gm->GetJson("CheckInCounterCheckIn_1"), "") << "plain store has no such record";
}

TEST_F(GameManagerTest, UnlocksAndRewardsReachAnalyticsAsDesignEvents) {
    const auto folder = std::filesystem::temp_directory_path() / "game_manager_analytics_test";
    // Lines left by an earlier run would be read as events of this one, so the folder starts
    // empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Build(2);
    world().AddSubsystem(std::make_unique<engine::Services>(folder, false));
    world().CreateObject("Analytics").AddComponent<TAVRIN::TavrinAnalytics>();
    Step();
    gm->UnlockingObjects("Scanner_1");
    gm->UnlockingObjects("");
    // The texts sent are not the enumerators' names: Parking is reported as Taxi and Immigration
    // as CheckInTable. Renaming an enumerator must not change what analytics receives.
    gm->RVEvents(RVType::Parking);
    gm->RVEvents(RVType::Immigration);
    gm->RVEvents(RVType::ImmigrationUpgrade);
    gm->RVEvents(RVType::TipBox);
    gm->OnUpgrade("PlayerUpgrade_1");
    std::ifstream in(folder / engine::Services::kAnalyticsFile);
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
        // The searched text is nine characters long, so the value starts at at + 9 and its length
        // is the closing quote's position less at + 9. With at = 0 and the value Taxi, the quote
        // is at 13 and the length is 4. An escaped quote inside a value would cut it short.
        const auto at = line.find("\"event\":\"");
        if (at != std::string::npos)
            events.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
    }
    // The comparison is exact, so order matters and an extra or repeated event fails. The 3 in the
    // unlock texts goes with level 2, counted from one.
    EXPECT_EQ(events,
              (std::vector<std::string>{"ItemUnlocked : 3_Scanner_1", "TotalItemUnlocked : 3_1",
                                        "RewardType : Taxi", "RewardType : CheckInTable",
                                        "RewardType : CheckInUpgrade", "RewardType : TipBox",
                                        "Upgrades : PlayerUpgrade_1"}));
    // The world is torn down before its folder is deleted, so that the services are not left using
    // a removed directory.
    host.reset();
    std::filesystem::remove_all(folder);
}

// A saved value outside what the game can use is brought into range with
// one warning naming its key; the rest of the save is kept as it is.
struct OutOfRange {
    const char* name;
    // Names both the record to damage and the text that the warning must contain.
    const char* key;
    engine::StoredValue stored;
    int expected;
    // Fetches the value the game ended up with. One signature for all three managers lets every
    // case sit in the same table; each reader ignores the managers it does not need.
    int (*read)(const GameManager&, const UIManager&, const TutorialManager&);
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const OutOfRange& c, std::ostream* os) {
    *os << c.name;
}

int ReadLevel(const GameManager& gm, const UIManager&, const TutorialManager&) {
    return gm.customLevel;
}
int ReadUnlocks(const GameManager&, const UIManager&, const TutorialManager&) {
    return GameManager::totalUnlock;
}
int ReadPiles(const GameManager&, const UIManager&, const TutorialManager&) {
    return GameManager::starterMoneyCount;
}
int ReadMoney(const GameManager&, const UIManager& ui, const TutorialManager&) {
    return ui.money;
}
int ReadSteps(const GameManager&, const UIManager&, const TutorialManager& t) {
    return t.destinationCount;
}

// Held as 64 bits to serve as a stored value. Being a constant that fits an int, it may also
// initialise the int field expected without a narrowing error.
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// The wide values tell clamping from truncation. The low 32 bits of 1 << 40 are zero, so cutting
// it to int would give level 0 where 3 is expected, and 5,000,000,000 would become 705,032,704
// instead of the largest int. Text in a number's place counts as 0.
const OutOfRange kOutOfRange[] = {
    {"LevelAboveThree", PrefsKey::Level, std::int64_t{9}, 3, ReadLevel},
    {"LevelNegative", PrefsKey::Level, std::int64_t{-1}, 0, ReadLevel},
    {"LevelIntMax", PrefsKey::Level, kIntMax, 3, ReadLevel},
    {"LevelWiderThanInt", PrefsKey::Level, std::int64_t{1} << 40, 3, ReadLevel},
    {"UnlocksPastTheLastGroup", PrefsKey::TotalUnlock, std::int64_t{99}, LevelFixture::kGroups,
     ReadUnlocks},
    {"UnlocksNegative", PrefsKey::TotalUnlock, std::int64_t{-3}, 0, ReadUnlocks},
    {"PilesMoreThanTheLayoutHas", PrefsKey::StarterMoney, std::int64_t{50}, LevelFixture::kPiles,
     ReadPiles},
    {"PilesNegative", PrefsKey::StarterMoney, std::int64_t{-2}, 0, ReadPiles},
    {"MoneyWiderThanInt", PrefsKey::Money, std::int64_t{5'000'000'000}, kIntMax, ReadMoney},
    {"MoneyNegative", PrefsKey::Money, std::int64_t{-40}, 0, ReadMoney},
    {"MoneyAsText", PrefsKey::Money, std::string("lots"), 0, ReadMoney},
    {"TutorialStepNegative", PrefsKey::DestinationCount, std::int64_t{-5}, 0, ReadSteps},
};

class OutOfRangeTest : public LevelFixture, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(OutOfRangeTest, IsBroughtIntoRangeWithOneWarningAndTheRestIsKept) {
    std::vector<std::string> warnings;
    // The sink captures the local warnings list by reference, so the previous sink is kept and put
    // back before the checks.
    engine::LogSink old = engine::SetLogSink([&](engine::LogLevel level, std::string_view m) {
        // Only lines about the save: the small level has other things to say.
        if (level != engine::LogLevel::Info && m.find("saved") != std::string_view::npos)
            warnings.emplace_back(m);
    });
    // Comparing as string_view compares the characters and not the pointers. The money cases store
    // their own balance, so the 123 used as a witness is neither written nor checked for them.
    const bool moneyCase = std::string_view(GetParam().key) == PrefsKey::Money;
    if (!moneyCase) SaveStore::SetInt(PrefsKey::Money, 123);
    SaveStore::SetBool("IsPlayMusic", false);
    // Goes to the store directly with the typed value, so 64-bit numbers and text arrive
    // unchanged. It has to happen before Build, which loads the save.
    store.Write(GetParam().key, GetParam().stored);
    Build();
    Step();
    engine::SetLogSink(std::move(old));

    EXPECT_EQ(GetParam().read(*gm, *ui, *tutorial), GetParam().expected);
    std::string all;
    for (const std::string& w : warnings) all += w + "\n";
    // An assertion and not an expectation, because the next line reads warnings[0]. The joined
    // text shows every warning when the count is wrong.
    ASSERT_EQ(warnings.size(), 1u) << all;
    EXPECT_NE(warnings[0].find(GetParam().key), std::string::npos) << warnings[0];
    EXPECT_GE(gm->level, 0);
    EXPECT_LE(gm->level, 1);
    // The multiplier must follow the corrected level, not the stored one: a saved 9 becomes level
    // 3 and so multiplier 4.
    EXPECT_EQ(gm->moneyMultiplier, gm->customLevel + 1);
    if (!moneyCase) {
        EXPECT_EQ(ui->money, 123);
    }
    // The default is the opposite of the stored false, so a wiped or replaced save would show up
    // here.
    EXPECT_FALSE(SaveStore::GetBool("IsPlayMusic", true));
}

INSTANTIATE_TEST_SUITE_P(Saves, OutOfRangeTest, ::testing::ValuesIn(kOutOfRange),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, MoneySumsStopAtTheEndsOfInt) {
    SaveStore::SetInt(PrefsKey::Money, std::numeric_limits<int>::max() - 5);
    Build();
    Step();
    ui->GetMoney(100);
    EXPECT_EQ(ui->money, std::numeric_limits<int>::max());
    // tempMoney stays at the loaded balance, max - 5, while money takes the gain and stops at max
    // instead of wrapping.
    EXPECT_EQ(ui->tempMoney, std::numeric_limits<int>::max() - 5);
    ui->Upgrage(std::numeric_limits<int>::max());
    EXPECT_EQ(ui->money, 0);
    // From 0 the first spend gives -max, which is still one above the smallest int. The second
    // would pass it, so the balance stops at min. Spending may thus take the balance below zero.
    ui->Upgrage(std::numeric_limits<int>::max());
    ui->Upgrage(std::numeric_limits<int>::max());
    EXPECT_EQ(ui->money, std::numeric_limits<int>::min());
}

}  // namespace
