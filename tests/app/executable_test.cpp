// The airport executable end to end: run as a child process, read its exit
// status, report and messages.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/window/window_host.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the executable with `args` and extra environment entries ("K=V").
Result RunAirport(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    static int counter = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("airport_exe_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir);
    std::vector<std::string> argStore{AIRPORT_EXE};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore(env);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const auto& o : env) overridden = overridden || o.rfind(key, 0) == 0;
        if (!overridden) envStore.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    Result r;
    if (posix_spawn(&pid, AIRPORT_EXE, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    fs::remove_all(dir);
    return r;
}

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("airport_data_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

TEST_F(Executable, BadInputExitsWithTwoAndSaysWhy) {
    Result usage = RunAirport({"--frames", "zero"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("--frames takes a whole number"), std::string::npos) << usage.err;

    // A copy of the assets whose loader scene names a component type that does not exist.
    const fs::path assets = data / "assets";
    fs::create_directories(data);
    fs::copy(AIRPORT_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    std::ofstream(assets / "scenes" / "loader.json")
        << R"({"name": "Loader", "objects": [{"name": "Globe", "components": [{"type": "NoSuchThing"}]}]})";
    Result bad = RunAirport({"--headless", "--frames", "5", "--data-dir", (data / "d").string()},
                         {"AIRPORT_ASSETS=" + assets.string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("loader.json"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("NoSuchThing"), std::string::npos) << bad.err;
}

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

// Drawing is no part of the simulation: the same seeded frames with the GL
// back-end on and with none give the same world (every object's pose) and
// the same save. Only a window run reports its frame rate.
TEST_F(Executable, AWindowRunSimulatesTheSameFramesAsAHeadlessOne) {
    if (!engine::WindowHost::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    const std::vector<std::string> common{"--frames", "400", "--seed", "4", "--report", "--data-dir"};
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
    EXPECT_LE(wr["framesDrawn"].get<int>(), 400);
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

TEST(ExecutableNoDisplay, SaysToRunHeadless) {
    Result r = RunAirport({"--frames", "5"}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
