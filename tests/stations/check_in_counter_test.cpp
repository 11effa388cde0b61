// The check-in counter on the departure fixture: who works the desk, the
// queue and how it moves up, the notes collected by the player, newest
// first, and the tutorial's two hooks.

#include <gtest/gtest.h>

#include "core/upgrade_manager.h"
#include "platform/ui/text.h"
#include "player/money.h"
#include "travellers/departure_fixture.h"

namespace {

enum class Desk { Nobody, Player, Clerk };

struct ServiceCase {
    const char* name;
    Desk desk;
    bool served;
};

void PrintTo(const ServiceCase& c, std::ostream* os) {
    *os << c.name;
}

class Service : public DepartureFixture, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(Service, NeedsSomeoneAtTheDesk) {
    Load();
    ASSERT_TRUE(StepUntil([&] { return counter->activeTraveller != nullptr; }, 10.f))
        << "the first traveller reaches the desk";
    Traveller* first = counter->activeTraveller;
    EXPECT_EQ(first, counter->_Traveller.front());
    if (GetParam().desk == Desk::Player) PlayerAtCounter();
    if (GetParam().desk == Desk::Clerk) counter->HireClerk();
    StepSeconds(4.f);
    EXPECT_EQ(counter->tutotialCount > 0, GetParam().served);
    // A served traveller has left the CheckIn stop and an unserved one still holds it, so an empty
    // desk must change neither the count nor the stop.
    EXPECT_EQ(first->_StopPoints == StopPoints::CheckIn, !GetParam().served);
    if (GetParam().served) {
        EXPECT_EQ(first->_SecurityScanner, scanner);
        // Notes may lie on the counter or already be with the player, who collects them when
        // standing in the spot, so the two amounts are added.
        EXPECT_GT(counter->moneyCount + ui->money, 0) << "it paid";
    }
    EXPECT_EQ(counter->counterEmployee->activeSelf(), GetParam().desk == Desk::Clerk);
}

INSTANTIATE_TEST_SUITE_P(Desks, Service,
                         ::testing::Values(ServiceCase{"NobodyThere", Desk::Nobody, false},
                                           ServiceCase{"PlayerInTheSpot", Desk::Player, true},
                                           ServiceCase{"HiredClerk", Desk::Clerk, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DepartureFixture, TheQueueRunsSouthAndMovesUpByWholePlaces) {
    Load();
    ASSERT_TRUE(StepUntil([&] { return counter->activeTraveller != nullptr; }, 10.f));
    StepSeconds(4.f);
    // A copy, so it still gives the old order after the counter's own list has moved up.
    const std::vector<Traveller*> before = counter->_Traveller;
    ASSERT_GE(before.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LT(Flat(before[i]->transform().position(), counter->QueuePlace(static_cast<int>(i))),
                  0.15f);
    EXPECT_NEAR(counter->QueuePlace(1).z, counter->QueuePlace(0).z - 1.f, 1e-4f);

    counter->HireClerk();
    // Stopping at exactly one check-in and then holding the manager keeps the shift to one place.
    // A second check-in would put before[i] at place i - 2 and fail the loop below, which starts
    // at 1 because before[0] has left.
    ASSERT_TRUE(StepUntil([&] { return counter->tutotialCount == 1; }, 3.f));
    tm->wait = true;  // no check-in while the manager holds them
    StepSeconds(3.f);
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(counter->_Traveller[i - 1], before[i]);
        EXPECT_LT(
            Flat(before[i]->transform().position(), counter->QueuePlace(static_cast<int>(i) - 1)),
            0.15f);
    }
    EXPECT_EQ(counter->activeTraveller, before[1]) << "the next one has reached the desk";
}

TEST_F(DepartureFixture, ThePlayerCollectsTheNotesNewestFirst) {
    Load();
    counter->HireClerk();
    ASSERT_TRUE(StepUntil([&] { return counter->tutotialCount == 2; }, 10.f));
    // Two check-ins have left 10 notes, five each, and the hold keeps more from landing on top, so
    // index 9 is the newest and index 8 the one under it.
    tm->wait = true;
    StepSeconds(1.f);
    ASSERT_EQ(counter->moneyCount, 10);
    const Money* newest = counter->moneyCountStack.back();
    const Money* second = counter->moneyCountStack[8];
    PlayerAtCounter();
    // One note has left the stack by now and the rest follow during the 4 s below. The note itself
    // lives on, parented to the player and later switched off, so the pointer stays good to
    // compare.
    EXPECT_EQ(counter->moneyCountStack.size(), 9u);
    EXPECT_EQ(counter->moneyCountStack.back(), second) << "the newest note went first";
    EXPECT_EQ(newest->object().parent(), &player->object());
    StepSeconds(4.f);
    EXPECT_EQ(counter->moneyCount, 0);
    EXPECT_EQ(ui->money, 10 * kMoneyPrice);
    EXPECT_FALSE(newest->object().activeSelf()) << "collected notes go back to the pool";
}

TEST_F(DepartureFixture, OverflowIsPaidAtTheNextCollection) {
    Load();
    NoSpawns();
    // Only the numbers are set and no note is put on the stack, so the whole 35 has to come from
    // extraMoney and the counted 1 adds nothing to the money.
    counter->extraMoney = 35;
    counter->moneyCount = 1;  // something to collect
    PlayerAtCounter();
    Step(2);
    EXPECT_EQ(ui->money, 35);
    EXPECT_EQ(counter->extraMoney, 0);
}

struct HookCase {
    const char* name;
    bool tutorialDone;  // FirstScannerUnlock saved
};

void PrintTo(const HookCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialHooks : public DepartureFixture, public ::testing::WithParamInterface<HookCase> {};

TEST_P(TutorialHooks, TheFourthCheckInShowsTheUpgradeBoxAndTheSixthAsksForTheScanner) {
    // The flag has to be in the store when the level loads, so the hook is set before Load.
    if (GetParam().tutorialDone)
        before = [] { SaveStore::SetBool(PrefsKey::FirstScannerUnlock, true); };
    Load();
    UpgradeManager* upgrades = UpgradeManager::Instance();
    ASSERT_TRUE(upgrades->isLock);
    counter->HireClerk();
    ASSERT_TRUE(StepUntil([&] { return counter->tutotialCount == 3; }, 15.f));
    // The wait gives a hook time to act. It must also stay shorter than the gap to the next
    // check-in, or the fourth could open the box before the check at three.
    StepSeconds(0.7f);
    EXPECT_TRUE(upgrades->isLock) << "not yet at three";
    ASSERT_TRUE(StepUntil([&] { return counter->tutotialCount == 4; }, 10.f));
    StepSeconds(0.7f);
    EXPECT_EQ(upgrades->isLock, GetParam().tutorialDone);
    ASSERT_TRUE(StepUntil([&] { return counter->tutotialCount == 6; }, 15.f));
    StepSeconds(0.7f);
    // Both sides are booleans: the first time the text must be the scanner notice, and with the
    // tutorial done it may be anything else.
    EXPECT_EQ(ui->notificationText->text() == CheckInCounter::kUnlockScannerNotice,
              !GetParam().tutorialDone);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialHooks,
                         ::testing::Values(HookCase{"FirstTime", false}, HookCase{"Done", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
