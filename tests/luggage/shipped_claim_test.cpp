// The baggage claim on the shipped arrival level: the claim stands in an
// unlock group that opens later in the level, so it wakes long after the
// first flight's travellers started. A traveller of that flight who reaches
// a place must still take a suitcase off the carousel, pay at its place and
// leave the claim to its next station.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/shipped_level.h"
#include "luggage/baggage.h"
#include "travellers/air_plane.h"
#include "travellers/bus_stop.h"
#include "travellers/traveller.h"

namespace {

class ShippedClaim : public ShippedLevel {};

TEST_F(ShippedClaim, ATravellerOfTheFirstFlightTakesItsSuitcaseOnceTheClaimOpens) {
    // The bus stop's group is open; the claim's is not.
    SaveStore::SetInt(PrefsKey::TotalUnlock, 1);
    Launch(1);
    ASSERT_EQ(Baggage::Instance(), nullptr) << "the claim is asleep until its group opens";
    AirPlane* plane = AirPlane::Instance();
    BusStop* stop = BusStop::Instance();
    ASSERT_TRUE(plane && stop);
    for (int i = 0; i < 120 * 60 && (stop->_Traveller.empty() || plane->lauggages.empty()); ++i)
        Step();
    ASSERT_FALSE(stop->_Traveller.empty()) << "the first flight let nobody out";
    ASSERT_FALSE(plane->lauggages.empty()) << "the first flight's hold is empty";
    Traveller& arrival = *stop->_Traveller.front();

    gm->UnlockingObjects("");  // the claim's group opens, shown by the camera
    for (int i = 0; i < 20 * 60 && !Baggage::Instance(); ++i) Step();
    Baggage* claim = Baggage::Instance();
    ASSERT_NE(claim, nullptr);
    StepSeconds(1.f);
    claim->BaggageUnlock();
    stop->_Traveller.erase(stop->_Traveller.begin());
    claim->OnArrvingTraveller(arrival);
    // A suitcase from the hold rides the carousel, as the car leaves it.
    engine::SceneObject& suitcase = *plane->lauggages.back();
    plane->lauggages.pop_back();
    suitcase.SetParent(&claim->object(), true);
    claim->OnPuttingLauggage(suitcase);

    for (int i = 0; i < 90 * 60 && arrival.luggageTakenIndex < 0; ++i) Step();
    EXPECT_TRUE(arrival.isLauggageTaken);
    ASSERT_GE(arrival.luggageTakenIndex, 0) << "the claim never heard the suitcase was taken";
    auto atClaim = [&] {
        return std::count(claim->activeTravellers.begin(), claim->activeTravellers.end(),
                          &arrival) > 0;
    };
    for (int i = 0; i < 10 * 60 && atClaim(); ++i) Step();
    EXPECT_FALSE(atClaim()) << "it keeps its place for ever";
}

}  // namespace
