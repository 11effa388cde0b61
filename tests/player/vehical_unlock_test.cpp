// The vehicles' pads on the shipped level scenes: paying one brings its
// vehicle out and reports the unlock when the kind says, the purchase is
// kept across a relaunch (the car then parks aside), level 0 asks its own
// bus price while nothing is saved, a player without money is told so, and
// a car that appears over the bus pushes the bus out of its way.

#include <gtest/gtest.h>

#include <string>

#include "core/prefs_key.h"
#include "core/shipped_level.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/text.h"
#include "player/player.h"
#include "player/vehical_unlock.h"

namespace {

// One pad to buy. The path names the layout as well as the pad, and unlocks is both the count
// saved before launch and the base for checking that the purchase raises it by exactly one.
struct Sale {
    const char* name;
    int level;
    const char* pad;
    // Unlocks done, so that the pad's area shows.
    int unlocks;
    // Seconds from the vehicle's appearance to the report.
    float report;
};

void PrintTo(const Sale& s, std::ostream* os) {
    *os << s.name;
}

class VehicalUnlockTest : public ShippedLevel {
protected:
    // Null when the path finds nothing or the object has no VehicalUnlock. Look the pad up again
    // after each Launch or Relaunch, since the pointer belongs to the scene it was found in.
    VehicalUnlock* Pad(const char* path) {
        engine::SceneObject* o = world().FindByPath(path);
        return o ? o->GetComponent<VehicalUnlock>() : nullptr;
    }
    // Puts the player 5 cm above the pad at once, with the controller off while the transform is
    // written so that the move is not made as a walk. No frame runs here; the caller has to step
    // before the pad can react.
    void StandOn(const UnlockPad& pad) {
        auto* cc = Player::Instance()->_CharacterController;
        cc->SetEnabled(false);
        player->transform().SetPosition(pad.transform().position() + engine::Vec3(0.f, 0.05f, 0.f));
        cc->SetEnabled(true);
    }
};

class SaleTest : public VehicalUnlockTest, public ::testing::WithParamInterface<Sale> {};

TEST_P(SaleTest, PayingBringsTheVehicleOutAndItStaysBought) {
    const Sale& s = GetParam();
    SaveStore::SetInt(PrefsKey::TotalUnlock, s.unlocks);
    SaveStore::SetInt(PrefsKey::Money, 5000);
    Launch(s.level);
    VehicalUnlock* pad = Pad(s.pad);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->isLock);
    EXPECT_FALSE(pad->vehical->object().activeSelf()) << "hidden until bought";
    EXPECT_TRUE(pad->lockVehical->activeInHierarchy());
    // Read before paying, so that the balance check below does not rest on what unlockMoney holds
    // once the pad is bought.
    const int price = pad->unlockMoney;
    EXPECT_EQ(pad->unlockMoneyText->text(), std::to_string(price));

    StandOn(*pad);
    int appeared = -1;
    for (int frame = 0; frame < 10 * 60 && appeared < 0; ++frame) {
        Step();
        if (pad->vehical->object().activeSelf()) appeared = frame;
    }
    ASSERT_GE(appeared, 0) << "the vehicle never came out";
    EXPECT_FALSE(pad->isLock);
    EXPECT_EQ(ui->money, 5000 - price);
    EXPECT_FALSE(pad->lockVehical->activeSelf());
    EXPECT_FALSE(pad->padVisuals->activeSelf());
    int reported = -1;
    // The count is read before the step, so frame 0 is the very frame the vehicle came out, as the
    // rows with a report of 0 need. A report of 3 s is expected at frame 180, give or take 3
    // frames for the 0.05 s tolerance.
    for (int frame = 0; frame < 5 * 60 && reported < 0; ++frame) {
        if (GameManager::totalUnlock == s.unlocks + 1) reported = frame;
        Step();
    }
    ASSERT_GE(reported, 0) << "the unlock was never counted";
    EXPECT_NEAR(reported / 60.f, s.report, 0.05f);
    StepSeconds(0.5f);  // past the pop
    EXPECT_NEAR(glm::length(pad->vehical->transform().localScale()), glm::length(engine::Vec3(1.f)),
                1e-3f)
        << "at full size";

    // Noted before the relaunch; the parked place is this position plus the pad's unlockedShift,
    // which has to be zero for a vehicle that stays where it was.
    const engine::Vec3 at = pad->vehical->transform().position();
    Relaunch();
    pad = Pad(s.pad);
    EXPECT_FALSE(pad->isLock);
    EXPECT_TRUE(pad->vehical->object().activeSelf());
    EXPECT_FALSE(pad->lockVehical->activeSelf());
    EXPECT_FALSE(pad->padVisuals->activeSelf());
    Step(2);
    const engine::Vec3 parked = pad->vehical->transform().position();
    EXPECT_NEAR(glm::distance(parked, at + pad->unlockedShift), 0.f, 1e-3f)
        << "a car bought earlier parks aside; the bus stands where it stood";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    Pads, SaleTest,
    ::testing::Values(Sale{"DeparturesLuggageCar", 0,
                           "Layout0/UnlockGroups/LuggageCarArea/LuggageCarPad", 3, 0.f},
                      Sale{"DeparturesBus", 0, "Layout0/UnlockGroups/BusArea/BusPad", 4, 3.f},
                      Sale{"ArrivalsBus", 1, "Layout1/UnlockGroups/BusStopArea/BusPad", 1, 0.5f},
                      Sale{"ArrivalsLuggageCar", 1,
                           "Layout1/UnlockGroups/BaggageArea/LuggageCarPad", 2, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

// The same pad is priced three ways: level 0 without a record gives levelZeroPrice, level 2
// without one gives another price although it uses the same Layout0 path, and level 0 with a
// record gives the record's 123.
TEST_F(VehicalUnlockTest, LevelZeroAsksItsOwnBusPriceUntilARecordIsKept) {
    const char* path = "Layout0/UnlockGroups/BusArea/BusPad";
    SaveStore::SetInt(PrefsKey::TotalUnlock, 4);
    Launch(0);
    VehicalUnlock* pad = Pad(path);
    EXPECT_EQ(pad->unlockMoney, pad->levelZeroPrice);
    EXPECT_EQ(pad->unlockMoneyText->text(), std::to_string(pad->levelZeroPrice));

    Launch(2);
    pad = Pad(path);
    EXPECT_NE(pad->unlockMoney, pad->levelZeroPrice) << "level 2 asks the scene's price";

    SaveStore::SetString("VehicalDataBus", R"({"Items": {"unlockMoney": 123, "isLock": true}})");
    Launch(0);
    EXPECT_EQ(Pad(path)->unlockMoney, 123) << "a part-paid pad keeps its price";
}

TEST_F(VehicalUnlockTest, APlayerWithoutMoneyIsToldSo) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 3);
    Launch(0);
    VehicalUnlock* pad = Pad("Layout0/UnlockGroups/LuggageCarArea/LuggageCarPad");
    const int price = pad->unlockMoney;
    StandOn(*pad);
    // The notice is due once the player has stood there for unlockDelay; 0.2 s more leaves room
    // for it.
    StepSeconds(ui->unlockDelay + 0.2f);
    EXPECT_EQ(ui->notificationText->text(), "Not Enough Money");
    EXPECT_EQ(pad->unlockMoney, price);
    EXPECT_TRUE(pad->isLock);
}

// busZ is where the bus stands along z before the car appears. far picks between the two push
// targets and has no effect when pushed is false.
struct Push {
    const char* name;
    float busZ;
    bool pushed;
    bool far;
};

void PrintTo(const Push& p, std::ostream* os) {
    *os << p.name;
}

class PushTest : public VehicalUnlockTest, public ::testing::WithParamInterface<Push> {};

TEST_P(PushTest, TheCarAppearingOverTheBusPushesItAside) {
    const Push& c = GetParam();
    SaveStore::SetInt(PrefsKey::TotalUnlock, 4);
    SaveStore::SetInt(PrefsKey::Money, 5000);
    SaveStore::SetString("VehicalDataBus", R"({"Items": {"unlockMoney": 0, "isLock": false}})");
    Launch(0);
    VehicalUnlock* pad = Pad("Layout0/UnlockGroups/LuggageCarArea/LuggageCarPad");
    engine::Transform& bus = pad->bus->transform();
    // Taking the x of the car's first level position lines the bus up with the car, so busZ alone
    // decides whether it is in the way.
    const engine::Vec3 lot = pad->vehical->_LevelPositions[0].reference->position();
    bus.SetPosition({lot.x, bus.position().y, c.busZ});
    Step();
    StandOn(*pad);
    StepSeconds(4.f);
    ASSERT_FALSE(pad->isLock);
    // From 1.5 the bus goes to busPushFar, from -4 to busPushNear, and at 12 it stays at 12. The
    // targets are absolute z values, not distances added to busZ.
    const float expected = !c.pushed ? c.busZ : c.far ? pad->busPushFar : pad->busPushNear;
    EXPECT_NEAR(bus.position().z, expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Buses, PushTest,
                         ::testing::Values(Push{"NorthOfTheCar", 1.5f, true, true},
                                           Push{"SouthOfTheCar", -4.f, true, false},
                                           Push{"ClearOfTheCar", 12.f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
