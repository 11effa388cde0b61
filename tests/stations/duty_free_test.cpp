/*
 * Runs the duty-free floor and its four shops on a loaded arrival level, from purchase to the
 * shopper's exit. The floor goes on sale at the fourth unlock, and buying it brings out the shops,
 * which the tests then open by reward. Travellers go through DutyFreeShopping to a shop's waiting
 * list, are let in once floor and shop are open, take an item, pay and leave by the exit. Order
 * matters: floor first, then shop, with a few frames between for the change to take effect, and
 * pointers fetched again after each load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prefs_key.h"
#include "framework/extentions.h"
#include "platform/animation/animator.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "player/money_stacker.h"
#include "stations/duty_free_item.h"
#include "stations/duty_free_shopping.h"
#include "travellers/arrival_road_fixture.h"
#include "travellers/taxi_manager.h"

namespace {

// These are scene names used both in the object path and as the reward's target, so their spelling
// has to match the scene.
const char* const kShops[] = {"Cosmetics", "Purse", "Cloths", "Baverages"};

class DutyFreeTest : public ArrivalRoadFixture {
protected:
    void SetUp() override {
        ArrivalRoadFixture::SetUp();
        Load();
        Grab();
    }
    // Refreshes the pointers, which are tied to the loaded scene, so it follows each Load or
    // Restart. A failed ASSERT here ends only Grab, not the test that called it.
    void Grab() {
        shopping = DutyFreeShopping::Instance();
        floor = Find<DutyFreeItem>("ArrivalsTerminal/DutyFree/DutyFreeGround");
        ASSERT_TRUE(shopping && floor);
    }
    DutyFreeItem* Shop(const std::string& name) {
        return Find<DutyFreeItem>("ArrivalsTerminal/DutyFree/Shops/" + name);
    }
    void BuyFloor() { Reward(RVType::DutyFreeShop, "DutyFreeGround"); }
    // Only `open` takes travellers from the waiting area.
    void OnlyShop(DutyFreeItem* open) {
        // A limit of 0 leaves the other shops no waiting room, so travellers can only be sent to
        // the chosen one.
        for (DutyFreeItem* s : shopping->_DutyFreeItems)
            if (s != open) s->queueMaxCount = 0;
    }

    DutyFreeShopping* shopping = nullptr;
    DutyFreeItem* floor = nullptr;
};

TEST_F(DutyFreeTest, TheFloorBecomesBuyableInTheSameSittingOnTheFourthUnlock) {
    EXPECT_FALSE(floor->trigger->enabled());
    EXPECT_TRUE(floor->lockImage->activeSelf());
    ui->money = 1000;
    for (int i = 0; i < 3; ++i) gm->UnlockingObjects("Earlier_" + std::to_string(i));
    // With 1000 in hand and 3 s on the pad, only the unlock count of 3 can hold the purchase back.
    PlayerAt(floor->transform().position());
    StepSeconds(3.f);
    EXPECT_TRUE(floor->isLock) << "three unlocks are not enough";
    EXPECT_EQ(ui->money, 1000);
    PlayerAway();

    gm->UnlockingObjects("Earlier_3");
    EXPECT_TRUE(floor->trigger->enabled());
    EXPECT_FALSE(floor->lockImage->activeSelf());
    PlayerAt(floor->transform().position());
    ASSERT_TRUE(StepUntil([&] { return !floor->isLock; }, 20.f));
    EXPECT_EQ(ui->money, 1000 - 300) << "the price, exactly";
    EXPECT_TRUE(floor->unlockItem->activeSelf()) << "the shops appear";
    EXPECT_FALSE(floor->lockItem->activeSelf());
    // Four earlier unlocks and the floor's own.
    EXPECT_EQ(GameManager::totalUnlock, 5);

    // Kept in the plain store whatever encryptMode says, and loaded open.
    gm->encryptMode = true;
    gm->SaveData();
    // Looks for the exact text, with the one space after the colon, so a change in how the JSON is
    // written fails here as well.
    EXPECT_NE(SaveStore::GetString(std::string(PrefsKey::DutyFreeItemData) + "DutyFreeGround")
                  .find("\"isLock\": false"),
              std::string::npos);
    Restart();
    Grab();
    EXPECT_FALSE(floor->isLock);
    EXPECT_TRUE(floor->unlockItem->activeSelf());
    EXPECT_FALSE(floor->lockImage->activeSelf());
}

TEST_F(DutyFreeTest, AFloorLoadedWithFourUnlocksSavedIsBuyableAtOnce) {
    SaveStore::SetInt(PrefsKey::TotalUnlock, 4);
    // SetUp has already loaded a level before the count was saved, so the 4 takes effect only
    // through this second load.
    Load();
    Grab();
    EXPECT_TRUE(floor->trigger->enabled());
    EXPECT_FALSE(floor->lockImage->activeSelf());
    EXPECT_TRUE(floor->isLock);
}

// An open shop's volume covers its inside, so shoppers walking in enter it;
// the drinks shop's inside stands turned, its extents swapped.
TEST_F(DutyFreeTest, AnOpenShopsVolumeCoversItsInside) {
    BuyFloor();
    Step(2);
    for (const char* name : kShops) {
        SCOPED_TRACE(name);
        DutyFreeItem* shop = Shop(name);
        ASSERT_NE(shop, nullptr);
        Reward(RVType::DutyFreeShop, name);
        Step(2);
        ASSERT_FALSE(shop->isLock);
        const engine::Bounds inside = shop->travellerDest->bounds();
        const engine::Bounds volume = shop->trigger->bounds();
        EXPECT_NEAR(volume.center.x, inside.center.x, 1e-3f);
        EXPECT_NEAR(volume.center.z, inside.center.z, 1e-3f);
        EXPECT_NEAR(volume.size().x, inside.size().x, 1e-3f);
        EXPECT_NEAR(volume.size().z, inside.size().z, 1e-3f);
        EXPECT_TRUE(shop->trigger->enabled());
    }
    // Size is measured along the shop's axes and scale along the inside's own. For an inside
    // scaled 2 in x and 5 in z, a quarter turn makes it cover 5 by 2, so the volume's x is the
    // scale's z.
    const engine::Vec3 drinks = Shop("Baverages")->trigger->size;
    const engine::Vec3 scale = Shop("Baverages")->travellerDest->transform().localScale();
    EXPECT_EQ(drinks.x, scale.z);
    EXPECT_EQ(drinks.z, scale.x);
}

// A shopper stops where its path ends; a point by a wall is out of reach, so
// the shopper would stand short of the inside for ever and the flight never end.
TEST_F(DutyFreeTest, EveryShoppingPointIsReachableInsideTheShopsVolume) {
    BuyFloor();
    Step(2);
    const auto* navigation = world().GetSubsystem<engine::Navigation>();
    ASSERT_NE(navigation, nullptr);
    for (const char* name : kShops) {
        SCOPED_TRACE(name);
        DutyFreeItem* shop = Shop(name);
        Reward(RVType::DutyFreeShop, name);
        Step(2);
        const engine::Vec3 from = shop->queuePointTrigger->bounds().center;
        // ShoppingPoint may answer differently each time, so 200 draws per shop give a bad spot
        // near a wall a fair chance to turn up.
        for (int i = 0; i < 200; ++i) {
            const engine::Vec3 point = shop->ShoppingPoint();
            const engine::Bounds volume = shop->trigger->bounds();
            EXPECT_TRUE(volume.Contains({point.x, volume.center.y, point.z}))
                << point.x << ", " << point.z << " outside " << volume.min().x << ".."
                << volume.max().x << ", " << volume.min().z << ".." << volume.max().z;
            std::vector<engine::Vec3> corners;
            ASSERT_TRUE(navigation->CalculatePath(from, point, corners));
            ASSERT_FALSE(corners.empty());
            // A path can be found and still stop short of a point that is off the walkable area,
            // so the last corner is compared with the point itself.
            EXPECT_LT(Flat(corners.back(), point), 0.05f)
                << "the path to " << point.x << ", " << point.z << " ends at " << corners.back().x
                << ", " << corners.back().z;
        }
    }
}

TEST_F(DutyFreeTest, AShopLetsInNewestFirstAndNobodyWhileMoreThanMaxCountWait) {
    DutyFreeItem* shop = Shop("Purse");
    OnlyShop(shop);
    // Three shoppers may wait here, but 3 is more than maxCount 2, so the shop admits nobody even
    // once it is open.
    shop->maxCount = 2;
    shop->queueMaxCount = 3;
    std::vector<Traveller*> waiting;
    for (int i = 0; i < 3; ++i) {
        Traveller& t = Make({6.f + i, 0.f, 114.f});
        shopping->GotoQueuePoint(&t);
        waiting.push_back(&t);
        StepSeconds(0.3f);
    }
    StepSeconds(1.f);
    ASSERT_EQ(shop->_Traveller.size(), 3u);
    EXPECT_EQ(shopping->queueCount, 0);
    BuyFloor();
    Step(2);
    Reward(RVType::DutyFreeShop, "Purse");
    StepSeconds(2.f);
    EXPECT_EQ(shop->_Traveller.size(), 3u) << "three waiting at a shop of maxCount 2";
    EXPECT_EQ(shop->queueCount, 3);

    // Now 3 is not more than 3. Two frames take one shopper each from the back of the list,
    // waiting[2] then waiting[1], and leave waiting[0].
    shop->maxCount = 3;
    Step(2);
    EXPECT_EQ(shop->_Traveller.size(), 1u) << "one a frame";
    EXPECT_EQ(shop->_Traveller.front(), waiting.front()) << "the first to come goes in last";
}

TEST_F(DutyFreeTest, AShopperTakesAnItemPaysAndLeavesThroughTheExit) {
    DutyFreeItem* shop = Shop("Cosmetics");
    OnlyShop(shop);
    BuyFloor();
    Step(2);
    Reward(RVType::DutyFreeShop, "Cosmetics");
    Step(2);
    Traveller& t = Make({7.f, 0.f, 114.f});
    shopping->GotoQueuePoint(&t);
    ASSERT_TRUE(StepUntil([&] { return t.isShopping; }, 30.f))
        << "it walked into the shop; at " << t.transform().position().x << ", "
        << t.transform().position().z << " waiting " << shop->_Traveller.size() << " dest "
        << t.agent->destination().x << ", " << t.agent->destination().z;
    EXPECT_EQ(t._DutyFreeItem, shop);
    const int before = shop->_MoneyStacker->moneyCount;
    // Payment has to fall between 2.9 s and 3.9 s after isShopping is seen.
    StepSeconds(2.9f);
    EXPECT_EQ(shop->_MoneyStacker->moneyCount, before) << "it takes its item first";
    StepSeconds(1.f);
    EXPECT_EQ(shop->_MoneyStacker->moneyCount, before + Traveller::kPayCount);

    const int left = baggage->luggageTaken;
    ASSERT_TRUE(StepUntil([&] { return !t.object().activeSelf(); }, 40.f)) << "gone at the exit";
    EXPECT_LT(
        Flat(t.transform().position(), TaxiManager::Instance()->exitPoint->transform().position()),
        2.f);
    EXPECT_EQ(baggage->luggageTaken, left + 1) << "a passenger of the flight has left";
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
