/*
 * Launches the shipped level 1 with its unlock groups open and checks that travellers can get
 * around it. One set of cases asks the navigation mesh for a path between two places, another test
 * compares walk-out points with the exit volumes, and the last buys a shop and looks for its walls
 * in the mesh. Saved keys are written before Launch, because the level takes its state from the
 * save as it starts. Objects are found by their scene path, so renaming or moving one in the scene
 * breaks these tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shipped_level.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "stations/duty_free_item.h"
#include "stations/duty_free_shopping.h"
#include "travellers/parking.h"
#include "travellers/taxi.h"
#include "travellers/taxi_manager.h"

namespace {

// One case of the walk test. The start is a fixed point, but the end is a function, because the
// cases are created before any world exists and can only look an object up after Launch.
struct Walk {
    const char* name;
    engine::Vec3 from;
    // Where the walk must end, found in the level as it starts.
    std::function<engine::Vec3(engine::World&)> to;
};

void PrintTo(const Walk& w, std::ostream* os) {
    *os << w.name;
}

// A missing object is recorded as a failure and the origin is returned, so the caller carries on.
// The fatal ASSERT macros cannot be used in a function that returns a value.
engine::Vec3 At(engine::World& w, const std::string& path) {
    engine::SceneObject* o = w.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->transform().position() : engine::Vec3(0.f);
}

class ArrivalRoadWalkTest : public ShippedLevel, public ::testing::WithParamInterface<Walk> {};

// Every opened arrival area is walkable from where its travellers come to
// where they go: a scene that moves one of them off the mesh, or cuts a
// way, strands travellers and the level never ends.
TEST_P(ArrivalRoadWalkTest, TheWayIsOnTheNavigationMesh) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 8);
    Launch(1);
    StepSeconds(1.f);
    const engine::Navigation* nav = world().GetSubsystem<engine::Navigation>();
    ASSERT_NE(nav, nullptr);
    // Looked up after the level has run for a second, so it is the place the object holds in the
    // running level.
    const engine::Vec3 to = GetParam().to(world());
    std::vector<engine::Vec3> corners;
    ASSERT_TRUE(nav->CalculatePath(GetParam().from, to, corners));
    // Finding a path is not enough, since it may stop short of the goal. The last corner is
    // therefore compared with the place that was asked for.
    const engine::Vec3 end = corners.back();
    // Only x and z count, so a difference in height between the mesh and the object does not
    // matter.
    EXPECT_LT(glm::length(engine::Vec2(end.x - to.x, end.z - to.z)), 0.6f)
        << "the way ends at " << end.x << ", " << end.z;
}

const char* kTerminal = "ArrivalsTerminal/";
const char* kArea = "Layout1/UnlockGroups/";

INSTANTIATE_TEST_SUITE_P(
    Level1, ArrivalRoadWalkTest,
    ::testing::Values(
        Walk{"ClaimToTaxiWaiting",
             {-11.f, 0.f, 112.f},
             [](engine::World& w) {
                 return At(w, std::string(kTerminal) + "TaxiManager/WaitingArea");
             }},
        Walk{"ClaimToDutyFreeWaiting",
             {-11.f, 0.f, 112.f},
             [](engine::World& w) {
                 return At(w, std::string(kTerminal) + "DutyFree/WaitingArea");
             }},
        Walk{"DrinksShopToTheExit",
             {11.f, 0.f, 119.f},
             [](engine::World& w) {
                 return At(w, std::string(kTerminal) + "TaxiManager/ExitPoint");
             }},
        Walk{"WaitingToTheLinesLastPlace",
             {-2.5f, 0.f, 134.6f},
             [](engine::World& w) {
                 // This place has no scene object of its own. The taxi works it out, so the case
                 // asks the component and follows any change to the line's spacing.
                 return w.FindByPath(std::string(kArea) + "TaxiArea/Taxi_1")
                     ->GetComponent<Taxi>()
                     ->LinePlace(4);
             }},
        Walk{"LineHeadToTheTaxi",
             {2.5f, 0.f, 139.4f},
             [](engine::World&) { return engine::Vec3(0.45f, 0.f, 141.7f); }},
        Walk{"CarDoorToTheCarPark",
             {20.5f, 0.f, 143.8f},
             [](engine::World& w) { return At(w, std::string(kArea) + "ParkingArea/Area"); }},
        Walk{"ExitToTheCarParksLastPad",
             {0.f, 0.f, 131.f},
             [](engine::World& w) {
                 return At(w, std::string(kArea) + "ParkingArea/Parking_4");
             }},
        Walk{"CarParkToItsExit",
             {12.f, 0.f, 135.f},
             [](engine::World& w) { return At(w, std::string(kArea) + "ParkingArea/ExitPoint"); }}),
    [](const auto& info) { return std::string(info.param.name); });

using ArrivalRoadScene = ShippedLevel;

// Travellers leave at an "Exit" volume: each walk-out point lies in one.
TEST_F(ArrivalRoadScene, EveryWalkOutPointLiesInAnExitVolume) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 8);
    Launch(1);
    // Five points in all: the taxi manager's exit, then one for each of the four parking bays,
    // which are numbered from 1.
    std::vector<engine::Vec3> points = {TaxiManager::Instance()->exitPoint->transform().position()};
    for (int i = 1; i <= 4; ++i) {
        auto* bay = world()
                        .FindByPath(std::string(kArea) + "ParkingArea/Parking_" + std::to_string(i))
                        ->GetComponent<Parking>();
        ASSERT_NE(bay, nullptr);
        points.push_back(bay->exitPoint->transform().position());
    }
    std::vector<const engine::BoxCollider*> exits;
    for (const char* path :
         {"ArrivalsTerminal/TaxiManager/Exit", "Layout1/UnlockGroups/ParkingArea/Exit"}) {
        engine::SceneObject* o = world().FindByPath(path);
        // The tag is checked along with the object, because a volume without it would not count as
        // an exit, however well it is placed.
        ASSERT_TRUE(o && o->CompareTag("Exit")) << path;
        exits.push_back(o->GetComponent<engine::BoxCollider>());
    }
    for (const engine::Vec3& p : points) {
        bool inside = false;
        // The point is raised by one unit, so one lying at floor level is tested inside the box
        // and not on its lower edge. Being in either of the two volumes is enough.
        for (const engine::BoxCollider* e : exits) inside |= e->bounds().Contains(p + engine::kUp);
        EXPECT_TRUE(inside) << p.x << ", " << p.z;
    }
    EXPECT_EQ(DutyFreeShopping::Instance()->_DutyFreeItems.size(), 4u)
        << "the four shops, not the floor";
}

// A shop bought once every unlock group is open (its unlock is counted but
// reveals nothing): its walls stop the player, so they must stop the way
// the navigation mesh shows too, or a walk led through them sticks there.
TEST_F(ArrivalRoadScene, ABoughtShopsWallsAreCutOutOfTheWalkableFloor) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 8);
    // The floor's record is saved as already bought, under the key prefix followed by the item's
    // name, so only the shop itself is left to buy.
    SaveStore::SetString(std::string(PrefsKey::DutyFreeItemData) + "DutyFreeGround",
                         R"({"Items": {"unlockMoney": 0, "isLock": false}})");
    Launch(1);
    StepSeconds(1.f);
    const std::string shop = std::string(kTerminal) + "DutyFree/Shops/Baverages";
    auto* pad = world().FindByPath(shop)->GetComponent<DutyFreeItem>();
    ASSERT_NE(pad, nullptr);
    // The shop must start locked. If it were open at launch, the test would no longer cover walls
    // that appear while the level runs.
    ASSERT_TRUE(pad->isLock);
    ui->money = 100000;
    player->transform().SetPosition(pad->transform().position());
    // Buying takes time while the player stands on the pad with enough money. The loop ends as
    // soon as the lock opens and gives up after 1200 frames, 20 s at 60 frames a second.
    for (int i = 0; i < 20 * 60 && pad->isLock; ++i) Step();
    ASSERT_FALSE(pad->isLock) << "the shop was not bought";
    StepSeconds(3.f);
    const engine::Navigation* nav = world().GetSubsystem<engine::Navigation>();
    for (const char* wall : {"/Shop", "/Shop/SideL", "/Shop/SideR"}) {
        const auto* box = world().FindByPath(shop + wall)->GetComponent<engine::BoxCollider>();
        // The box must be registered with physics, since only a wall that really stops the player
        // has to be missing from the mesh.
        ASSERT_TRUE(box && box->registered()) << wall;
        const engine::Vec3 middle = box->bounds().center;
        const auto onMesh = nav->SamplePosition(middle, 1.f);
        // No walkable point within 1 unit of the wall's middle is the clearest pass, so there is
        // nothing to measure.
        if (!onMesh) continue;
        // A point was found nearby, so it must lie to the side of the wall. If the floor under the
        // wall were still walkable, the sample would come back at the middle itself, at a distance
        // near 0.
        EXPECT_GT(glm::length(engine::Vec2(onMesh->x - middle.x, onMesh->z - middle.z)), 0.2f)
            << wall << " is walkable";
    }
}

}  // namespace
