// The hired luggage helper on the shipped departure level: it picks what the
// scanner's stock and the car's room allow and loads the parked car, its
// countdown shows on the balloon and the HUD and an advert adds time, and a
// time-out while it carries suitcases ends only after it has handed them
// over, back on its stand ready for the next hire of the same length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_handler.h"
#include "framework/extentions.h"
#include "luggage/luggage_helper.h"
#include "platform/core/tweens.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "travellers/flight_fixture.h"

namespace {

// Start comes first in each test. Stock and Hire then work on the launched level, with the scanner
// and car taken from the base fixture.
class LuggageHelperTest : public FlightFixture {
protected:
    void Start(int level = 0) {
        SaveStationsOpen();
        // Nobody checks in: the only suitcases are the ones a test stocks.
        SaveStore::SetString(std::string(PrefsKey::CheckInCounter) + "CheckIn_1", Open(false));
        Launch(level);
        Take();
        helper = LuggageHelper::Instance();
        ASSERT_NE(helper, nullptr) << "shown from the fourth unlock on";
        StepSeconds(0.5f);
    }
    // Suitcases onto the scanner's stock piles, as the belt leaves them.
    void Stock(int n) {
        // The list and luggageCount grow together, because the tests expect both to reach zero
        // when the helper has picked everything. All suitcases are put at the first pile's
        // position.
        for (int i = 0; i < n; ++i) {
            // The number runs on across calls, so a second Stock in one test does not repeat a
            // name.
            engine::SceneObject& s = world().CreateObject("Stocked" + std::to_string(stocked_++));
            s.transform().SetPosition(scanner->lauggageStockPos[0]->transform().position());
            scanner->lauggages.push_back(&s);
            scanner->luggageCount += 1;
        }
    }
    // Unlocks the helper directly, without a payment or an advert, and runs one frame before
    // checking that it took effect.
    void Hire() {
        helper->Unlock();
        Step();
        ASSERT_TRUE(helper->isUnlock);
    }
    float PanelX() const { return helper->uiTimer->anchoredPosition().x; }
    // Distance on the ground only: height is left out, so a difference in y between two points
    // does not count.
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
        return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
    }

    LuggageHelper* helper = nullptr;

private:
    int stocked_ = 0;
};

class LuggageHelperLevels : public LuggageHelperTest, public ::testing::WithParamInterface<int> {};

TEST_P(LuggageHelperLevels, WithStockTwoACapacityOfThreeTakesTwoAndLoadsTheParkedCar) {
    Start(GetParam());
    ASSERT_EQ(helper->capacity, 3);
    ASSERT_TRUE(car->lauggages.empty());
    Stock(2);
    Hire();
    ASSERT_TRUE(Until([&] { return helper->counter > 0; }, 20.f)) << "it walked to the scanner";
    // The first wait ends with the first suitcase in hand, when the counter may still be 1.
    // Setting off for the car marks the picking as finished, so the count of two is checked only
    // after this.
    ASSERT_TRUE(Until([&] { return helper->gotoLuggageCar; }, 5.f)) << "and set off for the car";
    EXPECT_EQ(helper->counter, 2);
    EXPECT_EQ(helper->luggages.size(), 2u);
    EXPECT_TRUE(scanner->lauggages.empty());
    EXPECT_EQ(scanner->luggageCount, 0);
    ASSERT_TRUE(Until([&] { return car->lauggages.size() == 2; }, 30.f)) << "handed over";
    // The car's list is full before the helper has necessarily tidied up its own state, so it gets
    // half a second more.
    StepSeconds(0.5f);
    EXPECT_EQ(helper->counter, 0);
    EXPECT_TRUE(helper->luggages.empty());
    EXPECT_FALSE(helper->isHolding);
    EXPECT_FALSE(helper->gotoLuggageCar);
    EXPECT_EQ(car->capacityText->text(), "2/" + std::to_string(car->capacity()));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Both departure levels: their scanners and car stand differently.
INSTANTIATE_TEST_SUITE_P(Departures, LuggageHelperLevels, ::testing::Values(0, 2),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The numbers run from 20.3 to 80.3 with the advert, shown as 01:20, and thirty seconds later to
// 50.3, shown as 00:50.
TEST_F(LuggageHelperTest, TwentySecondsLeftAndAnAdvertOfSixtyCountDownFromEighty) {
    Start();
    ASSERT_EQ(helper->addTime, 60.f);
    EXPECT_FALSE(helper->uiTimer->object().activeSelf()) << "the HUD panel waits hidden";
    Hire();
    EXPECT_TRUE(helper->timerTextBg->activeInHierarchy()) << "the balloon shows the time";
    StepSeconds(1.f);
    EXPECT_TRUE(helper->uiTimer->object().activeInHierarchy());
    EXPECT_NEAR(PanelX(), LuggageHelper::kPanelIn, 0.5f) << "the HUD panel slid in";
    // The wait is computed from the timer's present value, so the second already spent does not
    // matter. The extra 0.3 keeps the time away from a whole second, where a small drift would
    // change the text.
    StepSeconds(helper->timer - 20.3f);
    ASSERT_NEAR(helper->timer, 20.3f, 0.05f);
    AdHandler* ads = AdHandler::Instance();
    // Each call has only one half right, first the type and then the name. The time must stay as
    // it was, so the helper has to match both.
    ads->_RvCallback.Invoke(RVType::AddHelperTimer, "AddDriverTimer");
    ads->_RvCallback.Invoke(RVType::AddDriverTimer, "AddHelperTimer");
    EXPECT_NEAR(helper->timer, 20.3f, 0.05f) << "not its reward";
    // The matching pair goes through the ad handler's own reward entry, which has to pass it on to
    // the helper.
    ads->OnRewardedAdReceivedRewardEvent("AddHelperTimer", RVType::AddHelperTimer);
    EXPECT_NEAR(helper->timer, 80.3f, 0.05f);
    EXPECT_EQ(helper->timerText->text(), "01:20");
    EXPECT_EQ(helper->buttonTimerText->text(), "01:20");
    StepSeconds(30.f);
    EXPECT_EQ(helper->timerText->text(), "00:50");
    EXPECT_EQ(helper->buttonTimerText->text(), "00:50");

    // Nothing to carry: at the time-out it walks home and is reset there.
    ASSERT_TRUE(Until([&] { return helper->isTimeOut; }, 55.f));
    // Time-out and reset are two stages: isTimeOut is set when the countdown ends, while isUnlock
    // falls only after the walk home.
    ASSERT_TRUE(Until([&] { return !helper->isUnlock; }, 30.f)) << "home again";
    EXPECT_TRUE(helper->stand->activeSelf());
    EXPECT_FALSE(helper->timerTextBg->activeInHierarchy());
    EXPECT_NEAR(helper->timer, 80.3f, 0.05f) << "the next hire lasts the extended time";
    StepSeconds(5.f);
    EXPECT_NEAR(PanelX(), LuggageHelper::kPanelOut, 0.5f) << "the HUD panel slid out";
    EXPECT_FALSE(helper->uiTimer->object().activeSelf()) << "and hid";
    EXPECT_GT(helper->hireNow->transform().localScale().x, 0.f) << "its sign pops up again";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(LuggageHelperTest, ATimeOutWhileCarryingHandsTheSuitcasesOverBeforeGoingHome) {
    Start();
    Stock(3);
    Hire();
    ASSERT_TRUE(Until([&] { return helper->gotoLuggageCar; }, 25.f)) << "picked and on its way";
    ASSERT_EQ(helper->counter, 3);
    // Finishing the tagged tween ends the countdown at once, so the time-out is sure to fall while
    // all three suitcases are still carried.
    engine::Tweens::Complete(LuggageHelper::kTimerTag);
    EXPECT_TRUE(helper->isTimeOut);
    EXPECT_TRUE(helper->isUnlock) << "still at work with its load";
    EXPECT_TRUE(helper->gotoLuggageCar);
    // The helper counts as home when isUnlock falls, so finding three suitcases in the car right
    // after this shows that the delivery came first.
    ASSERT_TRUE(Until([&] { return !helper->isUnlock; }, 60.f)) << "it got home";
    EXPECT_EQ(car->lauggages.size(), 3u) << "after loading the car";
    EXPECT_EQ(helper->counter, 0);
    EXPECT_TRUE(helper->luggages.empty());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(LuggageHelperTest, WithTheCarAwayItWaitsAtHomeWithItsLoadUntilTheCarIsBack) {
    Start();
    // Copied before the car is moved, as the same place is needed to bring it back.
    const engine::Vec3 lot = car->transform().position();
    Stock(3);
    Hire();
    ASSERT_TRUE(Until([&] { return helper->counter == 3; }, 25.f));
    // The car leaves as soon as the load is complete, so the helper cannot have handed anything
    // over yet.
    PutVehicle(*car, lot + engine::Vec3(0.f, 0.f, 40.f), 0.f);
    StepSeconds(1.f);
    EXPECT_FALSE(helper->isEnter);
    EXPECT_FALSE(helper->gotoLuggageCar) << "home to wait";
    // Enough time to walk home. It must then stand within half a unit of its start and still hold
    // all three suitcases.
    StepSeconds(15.f);
    EXPECT_LT(Flat(helper->transform().position(), helper->initialPosition), 0.5f);
    EXPECT_EQ(helper->counter, 3);
    PutVehicle(*car, lot, 0.f);
    // The car's return alone has to send the helper off again: nothing is stocked or hired a
    // second time.
    ASSERT_TRUE(Until([&] { return car->lauggages.size() == 3; }, 30.f)) << "delivered on return";
    EXPECT_EQ(helper->counter, 0);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
