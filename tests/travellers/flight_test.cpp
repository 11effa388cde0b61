// Flights on the shipped levels: a whole departure flight from check-in to
// take-off, played with the joystick, in both orders of the last traveller
// and the last suitcase; the level's end after its last flight; the
// liveries in turn; the arrivals let out and their suitcases in the hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui_manager.h"
#include "flight_fixture.h"
#include "platform/navigation/path_follower.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace {

// Which half of the load is delivered second. Running both orders shows that the take-off waits
// for whichever half is still missing.
enum class Last { Travellers, Luggage };

struct FlightCase {
    const char* name;
    Last last;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of the struct's raw bytes.
void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.name;
}

// The two deliveries of a departure flight, each playable first or second. Both need the pointers
// filled by Take(), and both end with the player on foot, which is what lets the other one follow.
class FullFlight : public FlightFixture, public ::testing::WithParamInterface<FlightCase> {
protected:
    // One flight's load, in travellers and in suitcases alike. The test also saves it as the
    // capacity of the bus, the luggage car and the player, because the deliveries wait for exactly
    // 12 in a single trip.
    static constexpr int kFlight = 12;

    void Luggage() {
        // The scanner's picking area, then the luggage car parked short of
        // the aeroplane's unloading zone.
        PutPlayer(scanner->transform().TransformPoint({-7.2f, 0.f, 1.5f}));
        // The player stands still while the stack grows. Until turns the 20 s into 1200 frames,
        // and the test stops here if the stack has not reached 12 by then.
        ASSERT_TRUE(Until([&] { return static_cast<int>(p->lauggages.size()) == kFlight; }, 20.f))
            << "the player picked " << p->lauggages.size();
        Stick(0.f, 0.f);
        // In each PutVehicle call here the offset and the yaw belong together, so that the vehicle
        // faces its zone: 9 back along z with yaw 0 looks along +z, 7 along +x with yaw -90 looks
        // along -x, and 9 along +z with yaw 180 looks along -z. Change one and the other must
        // follow.
        PutVehicle(*car, Where("Vehicles/LuggageCarZones/Drop") - engine::Vec3(0, 0, 9), 0.f);
        ASSERT_TRUE(GetIn(*car)) << "the car took the stack and then its driver";
        EXPECT_EQ(static_cast<int>(car->lauggages.size()), kFlight);
        ASSERT_TRUE(DriveInto(*car, "Vehicles/LuggageCarZones/Drop"));
        // DriveInto reports only the arrival, so the aeroplane's count is read after the car's
        // list has run empty.
        ASSERT_TRUE(Until([&] { return car->lauggages.empty(); }, 10.f));
        EXPECT_EQ(plane->lauggageCount, kFlight);
        // Without this the next GetIn would fail: its walking loop runs only while the player is
        // not driving, and it then finds the player in the wrong vehicle.
        GetOut();
    }

    void Travellers() {
        PutVehicle(*bus, Where("Vehicles/BusZones/Pickup") + engine::Vec3(7, 0, 0), -90.f);
        ASSERT_TRUE(GetIn(*bus));
        ASSERT_TRUE(DriveInto(*bus, "Vehicles/BusZones/Pickup"));
        ASSERT_TRUE(Until([&] { return static_cast<int>(bus->_Traveller.size()) == kFlight; }, 40.f))
            << bus->_Traveller.size() << " aboard";
        // Compared with the stop's own list and not with zero, so the check holds whether or not
        // others have reached the stop by now.
        EXPECT_EQ(stop->count, static_cast<int>(stop->_Traveller.size()))
            << "each traveller who got on left the stop's count";
        // The bus is moved with the player still at the wheel, so no second GetIn is needed before
        // driving on.
        PutVehicle(*bus, Where("Vehicles/BusZones/Drop") + engine::Vec3(0, 0, 9), 180.f);
        ASSERT_TRUE(DriveInto(*bus, "Vehicles/BusZones/Drop"));
        ASSERT_TRUE(Until([&] { return gm->travellerCounter == kFlight; }, 30.f))
            << gm->travellerCounter << " boarded";
        EXPECT_TRUE(bus->_Traveller.empty());
        // The bus's own counter is a tally of the flight and not of the seats in use: it stays at
        // 12 after the last traveller has got off, and goes back to 0 only with the next flight.
        EXPECT_EQ(bus->travellerCounter, kFlight);
        GetOut();
    }
};

TEST_P(FullFlight, ServedScannedBusedBoardedAndLoadedThenOneTakeOff) {
    // All records are written before Launch, so that the level starts from them. Take comes after
    // it, because it looks up objects of the running world.
    SaveStationsOpen();
    for (const char* upgrade : {"BusUpgrade", "LuggageUpgrade", "PlayerUpgrade"})
        SaveUpgrade(upgrade, kFlight);
    Launch(0);
    Take();
    ASSERT_EQ(plane->totalTrip, plane->maxTrip);
    // Kept for later, since totalTrip counts the flights left and goes down by one with this
    // take-off.
    const int flights = plane->totalTrip;

    // The counter serves, the scanner stocks the suitcases and sends the
    // travellers on; with the lounges shut they all wait for the bus.
    ASSERT_TRUE(Until([&] {
        // Both totals must stand at exactly 12 in the same frame before either delivery starts, as
        // each delivery takes a full load.
        return static_cast<int>(scanner->lauggages.size()) == kFlight &&
               static_cast<int>(stop->_Traveller.size()) == kFlight;
    }, 150.f)) << scanner->lauggages.size() << " suitcases stocked, "
               << stop->_Traveller.size() << " at the bus stop";

    if (GetParam().last == Last::Luggage) {
        Travellers();
        // A wrong take-off need not come in the very frame of the last boarding, so the flag is
        // checked after two seconds of play.
        StepSeconds(2.f);
        EXPECT_FALSE(plane->isTakeOff) << "every traveller aboard, no suitcase yet";
        Luggage();
    } else {
        Luggage();
        StepSeconds(2.f);
        EXPECT_FALSE(plane->isTakeOff) << "every suitcase aboard, no traveller yet";
        Travellers();
    }
    ASSERT_TRUE(Until([&] { return plane->isTakeOff; }, 5.f));
    EXPECT_EQ(plane->travellerCount, kFlight);
    EXPECT_EQ(ui->travellerCountText->text(), "100.00%");
    EXPECT_EQ(ui->luggageCountText->text(), "100.00%");

    // Off and back: the next flight's counters start afresh, once.
    ASSERT_TRUE(Until([&] { return !plane->isTakeOff; }, 40.f));
    EXPECT_EQ(plane->totalTrip, flights - 1);
    EXPECT_EQ(plane->randomTexureIndex, 1) << "one landing after the first";
    EXPECT_EQ(gm->travellerCounter, 0);
    EXPECT_EQ(plane->lauggageCount, 0);
    EXPECT_EQ(bus->travellerCounter, 0);
    // A fresh flight shows a plain "0%", while a computed share carries two decimals, as in
    // "100.00%" for 12 of 12.
    EXPECT_EQ(ui->travellerCountText->text(), "0%");
    EXPECT_EQ(ui->luggageCountText->text(), "0%");
    // Leftover counts from the finished flight would send the aeroplane off again, which would
    // show here as a second drop of totalTrip.
    StepSeconds(15.f);
    EXPECT_EQ(plane->totalTrip, flights - 1) << "a second take-off of the same flight";
    EXPECT_FALSE(plane->levelCompleted);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The returned name becomes the end of the test's name, as in
// Orders/FullFlight.<test>/LuggageLast, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Orders, FullFlight,
                         ::testing::Values(FlightCase{"TravellersLast", Last::Travellers},
                                           FlightCase{"LuggageLast", Last::Luggage}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Shortcuts for tests about the aeroplane itself: they start a take-off directly and skip all
// serving, driving and loading.
class Flights : public FlightFixture {
protected:
    // The aeroplane stands open at its stand.
    bool AtStand() {
        // The stairs' height scale tells the state: close to 2 they are fully out, close to 0
        // folded away. The margin of 0.01 allows for rounding at the end of the movement.
        return Until([&] { return plane->stairs->transform().localScale().y > 1.99f; }, 20.f);
    }
    // Every boarding and loading done, as the last of them would do it.
    void TakeOff() {
        plane->isTakeOff = true;
        camera->OnTakingOff();
    }
    // Reads the texture from the material the body is drawn with, so a test sees the livery on
    // show and not just the index that was picked.
    std::string Livery() {
        const engine::Texture* t =
            plane->mr->material(AirPlane::kBodyLiverySlot).GetTexture(AirPlane::kLiveryProperty);
        return t ? t->name() : std::string();
    }
};

struct EndCase {
    int level;
    // Whether completing this level is expected to save IsTutorialComplete: not on level 0, but on
    // level 2.
    bool guideEnds;
};

class LevelEnd : public Flights, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LevelEnd, TheLastTakeOffCompletesTheLevel) {
    Launch(GetParam().level);
    Take();
    // Set after Launch, so that the coming take-off is the last one and brings totalTrip from 1 to
    // 0.
    plane->totalTrip = plane->maxTrip = 1;
    ASSERT_TRUE(AtStand());
    TakeOff();
    ASSERT_TRUE(Until([&] { return plane->levelCompleted; }, 15.f));
    EXPECT_EQ(plane->totalTrip, 0);
    EXPECT_FLOAT_EQ(plane->pathFollower->percent, 1.f) << "off the end of the path";
    ASSERT_TRUE(Until([&] { return ui->levelCompleteUI->activeInHierarchy(); }, 3.f));
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::IsTutorialComplete, 0), GetParam().guideEnds ? 1 : 0);
    // Time enough for a wrong return to show: a new flight would move the path follower off 1, and
    // a landing would advance the livery index from 0.
    StepSeconds(10.f);
    EXPECT_FLOAT_EQ(plane->pathFollower->percent, 1.f) << "no flight after the last";
    EXPECT_EQ(plane->randomTexureIndex, 0) << "no landing after the last";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEnd, ::testing::Values(EndCase{0, false}, EndCase{2, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(Flights, LiveriesAreUsedInTurn) {
    Launch(0);
    Take();
    ASSERT_EQ(plane->planeTextures.size(), 3u);
    std::vector<int> used;
    // Four stands with three take-offs between them. With three textures the index runs 0, 1, 2
    // and wraps to 0, and totalTrip falls by 3.
    for (int landing = 0; landing < 4; ++landing) {
        SCOPED_TRACE("landing " + std::to_string(landing));
        ASSERT_TRUE(AtStand());
        used.push_back(plane->randomTexureIndex);
        EXPECT_EQ(Livery(), plane->planeTextures[static_cast<size_t>(plane->randomTexureIndex)]);
        if (landing < 3) {
            TakeOff();
            // Wait for the stairs to fold before the next round. AtStand would otherwise succeed
            // at once on the stairs still out, and the same landing would be recorded twice.
            ASSERT_TRUE(Until([&] { return plane->stairs->transform().localScale().y < 0.01f; }, 5.f));
        }
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(plane->totalTrip, plane->maxTrip - 3);
}

}  // namespace

namespace {

// An arrival level: the landed aeroplane lets its travellers out to the bus
// stop while the stop has room, and fills its hold with their suitcases.
TEST_F(Flights, ArrivalsComeOutWhileTheStopHasRoomAndTheHoldFills) {
    Launch(3);
    Take();
    ASSERT_TRUE(tm->returnFare);
    // Seven passengers against room for four, set before the wait for the open aeroplane, so that
    // both limits come into play: the stop's room first, the flight's total at the end.
    tm->totalPassenger = 7;
    stop->maxCount = 4;
    ASSERT_TRUE(AtStand());
    ASSERT_TRUE(Until([&] { return plane->lauggages.size() == 7u; }, 3.f));
    auto under = [&](int anchor) {
        return std::count_if(plane->lauggages.begin(), plane->lauggages.end(), [&](auto* l) {
            return l->parent() == plane->lauggagePos[static_cast<size_t>(anchor)];
        });
    };
    // 3 + 4 = 7, so each suitcase hangs under one of these two anchors and none is left elsewhere.
    EXPECT_EQ(under(0), 3);
    EXPECT_EQ(under(1), 4);

    StepSeconds(3.f);
    EXPECT_EQ(stop->count, 4);
    EXPECT_EQ(stop->_Traveller.size(), 4u) << "three still wait inside for room";
    const Traveller* newest = stop->_Traveller.front();
    EXPECT_EQ(newest->_StopPoints, StopPoints::BusStop);
    EXPECT_TRUE(plane->planePoint->activeSelf() == false) << "no boarding on an arrival trip";

    // Lowering the count by hand makes room as if two had left, but the list is not touched. The
    // list therefore shows how many have come out so far: 4 + 2 = 6, with the count back at 4.
    stop->count = 2;
    ASSERT_TRUE(Until([&] { return stop->_Traveller.size() == 6u; }, 3.f));
    StepSeconds(1.f);
    EXPECT_EQ(stop->count, 4);
    EXPECT_EQ(stop->_Traveller.size(), 6u);
    // Now there is room for four but only one passenger is left, so the list ends at 7 and the
    // count at 1.
    stop->count = 0;
    ASSERT_TRUE(Until([&] { return stop->_Traveller.size() == 7u; }, 3.f));
    StepSeconds(2.f);
    EXPECT_EQ(stop->_Traveller.size(), 7u) << "the flight's seven, no more";
    EXPECT_EQ(stop->count, 1);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
