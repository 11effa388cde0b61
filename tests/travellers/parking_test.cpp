/*
 * Runs the car-park bays of an arrival level through opening, the car's round trip and the visit
 * of the customer it brings. Each test starts from a freshly loaded level with the four bays
 * looked up, and opens bays through their rewards. Progress is read from the car's place on its
 * path, from which the tests tell parking, leaving and setting off again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/navigation/path_follower.h"
#include "player/money_stacker.h"
#include "player/tip_box.h"
#include "travellers/arrival_road_fixture.h"
#include "travellers/parking.h"

namespace {

class ParkingTest : public ArrivalRoadFixture {
protected:
    void SetUp() override {
        ArrivalRoadFixture::SetUp();
        Load();
        for (int i = 1; i <= 4; ++i) {
            bays.push_back(
                Find<Parking>("Layout1/UnlockGroups/ParkingArea/Parking_" + std::to_string(i)));
            ASSERT_NE(bays.back(), nullptr);
        }
    }
    void Open(int bay) { Reward(RVType::Parking, "Parking_" + std::to_string(bay)); }
    // Bays are numbered from 1 as in their object names, while the vector starts at 0: Car(1)
    // reads bays[0], which is Parking_1.
    float Car(int bay) const { return bays[static_cast<size_t>(bay - 1)]->pathFollower->percent; }

    std::vector<Parking*> bays;
};

TEST_F(ParkingTest, AloneABaysCarCyclesWithoutWaitingAndSwitchesTheTipBoxOn) {
    TipBox* tips = bays[0]->_TipBox;
    ASSERT_NE(tips, nullptr);
    EXPECT_FALSE(tips->object().activeSelf());
    Open(1);
    ASSERT_TRUE(StepUntil([&] { return Car(1) < 0.1f; }, 2.f))
        << "the three locked bays let its car go at once";
    EXPECT_TRUE(tips->object().activeSelf()) << "the first bay to open switches the box on";
    EXPECT_FALSE(tips->full());
    // The waits follow one round of the car: it stands at 0.48 of the path, is past 0.5 three
    // seconds later, and has then wrapped round to below 0.2.
    StepSeconds(5.6f);
    EXPECT_NEAR(Car(1), 0.48f, 1e-3f) << "parked";
    StepSeconds(3.f);
    EXPECT_GT(Car(1), 0.5f) << "leaving";
    StepSeconds(5.6f);
    EXPECT_LT(Car(1), 0.2f) << "and straight back";
}

// A car starts only once the other bay's car is past its point, so the two
// never drive the lane's first stretch together.
TEST_F(ParkingTest, TwoBaysCarsWaitForEachOther) {
    Open(1);
    Step(2);
    Open(2);
    float last1 = Car(1), last2 = Car(2);
    int starts1 = 0, starts2 = 0;
    for (int frame = 0; frame < 60 * 70; ++frame) {
        Step();
        const float now1 = Car(1), now2 = Car(2);
        // Driving only raises the percentage, so a fall of more than 0.5 within one frame is the
        // jump from the path's end to its start, for example from 0.98 to 0.01.
        if (now1 < last1 - 0.5f) {
            ++starts1;
            EXPECT_GE(now2, bays[0]->minReached[0]) << "bay 1 started beside bay 2's car";
        }
        if (now2 < last2 - 0.5f) {
            ++starts2;
            EXPECT_GE(now1, bays[1]->minReached[0]) << "bay 2 started beside bay 1's car";
        }
        last1 = now1;
        last2 = now2;
    }
    // Without this the test could pass on cars that stand still, as the checks in the loop run
    // only when a car starts.
    EXPECT_GE(starts1, 2);
    EXPECT_GE(starts2, 2);
}

TEST_F(ParkingTest, ACustomerPaysWalksOutAndIsNoPassengerOfTheFlight) {
    Parking& bay = *bays[2];
    Open(3);
    ASSERT_TRUE(StepUntil([&] { return !bay.poolTravellers.empty(); }, 10.f)) << "someone got out";
    // The reference stays good to the end of the test because the customer is hidden at the exit
    // and used again, not destroyed.
    Traveller& customer = *bay.poolTravellers.front();
    EXPECT_TRUE(customer.notTraveller);
    EXPECT_EQ(customer._StopPoints, StopPoints::Parking);
    engine::SceneObject* suitcase = customer.lauggage;
    ASSERT_NE(suitcase, nullptr) << "a first-time customer gets a suitcase";
    StepSeconds(3.5f);
    EXPECT_EQ(bay._moneyStacker->moneyCount, Traveller::kPayCount);

    // Read before the customer leaves, so that any change on the way out would show.
    const int left = baggage->luggageTaken;
    ASSERT_TRUE(StepUntil([&] { return !customer.object().activeSelf(); }, 40.f))
        << "gone at the exit";
    EXPECT_LT(Flat(customer.transform().position(), bay.exitPoint->transform().position()), 2.f);
    EXPECT_EQ(baggage->luggageTaken, left) << "a car-park customer is not counted as leaving";

    ASSERT_TRUE(StepUntil([&] { return customer.object().activeSelf(); }, 30.f)) << "the next car";
    EXPECT_EQ(bay.poolTravellers.size(), 1u) << "the hidden customer is reused";
    EXPECT_EQ(customer.lauggage, suitcase) << "and keeps its suitcase";
    EXPECT_TRUE(customer.notTraveller);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
