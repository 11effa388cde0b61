// The luggage car on the shipped level scene: the player's stack goes in top
// first, the trailer follows the capacity, the car unloads into the
// aeroplane's hold at the drop zone (and the last suitcase of a full flight
// starts the take-off), and on a return trip it loads from the hold and
// unloads onto the baggage claim's carousel. Its parking place tells the
// luggage helper whether it is there.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/shipped_level.h"
#include "framework/extentions.h"
#include "framework/json_helper.h"
#include "luggage/baggage.h"
#include "luggage/laggage_car.h"
#include "luggage/luggage_car_watcher.h"
#include "luggage/luggage_helper.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/text.h"
#include "player/player.h"
#include "travellers/air_plane.h"
#include "travellers/traveller_manager.h"

namespace {

using TAVRIN::Extentions;

// Start must run before the other helpers: it fills car, p and plane, which they use without
// checking.
class LaggageCarTest : public ShippedLevel {
protected:
    // Writes the purchases to the save before Launch, so the level starts with them. It returns
    // nothing because ASSERT_TRUE can only be used in a void function.
    void Start(int level, int unlocks = 4) {
        SaveVehiclesBought(unlocks);
        Launch(level);
        car = world().FindByPath("Vehicles/LuggageCar")->GetComponent<LaggageCar>();
        p = Player::Instance();
        plane = AirPlane::Instance();
        ASSERT_TRUE(car && p && plane);
    }
    // Puts the car somewhere open on the apron, facing north.
    void Park(const engine::Vec3& at) {
        car->transform().SetPositionAndRotation(at, engine::kIdentityQuat);
        // One frame runs with the car in its new place, so a caller may read what the move changed
        // right after Park returns.
        Step();
    }
    // The world creates the suitcases and the vector only points to them. Names count up from the
    // prefix (Bag0, Bag1 and so on), and n of zero gives an empty list.
    std::vector<engine::SceneObject*> Bags(int n, const char* prefix = "Bag") {
        std::vector<engine::SceneObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(&world().CreateObject(prefix + std::to_string(i)));
        return out;
    }
    // The player carries `bags`, stands beside the car's right and walks in;
    // true once it sits in the car.
    bool CarryIn(const std::vector<engine::SceneObject*>& bags, float pushSeconds = 3.f) {
        // Adding in list order makes the last element the top of the stack. With an empty list the
        // player simply boards with nothing in hand.
        for (engine::SceneObject* b : bags) p->AddLauggage(*b);
        const engine::Transform& t = car->transform();
        // The controller is off while the position is set and on again afterwards, so the player
        // is placed there directly and not moved by its controller.
        p->_CharacterController->SetEnabled(false);
        player->transform().SetPosition(t.position() + t.right() * 3.f);
        p->_CharacterController->SetEnabled(true);
        // At 60 frames a second the default three seconds allow 180 frames. The loop ends early
        // once the player drives, so the same stick input does not go on to steer the car.
        for (int frame = 0; frame < static_cast<int>(pushSeconds * 60.f) && !p->isDriving;
             ++frame) {
            // The direction is worked out again in each frame, so a player who slides along the
            // car's side is still steered at its middle.
            const engine::Vec3 in = glm::normalize(t.position() - PlayerAt());
            Stick(in.x, in.z);
            Step();
        }
        // The stick is let go before the last frame, and the answer is read after it, so the car
        // is not left with a held input.
        Stick(0.f, 0.f);
        Step();
        return p->isDriving;
    }
    // The last argument is 1200, which is twenty seconds at 60 frames a second.
    bool DriveTo(const engine::SceneObject& zone) {
        return SteerTo(car->transform(), zone.transform().position(), 1.f, 20 * 60);
    }
    // The name must exist below LuggageCarZones, since the result of the search is dereferenced at
    // once.
    engine::SceneObject& Zone(const char* name) {
        return *world().FindByPath(std::string("Vehicles/LuggageCarZones/") + name);
    }

    LaggageCar* car = nullptr;
    Player* p = nullptr;
    AirPlane* plane = nullptr;
};

TEST_F(LaggageCarTest, TheStackGoesInTopFirstAndThePlayerDrivesOffAfterward) {
    Start(0);
    // The player's capacity is raised to the five suitcases before they are added.
    upgrades->_Upgrades[UpgradeManager::kPlayer]._UpgradeData.capacity = 5;
    Park({-48.f, 0.f, 20.f});
    const std::vector<engine::SceneObject*> bags = Bags(5);
    // These are the steps of CarryIn written out, because this test has to note two separate
    // frames: the one in which the stack is complete in the car and the one in which the player
    // boards.
    for (engine::SceneObject* b : bags) p->AddLauggage(*b);
    const engine::Transform& t = car->transform();
    p->_CharacterController->SetEnabled(false);
    player->transform().SetPosition(t.position() + t.right() * 3.f);
    p->_CharacterController->SetEnabled(true);

    // Walk in and keep pushing: the first contact only hands the stack over.
    int handedAt = -1, boardedAt = -1;
    for (int frame = 0; frame < 180 && boardedAt < 0; ++frame) {
        const engine::Vec3 in = glm::normalize(t.position() - PlayerAt());
        Stick(in.x, in.z);
        Step();
        // The check on handedAt keeps the first frame with a full count, as later frames would
        // pass the size test too.
        if (handedAt < 0 && car->lauggages.size() == bags.size()) handedAt = frame;
        if (p->isDriving) boardedAt = frame;
    }
    ASSERT_GE(handedAt, 0) << "the whole stack went into the car";
    ASSERT_EQ(car->lauggages.size(), 5u);
    // The order is reversed on the way in: with five suitcases, seat 0 holds bags[4] and seat 4
    // holds bags[0]. Each one is also a child of the seat with its own index.
    for (size_t i = 0; i < bags.size(); ++i) {
        EXPECT_EQ(car->lauggages[i], bags[bags.size() - 1 - i]) << "the top suitcase first";
        EXPECT_EQ(car->lauggages[i]->parent(), car->lauggagesPos[i]) << "seat " << i;
    }
    EXPECT_EQ(car->capacityText->text(), "5/" + std::to_string(car->capacity()));
    EXPECT_TRUE(p->lauggages.empty());
    EXPECT_FALSE(p->isHoldLauggage);
    EXPECT_FALSE(p->balloon()->activeSelf());
    // Handed over 0.06 s apart, then 0.7 s before the player may drive.
    ASSERT_GE(boardedAt, 0) << "the player drives off once the stack is in";
    // Frames are turned into seconds at 60 a second. A wait of 0.7 s is 42 frames, and the
    // tolerance accepts about 36 to 48.
    EXPECT_NEAR((boardedAt - handedAt) / 60.f, 0.7f, 0.1f);
    // GoogleTest evaluates the streamed text only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

struct Trailer {
    int capacity;
    bool shown;
};

class TrailerTest : public LaggageCarTest, public ::testing::WithParamInterface<Trailer> {};

// Each case crosses the line once, in opposite directions: 12 starts hidden and grows to 15, while
// 13 starts shown and shrinks to 9.
TEST_P(TrailerTest, TheTrailerShowsAboveTwelve) {
    const Trailer c = GetParam();
    UpgradeData d{c.capacity, 2, 3000, 3};
    // The upgrade has to be in the save before Start, because the first check is about the state
    // right after the launch.
    SaveStore::SetString(std::string(PrefsKey::UpgradeData) + "LuggageUpgrade",
                         TAVRIN::JsonHelper::ToJson(d, true));
    Start(0);
    EXPECT_EQ(car->trolly->activeSelf(), c.shown) << "at the start";
    EXPECT_EQ(car->capacityText->text(), "0/" + std::to_string(c.capacity));

    // And at a purchase that moves the capacity across the line.
    upgrades->_Upgrades[UpgradeManager::kLuggage]._UpgradeData.capacity = c.shown ? 9 : 15;
    upgrades->OnCapacityChange.Invoke(UpgradeManager::kLuggage, c.shown ? 9 : 15);
    EXPECT_EQ(car->trolly->activeSelf(), !c.shown) << "after the capacity changed";
    EXPECT_EQ(car->capacityText->text(), std::string("0/") + (c.shown ? "9" : "15"));
}

// Twelve and thirteen are the two neighbours of the limit, so a comparison that is off by one
// fails one of the cases.
INSTANTIATE_TEST_SUITE_P(Capacities, TrailerTest,
                         ::testing::Values(Trailer{12, false}, Trailer{13, true}));

// ---- unloading into the aeroplane ----------------------------------------------

struct Flight {
    const char* name;
    int bags;
    int flightSize;  // the game manager's maxTravellerCounter
    int boarded;     // travellers already aboard
    // With -1 the car stays in the zone until the hold or the car sets the limit.
    int leaveAfter;  // drive out once this many are in the hold, or -1
    // The two add up to bags in each case, so no suitcase may vanish or be counted twice.
    int inHold, leftInCar;
    bool takeOff;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages. It has
// to stay in the namespace of Flight for that.
void PrintTo(const Flight& f, std::ostream* os) {
    *os << f.name;
}

class UnloadTest : public LaggageCarTest, public ::testing::WithParamInterface<Flight> {};

TEST_P(UnloadTest, TheDropZoneFillsTheHold) {
    const Flight& f = GetParam();
    Start(0);
    upgrades->_Upgrades[UpgradeManager::kPlayer]._UpgradeData.capacity = f.bags;
    // Set after Start, which launches the level, and before the car reaches the zone, so the
    // unloading already works with this flight's numbers.
    gm->maxTravellerCounter = f.flightSize;
    gm->travellerCounter = f.boarded;
    Park({-35.5f, 0.f, 32.f});
    ASSERT_TRUE(CarryIn(Bags(f.bags)));
    StepSeconds(0.5f);
    ASSERT_EQ(static_cast<int>(car->lauggages.size()), f.bags);

    // The smaller of load and flight size is what can land: four suitcases for a flight of three
    // stop at 3. The case that drives out stops at its own 2.
    const int stopAt = f.leaveAfter >= 0 ? f.leaveAfter : std::min(f.bags, f.flightSize);
    const engine::Vec3 drop = Zone("Drop").transform().position();
    // Ten seconds at most. Within one unit of the zone's middle the stick is released, so the car
    // stands there while it unloads.
    for (int frame = 0; frame < 600 && plane->lauggageCount < stopAt; ++frame) {
        const engine::Vec3 to = drop - car->transform().position();
        if (glm::length(to) < 1.f) {
            Stick(0.f, 0.f);
        } else {
            const engine::Vec3 d = glm::normalize(to);
            Stick(d.x, d.z);
        }
        Step();
    }
    Stick(0.f, 0.f);
    if (f.leaveAfter >= 0) {
        // Equality matters here: the loop has to stop in the frame that counts the second
        // suitcase, before a third one lands.
        ASSERT_EQ(plane->lauggageCount, f.leaveAfter);
        // Out of the zone at once, as a car driven off would be.
        car->transform().SetPosition(car->transform().position() + engine::Vec3(12.f, 0.f, 0.f));
    }
    // Long enough for further suitcases to arrive if the unloading had not stopped, so the counts
    // below are final ones.
    StepSeconds(1.5f);
    EXPECT_EQ(plane->lauggageCount, f.inHold);
    EXPECT_EQ(static_cast<int>(car->lauggages.size()), f.leftInCar);
    // The car's luggageCount follows what was delivered, not what is aboard: it is 3 in the first
    // case while one suitcase is still in the car.
    EXPECT_EQ(car->luggageCount, f.inHold);
    EXPECT_EQ(car->capacityText->text(),
              std::to_string(f.leftInCar) + "/" + std::to_string(car->capacity()));
    // The HUD shows the hold's share of the flight size, for example 2 of 10 when the car drives
    // out early.
    EXPECT_EQ(ui->luggageCountText->text(),
              UIManager::Percent(static_cast<float>(f.inHold) / static_cast<float>(f.flightSize)));
    ASSERT_NE(car->dropPoint, nullptr);
    for (int i = 0; i < car->dropPoint->childCount(); ++i) {
        EXPECT_FALSE(car->dropPoint->child(i).activeSelf()) << "landed in the hold";
    }
    // Take-off needs both a full hold and all travellers aboard: 3 of 3 boarded starts it, 2 of 3
    // does not.
    EXPECT_EQ(plane->isTakeOff, f.takeOff);
    // Either camera flag counts, as the check may fall into either stage of the take-off.
    EXPECT_EQ(MainCamera::Instance()->isAnimate || MainCamera::Instance()->isTakingOff, f.takeOff);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The last argument turns each name into part of the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Flights, UnloadTest,
    ::testing::Values(Flight{"TheHoldFillsUp", 4, 3, 0, -1, 3, 1, false},
                      Flight{"TheLastSuitcaseOfAFullFlightStartsTheTakeOff", 3, 3, 3, -1, 3, 0,
                             true},
                      Flight{"AFullHoldWaitsForItsTravellers", 3, 3, 2, -1, 3, 0, false},
                      Flight{"DrivingOutStopsTheUnloading", 4, 10, 0, 2, 2, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the return trip ----------------------------------------------------------------

struct Arrival {
    const char* name;
    int inHold;
    int loaded;
};

void PrintTo(const Arrival& a, std::ostream* os) {
    *os << a.name;
}

class ReturnTest : public LaggageCarTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(ReturnTest, TheCarEmptiesTheHoldOntoTheCarousel) {
    const Arrival& a = GetParam();
    // Arrivals with the baggage claim open, once the aeroplane has landed
    // and filled its hold with the flight's own suitcases.
    Start(1, 2);
    StepSeconds(6.f);
    // The level's own suitcases are hidden while the aeroplane still lists them, because the list
    // is replaced below.
    Extentions::Hide(plane->lauggages);
    TravellerManager::Instance()->returnFare = true;
    // This is the whole that the HUD's percentage is measured against at the end of the test.
    TravellerManager::Instance()->totalPassenger = a.inHold;
    car->TooglePickupDrop(true);
    // List and count are set together, since both are checked after the loading.
    plane->lauggages = Bags(a.inHold, "Arriving");
    plane->luggageCount = a.inHold;
    // A copy, because loading takes suitcases out of the aeroplane's own list.
    const std::vector<engine::SceneObject*> hold = plane->lauggages;
    Park({-35.5f, 0.f, 30.f});
    ASSERT_TRUE(CarryIn({}));
    StepSeconds(0.6f);

    // Toward the pickup zone until the first suitcase comes aboard.
    const engine::Vec3 pickup = Zone("Pickup").transform().position();
    for (int frame = 0; frame < 600 && car->lauggages.empty(); ++frame) {
        const engine::Vec3 d = glm::normalize(pickup - car->transform().position());
        Stick(d.x, d.z);
        Step();
    }
    ASSERT_FALSE(car->lauggages.empty()) << "the car did not reach the pickup zone";
    EXPECT_FALSE(car->isDriving) << "the car stands while it loads";
    // The stick still holds the last direction from the loop, so these three frames show that the
    // car ignores input while it loads. Only afterwards is the stick released.
    const engine::Vec3 standing = car->transform().position();
    Step(3);
    EXPECT_NEAR(glm::distance(car->transform().position(), standing), 0.f, 1e-4f);
    Stick(0.f, 0.f);
    StepSeconds(2.f);
    ASSERT_EQ(static_cast<int>(car->lauggages.size()), a.loaded);
    EXPECT_EQ(car->lauggages.front(), hold.back()) << "the hold's last suitcase first";
    // With eight in the hold and six loaded, two have to remain in both the list and the count.
    EXPECT_EQ(static_cast<int>(plane->lauggages.size()), a.inHold - a.loaded);
    EXPECT_EQ(plane->luggageCount, a.inHold - a.loaded);
    EXPECT_TRUE(car->isDriving) << "it may drive on";

    ASSERT_TRUE(DriveTo(Zone("Drop"))) << "the car did not reach the claim";
    StepSeconds(1.5f);
    Baggage* claim = Baggage::Instance();
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(car->lauggages.empty());
    EXPECT_EQ(claim->lauggageCount, a.loaded);
    // A delivered suitcase is in one of the claim's two lists, so only their sum is fixed.
    EXPECT_EQ(claim->activeLauggages.size() + claim->lauggages.size(),
              static_cast<size_t>(a.loaded));
    // When the car fills up, 6 of 8 is three quarters, so the claim's figure stays below the full
    // amount.
    EXPECT_EQ(ui->luggageCountText->text(),
              UIManager::Percent(static_cast<float>(a.loaded) / static_cast<float>(a.inHold)));
    // The first one rides the carousel a second after it landed.
    engine::SceneObject* first = claim->activeLauggages.front();
    const engine::Vec3 was = first->transform().position();
    StepSeconds(1.f);
    EXPECT_GT(glm::distance(first->transform().position(), was), 1.f) << "riding the belt";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Five all go in, while of eight the car takes six, which shows the loading stopping at the car's
// limit.
INSTANTIATE_TEST_SUITE_P(Holds, ReturnTest,
                         ::testing::Values(Arrival{"AllFit", 5, 5}, Arrival{"TheCarFillsUp", 8, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaggageCarTest, TheParkingPlaceTellsTheHelperWhetherTheCarIsThere) {
    Start(0);
    auto* watcher =
        world().FindByPath("Vehicles/LuggageCarWatcher")->GetComponent<LuggageCarWatcher>();
    LuggageHelper* helper = watcher->_luggageHelper;
    ASSERT_NE(helper, nullptr);
    const engine::Vec3 lot = watcher->transform().position();
    Park(lot);
    EXPECT_TRUE(helper->isEnter);
    // Thirty units clear the parking place completely. The move back afterwards shows that the
    // flag can be set again after it was cleared.
    Park(lot + engine::Vec3(0.f, 0.f, 30.f));
    EXPECT_FALSE(helper->isEnter) << "every one of the car's volumes has left";
    Park(lot);
    EXPECT_TRUE(helper->isEnter);
}

}  // namespace
