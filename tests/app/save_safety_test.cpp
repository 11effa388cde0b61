// What kills, second copies, bad paths and unwritable folders do to the
// save, tried on the executable itself.
//
// The kill test plays a scripted game (--input-script): over the starter
// piles of layout 0 and onto the first check-in pad, which the starter cash
// pays. It kills the game with SIGKILL at random instants, relaunches on the
// same folder and reads the save: it must always be a complete earlier
// state, never a half-written one, and once a streak of runs has kept the
// unlock it must never lose it. AIRPORT_KILLS=N runs N kills (default 24).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_airport.h"
#include "core/all_components.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "platform/audio/audio.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/data_folder_lock.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_manager.h"
#include "platform/data/secure_store.h"
#include "platform/data/store_key.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/ui/overlay.h"
#include "platform/window/window_host.h"
#include "stations/check_in_counter.h"

namespace {

namespace fs = std::filesystem;
using airport_test::Child;
using airport_test::ReadFile;
using airport_test::Result;
using airport_test::RunAirport;

constexpr int kNobody = 65534;

// The first unlock of layout 0 as a script, with what the save must hold
// once it is paid.
struct FirstUnlockPlan {
    std::string script;
    int stash = 0;  // the starter cash
    int price = 0;  // the first pad's
    std::string recordKey;
};

// Reads the piles, the first pad and the player's start from the shipped
// level scene, loaded here as the executable loads it.
FirstUnlockPlan PlanFirstUnlock(const fs::path& scratch) {
    FirstUnlockPlan plan;
    engine::PrefStore store(scratch / "plan.db");
    SaveStore::Install(&store, nullptr);
    engine::LogSink quiet = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    engine::ComponentRegistry registry;
    RegisterAllComponents(registry);
    {
        engine::HeadlessHost host;
        engine::World& w = host.world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        w.AddSubsystem(std::make_unique<engine::Navigation>());
        w.AddSubsystem(std::make_unique<engine::Renderer>());
        auto& overlay = w.AddSubsystem(std::make_unique<engine::Overlay>(w));
        w.AddSubsystem(std::make_unique<engine::Input>(w, &overlay));
        w.AddSubsystem(engine::Audio::CreateSilent());
        w.AddSubsystem(std::make_unique<engine::Services>(scratch, false));
        auto& scenes = w.AddSubsystem(
            std::make_unique<engine::SceneManager>(w, registry, AIRPORT_SOURCE_DIR "/assets"));
        if (scenes.LoadSceneList() && scenes.LoadSceneNow(1)) {
            host.StepFrames(2);
            const GameManager* gm = GameManager::Instance();
            const engine::SceneObject* player = w.FindByPath("Player");
            const CheckInCounter* pad = nullptr;
            engine::Vec3 at = player ? player->transform().position() : engine::Vec3(0);
            for (const CheckInCounter* c : w.FindBehaviours<CheckInCounter>())
                if (c->isLock && c->object().activeInHierarchy() &&
                    (!pad || glm::distance(c->transform().position(), at) <
                                 glm::distance(pad->transform().position(), at)))
                    pad = c;
            if (gm && player && pad && gm->_LevelUnlockObjects[0].startMoney) {
                const engine::SceneObject& piles = *gm->_LevelUnlockObjects[0].startMoney;
                std::vector<engine::Vec3> left;
                for (int i = 0; i < piles.childCount(); ++i)
                    left.push_back(piles.child(i).transform().position());
                std::ostringstream script;
                script << "# the starter piles, nearest first\n";
                while (!left.empty()) {
                    auto next = std::min_element(left.begin(), left.end(), [&](auto& a, auto& b) {
                        return glm::distance(a, at) < glm::distance(b, at);
                    });
                    at = *next;
                    script << "walk " << at.x << " " << at.z << "\n";
                    left.erase(next);
                }
                const engine::Vec3 spot = pad->transform().position();
                script << "wait 1.5\n# onto the first pad, and stay while it takes the cash\n"
                       << "walk " << spot.x << " " << spot.z << "\nwait 6\n";
                plan.script = script.str();
                plan.stash = piles.childCount() * gm->moneyPrice * gm->moneyMultiplier;
                plan.price = pad->unlockMoney;
                plan.recordKey = PrefsKey::CheckInCounter + pad->prefsName;
            }
        }
    }
    engine::Tweens::KillAll();
    engine::SetLogSink(std::move(quiet));
    SaveStore::Uninstall();
    return plan;
}

// What a data folder's save holds, read without the game.
struct SavedState {
    bool damaged = false;
    int money = 0, unlocks = 0;
    std::optional<bool> locked;  // the first pad's record; none when absent
    bool cleared = false;        // nothing but the loader's own keys
};

// The key the shipped settings seal records with.
engine::StoreKey RecordKey() {
    const auto settings =
        nlohmann::json::parse(ReadFile(AIRPORT_SOURCE_DIR "/assets/settings.json"));
    return *engine::StoreKey::FromText(settings["recordKey"].get<std::string>());
}

SavedState ReadSave(const fs::path& folder, const std::string& recordKey) {
    SavedState s;
    engine::PrefStore store(folder / "prefs.db");
    engine::SecureStore sealed(store.database(), RecordKey());
    s.damaged = store.recoveredFromDamage();
    s.money = store.GetInt(PrefsKey::Money, 0);
    s.unlocks = store.GetInt(PrefsKey::TotalUnlock, 0);
    // Records go through the sealing store when the scene says so.
    std::string record = store.GetString(recordKey);
    if (record.empty()) record = sealed.GetString(recordKey);
    if (record.find("\"isLock\": false") != std::string::npos) s.locked = false;
    if (record.find("\"isLock\": true") != std::string::npos) s.locked = true;
    s.cleared = !store.Has(PrefsKey::Money) && !store.Has(PrefsKey::TotalUnlock) && record.empty();
    return s;
}

int KillCount() {
    const char* n = std::getenv("AIRPORT_KILLS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 24;
}

class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/': one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root = fs::temp_directory_path() / ("airport_safety_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(root);
        fs::create_directories(root);
        data = root / "data";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::vector<std::string> Headless(const std::string& seconds) const {
        return {"--headless", "--seconds", seconds, "--data-dir", data.string()};
    }
    static std::vector<std::string> MovedAside(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    }

    fs::path root, data;
};

TEST_F(SaveSafety, KillsAtAnyInstantLeaveACompleteEarlierSave) {
    const FirstUnlockPlan plan = PlanFirstUnlock(root);
    ASSERT_FALSE(plan.script.empty()) << "the level scene lacks the player, its piles or a pad";
    ASSERT_LE(plan.price, plan.stash);
    const fs::path script = root / "first_unlock.txt";
    std::ofstream(script) << plan.script;
    const std::vector<std::string> game{"--headless",    "--seconds",  "45",
                                        "--seed",        "5",          "--input-script",
                                        script.string(), "--data-dir", data.string()};

    // Played to the end, the script pays the pad: the kills are worth making.
    const auto started = std::chrono::steady_clock::now();
    const Result whole = RunAirport(game);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(whole.status, 0) << whole.err;
    const SavedState done = ReadSave(data, plan.recordKey);
    ASSERT_EQ(done.unlocks, 1) << "the scripted walk did not unlock the first pad\n" << whole.err;
    ASSERT_EQ(done.locked, false);
    ASSERT_GE(done.money, plan.stash - plan.price);

    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> instant(0.0, wall * 1.1);
    bool kept = false;  // this streak's save holds the unlock
    int previousMoney = 0;
    for (int kill = 0; kill < KillCount(); ++kill) {
        if (kill % 4 == 0) {
            // A new streak from a fresh folder, so that kills land before the unlock too.
            fs::remove_all(data);
            kept = false;
            previousMoney = 0;
        }
        const double at = instant(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " at " + std::to_string(at) + " s");
        {
            Child child(game);
            std::this_thread::sleep_for(std::chrono::duration<double>(at));
            child.Kill();
            child.Wait();
        }
        const SavedState s = ReadSave(data, plan.recordKey);
        ASSERT_FALSE(s.damaged);
        ASSERT_TRUE(MovedAside(data).empty());
        const bool before = s.unlocks == 0 && s.money == 0 && s.locked != false;
        const bool after =
            s.unlocks == 1 && s.locked == false && s.money >= plan.stash - plan.price;
        ASSERT_TRUE(before || after)
            << "a half-made save: " << s.unlocks << " unlocks, money " << s.money << ", pad "
            << (s.locked ? (*s.locked ? "locked" : "open") : "absent");
        if (kept) {
            ASSERT_TRUE(after) << "a relaunch lost the kept unlock"
                               << (s.cleared ? " (cleared)" : "");
            ASSERT_GE(s.money, previousMoney);
        }
        kept = after;
        previousMoney = s.money;
    }
}

TEST_F(SaveSafety, ASecondCopyIsRefusedAndTouchesNothing) {
    Child first({"--headless", "--seconds", "100000", "--data-dir", data.string()});
    // The first copy holds the folder once its save file exists.
    for (int i = 0; i < 500 && !fs::exists(data / "prefs.db"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(data / "prefs.db"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Held still, the first copy keeps its lock and writes nothing itself
    // while the folder is watched.
    kill(first.pid(), SIGSTOP);
    std::vector<std::pair<std::string, fs::file_time_type>> before;
    for (const auto& e : fs::directory_iterator(data))
        before.emplace_back(e.path().filename().string(), fs::last_write_time(e.path()));

    const Result second = RunAirport(Headless("5"));
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find(data.string()), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("in use by another running copy"), std::string::npos) << second.err;
    // The second copy wrote nothing: the same files, none changed since.
    std::vector<std::pair<std::string, fs::file_time_type>> after;
    for (const auto& e : fs::directory_iterator(data))
        after.emplace_back(e.path().filename().string(), fs::last_write_time(e.path()));
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    first.Kill();
    first.Wait();

    // The kernel let go of the lock with the process.
    engine::DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(data), engine::DataFolderLock::Result::Held);
}

TEST_F(SaveSafety, TwoCopiesStartingOnANewFolderLeaveOneGoodSave) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(data);
        Child a(Headless("3")), b(Headless("3"));
        const Result ra = a.Wait(), rb = b.Wait();
        // One plays; the other, when they overlapped, is turned away.
        EXPECT_TRUE(ra.status == 0 || rb.status == 0) << ra.err << rb.err;
        for (const Result* r : {&ra, &rb})
            if (r->status != 0) {
                EXPECT_EQ(r->status, 2);
                EXPECT_NE(r->err.find("in use by another running copy"), std::string::npos)
                    << r->err;
            }
        EXPECT_TRUE(MovedAside(data).empty());
        engine::PrefStore store(data / "prefs.db");
        EXPECT_FALSE(store.recoveredFromDamage());
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.Has(PrefsKey::GameFirstStart)) << "the quit save is there";
    }
}

TEST_F(SaveSafety, AStartThatFailsOnBadDataKeepsTheSave) {
    {
        engine::PrefStore store(data / "prefs.db");
        store.SetInt(PrefsKey::Money, 77);
        store.SetInt(PrefsKey::TotalUnlock, 1);
        ASSERT_TRUE(store.Flush());
    }
    // The loader opens, then the level scene it loads is broken.
    const fs::path assets = root / "assets";
    fs::copy(AIRPORT_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    std::ofstream(assets / "scenes" / "airport.json") << R"({"objects": [{"name": 1}]})";
    const Result bad = RunAirport(Headless("20"), {"AIRPORT_ASSETS=" + assets.string()});
    ASSERT_EQ(bad.status, 2) << bad.err;
    EXPECT_NE(bad.err.find("airport.json"), std::string::npos) << bad.err;

    // Mended, the game starts on the save as it was.
    const Result good =
        RunAirport({"--headless", "--frames", "3", "--report", "--data-dir", data.string()});
    ASSERT_EQ(good.status, 0) << good.err;
    const auto report = nlohmann::json::parse(good.out, nullptr, false);
    EXPECT_EQ(report["money"], 77) << good.out;
    EXPECT_EQ(report["totalUnlock"], 1) << good.out;
}

TEST_F(SaveSafety, ADamagedSaveIsKeptAsideWithOneLine) {
    fs::create_directories(data);
    std::ofstream(data / "prefs.db") << "Money=100\nLevel=2\n";
    const Result r = RunAirport(Headless("2"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(MovedAside(data).size(), 1u);
    EXPECT_EQ(ReadFile(data / MovedAside(data)[0]), "Money=100\nLevel=2\n");
    std::istringstream lines(r.err);
    int about = 0;
    for (std::string line; std::getline(lines, line);)
        about += line.find("prefs.db") != std::string::npos;
    EXPECT_EQ(about, 1) << r.err;
    EXPECT_NE(r.err.find("kept as"), std::string::npos) << r.err;
}

TEST_F(SaveSafety, ABadScreenshotPathIsRefusedAtTheStart) {
    const struct {
        fs::path shot;
        const char* said;
    } cases[] = {
        {root / "no_such_folder" / "shot.png", "does not exist"},
        {root, "is a folder"},
    };
    for (const auto& c : cases) {
        const Result r = RunAirport(
            {"--frames", "5", "--screenshot", c.shot.string(), "--data-dir", data.string()});
        EXPECT_EQ(r.status, 2) << c.shot;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(data)) << "refused before the data folder is touched";
    }
}

TEST_F(SaveSafety, AScreenshotThatFailsAtTheEndStillSaves) {
    if (!engine::WindowHost::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    if (access("/dev", W_OK) != 0) GTEST_SKIP() << "needs /dev/full to pass the start check";
    // Writing to /dev/full fails as a full disk does.
    const Result r =
        RunAirport({"--frames", "20", "--screenshot", "/dev/full", "--data-dir", data.string()},
                   {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("screenshot was not written"), std::string::npos) << r.err;
    engine::PrefStore store(data / "prefs.db");
    EXPECT_TRUE(store.GetInt(PrefsKey::GameFirstStart, 0) == 1) << "the quit save was lost";
}

// A folder the game may read but not write: the game runs, says progress
// is not kept, and leaves what is there alone.
struct ReadOnlyFolder {
    const char* name;
    bool withSave;
};
void PrintTo(const ReadOnlyFolder& c, std::ostream* os) {
    *os << c.name;
}

class ReadOnlySave : public SaveSafety, public ::testing::WithParamInterface<ReadOnlyFolder> {};

TEST_P(ReadOnlySave, RunsAndSaysProgressIsNotKept) {
    fs::create_directories(data);
    if (GetParam().withSave) {
        engine::PrefStore store(data / "prefs.db");
        store.SetInt(PrefsKey::Money, 55);
        ASSERT_TRUE(store.Flush());
    }
    const std::string bytes = GetParam().withSave ? ReadFile(data / "prefs.db") : "";
    // Root writes anywhere: it plays as nobody in a folder root owns.
    const bool asRoot = geteuid() == 0;
    fs::permissions(data, asRoot ? fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec
                                 : fs::perms::owner_read | fs::perms::owner_exec);
    const std::vector<std::string> args{"--headless", "--frames", "3", "--report", "--data-dir",
                                        data.string()};
    const Result r = asRoot ? airport_test::RunAirportAs(kNobody, args) : RunAirport(args);
    fs::permissions(data, fs::perms::owner_all);
    if (r.status == 126 || r.status == 127) GTEST_SKIP() << "cannot run the game as nobody here";
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("will not be kept"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("unreadable"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("move or delete"), std::string::npos) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_EQ(report["money"], GetParam().withSave ? 55 : 0) << r.out;
    EXPECT_TRUE(MovedAside(data).empty());
    if (GetParam().withSave) {
        EXPECT_EQ(ReadFile(data / "prefs.db"), bytes);
    } else {
        EXPECT_FALSE(fs::exists(data / "prefs.db"));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ReadOnlySave,
                         ::testing::Values(ReadOnlyFolder{"WithASave", true},
                                           ReadOnlyFolder{"Empty", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
