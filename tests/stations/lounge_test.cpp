// The lounges of the shipped departure level: seating on the seat freed
// last, never more than the lounge's limit, leaving only when the bus stop
// has room and paying on the way out; a locked lounge takes and seats
// nobody; the pad opens it and the opening is kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "travellers/flight_fixture.h"

namespace {

class LoungeTest : public FlightFixture {
protected:
    void Start(bool open) {
        SaveVehiclesBought(5);
        if (open) SaveStore::SetString(std::string(PrefsKey::Lounge) + "Lounge_1", Open());
        Launch(0);
        Take();
        lounge = world().FindByPath("Layout0/UnlockGroups/LoungeArea_1/Lounge_1")->GetComponent<Lounge>();
        ASSERT_NE(lounge, nullptr);
    }
    // A traveller sent into the lounge's waiting area the way the scanner does it.
    Traveller& Sent() {
        Traveller* t = tm->CreateTraveller(tm->travellers.front());
        EXPECT_NE(t, nullptr);
        t->transform().SetPosition(lounge->transform().position() + engine::Vec3(0, 0, -4));
        scanner->GotoLounge(*lounge, *t);
        return *t;
    }
    void StopFull() { stop->count = stop->maxCount; }
    // Room for exactly one at the bus stop (the one who goes takes it).
    void RoomForOne() { stop->count = stop->maxCount - 1; }
    int Seated(const std::vector<Traveller*>& ts) const {
        return static_cast<int>(std::count_if(ts.begin(), ts.end(), [](Traveller* t) { return t->isSit; }));
    }

    Lounge* lounge = nullptr;
};

TEST_F(LoungeTest, SeatsTheWaitingOnTheSeatFreedLastAndNoMoreThanItsLimit) {
    Start(true);
    ASSERT_FALSE(lounge->isLock);
    ASSERT_EQ(lounge->emptySits, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    lounge->totalPassenger = 4;
    StopFull();
    std::vector<Traveller*> sent;
    for (int i = 0; i < 6; ++i) sent.push_back(&Sent());
    EXPECT_EQ(lounge->queueCount, 6);

    // Four seats taken, the last free one first, 1 to 3 s apart; two wait.
    std::vector<std::pair<int, double>> seatings;
    ASSERT_TRUE(Until([&] {
        for (Traveller* t : sent)
            if (t->_Lounge && std::none_of(seatings.begin(), seatings.end(),
                                           [t](auto& s) { return s.first == t->sittingIndex; }))
                seatings.emplace_back(t->sittingIndex, world().clock().time());
        return Seated(sent) == 4;
    }, 30.f));
    ASSERT_EQ(seatings.size(), 4u);
    for (size_t i = 0; i < seatings.size(); ++i) {
        EXPECT_EQ(seatings[i].first, 5 - static_cast<int>(i));
        if (i) {
            const double gap = seatings[i].second - seatings[i - 1].second;
            EXPECT_GE(gap, 1.0 - 0.02);
            EXPECT_LE(gap, 3.0 + 0.02);
        }
    }
    StepSeconds(20.f);
    EXPECT_EQ(lounge->count, 4) << "the stay is over, but the bus stop is full";
    EXPECT_EQ(Seated(sent), 4);
    EXPECT_EQ(lounge->_Travellers.size(), 2u);
    EXPECT_EQ(lounge->emptySits, (std::vector<int>{0, 1}));

    // Room at the bus stop for two: two leave, paying on the way out, and
    // their seats go back on the stack in the order they were freed; the
    // two who waited take them, the one freed last first.
    stop->count = stop->maxCount - 2;
    ASSERT_TRUE(Until([&] { return lounge->emptySits.size() == 4u; }, 5.f));
    const int freedFirst = lounge->emptySits[2], freedLast = lounge->emptySits[3];
    EXPECT_EQ(stop->count, stop->maxCount) << "the two who left took the room";
    Traveller* first = lounge->_Travellers.at(0);
    Traveller* second = lounge->_Travellers.at(1);
    ASSERT_TRUE(Until([&] { return first->_Lounge && second->_Lounge; }, 10.f));
    EXPECT_EQ(first->sittingIndex, freedLast);
    EXPECT_EQ(second->sittingIndex, freedFirst);
    EXPECT_EQ(lounge->emptySits, (std::vector<int>{0, 1}));
    StepSeconds(1.f);
    EXPECT_EQ(lounge->_MoneyStacker->moneyCount, 2 * 5)
        << "each leaver paid five stacks into the lounge's tray";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(LoungeTest, ALockedLoungeTakesAndSeatsNobody) {
    Start(false);
    ASSERT_TRUE(lounge->isLock);
    EXPECT_FALSE(lounge->HasQueueRoom()) << "the scanner sends nobody to a locked lounge";
    Traveller& t = Sent();
    StepSeconds(6.f);
    EXPECT_EQ(lounge->count, 0);
    EXPECT_FALSE(t.isSit);
    EXPECT_EQ(lounge->emptySits.size(), 6u);
}

TEST_F(LoungeTest, ThePadOpensItAReportFollowsAndTheOpeningIsKept) {
    Start(false);
    const int before = GameManager::totalUnlock;
    ui->money = lounge->unlockMoney + 50;
    PutPlayer(lounge->transform().position() + engine::Vec3(0, 0, -3));
    ASSERT_TRUE(WalkTo(lounge->transform().position()));
    ASSERT_TRUE(Until([&] { return lounge->unlocking(); }, 20.f)) << "paid in steps";
    EXPECT_EQ(ui->money, 50);
    EXPECT_TRUE(lounge->isLock) << "opens only 0.25 s after the pop";
    ASSERT_TRUE(Until([&] { return GameManager::totalUnlock == before + 1; }, 1.f))
        << "reported as the pop starts";
    ASSERT_TRUE(Until([&] { return !lounge->isLock; }, 2.f));
    EXPECT_EQ(gm->loungeCount, 1);
    EXPECT_TRUE(lounge->unlockLounge->activeInHierarchy());
    EXPECT_FALSE(lounge->lockScanner->activeInHierarchy());
    Relaunch();
    Take();
    lounge = world().FindByPath("Layout0/UnlockGroups/LoungeArea_1/Lounge_1")->GetComponent<Lounge>();
    EXPECT_FALSE(lounge->isLock);
    EXPECT_TRUE(lounge->HasQueueRoom());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
