// A whole arrival flight on the shipped arrival levels, played with the
// joystick: the bus brings the travellers from the aeroplane to the
// immigration hall, the hired officer serves them, the luggage car brings
// their suitcases to the claim, and every one of them leaves the airport
// (by taxi, or through the exit after the cafe or the shops) without
// sticking anywhere; then the aeroplane takes off once, and the next flight
// goes the same way. The car park's customers, walking out through the same
// exit, never count.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ui_manager.h"
#include "flight_fixture.h"
#include "luggage/baggage.h"
#include "platform/navigation/nav_agent.h"
#include "stations/cafe_manager.h"
#include "stations/duty_free_item.h"
#include "stations/duty_free_shopping.h"
#include "stations/immigration_manager.h"
#include "travellers/parking.h"
#include "travellers/taxi.h"
#include "travellers/taxi_manager.h"

namespace {

struct ArrivalCase {
    int level;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << "Level" << c.level;
}

class ArrivalFlight : public FlightFixture, public ::testing::WithParamInterface<ArrivalCase> {
protected:
    static constexpr int kFlight = 24;

    // Every station of the arrival road bought, the desk with its officer.
    static void SaveRoadOpen() {
        SaveVehiclesBought(8);
        SaveStore::SetBool(PrefsKey::TutorialComplete, true);
        SaveStore::SetInt(PrefsKey::UpgradeLock, 0);
        SaveStore::SetString(std::string(PrefsKey::Immigration) + "Immigration_1", Open(true));
        SaveStore::SetBool("BaggageUnlockLock", false);
        for (const char* cafe : {"Cafe_1", "Cafe_2"})
            SaveStore::SetString(std::string(PrefsKey::CafeData) + cafe, Open());
        for (const char* kind : {"DutyFreeGround", "Cosmetics", "Purse", "Cloths", "Baverages"})
            SaveStore::SetString(std::string(PrefsKey::DutyFreeItemData) + kind, Open());
        SaveStore::SetString(std::string(PrefsKey::TaxiData) + "Taxi_1", Open());
        SaveStore::SetString(std::string(PrefsKey::Parking) + "Parking_1", Open());
        for (const char* upgrade : {"BusUpgrade", "LuggageUpgrade", "PlayerUpgrade"})
            SaveUpgrade(upgrade, kFlight);
    }

    void Passengers() {
        ASSERT_TRUE(
            Until([&] { return static_cast<int>(stop->_Traveller.size()) == kFlight; }, 60.f))
            << stop->_Traveller.size() << " out at the stop";
        PutVehicle(*bus, Where("Vehicles/BusZones/Pickup") + engine::Vec3(8, 0, 0), -90.f);
        ASSERT_TRUE(GetIn(*bus));
        ASSERT_TRUE(DriveInto(*bus, "Vehicles/BusZones/Pickup"));
        ASSERT_TRUE(
            Until([&] { return static_cast<int>(bus->_Traveller.size()) == kFlight; }, 40.f))
            << bus->_Traveller.size() << " aboard";
        PutVehicle(*bus, Where("Vehicles/BusZones/Drop") + engine::Vec3(-10, 0, 0), 90.f);
        ASSERT_TRUE(DriveInto(*bus, "Vehicles/BusZones/Drop"));
        ASSERT_TRUE(Until([&] { return bus->_Traveller.empty(); }, 30.f)) << "all let out";
        GetOut();
    }

    void Suitcases() {
        PutVehicle(*car, Where("Vehicles/LuggageCarZones/Pickup") + engine::Vec3(0, 0, -8), 0.f);
        ASSERT_TRUE(GetIn(*car));
        ASSERT_TRUE(DriveInto(*car, "Vehicles/LuggageCarZones/Pickup"));
        ASSERT_TRUE(Until([&] { return static_cast<int>(car->lauggages.size()) == kFlight; }, 20.f))
            << car->lauggages.size() << " loaded";
        ASSERT_TRUE(Until([&] { return car->isDriving; }, 5.f));
        PutVehicle(*car, Where("Vehicles/LuggageCarZones/Drop") + engine::Vec3(0, 0, -8), 0.f);
        ASSERT_TRUE(DriveInto(*car, "Vehicles/LuggageCarZones/Drop"));
        ASSERT_TRUE(Until([&] { return car->lauggages.empty(); }, 20.f)) << "all on the claim";
        GetOut();
    }
};

TEST_P(ArrivalFlight, EveryTravellerLeavesThroughTheRoadAndTheAeroplaneLeavesOnceAFlight) {
    SaveRoadOpen();
    Launch(GetParam().level);
    Take();
    ASSERT_TRUE(tm->returnFare);
    tm->totalPassenger = kFlight;
    Baggage* claim = Baggage::Instance();
    TaxiManager* taxis = TaxiManager::Instance();
    DutyFreeShopping* shops = DutyFreeShopping::Instance();
    ASSERT_TRUE(claim && taxis && shops);
    ASSERT_FALSE(claim->isLock);
    const int flights = plane->totalTrip;

    Passengers();
    Suitcases();
    PutPlayer(Where("Vehicles/BusZones/Drop") + engine::Vec3(-12, 0, 0));

    // Who leaves by which way: a taxi seat, or a shop on the way to the exit.
    std::set<Traveller*> byTaxi, shopped;
    auto watch = [&] {
        for (Taxi* rank : taxis->_Taxis)
            if (rank->sittedTraveller) byTaxi.insert(rank->sittedTraveller);
        engine::SceneObject* parent = tm->travellerParent;
        for (int i = 0; i < parent->childCount(); ++i)
            if (auto* t = parent->child(i).GetComponent<Traveller>(); t && t->_DutyFreeItem)
                shopped.insert(t);
    };
    ASSERT_TRUE(Until(
        [&] {
            watch();
            return claim->luggageTaken >= kFlight;
        },
        600.f))
        << claim->luggageTaken << " of " << kFlight << " left; at the stop "
        << stop->_Traveller.size() << ", in the hall "
        << ImmigrationManager::Instance()->_Travellers.size() << ", at the claim "
        << claim->TravellersAtCarousel() << " (+" << claim->travellers.size() << " waiting, "
        << claim->luggageTraveller.size() << " to send on), suitcases "
        << claim->activeLauggages.size() << " riding, " << claim->lauggages.size() << " waiting of "
        << claim->lauggageCount << ", for a taxi " << taxis->queueCount << ", for the shops "
        << shops->queueCount << ", in the cafe's queue "
        << CafeManager::Instance()->_Travellers.size();
    EXPECT_EQ(claim->luggageTaken, kFlight) << "no traveller counted twice, no customer counted";
    EXPECT_FALSE(byTaxi.empty()) << "someone took a taxi";
    EXPECT_FALSE(shopped.empty()) << "someone went shopping";
    ASSERT_TRUE(Until([&] { return plane->isTakeOff; }, 5.f));
    EXPECT_EQ(ui->travellerCountText->text(), "100.00%");

    // The car park keeps sending customers out through the exit after the
    // flight is gone; the next flight's count starts from nothing.
    ASSERT_TRUE(Until([&] { return !plane->isTakeOff; }, 60.f));
    EXPECT_EQ(plane->totalTrip, flights - 1);
    StepSeconds(20.f);
    EXPECT_EQ(plane->totalTrip, flights - 1) << "a second take-off of the same flight";
    EXPECT_EQ(claim->luggageTaken, 0) << "a car-park customer counted as a passenger";

    // The next flight finds every station's lists as the last one left them.
    ASSERT_TRUE(Until([&] { return plane->stairs->transform().localScale().y > 1.99f; }, 60.f));
    Passengers();
    Suitcases();
    PutPlayer(Where("Vehicles/BusZones/Drop") + engine::Vec3(-12, 0, 0));
    ASSERT_TRUE(Until([&] { return claim->luggageTaken >= kFlight; }, 600.f))
        << "second flight: " << claim->luggageTaken << " left; at the claim "
        << claim->TravellersAtCarousel() << " (+" << claim->travellers.size() << "), taxi "
        << taxis->queueCount << ", shops " << shops->queueCount << ", cafe "
        << CafeManager::Instance()->_Travellers.size();
    ASSERT_TRUE(Until([&] { return plane->isTakeOff; }, 5.f));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Levels, ArrivalFlight, ::testing::Values(ArrivalCase{1}, ArrivalCase{3}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
