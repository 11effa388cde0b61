// The bus and its stop on the shipped levels: boarding at the pickup while
// there are seats, a full bus turning travellers away, the drop last in
// first out with the payments, the stop's limit following the seats, the
// hired driver's shuttle, and the arrival drop at the immigration hall.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/upgrade_manager.h"
#include "flight_fixture.h"
#include "framework/extentions.h"
#include "framework/hire_clock.h"
#include "platform/navigation/nav_agent.h"
#include "player/money_stacker.h"
#include "stations/immigration_manager.h"
#include "travellers/bus_driver.h"

namespace {

using TAVRIN::Extentions;

class BusTest : public FlightFixture {
protected:
    void Start(int level, int seats) {
        SaveVehiclesBought(5);
        SaveUpgrade("BusUpgrade", seats);
        Launch(level);
        Take();
        // The aeroplane at its stand, where the bus's passengers walk to.
        ASSERT_TRUE(Until([&] { return plane->stairs->transform().localScale().y > 1.99f; }, 20.f));
    }
    // A traveller made the way the spawners make them, sent to the stop the
    // way the scanner sends one, already standing at it.
    Traveller& Waiting() {
        Traveller* t = tm->CreateTraveller(tm->travellers.front());
        EXPECT_NE(t, nullptr);
        t->transform().SetPosition(stop->transform().position() + engine::Vec3(0, 0, -0.5f));
        stop->WalkToBusStop(*t, false);
        stop->count += 1;
        return *t;
    }
    // Drives the bus into the pickup zone from 10 m east of it.
    bool AtPickup() {
        PutVehicle(*bus, Where("Vehicles/BusZones/Pickup") + engine::Vec3(10, 0, 0), -90.f);
        return GetIn(*bus) && DriveInto(*bus, "Vehicles/BusZones/Pickup");
    }
    // The player at the wheel east of the pickup; the bus then stands in
    // the zone from the next step on (no frame is stepped here).
    bool IntoPickupNextStep() {
        PutVehicle(*bus, Where("Vehicles/BusZones/Pickup") + engine::Vec3(10, 0, 0), -90.f);
        return GetIn(*bus) && !stop->isBusEnter && IntoNextStep("Vehicles/BusZones/Pickup", -90.f);
    }
    // The bus stands in the zone from the next step on.
    bool IntoNextStep(const char* zone, float yaw) {
        bus->transform().SetPositionAndRotation(Where(zone),
                                                engine::QuatFromEuler({0.f, yaw, 0.f}));
        return true;
    }
    double Now() { return world().clock().time(); }
};

TEST_F(BusTest, FourOfSixSeatsAreCalledInTurnAndAnotherPassCatchesALateOne) {
    Start(0, 6);
    std::vector<Traveller*> waiting;
    for (int i = 0; i < 4; ++i) waiting.push_back(&Waiting());
    Step();
    ASSERT_TRUE(IntoPickupNextStep());
    // Called front first, 0.05 s apart; one more arrives after the pass.
    std::map<Traveller*, double> called;
    Traveller* late = nullptr;
    ASSERT_TRUE(Until(
        [&] {
            for (Traveller* t : waiting)
                if (t->gotoBus && !called.count(t)) called[t] = Now();
            if (called.size() == 4 && !late) {
                late = &Waiting();
                waiting.push_back(late);
            }
            return late && (late->gotoBus || !late->object().activeSelf());
        },
        5.f));
    EXPECT_TRUE(stop->isBusEnter);
    const double lateCalled = Now();
    std::vector<double> times;
    for (int i = 0; i < 4; ++i) times.push_back(called[waiting[static_cast<size_t>(i)]]);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(times[static_cast<size_t>(i)] - times[static_cast<size_t>(i - 1)], 0.05, 0.02);
    // The next pass starts 0.6 s after the first ends; it calls whoever of
    // the four still waits before the late one, 0.05 s each.
    EXPECT_GE(lateCalled - times[3], 0.05 + 0.6 - 0.02) << "called by the next pass";
    EXPECT_LE(lateCalled - times[3], 0.05 + 0.6 + 4 * 0.05 + 0.02) << "called by the next pass";

    ASSERT_TRUE(Until([&] { return bus->_Traveller.size() == 5u; }, 10.f));
    EXPECT_EQ(bus->capacityText->text(), "5/6");
    EXPECT_EQ(stop->count, 0);
    for (Traveller* t : waiting) EXPECT_FALSE(t->object().activeSelf()) << "aboard, out of sight";

    // Out at the aeroplane: the last aboard first, 0.4 s apart, each paying
    // five stacks into the bus's tray on the way to the boarding point.
    const std::vector<Traveller*> aboard = bus->_Traveller;
    IntoNextStep("Vehicles/BusZones/Drop", 180.f);
    std::vector<std::pair<Traveller*, double>> out;
    ASSERT_TRUE(Until(
        [&] {
            for (Traveller* t : aboard)
                if (t->isDrop &&
                    std::none_of(out.begin(), out.end(), [t](auto& o) { return o.first == t; }))
                    out.emplace_back(t, Now());
            return out.size() == aboard.size();
        },
        5.f));
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].first, aboard[aboard.size() - 1 - i]) << "last aboard, first out";
        if (i) {
            EXPECT_NEAR(out[i].second - out[i - 1].second, 0.4, 0.02);
        }
    }
    EXPECT_EQ(bus->travellerCounter, 5);
    ASSERT_TRUE(Until([&] { return gm->travellerCounter == 5; }, 15.f)) << "all walked aboard";
    StepSeconds(1.f);
    EXPECT_EQ(bus->_moneyStacker->moneyCount, 5 * 5);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(BusTest, AFullBusLeavesTheTravellerOutAndTheStopCallsEveryoneBack) {
    Start(0, 2);
    std::vector<Traveller*> waiting;
    for (int i = 0; i < 3; ++i) waiting.push_back(&Waiting());
    Step();
    ASSERT_TRUE(AtPickup());
    ASSERT_TRUE(Until([&] { return bus->_Traveller.size() == 2u; }, 10.f));
    Traveller* third = waiting[2];
    EXPECT_TRUE(third->object().activeSelf());
    // Sent on after the first two (the pass counts calls, not boardings),
    // it touches the full bus and stays out.
    third->gotoBus = true;
    third->AnimateAgent(true);
    ASSERT_TRUE(Until([&] { return stop->isBusFull; }, 10.f));
    EXPECT_TRUE(third->object().activeSelf());
    EXPECT_EQ(bus->_Traveller.size(), 2u);
    // The next pass at the pickup first calls everyone back to wait.
    GetOut();
    stop->isBusEnter = true;
    stop->StartBoarding();
    EXPECT_FALSE(stop->isBusEnter);
    StepSeconds(0.3f);
    EXPECT_FALSE(third->gotoBus);
    EXPECT_EQ(stop->count, 1);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

struct LimitCase {
    int level;
    int limit;  // the stop's limit with 8 seats
};

class StopLimit : public BusTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(StopLimit, FollowsTheSeatsExceptOnArrivals) {
    Start(GetParam().level, 4);
    EXPECT_EQ(stop->maxCount, GetParam().level % 2 ? 32 : 8);
    bus->SetCapacityText(UpgradeManager::kBus, 8);
    EXPECT_EQ(stop->maxCount, GetParam().limit);
    EXPECT_EQ(bus->capacityText->text(), "0/8");
}

INSTANTIATE_TEST_SUITE_P(Layouts, StopLimit,
                         ::testing::Values(LimitCase{0, 16}, LimitCase{1, 32}, LimitCase{2, 16}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(BusTest, TheHiredDriverShuttlesUntilHisTimeIsOut) {
    Start(0, 6);
    auto* driver = BusDriver::Instance();
    ASSERT_NE(driver, nullptr);
    engine::Vec3 stand = driver->transform().position();
    Extentions::Show(driver);
    bus->timer = 40.f;
    std::vector<Traveller*> waiting{&Waiting(), &Waiting()};
    // Hired: he walks to the bus; touching it he takes the wheel.
    bus->isDriverComing = true;
    driver->transform().SetPosition(bus->transform().position() + bus->transform().right() * 1.f);
    ASSERT_TRUE(Until([&] { return bus->isDriver; }, 3.f));
    EXPECT_FALSE(driver->object().activeSelf()) << "aboard";
    EXPECT_TRUE(bus->timerTextBg->activeInHierarchy());
    ASSERT_TRUE(Until([&] { return stop->isBusEnter; }, 30.f)) << "drove itself to the pickup";
    const double waitFrom = world().clock().time();
    const engine::Vec3 drop = Where("Vehicles/BusZones/Drop");
    ASSERT_TRUE(Until([&] { return glm::distance(bus->agent->destination(), drop) < 1.5f; }, 15.f));
    EXPECT_NEAR(world().clock().time() - waitFrom, 8.0, 0.1) << "two of six seats: 8 s, then off";
    EXPECT_EQ(bus->_Traveller.size(), 2u);
    ASSERT_TRUE(Until([&] { return bus->travellerCounter == 2 && bus->_Traveller.empty(); }, 30.f))
        << "drove to the drop and let them out";
    ASSERT_TRUE(Until([&] { return stop->isBusEnter; }, 30.f)) << "and back to the pickup";
    // Time out: at the pickup he is set down and walks back to his stand,
    // where the bus may take a driver again.
    ASSERT_TRUE(Until([&] { return !bus->isDriver; }, 40.f));
    EXPECT_TRUE(driver->object().activeSelf());
    EXPECT_FALSE(bus->timerTextBg->activeInHierarchy());
    EXPECT_FALSE(bus->isDriverComing);
    ASSERT_TRUE(Until([&] { return !bus->isTimeOut; }, 40.f)) << "he got back to his stand";
    EXPECT_LT(glm::distance(driver->transform().position(), stand), 0.5f);
    EXPECT_NEAR(bus->timer, 40.f, 1e-3f) << "the next hire is as long as the last";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(BusTime, ShowsWholeMinutesAndSeconds) {
    EXPECT_EQ(HireClock::Format(75.4f), "01:15");
    EXPECT_EQ(HireClock::Format(59.99f), "00:59");
    EXPECT_EQ(HireClock::Format(600.f), "10:00");
}

// Anyone not yet dropped who touches the bus boards it, but a car-park
// customer is no passenger: taken along, it would use up a suitcase of the
// flight and leave uncounted, and the flight would never end.
TEST_F(BusTest, ATravellerTouchingTheBusBoardsButACarParkCustomerDoesNot) {
    Start(1, 6);
    Traveller& customer = Waiting();
    customer.notTraveller = true;
    Traveller& passenger = Waiting();
    for (Traveller* t : {&customer, &passenger}) {
        t->agent->Warp(bus->transform().position() + bus->transform().right() * 2.f);
        t->agent->SetDestination(bus->transform().position());
        t->AnimateAgent(true);
    }
    ASSERT_TRUE(Until([&] { return !passenger.object().activeSelf(); }, 5.f));
    StepSeconds(1.f);
    EXPECT_EQ(bus->_Traveller, (std::vector<Traveller*>{&passenger}));
    EXPECT_TRUE(customer.object().activeSelf());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(BusTest, AnArrivalDropSendsThePassengersToTheImmigrationHall) {
    Start(3, 6);
    ASSERT_TRUE(tm->returnFare);
    auto* hall = ImmigrationManager::Instance();
    ASSERT_TRUE(hall && hall->waitingBounds);
    // Two arrivals on the bus.
    std::vector<Traveller*> riders;
    for (int i = 0; i < 2; ++i) {
        Traveller& t = Waiting();
        t.transform().SetPosition(bus->transform().position() + bus->transform().right() * 2.f);
        Step();
        bus->Board(t);
        riders.push_back(&t);
    }
    ASSERT_EQ(bus->_Traveller.size(), 2u);
    ASSERT_TRUE(GetIn(*bus));
    PutVehicle(*bus, Where("Vehicles/BusZones/Drop") + engine::Vec3(-10, 0, 0), 90.f);
    ASSERT_TRUE(DriveInto(*bus, "Vehicles/BusZones/Drop"));
    ASSERT_TRUE(Until([&] { return hall->totalTraveller == 2; }, 5.f));
    EXPECT_EQ(hall->_Travellers, (std::vector<Traveller*>{riders[1], riders[0]}));
    EXPECT_EQ(bus->travellerCounter, 0) << "no aeroplane count on an arrival trip";
    const engine::Bounds area = hall->waitingBounds->bounds();
    ASSERT_TRUE(Until(
        [&] {
            return std::all_of(riders.begin(), riders.end(), [&](Traveller* t) {
                engine::Vec3 at = t->transform().position();
                at.y = area.center.y;
                return area.Contains(at);
            });
        },
        30.f))
        << "they walk into the waiting area";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
