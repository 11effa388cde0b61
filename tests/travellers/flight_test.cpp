// Flights on the shipped departure level: a whole flight from check-in to
// take-off, played with the joystick, in both orders of the last traveller
// and the last suitcase; the level's end after its last flight; the
// liveries in turn.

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

enum class Last { Travellers, Luggage };

struct FlightCase {
    const char* name;
    Last last;
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.name;
}

class FullFlight : public FlightFixture, public ::testing::WithParamInterface<FlightCase> {
protected:
    static constexpr int kFlight = 12;

    void Luggage() {
        // The scanner's picking area, then the luggage car parked short of
        // the aeroplane's unloading zone.
        PutPlayer(scanner->transform().TransformPoint({-5.5f, 0.f, 3.3f}));
        ASSERT_TRUE(Until([&] { return static_cast<int>(p->lauggages.size()) == kFlight; }, 20.f))
            << "the player picked " << p->lauggages.size();
        Stick(0.f, 0.f);
        PutVehicle(*car, Where("Vehicles/LuggageCarZones/Drop") - engine::Vec3(0, 0, 9), 0.f);
        ASSERT_TRUE(GetIn(*car)) << "the car took the stack and then its driver";
        EXPECT_EQ(static_cast<int>(car->lauggages.size()), kFlight);
        ASSERT_TRUE(DriveInto(*car, "Vehicles/LuggageCarZones/Drop"));
        ASSERT_TRUE(Until([&] { return car->lauggages.empty(); }, 10.f));
        EXPECT_EQ(plane->lauggageCount, kFlight);
        GetOut();
    }

    void Travellers() {
        PutVehicle(*bus, Where("Vehicles/BusZones/Pickup") + engine::Vec3(7, 0, 0), -90.f);
        ASSERT_TRUE(GetIn(*bus));
        ASSERT_TRUE(DriveInto(*bus, "Vehicles/BusZones/Pickup"));
        ASSERT_TRUE(Until([&] { return static_cast<int>(bus->_Traveller.size()) == kFlight; }, 40.f))
            << bus->_Traveller.size() << " aboard";
        EXPECT_EQ(stop->count, 0) << "everyone sent to the stop got on";
        PutVehicle(*bus, Where("Vehicles/BusZones/Drop") + engine::Vec3(0, 0, 9), 180.f);
        ASSERT_TRUE(DriveInto(*bus, "Vehicles/BusZones/Drop"));
        ASSERT_TRUE(Until([&] { return gm->travellerCounter == kFlight; }, 30.f))
            << gm->travellerCounter << " boarded";
        EXPECT_TRUE(bus->_Traveller.empty());
        EXPECT_EQ(bus->travellerCounter, kFlight);
        GetOut();
    }
};

TEST_P(FullFlight, ServedScannedBusedBoardedAndLoadedThenOneTakeOff) {
    SaveStationsOpen();
    for (const char* upgrade : {"BusUpgrade", "LuggageUpgrade", "PlayerUpgrade"})
        SaveUpgrade(upgrade, kFlight);
    Launch(0);
    Take();
    ASSERT_EQ(plane->totalTrip, plane->maxTrip);
    const int flights = plane->totalTrip;

    // The counter serves, the scanner stocks the suitcases and sends the
    // travellers on; with the lounges shut they all wait for the bus.
    ASSERT_TRUE(Until([&] {
        return static_cast<int>(scanner->lauggages.size()) == kFlight &&
               static_cast<int>(stop->_Traveller.size()) == kFlight;
    }, 150.f)) << scanner->lauggages.size() << " suitcases stocked, "
               << stop->_Traveller.size() << " at the bus stop";

    if (GetParam().last == Last::Luggage) {
        Travellers();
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
    EXPECT_EQ(ui->travellerCountText->text(), "0%");
    EXPECT_EQ(ui->luggageCountText->text(), "0%");
    StepSeconds(15.f);
    EXPECT_EQ(plane->totalTrip, flights - 1) << "a second take-off of the same flight";
    EXPECT_FALSE(plane->levelCompleted);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Orders, FullFlight,
                         ::testing::Values(FlightCase{"TravellersLast", Last::Travellers},
                                           FlightCase{"LuggageLast", Last::Luggage}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
