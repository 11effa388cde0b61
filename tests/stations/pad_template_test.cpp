/*
 * Builds a check-in counter from the pad template in the assets folder and lets the player buy it.
 * PadFixture brings the managers, the player and the world; the test adds the counter, puts the
 * player on its pad and checks price, balance and models.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "stations/pad_fixture.h"

namespace {

using PadTemplateTest = PadFixture;

// A station made of the shipped pad template: a check-in counter whose pad
// pieces are the template's, as the level scenes build it.
TEST_F(PadTemplateTest, ACounterOnThePadTemplatePaysAndUnlocks) {
    // Rooted at the assets folder, unlike the fixture's own loader, because the template path in
    // the scene is relative to it.
    engine::SceneLoader loader(registry, std::string(AIRPORT_SOURCE_DIR) + "/assets");
    // The children listed here include no Locked object, so the price text and locked model must
    // come from the template at exactly these paths.
    const std::string scene = R"({"name": "T", "objects": [
        {"template": "templates/unlock_pad.json", "name": "Counter", "position": [0, 0, 40],
         "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false, "center": [0, 1, -2], "size": [1, 2, 1]},
                        {"type": "CheckInCounter", "prefsName": "CheckIn_9",
             "trigger": "/Counter", "unlockMoneyText": "/Counter/Locked/PadCanvas/PriceLabel/PriceText",
             "lockCheckIn": "/Counter/Locked", "unlockCheckIn": "/Counter/Desk",
             "serviceSpotCenter": [0, 1, 0], "serviceSpotSize": [3, 2, 3],
             "checkInPos": "/Counter/CheckInPos", "travellerCheckInTrigger": "/Counter#2",
             "moneyStack": ["/Counter/Notes_1", "/Counter/Notes_2"],
             "_CheckInCounterData": {"unlockMoney": 12, "isLock": true, "isEmployeeLock": true}}],
         "children": [{"name": "Desk", "active": false}, {"name": "CheckInPos", "position": [0, 0, -2]},
                      {"name": "Notes_1"}, {"name": "Notes_2"}]}]})";
    world().AdoptAll(loader.LoadText(scene, "inline").roots);
    Step();
    auto* pad = Station<CheckInCounter>("Counter");
    ASSERT_NE(pad, nullptr);
    // The label shows the record's price before anyone pays.
    EXPECT_EQ(pad->unlockMoneyText->text(), "12");
    EXPECT_TRUE(world().FindByPath("Counter/Locked")->activeSelf());

    ui->money = 50;
    PlaceOn(*pad);
    StepSeconds(2.f);
    EXPECT_FALSE(pad->isLock);
    // 50 less the price of 12.
    EXPECT_EQ(ui->money, 38);
    EXPECT_FALSE(world().FindByPath("Counter/Locked")->activeSelf());
    EXPECT_TRUE(world().FindByPath("Counter/Desk")->activeSelf());
}

}  // namespace
