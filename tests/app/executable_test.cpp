// The airport executable end to end: run as a child process, read its exit
// status, report and messages.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_airport.h"
#include "platform/window/window_host.h"

namespace {

namespace fs = std::filesystem;
using airport_test::ReadFile;
using airport_test::Result;
using airport_test::RunAirport;

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/': one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        data = fs::temp_directory_path() / ("airport_data_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }
    fs::path data;
};

TEST_F(Executable, HeadlessRunReachesItsGoalAndReports) {
    Result r = RunAirport({"--headless", "--frames", "90", "--seed", "7", "--report", "--data-dir",
                        data.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["frames"], 90);
    EXPECT_EQ(report["seed"], 7);
    EXPECT_NEAR(report["gameSeconds"].get<double>(), 1.5, 1e-3);
    EXPECT_TRUE(fs::exists(data / "prefs.db")) << "the save store lives in the data folder";
}

TEST_F(Executable, SameSeedSameRun) {
    const std::vector<std::string> args{"--headless", "--frames", "240", "--seed", "3", "--report",
                                        "--data-dir"};
    auto a = args, b = args;
    a.push_back((data / "a").string());
    b.push_back((data / "b").string());
    Result first = RunAirport(a), second = RunAirport(b);
    ASSERT_EQ(first.status, 0) << first.err;
    auto strip = [](std::string s) {
        auto j = nlohmann::json::parse(s);
        j.erase("wallSeconds");
        return j.dump();
    };
    EXPECT_EQ(strip(first.out), strip(second.out));
}

TEST_F(Executable, BadUsageExitsWithTwoAndSaysWhy) {
    Result usage = RunAirport({"--frames", "zero"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("--frames takes a whole number"), std::string::npos) << usage.err;
}

// A loader scene with bad data in a copy of the assets, and what the message must say.
struct BadLoader {
    const char* name;
    std::string scene;
    std::vector<std::string> said;
};
void PrintTo(const BadLoader& c, std::ostream* os) {
    *os << c.name;
}

std::string DeepLoader() {
    std::string s = R"({"name": "Loader", "objects": [)";
    for (int i = 0; i < 20000; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < 20000; ++i) s += "]}";
    return s + "]}";
}

class BadAssets : public Executable, public ::testing::WithParamInterface<BadLoader> {};

TEST_P(BadAssets, ExitWithTwoAndSayWhy) {
    const fs::path assets = data / "assets";
    fs::create_directories(data);
    fs::copy(AIRPORT_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    std::ofstream(assets / "scenes" / "loader.json") << GetParam().scene;
    Result bad = RunAirport({"--headless", "--frames", "5", "--data-dir", (data / "d").string()},
                            {"AIRPORT_ASSETS=" + assets.string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("loader.json"), std::string::npos) << bad.err;
    for (const std::string& part : GetParam().said)
        EXPECT_NE(bad.err.find(part), std::string::npos) << bad.err;
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, BadAssets,
    ::testing::Values(
        BadLoader{
            "UnknownComponent",
            R"({"name": "Loader", "objects": [{"name": "Globe", "components": [{"type": "NoSuchThing"}]}]})",
            {"NoSuchThing"}},
        BadLoader{"NestedThousandsDeep", DeepLoader(), {"levels deep"}},
        BadLoader{
            "TemplateOutsideTheAssets",
            R"({"name": "Loader", "objects": [{"template": "../../../../etc/passwd", "name": "Globe"}]})",
            {"object '/Globe'", "leads outside the asset root"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Executable, WindowRunWritesAScreenshotWithTheScenesColours) {
    if (!engine::WindowHost::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    const fs::path shot = data / "shot.png";
    fs::create_directories(data);
    Result r = RunAirport({"--frames", "60", "--screenshot", shot.string(), "--data-dir",
                        (data / "d").string()},
                       {"SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = ReadFile(shot);
    ASSERT_GT(png.size(), 1000u) << "a PNG with content";
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// Drawing is no part of the simulation: the same seeded frames of the bot
// playing, with the GL back-end on and with none, give the same world (every
// object's pose), money and save. Only a window run reports its frame rate.
TEST_F(Executable, AWindowRunSimulatesTheSameFramesAsAHeadlessOne) {
    if (!engine::WindowHost::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    const std::vector<std::string> common{"--autopilot", "--level", "0", "--frames", "900",
                                          "--seed", "4", "--report", "--data-dir"};
    auto headless = common, windowed = common;
    headless.insert(headless.begin(), "--headless");
    headless.push_back((data / "headless").string());
    windowed.push_back((data / "window").string());
    const Result h = RunAirport(headless);
    const Result w = RunAirport(windowed, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(h.status, 0) << h.err;
    ASSERT_EQ(w.status, 0) << w.err;
    auto hr = nlohmann::json::parse(h.out), wr = nlohmann::json::parse(w.out);

    EXPECT_FALSE(hr.contains("fps") || hr.contains("frameMs") || hr.contains("framesDrawn"))
        << "headless runs draw nothing to time";
    ASSERT_TRUE(wr.contains("fps") && wr.contains("frameMs") && wr.contains("framesDrawn")) << w.out;
    EXPECT_GT(wr["fps"].get<double>(), 0.0);
    EXPECT_GT(wr["framesDrawn"].get<int>(), 0);
    EXPECT_LE(wr["framesDrawn"].get<int>(), 900);
    EXPECT_GT(hr["money"].get<int>(), 0) << "the bot picked up cash: there is a game to compare";
    const auto& ms = wr["frameMs"];
    EXPECT_LE(ms["p50"].get<double>(), ms["p95"].get<double>());
    EXPECT_LE(ms["p95"].get<double>(), ms["p99"].get<double>());

    for (const char* timing : {"wallSeconds", "realSeconds", "fps", "frameMs", "framesDrawn"}) {
        hr.erase(timing);
        wr.erase(timing);
    }
    ASSERT_TRUE(hr.contains("worldDigest"));
    EXPECT_EQ(hr.dump(), wr.dump());

    // What each run saved, as the next start reads it.
    auto saved = [&](const char* folder) {
        Result r = RunAirport({"--headless", "--frames", "1", "--report", "--data-dir",
                               (data / folder).string()});
        auto j = nlohmann::json::parse(r.out);
        j.erase("wallSeconds");
        return j.dump();
    };
    EXPECT_EQ(saved("headless"), saved("window"));
}

// Without a display a window run is refused, whatever driver SDL would
// fall back to: one that draws nowhere would run the game unseen.
TEST(ExecutableNoDisplay, SaysToRunHeadless) {
    for (const char* driver : {"", "x11", "offscreen", "dummy"}) {
        Result r = RunAirport({"--frames", "5"}, {"DISPLAY=", "WAYLAND_DISPLAY=",
                                                  std::string("SDL_VIDEODRIVER=") + driver});
        EXPECT_EQ(r.status, 2) << "driver '" << driver << "'";
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    }
}

TEST_F(Executable, SystemLibrariesSpeakOnlyWhenAskedTo) {
    if (!engine::WindowHost::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    // Audio as the machine has it: where there is no sound card, ALSA has plenty to say.
    Result quiet = RunAirport({"--frames", "10", "--data-dir", (data / "d").string()});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("ALSA lib"), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("XDG_RUNTIME_DIR"), std::string::npos) << quiet.err;
    Result verbose =
        RunAirport({"--frames", "10", "--verbose", "--data-dir", (data / "d").string()});
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_EQ(verbose.err.find("ALSA lib"), std::string::npos) << "routed, not printed by ALSA";
}

}  // namespace

namespace {

using airport_test::RunAirport;

nlohmann::json Report(const airport_test::Result& r) {
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

// A copy of the game's assets whose level scenes are the fixture's small
// level, where the level-complete panel shows from the start.
fs::path LevelEndAssets(const fs::path& under) {
    const fs::path assets = under / "assets";
    fs::create_directories(under);
    fs::copy(AIRPORT_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    fs::copy(AIRPORT_SOURCE_DIR "/tests/fixtures/level_end", assets,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return assets;
}

// The flights of a level, as the shipped aeroplane says.
int SceneFlights() {
    const auto plane = nlohmann::json::parse(
        ReadFile(AIRPORT_SOURCE_DIR "/assets/templates/airport/aeroplane.json"), nullptr, false);
    for (const auto& c : plane["components"])
        if (c["type"] == "AirPlane") return c["totalTrip"].get<int>();
    return -1;
}

TEST_F(Executable, LevelStartsOnAFreshSaveAndNeverOverAnother) {
    const struct {
        int level, scene, layout;
    } cases[] = {{1, 1, 1}, {2, 2, 0}, {3, 3, 1}};
    for (const auto& c : cases) {
        const fs::path folder = data / std::to_string(c.level);
        Result r = RunAirport({"--headless", "--seconds", "8", "--report", "--level",
                               std::to_string(c.level), "--data-dir", folder.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto report = Report(r);
        EXPECT_EQ(report["level"], c.level);
        EXPECT_EQ(report["scene"], c.scene) << "the loader opened the level's scene";
        EXPECT_EQ(report["layout"], c.layout);
        EXPECT_EQ(report["flightsLeft"], SceneFlights()) << "no flight has left yet";
        EXPECT_EQ(report["completed"], false);
    }
    // The folder holds level 2's save now: another level is refused and the
    // save is left as it was.
    const fs::path played = data / "2";
    Result refused = RunAirport({"--headless", "--frames", "5", "--level", "0", "--data-dir",
                                 played.string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("already holds a save"), std::string::npos) << refused.err;
    Result after = RunAirport({"--headless", "--frames", "1", "--report", "--data-dir",
                               played.string()});
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(Report(after)["level"], 2);
}

TEST_F(Executable, UntilLevelCompleteEndsWhenThePanelShows) {
    const fs::path assets = LevelEndAssets(data);
    const std::vector<std::string> env{"AIRPORT_ASSETS=" + assets.string()};
    // The panel shows: the goal is reached, and the bot leaves the control
    // untapped, so the level is still the one completed.
    Result shown = RunAirport({"--headless", "--autopilot", "--until", "level-complete",
                               "--seconds", "30", "--report", "--data-dir",
                               (data / "shown").string()},
                              env);
    ASSERT_EQ(shown.status, 0) << shown.err;
    auto report = Report(shown);
    EXPECT_EQ(report["completed"], true);
    EXPECT_EQ(report["levelsCompleted"], 1);
    EXPECT_EQ(report["level"], 0);
    EXPECT_LT(report["gameSeconds"].get<double>(), 30.0);

    // The real level 0 does not complete in five seconds: the bound comes first.
    Result bound = RunAirport({"--headless", "--until", "level-complete", "--seconds", "5",
                               "--report", "--data-dir", (data / "bound").string()});
    EXPECT_EQ(bound.status, 1) << bound.err;
    report = Report(bound);
    EXPECT_EQ(report["completed"], false);
    EXPECT_NEAR(report["gameSeconds"].get<double>(), 5.0, 0.02);
}

TEST_F(Executable, AllLevelsTapsThroughTheLoaderBackToLevelZero) {
    const fs::path assets = LevelEndAssets(data);
    const std::vector<std::string> env{"AIRPORT_ASSETS=" + assets.string()};
    const fs::path folder = data / "save";
    Result r = RunAirport({"--headless", "--autopilot", "--until", "all-levels", "--seconds",
                           "120", "--report", "--data-dir", folder.string()},
                          env);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = Report(r);
    EXPECT_EQ(report["levelsCompleted"], 4);
    EXPECT_EQ(report["level"], 0);
    EXPECT_EQ(report["scene"], 0) << "stopped in the loader, the save cleared for level 0";

    // Nobody taps without the bot: the first panel stays and the bound ends the run.
    Result untapped = RunAirport({"--headless", "--until", "all-levels", "--seconds", "20",
                                  "--report", "--data-dir", (data / "untapped").string()},
                                 env);
    EXPECT_EQ(untapped.status, 1) << untapped.err;
    EXPECT_EQ(Report(untapped)["levelsCompleted"], 1);
}

}  // namespace
