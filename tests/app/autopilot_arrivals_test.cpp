// The autopilot on an arrival level spends like a player: it hires the bus
// driver and keeps his time topped up, and buys the officers, bus seats and
// car room the upgrade panel offers, watching the advert where only an
// advert buys. The game's analytics file in the data folder tells what was
// bought and which adverts paid for what. The run uses the optimised
// executable (see tests/app/CMakeLists.txt).

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_airport.h"

namespace {

namespace fs = std::filesystem;

// The design events the run reported, each once.
std::set<std::string> Events(const fs::path& analytics) {
    std::set<std::string> events;
    std::ifstream in(analytics);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("event") && j["event"].is_string())
            events.insert(j["event"].get<std::string>());
    }
    return events;
}

TEST(AutopilotArrivals, HiresTheDriverAndBuysOfficersSeatsAndCarRoom) {
    ASSERT_TRUE(fs::exists(AIRPORT_PLAY_EXE))
        << AIRPORT_PLAY_EXE << " is missing; build it first: cmake --preset release "
        << "&& cmake --build --preset release --target airport (scripts/test.sh does)";
    const fs::path data =
        fs::temp_directory_path() / ("airport_bot_arrivals_" + std::to_string(getpid()));
    fs::remove_all(data);
    // A quarter of an hour of level 1: the first flight is still on its way
    // through the terminal, and a player who spends has hired and bought by then.
    const auto r = airport_test::RunExecutable(
        AIRPORT_PLAY_EXE, {"--headless", "--autopilot", "--level", "1", "--seed", "1", "--seconds",
                           "1500", "--report", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::set<std::string> events = Events(data / "analytics.jsonl");
    fs::remove_all(data);

    // Only a driver on the bus has the +TIME button; its advert adds his time.
    EXPECT_TRUE(events.count("RewardType : AddDriverTimer"))
        << "the bot never hired the driver, or let his time run out";
    for (const char* bought :
         {"Upgrades : ImmigrationUpgrade_1", "Upgrades : ImmigrationUpgrade_2",
          "Upgrades : BusUpgrade_1", "Upgrades : BusUpgrade_2", "Upgrades : LuggageUpgrade_1"})
        EXPECT_TRUE(events.count(bought)) << "never bought " << bought;
    // The bus's third level is sold only for an advert.
    EXPECT_TRUE(events.count("Upgrades : BusUpgrade_3"))
        << "the bot left the advert-only level alone";
    EXPECT_TRUE(events.count("RewardType : BusUpgrade"));
}

}  // namespace
