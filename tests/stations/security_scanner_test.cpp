// The security scanner on the departure fixture: what holds the whole queue
// at the gate, where a scanned traveller goes, the belt and the two stock
// piles, the player's picking with every limit, and the tutorial's scanner
// that takes travellers while still locked.

#include <gtest/gtest.h>

#include "core/upgrade_manager.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "stations/lounge.h"
#include "stations/test_station.h"
#include "travellers/departure_fixture.h"

namespace {

// Shared steps for the scanner tests. Each test calls Load itself, so it can prepare a save first.
class ScannerFixture : public DepartureFixture {
protected:
    // Only `n` travellers in the level, checked in by a clerk.
    void Travellers(int n) {
        // Set before the clerk is hired, so that no more than this number is on its way when
        // check-in starts.
        tm->totalPassenger = n;
        counter->HireClerk();
    }
    // Waits on luggageCount, which rises as a suitcase goes onto the belt, so it stands for
    // travellers let through. It works as such while nothing is picked, since picking lowers the
    // count.
    bool Passed(int n, float seconds) {
        return StepUntil([&] { return scanner->luggageCount >= n; }, seconds);
    }
    std::string Notice() const { return ui->notificationText->text(); }
    // A bare object in place of a suitcase, for tests where the number held is what counts.
    engine::SceneObject& Dummy() { return world().CreateObject("Dummy"); }
};

enum class Block { Stock, BusStop };

// Which of the two limits is set to zero while the other keeps its value.
struct BlockCase {
    const char* name;
    Block block;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class Blocked : public ScannerFixture, public ::testing::WithParamInterface<BlockCase> {};

// Blocks one of the two ways on, lets the queue fill and checks that nobody moves, then lifts the
// block and expects the gate to let someone through.
TEST_P(Blocked, AFullStockOrBusStopHoldsTheWholeQueue) {
    Load();
    counter->HireClerk();
    if (GetParam().block == Block::Stock)
        scanner->luggageMaxCount = 0;
    else
        stop->maxCount = 0;
    ASSERT_TRUE(StepUntil([&] { return scanner->count == scanner->maxCount; }, 20.f));
    StepSeconds(6.f);
    EXPECT_EQ(scanner->luggageCount, 0);
    // Stops the test here on any other size, as the loop below indexes three entries.
    ASSERT_EQ(scanner->_Traveller.size(), 3u);
    EXPECT_TRUE(scanner->_Traveller.front()->isScanned) << "the front one waits at the gate";
    for (size_t i = 0; i < 3; ++i) {
        Traveller* t = scanner->_Traveller[i];
        EXPECT_TRUE(t->object().activeSelf()) << "nobody vanishes";
        EXPECT_EQ(t->_StopPoints, StopPoints::SecurityScanner);
        // Each one still stands within 0.15 of the place that belongs to its index, so the queue
        // has neither advanced nor closed up.
        EXPECT_LT(Flat(t->transform().position(),
                       scanner->QueuePlace(static_cast<int>(i), engine::kRight)),
                  0.15f);
    }

    // Both limits are raised, whichever one the case had set to zero.
    scanner->luggageMaxCount = 4;
    stop->maxCount = 6;
    // 1.2 s is one retry of the gate plus a little slack.
    EXPECT_TRUE(Passed(1, 1.2f)) << "the gate tries again every second";
}

INSTANTIATE_TEST_SUITE_P(Gate, Blocked,
                         ::testing::Values(BlockCase{"StockFull", Block::Stock},
                                           BlockCase{"BusStopFull", Block::BusStop}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoungeCase {
    const char* name;
    bool open;
};

void PrintTo(const LoungeCase& c, std::ostream* os) {
    *os << c.name;
}

class AfterTheGate : public ScannerFixture, public ::testing::WithParamInterface<LoungeCase> {};

// Sends eight travellers through and counts where they end up. With both limits at 20, neither the
// stock nor the bus stop can hold the gate.
TEST_P(AfterTheGate, ALoungeWithRoomOrElseTheBusStop) {
    Load();
    Travellers(8);
    scanner->luggageMaxCount = 20;
    stop->maxCount = 20;
    Lounge* lounge = Find<Lounge>("Lounge");
    // The open case makes queue room for all eight, so those found at the bus stop weren't turned
    // away for lack of room. The full case keeps the lounge as the fixture loads it.
    if (GetParam().open) {
        lounge->queueCount = 0;
        lounge->maxQueueCount = 8;
    }
    ASSERT_TRUE(Passed(8, 60.f));
    StepSeconds(1.5f);
    const size_t inLounge = lounge->_Travellers.size();
    // Nobody is lost or listed twice: the two lists add up to all who passed.
    EXPECT_EQ(inLounge + stop->_Traveller.size(), 8u);
    EXPECT_EQ(stop->count, static_cast<int>(stop->_Traveller.size()));
    if (GetParam().open) {
        EXPECT_GT(inLounge, 0u);
        EXPECT_LT(inLounge, 8u) << "four in ten go straight to the bus stop";
    } else {
        EXPECT_EQ(inLounge, 0u);
    }
    for (Traveller* t : stop->_Traveller) EXPECT_EQ(t->_StopPoints, StopPoints::BusStop);
}

INSTANTIATE_TEST_SUITE_P(Lounges, AfterTheGate,
                         ::testing::Values(LoungeCase{"LoungeOpen", true},
                                           LoungeCase{"LoungeFull", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows three suitcases from the belt to the piles and into the player's hands.
TEST_F(ScannerFixture, SuitcasesPileUpAlternatelyAndTheBeltStopsAfterTheLast) {
    Load();
    Travellers(3);
    ASSERT_TRUE(Passed(1, 20.f));
    EXPECT_TRUE(scanner->lauggages.empty()) << "counted as soon as it is on the belt";
    // The list grows later than luggageCount, when a suitcase reaches the stock.
    ASSERT_TRUE(StepUntil([&] { return scanner->lauggages.size() == 3; }, 30.f));
    StepSeconds(1.f);
    // Suitcases go to the two piles in turn: the first and third to pile 0, the second to pile 1.
    // The third therefore lies one layer up, 0.322 above the first.
    const engine::Vec3 pile0 = scanner->lauggageStockPos[0]->transform().position();
    const engine::Vec3 pile1 = scanner->lauggageStockPos[1]->transform().position();
    EXPECT_LT(glm::distance(scanner->lauggages[0]->transform().position(), pile0), 1e-3f);
    EXPECT_LT(glm::distance(scanner->lauggages[1]->transform().position(), pile1), 1e-3f);
    EXPECT_LT(
        glm::distance(scanner->lauggages[2]->transform().position(), pile0 + engine::kUp * 0.322f),
        1e-3f);

    engine::Material& belt = scanner->mr->material(1);
    // The belt's motion is a shifting texture offset, so two equal readings a second apart mean it
    // stands still.
    const engine::Vec2 stopped = belt.GetTextureOffset("_MainTex");
    StepSeconds(1.f);
    EXPECT_EQ(belt.GetTextureOffset("_MainTex"), stopped) << "the belt has stopped";

    // Noted before picking, which empties the scanner's list.
    engine::SceneObject* newest = scanner->lauggages.back();
    PlayerAtStock();
    StepSeconds(1.5f);
    ASSERT_EQ(player->lauggages.size(), 3u);
    EXPECT_EQ(player->lauggages.front(), newest) << "picking takes the newest first";
    EXPECT_EQ(scanner->luggageCount, 0);
    EXPECT_TRUE(player->isHoldLauggage);
    EXPECT_EQ(player->capacityText->text(), "3/5");
}

// What is held before picking, and what should follow. Room in the car counts what the helper and
// the player carry as well as what is in it.
struct PickCase {
    const char* name;
    int helper, carried, car;  // suitcases held before picking
    int capacity;              // the player's
    int picked;
    bool notice;   // "Empty LuggageCar first"
    bool waiting;  // still picking: it waits for more suitcases
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class Picking : public ScannerFixture, public ::testing::WithParamInterface<PickCase> {};

// Puts four suitcases in stock, fills the hands and the car as the case says and lets the player
// pick. CarFillsUp: the car holds 8 of 10, so 2 are picked and 2 stay.
TEST_P(Picking, StopsAtThePlayersOrTheCarsRoom) {
    const PickCase& c = GetParam();
    Load();
    Travellers(4);
    ASSERT_TRUE(StepUntil([&] { return scanner->lauggages.size() == 4; }, 40.f));
    StepSeconds(1.f);
    // The rows are worked out for a car of ten; another capacity would make their numbers wrong.
    ASSERT_EQ(car->capacity(), 10);
    UpgradeManager::Instance()->_Upgrades[3]._UpgradeData.capacity = c.capacity;
    for (int i = 0; i < c.helper; ++i) helper->luggages.push_back(&Dummy());
    for (int i = 0; i < c.car; ++i) car->lauggages.push_back(&Dummy());
    for (int i = 0; i < c.carried; ++i) player->AddLauggage(Dummy());

    PlayerAtStock();
    StepSeconds(2.f);
    // The dummies carried from the start are taken off, leaving what came from the stock.
    EXPECT_EQ(static_cast<int>(player->lauggages.size()) - c.carried, c.picked);
    EXPECT_EQ(scanner->lauggages.size(), static_cast<size_t>(4 - c.picked));
    EXPECT_EQ(scanner->pickingLauggage, c.waiting);
    // Compares both ways, so a notice shown when none is due fails as well.
    EXPECT_EQ(Notice() == SecurityScanner::kEmptyCarFirst, c.notice);
}

// StockRunsOut takes all 4 with room for 5 and stays in picking, while PlayerFull stops at its
// capacity of 2 without a notice.
INSTANTIATE_TEST_SUITE_P(Limits, Picking,
                         ::testing::Values(
                             // Helper 2 + player 3 + car 5 fill the car's 10: nothing more.
                             PickCase{"CarFullWithHelperAndPlayer", 2, 3, 5, 5, 0, true, false},
                             PickCase{"CarFillsUp", 0, 0, 8, 5, 2, true, false},
                             PickCase{"PlayerFull", 0, 0, 0, 2, 2, false, false},
                             PickCase{"StockRunsOut", 0, 0, 0, 5, 4, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScannerFixture, NoPickingBeforeTheLuggageCarIsBought) {
    Load();
    auto& padObject = world().CreateObject("CarPad");
    padObject.transform().SetPosition({30.f, 0.f, 30.f});
    TestStation& pad = padObject.AddComponent<TestStation>();
    pad.record = {100, true};
    // Any locked pad will do here; the scanner is pointed at it before a suitcase exists.
    scanner->_VehicalUnlock = &pad;
    Travellers(2);
    // With two suitcases ready, empty hands can't be due to an empty stock.
    ASSERT_TRUE(StepUntil([&] { return scanner->lauggages.size() == 2; }, 40.f));
    PlayerAtStock();
    StepSeconds(1.f);
    EXPECT_TRUE(player->lauggages.empty());
    EXPECT_EQ(Notice(), SecurityScanner::kUnlockCarFirst);
}

TEST_F(ScannerFixture, TheTutorialsScannerTakesTravellersWhileLockedAndLetsThemThroughOnceBought) {
    // Set ahead of Load so that the scanner starts from this saved record, locked at a price of
    // 60.
    before = [] {
        SaveStore::SetString("SecurityScannerScanner_1",
                             R"({"Items": {"unlockMoney": 60, "isLock": true}})");
    };
    Load();
    ASSERT_TRUE(scanner->isLock);
    EXPECT_EQ(tm->_SecurityScanner.size(), 1u) << "registered though locked";
    EXPECT_TRUE(scanner->lockScanner->activeSelf()) << "its pad shows once the tutorial is past";
    EXPECT_FALSE(scanner->unlockScanner->activeSelf());
    counter->HireClerk();
    // The queue fills although the gate is locked.
    ASSERT_TRUE(StepUntil([&] { return scanner->count == scanner->maxCount; }, 20.f));
    StepSeconds(3.f);
    EXPECT_EQ(scanner->luggageCount, 0) << "a locked gate lets nobody through";

    ui->money = 200;
    // A point in the scanner's own coordinates, so it follows the scanner's position and rotation;
    // standing there pays for it.
    PlayerAt(scanner->transform().TransformPoint({-7.3f, 0.f, 1.5f}));
    ASSERT_TRUE(StepUntil([&] { return !scanner->isLock; }, 10.f));
    // 200 less the saved price of 60.
    EXPECT_EQ(ui->money, 140);
    EXPECT_TRUE(scanner->unlockScanner->activeSelf());
    EXPECT_FALSE(scanner->lockScanner->activeSelf());
    EXPECT_EQ(GameManager::totalUnlock, 1) << "counted as Scanner_1";
    EXPECT_TRUE(Passed(1, 1.5f));
    // It was registered while locked, so buying it must not add it a second time.
    EXPECT_EQ(tm->_SecurityScanner.size(), 1u);
}

}  // namespace
