// The autopilot end to end: the executable plays with --autopilot, and the
// report and the save tell what the bot achieved. These runs use the
// optimised executable (see tests/app/CMakeLists.txt).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_airport.h"
#include "platform/data/pref_store.h"

namespace {

namespace fs = std::filesystem;

airport_test::Result Play(const std::vector<std::string>& args) {
    if (!fs::exists(AIRPORT_PLAY_EXE))
        ADD_FAILURE()
            << AIRPORT_PLAY_EXE << " is missing; build it first: cmake --preset release "
            << "&& cmake --build --preset release --target airport (scripts/test.sh does)";
    return airport_test::RunExecutable(AIRPORT_PLAY_EXE, args);
}

nlohmann::json Report(const airport_test::Result& r) {
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

class Autopilot : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() /
               ("airport_bot_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }
    fs::path Folder(const std::string& name) const { return data / name; }
    fs::path data;
};

TEST_F(Autopilot, PicksUpTheStarterCashAndPaysTheFirstPadTheSameWayEachTime) {
    const std::vector<std::string> args{"--headless", "--level", "0",        "--seconds", "40",
                                        "--seed",     "5",       "--report", "--data-dir"};
    auto withBot = args, again = args, without = args;
    withBot.push_back(Folder("a").string());
    again.push_back(Folder("b").string());
    without.push_back(Folder("c").string());
    withBot.insert(withBot.begin(), "--autopilot");
    again.insert(again.begin(), "--autopilot");

    const auto first = Play(withBot), second = Play(again), idle = Play(without);
    ASSERT_EQ(first.status, 0) << first.err;
    auto played = Report(first);
    EXPECT_GE(played["totalUnlock"].get<int>(), 1) << first.out;
    EXPECT_EQ(Report(idle)["totalUnlock"], 0) << "nobody else pays the pad";

    auto strip = [](nlohmann::json j) {
        j.erase("wallSeconds");
        j.erase("realSeconds");
        return j.dump();
    };
    EXPECT_EQ(strip(played), strip(Report(second))) << "same seed, same run";
}

}  // namespace

namespace {

// A whole level from a fresh save, played by the bot until its panel shows
// (an hour of game time at most).
class AutopilotLevel : public Autopilot, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotLevel, CompletesTheLevelFromAFreshSave) {
    const int level = GetParam();
    const auto r = Play({"--headless", "--autopilot", "--level", std::to_string(level), "--until",
                         "level-complete", "--seconds", "3600", "--report", "--data-dir",
                         Folder("level").string()});
    EXPECT_EQ(r.status, 0) << r.out;
    const auto report = Report(r);
    EXPECT_EQ(report["level"], level);
    EXPECT_EQ(report["completed"], true);
    EXPECT_EQ(report["flightsLeft"], 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevel, ::testing::Values(0, 1, 2, 3));

// All four levels in a row from a fresh save: the bot taps each panel's
// control, the loader opens the next level, and after level 3 the game is
// back on level 0 with nothing kept of the levels played but the keys that
// carry over.
TEST_F(Autopilot, PlaysAllLevelsInARowBackToLevelZero) {
    const fs::path folder = Folder("all");
    const auto r = Play({"--headless", "--autopilot", "--until", "all-levels", "--seconds", "14400",
                         "--report", "--data-dir", folder.string()});
    ASSERT_EQ(r.status, 0) << r.out;
    const auto report = Report(r);
    EXPECT_EQ(report["levelsCompleted"], 4);
    EXPECT_EQ(report["level"], 0);

    engine::PrefStore store(folder / engine::StoreDatabase::kFileName);
    const auto& db = store.database();
    EXPECT_TRUE(db.Keys(engine::StoreTable::Sealed).empty()) << "no station record is kept";
    const std::set<std::string> carried{"Level",        "IsPlayMusic",  "IsVibration",
                                        "IsFreeDriver", "IsFreeHelper", "IsTutorialComplete",
                                        "IsReviewShown"};
    // Beside them the loader's own marks and the further keys its scene
    // carries over (settings switches, reward items' progress).
    std::set<std::string> alsoAllowed{"FirstTime", "GameFirstStart"};
    std::ifstream loader(AIRPORT_SOURCE_DIR "/assets/scenes/loader.json");
    const auto scene = nlohmann::json::parse(loader, nullptr, false);
    for (const auto& object : scene.value("objects", nlohmann::json::array()))
        for (const auto& c : object.value("components", nlohmann::json::array()))
            for (const auto& key : c.value("carryOverKeys", nlohmann::json::array()))
                alsoAllowed.insert(key.get<std::string>());
    ASSERT_GT(alsoAllowed.size(), 2u) << "the loader scene lists its carried keys";
    std::set<std::string> plain;
    for (const std::string& key : db.Keys(engine::StoreTable::Plain)) {
        plain.insert(key);
        EXPECT_TRUE(carried.count(key) || alsoAllowed.count(key)) << key << " outlived its level";
    }
    for (const std::string& key : carried) EXPECT_TRUE(plain.count(key)) << key << " was lost";
    EXPECT_EQ(store.GetInt("Level", -1), 0);
    EXPECT_EQ(store.GetInt("IsTutorialComplete", 0), 1) << "level 2 completed the tutorial";
}

}  // namespace
