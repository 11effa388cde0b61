// The bus driver's whole shift on the shipped departure level: walking to
// the bus, an advert's extra time, the time-out and the walk back to a stand
// where he can be hired again (hiring itself: helper_hire_test.cpp).

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_handler.h"
#include "flight_fixture.h"
#include "framework/extentions.h"
#include "framework/hire_clock.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "travellers/bus_driver.h"

namespace {

class BusDriverTest : public FlightFixture {
protected:
    void Start() {
        SaveVehiclesBought(5);
        Launch(0);
        Take();
        engine::SceneObject* o = world().FindByPath("BusDriver");
        ASSERT_NE(o, nullptr);
        driver = o->GetComponent<BusDriver>();
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(o->activeSelf()) << "shown from the fourth unlock on";
        StepSeconds(0.5f);
    }
    int advertsAsked() { return services->localAdverts().showsStarted(engine::AdFormat::Rewarded); }
    // The player walks up to him, into his hire area in front of him.
    void StandBeside() {
        const engine::Transform& t = driver->transform();
        PutPlayer(t.position() + t.forward() * 3.f);
        ASSERT_TRUE(WalkTo(t.position() + t.forward() * 1.2f, 0.3f));
    }
    void StepAway() {
        const engine::Transform& t = driver->transform();
        ASSERT_TRUE(WalkTo(t.position() + t.forward() * 4.f, 0.5f));
    }

    BusDriver* driver = nullptr;
};

TEST_F(BusDriverTest, AShiftWithExtraTimeEndsBackOnTheStandAndTheNextHireIsAsLong) {
    Start();
    const engine::Vec3 stand = driver->transform().position();
    const float radius = driver->_CapsuleCollider->radius;
    bus->timer = 40.f;
    EXPECT_FALSE(bus->uiTimer->object().activeSelf()) << "no HUD panel without a driver";
    StandBeside();
    StepSeconds(1.2f);
    ASSERT_TRUE(driver->isUnlock);
    StepAway();
    // While he walks, touching him starts no other hire.
    EXPECT_LT(driver->_CapsuleCollider->radius, radius);
    ASSERT_TRUE(Until([&] { return bus->isDriver; }, 40.f)) << "he walked to the bus and got in";
    EXPECT_FALSE(driver->object().activeSelf()) << "aboard";

    StepSeconds(10.f);
    const float left = bus->timer;
    AdHandler::Instance()->OnRewardedAdReceivedRewardEvent("AddDriverTimer",
                                                           RVType::AddDriverTimer);
    Step();
    EXPECT_NEAR(bus->timer, left + bus->addTime, 0.1f);
    EXPECT_EQ(bus->timerText->text(), HireClock::Format(bus->timer)) << "on the balloon";
    EXPECT_EQ(bus->buttonTimerText->text(), bus->timerText->text()) << "and on the HUD";
    EXPECT_TRUE(bus->timerTextBg->activeInHierarchy());
    EXPECT_TRUE(bus->uiTimer->object().activeInHierarchy());
    // The countdown that runs now is the last one, so its length is the next hire's.
    const float extended = left + bus->addTime;

    ASSERT_TRUE(Until([&] { return !bus->isDriver; }, extended + 60.f)) << "his time ran out";
    EXPECT_TRUE(driver->object().activeSelf()) << "set down beside the bus";
    StepSeconds(1.f);
    EXPECT_FALSE(bus->timerTextBg->activeInHierarchy());
    EXPECT_FALSE(bus->uiTimer->object().activeSelf()) << "the HUD panel slid out and hid";
    ASSERT_TRUE(Until([&] { return !driver->isUnlock; }, 60.f)) << "back on his stand";
    EXPECT_FALSE(bus->isTimeOut);
    EXPECT_TRUE(driver->stand->activeSelf());
    EXPECT_TRUE(driver->hireNow->activeSelf());
    EXPECT_FALSE(driver->agent->enabled());
    EXPECT_NEAR(driver->_CapsuleCollider->radius, radius, 1e-4f);
    EXPECT_LT(glm::distance(driver->transform().position(), stand), 0.05f);
    EXPECT_NEAR(bus->timer, extended, 1e-3f) << "the next hire lasts the extended time";

    StandBeside();
    StepSeconds(1.2f);
    EXPECT_EQ(advertsAsked(), 1) << "hired again, by advert this time";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
