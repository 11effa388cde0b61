// The immigration desk's pad: the desks count themselves in the manager's
// list as they unlock and name their unlock by it, a reward is taken only
// by the locked desk it names, the record lands under "Immigration" +
// prefsName, and a desk whose staff were hired first keeps its pad volume
// off once it unlocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/prefs_key.h"
#include "core/save_records.h"
#include "framework/json_helper.h"
#include "platform/core/log.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "stations/immigration.h"
#include "stations/immigration_manager.h"
#include "stations/pad_fixture.h"

namespace {

class ImmigrationTest : public PadFixture {
protected:
    void SetUp() override {
        PadFixture::SetUp();
        engine::SetLogVerbose(true);
        oldSink = engine::SetLogSink(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        engine::SceneLoader loader(registry, std::string(AIRPORT_SOURCE_DIR) + "/assets");
        world().AdoptAll(loader.LoadText(kDesks, "immigration_desks").roots);
        Step();
        manager = ImmigrationManager::Instance();
        desk1 = Station<Immigration>("Desk1");
        desk2 = Station<Immigration>("Desk2");
        ASSERT_TRUE(manager && desk1 && desk2);
    }
    void TearDown() override {
        engine::SetLogSink(std::move(oldSink));
        engine::SetLogVerbose(false);
        PadFixture::TearDown();
    }

    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Stands on the desk's pad with enough money and waits for the report.
    void Pay(Immigration& desk) {
        ui->money += desk.unlockMoney;
        PlaceOn(desk);
        StepSeconds(3.f);
        StepOff();
        Step();
    }

    static constexpr const char* kDesks = R"({"name": "Desks", "objects": [
        {"name": "ImmigrationManager", "components": [{"type": "ImmigrationManager"}]},
        {"name": "Desk1", "position": [0, 0, 80],
         "components": [
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
            {"type": "Immigration", "prefsName": "Immigration_1", "trigger": "/Desk1",
             "lockCheckIn": "/Desk1/Locked", "unlockCheckIn": "/Desk1/Desk",
             "counterEmployee": "/Desk1/Staff", "serviceSpotCenter": [0, 0, 0.16],
             "serviceSpotSize": [2.96, 1, 3.88], "pushTo": 83, "pushMin": 99, "pushMax": 99,
             "_ImmigrationData": {"unlockMoney": 30, "isLock": true, "isEmployeeLock": true}}],
         "children": [{"name": "Locked"}, {"name": "Desk", "active": false}, {"name": "Staff"}]},
        {"name": "Desk2", "position": [10, 0, 80],
         "components": [
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]},
            {"type": "Immigration", "prefsName": "Immigration_2", "trigger": "/Desk2",
             "lockCheckIn": "/Desk2/Locked", "unlockCheckIn": "/Desk2/Desk",
             "counterEmployee": "/Desk2/Staff", "serviceSpotCenter": [0, 0, 0.16],
             "serviceSpotSize": [2.96, 1, 3.88], "pushTo": 83, "pushMin": 99, "pushMax": 99,
             "_ImmigrationData": {"unlockMoney": 30, "isLock": true, "isEmployeeLock": false}}],
         "children": [{"name": "Locked"}, {"name": "Desk", "active": false},
                      {"name": "Staff", "active": false}]}]})";

    engine::LogSink oldSink;
    std::vector<std::string> lines;
    ImmigrationManager* manager = nullptr;
    Immigration* desk1 = nullptr;
    Immigration* desk2 = nullptr;
};

TEST_F(ImmigrationTest, DesksAreNamedByTheirPlaceInTheManagersList) {
    // Unlocked out of scene order: the second desk is the first in service.
    Pay(*desk2);
    ASSERT_FALSE(desk2->isLock);
    EXPECT_TRUE(Logged("UnlockItem_Immigration_1"));
    Pay(*desk1);
    ASSERT_FALSE(desk1->isLock);
    EXPECT_TRUE(Logged("UnlockItem_Immigration_2"));
    EXPECT_EQ(manager->_Immigration, (std::vector<Immigration*>{desk2, desk1}));
    EXPECT_EQ(GameManager::totalUnlock, 2);
}

TEST_F(ImmigrationTest, ARewardUnlocksOnlyTheLockedDeskItNames) {
    struct Reward {
        RVType type;
        const char* id;
    };
    // Wrong kind, wrong desk: nothing happens.
    for (const Reward& r : {Reward{RVType::CheckInTable, "Immigration_1"},
                            Reward{RVType::Immigration, "Immigration_9"}}) {
        handler->_RvCallback.Invoke(r.type, r.id);
        StepSeconds(2.f);
        EXPECT_TRUE(desk1->isLock);
    }
    handler->_RvCallback.Invoke(RVType::Immigration, "Immigration_1");
    StepSeconds(2.f);
    EXPECT_FALSE(desk1->isLock);
    EXPECT_EQ(desk1->unlockMoney, 30) << "a reward pays nothing";
    EXPECT_EQ(GameManager::totalUnlock, 1);
    // The same reward again finds the desk open and is not counted twice.
    handler->_RvCallback.Invoke(RVType::Immigration, "Immigration_1");
    StepSeconds(2.f);
    EXPECT_EQ(GameManager::totalUnlock, 1);
    EXPECT_EQ(manager->_Immigration.size(), 1u);
}

TEST_F(ImmigrationTest, TheRecordIsSavedUnderItsKeyAndStaffKeepThePadOff) {
    Pay(*desk2);
    ASSERT_FALSE(desk2->isLock);
    EXPECT_TRUE(world().FindByPath("Desk2/Staff")->activeSelf());
    EXPECT_FALSE(desk2->trigger->enabled()) << "staff serve; the player only collects";
    EXPECT_FALSE(world().FindByPath("Desk2/Locked")->activeSelf());

    gm->SaveData();
    ImmigrationData saved;
    saved.isLock = true;
    const std::string text = gm->GetJson(std::string(PrefsKey::Immigration) + "Immigration_2");
    ASSERT_FALSE(text.empty());
    TAVRIN::JsonHelper::FromJson(text, saved);
    EXPECT_FALSE(saved.isLock);
    EXPECT_EQ(saved.unlockMoney, 0);
    EXPECT_FALSE(saved.isEmployeeLock);

    // The unstaffed desk's pad turns into the service spot, switched on again shortly after.
    Pay(*desk1);
    EXPECT_TRUE(desk1->trigger->enabled());
    EXPECT_EQ(desk1->trigger->size, engine::Vec3(2.96f, 1.f, 3.88f));
    EXPECT_FALSE(world().FindByPath("Desk1/Staff")->activeSelf());
}

}  // namespace
