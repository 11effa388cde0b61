// The cafe on an arrival level: a guest queues at the counter, pays a money
// stack onto its tray, waits at a seating area's spot, is put on a free seat
// at once (2 s after the seat frees), stays 3 to 7 s and goes on to the
// claim; seats are reused last freed first; an area still locked keeps the
// guests sent there until it is bought; the areas' unlock names count the
// open areas, those loaded open included.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "player/money_stacker.h"
#include "stations/arrival_fixture.h"

namespace {

class CafeTest : public ArrivalFixture {
protected:
    void LoadCafe() {
        Load();
        cafe1 = Find<Cafe>("CafeArea/Cafe_1");
        cafe2 = Find<Cafe>("CafeArea/Cafe_2");
        ASSERT_TRUE(cafe1 && cafe2);
    }
    Traveller& Near(const Cafe& c) {
        return Arrival(c.transform().position() + engine::Vec3(0, 0, 3));
    }
    bool Seated(const Traveller& t, const Cafe& c, int seat) const {
        const engine::Transform* at = c.sits[static_cast<size_t>(seat)];
        return t.isSit && !t.agent->isActiveAndEnabled() &&
               glm::distance(t.transform().position(), at->position()) < 1e-3f;
    }
    bool AtClaim(const Traveller& t) const {
        return std::find(claim->travellers.begin(), claim->travellers.end(), &t) !=
               claim->travellers.end();
    }
    Cafe* cafe1 = nullptr;
    Cafe* cafe2 = nullptr;
};

TEST_F(CafeTest, AGuestPaysAtTheCounterSitsAWhileAndGoesToTheClaim) {
    LoadCafe();
    cafe->_Cafes = {cafe1};
    Traveller& t = Arrival(cafe->checkInPos->position() + engine::Vec3(-4, 0, 2));
    cafe->Join(t);
    ASSERT_TRUE(StepUntil([&] { return cafe->activeTraveller == &t || t._Cafe; }, 10.f))
        << "the guest never reached the counter";
    EXPECT_TRUE(t.isCafeSited);
    ASSERT_TRUE(StepUntil(
        [&] {
            return std::find(cafe1->_Travellers.begin(), cafe1->_Travellers.end(), &t) !=
                   cafe1->_Travellers.end();
        },
        3.f));
    EXPECT_TRUE(cafe->_Travellers.empty());
    EXPECT_EQ(t._MoneyStacker, cafe->_MoneyStacker);
    StepSeconds(1.f);
    EXPECT_EQ(cafe->_MoneyStacker->moneyCount, Traveller::kPayCount);

    const int seat = cafe1->emptySits.back();
    ASSERT_TRUE(StepUntil([&] { return t.isSit; }, 4.f));
    EXPECT_TRUE(Seated(t, *cafe1, seat)) << "put on its seat at once, not walked there";
    EXPECT_EQ(cafe1->count, 1);
    EXPECT_EQ(cafe1->queueCount, 0);
    EXPECT_EQ(t._Cafe, nullptr);
    ASSERT_TRUE(StepUntil([&] { return AtClaim(t); }, 7.5f));
    EXPECT_TRUE(t.agent->isActiveAndEnabled());
    EXPECT_EQ(t._StopPoints, StopPoints::Walking);
    EXPECT_EQ(cafe1->emptySits.back(), seat) << "the seat is free at once";
    EXPECT_EQ(cafe1->count, 1) << "the count drops 0.2 s later";
    StepSeconds(0.25f);
    EXPECT_EQ(cafe1->count, 0);
}

TEST_F(CafeTest, OnlyTheQueueHeadTakesTheCounter) {
    LoadCafe();
    cafe->_Cafes = {cafe1};
    cafe1->maxQueueCount = 0;  // no room: the head waits at the counter
    Traveller& head = Arrival(cafe->checkInPos->position() + engine::Vec3(-4, 0, 2));
    Traveller& second = Arrival(cafe->checkInPos->position() + engine::Vec3(-5, 0, 2));
    cafe->Join(head);
    cafe->Join(second);
    ASSERT_TRUE(StepUntil([&] { return cafe->activeTraveller == &head; }, 10.f));
    Traveller& passer = Arrival(cafe->checkInPos->position() + engine::Vec3(0, 0, 3));
    for (Traveller* t : {&second, &passer}) {
        t->agent->Warp(cafe->checkInPos->position());
        Step(3);
        EXPECT_EQ(cafe->activeTraveller, &head);
        EXPECT_FALSE(t->isCafeSited);
    }
    second.agent->Warp(cafe->QueuePlace(1));
    passer.agent->Warp(cafe->QueuePlace(0) + engine::Vec3(0, 0, 4));
    Step(3);
    cafe1->maxQueueCount = 4;
    ASSERT_TRUE(StepUntil([&] { return cafe->_Travellers.size() == 1; }, 3.f));
    EXPECT_EQ(cafe->_Travellers.front(), &second);
    ASSERT_TRUE(StepUntil([&] { return second.isCafeSited; }, 10.f)) << "the next head in turn";
}

// The counter's volume reports entries only: the next in line standing in it
// when the queue moves up (it crossed it on the way to its place) is served
// all the same, or the whole queue would wait for ever.
TEST_F(CafeTest, ANextHeadAlreadyStandingAtTheCounterIsServed) {
    LoadCafe();
    cafe->_Cafes = {cafe1};
    cafe1->maxQueueCount = 0;
    Traveller& head = Arrival(cafe->checkInPos->position() + engine::Vec3(-4, 0, 2));
    Traveller& second = Arrival(cafe->checkInPos->position() + engine::Vec3(-5, 0, 2));
    cafe->Join(head);
    cafe->Join(second);
    ASSERT_TRUE(StepUntil([&] { return cafe->activeTraveller == &head; }, 10.f));
    // Where it stops, the counter's volume (made wide here) takes it in.
    second.agent->Warp(cafe->checkInPos->position());
    second.agent->isStopped = true;
    cafe->object().GetComponent<engine::BoxCollider>()->size.x = 3.f;
    cafe->object().GetComponent<engine::BoxCollider>()->size.z = 3.f;
    Step(3);
    ASSERT_FALSE(second.isCafeSited);
    cafe1->maxQueueCount = 4;
    ASSERT_TRUE(StepUntil([&] { return cafe->_Travellers.size() == 1; }, 3.f));
    EXPECT_TRUE(StepUntil([&] { return second.isCafeSited; }, 5.f))
        << "the new head stands in the counter's volume and is never served";
}

// The lane by the counter is one traveller wide: a head held up behind the
// others (here, one that cannot move at all) lets whoever stands nearer the
// counter go first, or the whole queue would wait for ever.
TEST_F(CafeTest, WhoeverStandsNearerTheCounterGoesFirst) {
    LoadCafe();
    cafe->_Cafes = {cafe1};
    const engine::Vec3 far =
        cafe->QueuePlace(0) + (cafe->QueuePlace(3) - cafe->QueuePlace(0)) * 2.f;
    Traveller& stuck = Arrival(far);
    Traveller& next = Arrival(cafe->QueuePlace(2));
    cafe->Join(stuck);
    cafe->Join(next);
    stuck.agent->SetEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return next.isCafeSited; }, 8.f))
        << "the head cannot come, and the one behind it never gets its turn";
    EXPECT_FALSE(stuck.isCafeSited);
    EXPECT_EQ(cafe->_Travellers.back(), &stuck);
}

TEST_F(CafeTest, TwoSeatsSeatTwoAndTheThirdTakesTheLastFreedSeatTwoSecondsLater) {
    LoadCafe();
    cafe1->totalSit = 2;
    cafe1->emptySits = {0, 1};
    std::vector<Traveller*> guests = {&Near(*cafe1), &Near(*cafe1), &Near(*cafe1)};
    cafe1->_Travellers = guests;
    cafe1->queueCount = 3;

    StepSeconds(1.9f);
    EXPECT_EQ(cafe1->count, 0) << "2 s before the first is seated";
    StepSeconds(0.2f);
    EXPECT_TRUE(Seated(*guests[0], *cafe1, 1)) << "the last free seat first";
    StepSeconds(2.f);
    EXPECT_TRUE(Seated(*guests[1], *cafe1, 0));
    EXPECT_EQ(cafe1->count, 2);

    int lastFreed = -1;
    int freedFrame = -1;
    int frame = 0;
    size_t free = cafe1->emptySits.size();
    while (!guests[2]->isSit && frame < 12 * 60) {
        Step();
        ++frame;
        if (cafe1->emptySits.size() > free) {
            lastFreed = cafe1->emptySits.back();
            if (freedFrame < 0) freedFrame = frame;
        }
        free = cafe1->emptySits.size();
    }
    ASSERT_TRUE(guests[2]->isSit);
    EXPECT_TRUE(Seated(*guests[2], *cafe1, lastFreed));
    const float wait = static_cast<float>(frame - freedFrame) / 60.f;
    EXPECT_NEAR(wait, 2.2f, 0.05f) << "the count drops 0.2 s after the seat frees, then 2 s";
}

TEST_F(CafeTest, ALockedAreaKeepsItsGuestsUntilBoughtAndNamesItsUnlockByTheOpenCount) {
    engine::SetLogVerbose(true);
    LoadCafe();
    EXPECT_EQ(gm->cafeCount, 1) << "the area loaded open counts";
    Traveller& t = Near(*cafe2);
    cafe2->_Travellers.push_back(&t);
    cafe2->queueCount = 1;
    StepSeconds(4.f);
    EXPECT_FALSE(t.isSit) << "nobody seats guests in a locked area";

    ui->money += cafe2->unlockMoney;
    PlayerAt(cafe2->transform().position());
    ASSERT_TRUE(StepUntil([&] { return !cafe2->isLock; }, 8.f)) << "the pad never opened";
    PlayerAway();
    EXPECT_EQ(gm->cafeCount, 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "UnlockItem_Cafe_2"), lines.end());
    ASSERT_TRUE(StepUntil([&] { return t.isSit; }, 4.f));
    engine::SetLogVerbose(false);
}

}  // namespace
