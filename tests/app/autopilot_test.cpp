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
#include "platform/data/store_database.h"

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

// A whole level from a fresh save, played by the bot until its panel shows:
// a departure level within an hour of game time, an arrival level (four
// flights of 100 or 150 arrivals, every one of whom must leave) within six.
class AutopilotLevel : public Autopilot, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotLevel, CompletesTheLevelFromAFreshSave) {
    const int level = GetParam();
    const int bound = level % 2 ? 6 * 3600 : 3600;
    const auto r = Play({"--headless", "--autopilot", "--level", std::to_string(level), "--until",
                         "level-complete", "--seconds", std::to_string(bound), "--report",
                         "--data-dir", Folder("level").string()});
    EXPECT_EQ(r.status, 0) << r.out;
    const auto report = Report(r);
    EXPECT_EQ(report["level"], level);
    EXPECT_EQ(report["completed"], true);
    EXPECT_EQ(report["flightsLeft"], 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevel, ::testing::Values(0, 1, 2, 3));

// The four levels in a row from a fresh save, through the level-complete
// panel and the loader each time, ending back on level 0 with only what the
// loader carries from level to level in the save.
TEST_F(Autopilot, PlaysAllFourLevelsInARowAndIsBackOnTheFirst) {
    const auto r =
        Play({"--headless", "--autopilot", "--until", "all-levels", "--seconds",
              std::to_string(16 * 3600), "--report", "--data-dir", Folder("all").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto report = Report(r);
    EXPECT_EQ(report["levelsCompleted"], 4) << r.out;
    EXPECT_EQ(report["level"], 0);

    engine::PrefStore store(Folder("all") / "prefs.db");
    EXPECT_EQ(store.GetInt("Level", -1), 0);
    // The seven keys every level hands on, the loader's own marks, and the
    // level rewards' progress.
    const std::set<std::string> carried{"Level",          "IsPlayMusic",  "IsVibration",
                                        "IsFreeDriver",   "IsFreeHelper", "IsTutorialComplete",
                                        "IsReviewShown",  "FirstTime",    "GameFirstStart",
                                        "GoldenSuitcase", "JumboJet",     "GoldStar"};
    for (engine::StoreTable table : {engine::StoreTable::Plain, engine::StoreTable::Sealed})
        for (const std::string& key : store.database().Keys(table))
            EXPECT_TRUE(carried.count(key)) << key << " was carried into the new round";
    for (const char* key : {"IsPlayMusic", "IsVibration", "IsTutorialComplete"})
        EXPECT_TRUE(store.Has(key)) << key;
}

}  // namespace
