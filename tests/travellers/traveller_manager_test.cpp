// The traveller population on the departure fixture: which template each
// spawn is made from, the level's one upgrade-tutorial pause, the manager's
// own spawner and its cap on travellers waiting for check-in, and the
// passenger cap of the arrival level.

#include <gtest/gtest.h>

#include "travellers/departure_fixture.h"

namespace {

class SpawnOrder : public DepartureFixture, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(SpawnOrder, TheFirstIsNeverAVipAndTheEleventhAlwaysIs) {
    Load(0, true, GetParam());
    ASSERT_TRUE(StepUntil([&] { return Spawned().size() >= 12; }, 5.f));
    const std::vector<Traveller*> spawned = Spawned();
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE("spawn " + std::to_string(i));
        EXPECT_EQ(spawned[i]->isVIP, i == 10);
        // Everyone but the escort-less helicopter VIP carries a coloured suitcase.
        ASSERT_NE(spawned[i]->lauggage, nullptr);
        EXPECT_EQ(spawned[i]->lauggage->parent(), spawned[i]->lauggagePos->parent());
    }
    EXPECT_EQ(tm->count, 12);
    EXPECT_EQ(counter->queueCount, 12);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpawnOrder, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

TEST_F(DepartureFixture, TheFourthSpawnHoldsSpawningUntilAnUpgradeOncePerLevel) {
    Load(0, false);
    StepSeconds(3.f);
    EXPECT_EQ(Spawned().size(), 4u);
    EXPECT_TRUE(tm->upgradeTutorial);
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::TutorialComplete, false));
    StepSeconds(3.f);
    EXPECT_EQ(Spawned().size(), 4u) << "spawning waits for the upgrade";

    tm->upgradeTutorial = false;  // what buying an upgrade does
    ASSERT_TRUE(StepUntil([&] { return Spawned().size() == 12; }, 2.f));

    // The same level again: the flag is saved, so no second pause.
    ASSERT_TRUE(SaveStore::Flush());
    Load(0, false);
    ASSERT_TRUE(StepUntil([&] { return Spawned().size() == 12; }, 3.f));
    EXPECT_FALSE(tm->upgradeTutorial);
}

TEST_F(DepartureFixture, TheManagersSpawnerKeepsAtMostItsCapWaitingForCheckIn) {
    Load();
    NoSpawns();
    // Only the manager spawns here: the counter's own spawner would fill in
    // behind every check-in (its count of waiting travellers drifts below
    // zero for travellers it did not spawn itself).
    StepSeconds(1.1f);
    counter->StopAllRoutines();
    counter->StartRoutine(counter->CheckTraveller());
    tm->totalSpawnPassenger = 2;
    tm->OnSpawnTraveller();
    StepSeconds(3.f);
    EXPECT_EQ(Spawned().size(), 2u);
    EXPECT_EQ(counter->_Traveller.size(), 2u) << "the manager lines them up at a counter";

    PlayerAtCounter();
    ASSERT_TRUE(StepUntil([&] { return counter->tutotialCount == 1; }, 10.f));
    PlayerAway();
    ASSERT_TRUE(StepUntil([&] { return Spawned().size() == 3; }, 2.f))
        << "a served traveller makes room for the next";
    StepSeconds(2.f);
    EXPECT_EQ(Spawned().size(), 3u);
}

struct PassengerCap {
    int level;
    int totalPassenger;
};

class Passengers : public DepartureFixture, public ::testing::WithParamInterface<PassengerCap> {};

TEST_P(Passengers, TheArrivalLevelSpawnsOneHundredWhateverTheSceneSays) {
    Load(GetParam().level);
    EXPECT_EQ(tm->totalPassenger, GetParam().totalPassenger);
    EXPECT_EQ(tm->totalSpawnPassenger, gm->checkInCounts);
}

INSTANTIATE_TEST_SUITE_P(Levels, Passengers,
                         ::testing::Values(PassengerCap{0, 150}, PassengerCap{1, 100},
                                           PassengerCap{2, 150}, PassengerCap{3, 150}));

}  // namespace
