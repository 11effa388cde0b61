/*
 * Follows travellers from the taxi queue into the rank's line, into the car and away, and checks
 * the money and the leaving count on the way. The manager takes each traveller first and the rank
 * then holds it in its line; an open rank's car drives to the middle of its path, calls the head
 * of the line and leaves once that one is seated. The tests read the car's state from its path
 * percentage: near 0 at the start, 0.5 while it waits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/extentions.h"
#include "platform/navigation/path_follower.h"
#include "platform/physics/box_collider.h"
#include "player/money_stacker.h"
#include "travellers/arrival_road_fixture.h"
#include "travellers/taxi.h"
#include "travellers/taxi_manager.h"

namespace {

class TaxiTest : public ArrivalRoadFixture {
protected:
    void SetUp() override {
        ArrivalRoadFixture::SetUp();
        Load();
        manager = TaxiManager::Instance();
        rank = Find<Taxi>("Layout1/UnlockGroups/TaxiArea/Taxi_1");
        ASSERT_TRUE(manager && rank);
    }
    // `n` travellers sent to the taxi queue one after another.
    std::vector<Traveller*> Queue(int n) {
        std::vector<Traveller*> out;
        for (int i = 0; i < n; ++i) {
            // The travellers start one unit apart along x, for four of them at -2, -1, 0 and 1,
            // and are sent 0.4 s apart so that they do not all set out at once.
            Traveller& t = Make({-2.f + static_cast<float>(i), 0.f, 131.5f});
            manager->GotoTaxiQueue(&t);
            out.push_back(&t);
            StepSeconds(0.4f);
        }
        return out;
    }
    void Open() { Reward(RVType::Taxi, "Taxi_1"); }

    TaxiManager* manager = nullptr;
    Taxi* rank = nullptr;
};

TEST_F(TaxiTest, TheLineFormsBeforeTheRankOpensAndClosesUpWhenTheHeadIsCalled) {
    // Room for exactly the four sent, so that all of them can leave the manager's queue for the
    // rank's line.
    rank->queueMaxCount = 4;
    const std::vector<Traveller*> four = Queue(4);
    ASSERT_TRUE(StepUntil([&] { return rank->_TaxiWaitingTravellers.size() == 4; }, 20.f))
        << "a locked rank still takes travellers into its line";
    EXPECT_EQ(manager->queueCount, 0);
    EXPECT_EQ(rank->count, 4);
    StepSeconds(8.f);
    for (int k = 0; k < 4; ++k)
        EXPECT_LT(Flat(rank->_TaxiWaitingTravellers[k]->transform().position(), rank->LinePlace(k)),
                  0.5f)
            << "member " << k;
    EXPECT_NEAR(rank->pathFollower->percent, 0.f, 1e-4f) << "no car while locked";

    // A copy, since calling the head takes it out of the rank's own list. Afterwards place k must
    // hold the old line[k + 1].
    const std::vector<Traveller*> line = rank->_TaxiWaitingTravellers;
    Open();
    ASSERT_TRUE(StepUntil([&] { return rank->sittedTraveller != nullptr; }, 10.f))
        << "the car came";
    EXPECT_NEAR(rank->pathFollower->percent, 0.5f, 1e-3f);
    EXPECT_EQ(rank->sittedTraveller, line[0]);
    ASSERT_EQ(rank->_TaxiWaitingTravellers.size(), 3u);
    EXPECT_EQ(rank->count, 3);
    StepSeconds(3.f);
    for (int k = 0; k < 3; ++k) {
        Traveller* t = rank->_TaxiWaitingTravellers[k];
        EXPECT_EQ(t, line[k + 1]);
        EXPECT_LT(Flat(t->transform().position(), rank->LinePlace(k)), 0.5f) << "member " << k;
    }
}

TEST_F(TaxiTest, APassengerGetsInCountsAsLeftPaysAndIsDrivenAway) {
    Open();
    StepSeconds(2.f);
    Traveller& t = *Queue(1).front();
    engine::SceneObject* suitcase = t.lauggage;
    ASSERT_NE(suitcase, nullptr);
    // Taken before the passenger is seated, because leaving is counted at that moment and not when
    // the car drives off.
    const int left = baggage->luggageTaken;
    ASSERT_TRUE(StepUntil([&] { return t.isTaxiSit; }, 40.f)) << "it reached the car";
    EXPECT_EQ(baggage->luggageTaken, left + 1);
    EXPECT_EQ(t.object().parent(), rank->sitPos->parent()) << "seated in the car";
    EXPECT_FALSE(suitcase->activeSelf()) << "it rides without its suitcase";
    EXPECT_FALSE(t.enabled());
    // The car's collider is off while it carries a passenger and on again once the next round
    // begins, as checked further down.
    EXPECT_FALSE(rank->taxiModel->GetComponent<engine::BoxCollider>()->enabled());

    // Read right after seating; the fare arrives within the next 1.5 s.
    const int paid = rank->_moneyStacker->moneyCount;
    StepSeconds(1.5f);
    EXPECT_EQ(rank->_moneyStacker->moneyCount, paid + Traveller::kPayCount);
    EXPECT_GT(rank->pathFollower->percent, 0.5f) << "driving off";
    EXPECT_TRUE(t.object().activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !t.object().activeSelf(); }, 10.f))
        << "hidden as the car sets off again";
    EXPECT_LT(rank->pathFollower->percent, 0.1f);
    EXPECT_TRUE(rank->taxiModel->GetComponent<engine::BoxCollider>()->enabled());
    StepSeconds(5.f);
    EXPECT_NEAR(rank->pathFollower->percent, 0.5f, 1e-3f) << "an empty line keeps the car waiting";
    EXPECT_EQ(baggage->luggageTaken, left + 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Travellers brush past the waiting car on their way to the line or the
// exit; only the one it called gets in and counts. A line member taken in
// out of turn would lose its volume, and the car would wait for it for good.
TEST_F(TaxiTest, OnlyThePassengerTheCarCalledGetsIn) {
    Open();
    // The car must already be waiting at its stop before anyone queues, so that the call is made
    // from there.
    ASSERT_TRUE(
        StepUntil([&] { return std::abs(rank->pathFollower->percent - 0.5f) < 1e-3f; }, 20.f));
    const std::vector<Traveller*> two = Queue(2);
    ASSERT_TRUE(StepUntil([&] { return rank->sittedTraveller != nullptr; }, 20.f));
    Traveller* called = rank->sittedTraveller;
    // Either of the two may reach the line first, so the test asks which one was called and does
    // not assume it.
    Traveller* next = called == two[0] ? two[1] : two[0];
    const int left = baggage->luggageTaken;

    const engine::Vec3 car = rank->taxiModel->transform().position();
    Traveller& passer = Make(car);
    // The agent and the transform are both moved, so that they agree on the traveller's position
    // at the car.
    next->agent->Warp(car);
    next->transform().SetPosition(car);
    // A few frames for the contact with the car to take effect, if it were going to.
    Step(3);
    EXPECT_FALSE(passer.isTaxiSit);
    EXPECT_FALSE(next->isTaxiSit);
    EXPECT_EQ(baggage->luggageTaken, left);

    ASSERT_TRUE(StepUntil([&] { return called->isTaxiSit; }, 40.f));
    EXPECT_EQ(baggage->luggageTaken, left + 1);
    ASSERT_TRUE(StepUntil([&] { return next->isTaxiSit; }, 60.f))
        << "the next one in the line is called and gets in on the car's return";
    // Two in all: the called passenger and the next one. The passer-by who stood at the car adds
    // nothing.
    EXPECT_EQ(baggage->luggageTaken, left + 2);
    EXPECT_EQ(next->object().parent(), rank->sitPos->parent());
}

TEST_F(TaxiTest, TheUnlockCountsWithTheCarParkAndALoadedOpenRankSendsItsCar) {
    // More than the price, so that the exact charge can be read off: 1000 - 350 leaves 650.
    ui->money = 1000;
    PlayerAt(rank->transform().position());
    ASSERT_TRUE(StepUntil([&] { return !rank->isLock; }, 20.f));
    EXPECT_EQ(ui->money, 1000 - 350);
    EXPECT_EQ(gm->parkingCount, 1);
    StepSeconds(4.f);
    EXPECT_EQ(GameManager::totalUnlock, 1);
    EXPECT_TRUE(rank->unlockLounge->activeSelf());
    EXPECT_FALSE(rank->lockScanner->activeSelf());

    Restart();
    // Looked up again, because the pointer from SetUp belongs to the world before the restart.
    rank = Find<Taxi>("Layout1/UnlockGroups/TaxiArea/Taxi_1");
    EXPECT_FALSE(rank->isLock);
    EXPECT_EQ(gm->parkingCount, 1);
    StepSeconds(2.f);
    EXPECT_GT(rank->pathFollower->percent, 0.1f) << "the car is on its way";
    // Loading an already open rank restores its state without adding to the unlock total, which
    // stays at 1.
    EXPECT_EQ(GameManager::totalUnlock, 1) << "not counted again";
}

}  // namespace
