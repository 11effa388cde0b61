/*
 * Checks how SaveStore keeps bools and integers on top of a PrefStore in a temporary directory,
 * and how JsonHelper writes and reads saved records. Each test gets its own directory and store,
 * installed before the body and taken down afterwards. The record tests work on text in memory and
 * never touch the store.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/prefs_key.h"
#include "core/save_records.h"
#include "core/save_store.h"
#include "framework/json_helper.h"
#include "platform/data/pref_store.h"

namespace {

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("save_store_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can be the same in two runs, so a directory left by a run that was killed is
        // removed before use.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
        SaveStore::Install(store.get(), nullptr);
    }
    void TearDown() override {
        // The order matters: SaveStore lets go of the raw pointer, then the store is destroyed,
        // and only then are its files deleted.
        SaveStore::Uninstall();
        store.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::PrefStore> store;
};

TEST_F(SaveStoreTest, BoolsAreOneAndZeroAndReadBackAsIntegers) {
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::GameFirstStart, true)) << "absent: the default";
    SaveStore::SetBool(PrefsKey::UpgradeLock, false);
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::UpgradeLock, 1), 0);
    SaveStore::SetInt(PrefsKey::TutorialComplete, 2);
    EXPECT_FALSE(SaveStore::GetBool(PrefsKey::TutorialComplete, true)) << "true only for exactly 1";
    SaveStore::SetBool(PrefsKey::TutorialComplete, true);
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::TutorialComplete), 1);
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::StarterMoney, 10), 10);
}

TEST_F(SaveStoreTest, RecordsUseTheItemsWrapperInFieldOrder) {
    CheckInCounterData d;
    d.unlockMoney = 350;
    const std::string text = TAVRIN::JsonHelper::ToJson(d, true);
    // Whitespace is dropped so that the comparison covers field order and values but not
    // indentation.
    std::string squeezed;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) squeezed += c;
    EXPECT_EQ(squeezed, R"({"Items":{"unlockMoney":350,"isLock":true,"isEmployeeLock":true}})");

    CheckInCounterData back;
    // Differs from the 70 in the text, so the check fails if the member is not overwritten.
    back.unlockMoney = 999;
    ASSERT_TRUE(TAVRIN::JsonHelper::FromJson(" {\n\"Items\" : {\"isLock\": false, \"unlockMoney\": 70}}", back));
    EXPECT_EQ(back.unlockMoney, 70);
    EXPECT_FALSE(back.isLock);
    EXPECT_TRUE(back.isEmployeeLock) << "members not in the text keep their value";
}

TEST_F(SaveStoreTest, DamagedRecordLeavesTheStartingRecord) {
    UpgradeData u;
    // The text stops right after the price key, so a parser that wrote fields before noticing the
    // damage would lose this 500.
    u.price = 500;
    EXPECT_FALSE(TAVRIN::JsonHelper::FromJson("{\"Items\": {\"price\": ", u));
    EXPECT_EQ(u.price, 500);
}

}  // namespace
