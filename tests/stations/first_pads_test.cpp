// The first unlock of each layout, played on the shipped level scene the way
// a player does it: the level scene loaded through the scene manager with every
// component registered, the player walked with injected joystick axes over
// the ten starter piles and onto the layout's first pad. The pad must take
// the price out of the starter cash, unlock its station, count the unlock,
// and keep it across a relaunch on the same save.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/all_components.h"
#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_manager.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/ui/overlay.h"
#include "platform/ui/text.h"
#include "stations/check_in_counter.h"
#include "stations/immigration.h"
#include "stations/immigration_manager.h"
#include "travellers/traveller_manager.h"

namespace {

constexpr int kStarterPiles = 10;

struct FirstPad {
    const char* name;
    int level;
    int scene;
    const char* padPath;
    // Where a paid unlock leaves the player.
    float pushedToZ;
    // The first pad of the other layout, which stands in the scene too.
    const char* otherPadPath;
};

void PrintTo(const FirstPad& pad, std::ostream* os) {
    *os << pad.name;
}

class FirstPadTest : public ::testing::TestWithParam<FirstPad> {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 (std::string("first_pads_") + GetParam().name + "_" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = std::make_unique<engine::PrefStore>(folder / "prefs.db");
        SaveStore::Install(store.get(), nullptr);
        RegisterAllComponents(registry);
        oldSink = engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
            if (level != engine::LogLevel::Info) problems.emplace_back(m);
        });
        Launch();
    }
    void TearDown() override {
        host.reset();
        engine::Tweens::KillAll();
        engine::SetLogSink(std::move(oldSink));
        SaveStore::Uninstall();
        store.reset();
        std::filesystem::remove_all(folder);
    }

    // A start of the level scene on the current save, as the executable runs it.
    void Launch() {
        host.reset();
        engine::Tweens::KillAll();
        SaveStore::SetInt(PrefsKey::Level, GetParam().level);
        host = std::make_unique<engine::HeadlessHost>();
        engine::World& w = host->world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        w.AddSubsystem(std::make_unique<engine::Navigation>());
        w.AddSubsystem(std::make_unique<engine::Renderer>());
        auto& overlay = w.AddSubsystem(std::make_unique<engine::Overlay>(w));
        input = &w.AddSubsystem(std::make_unique<engine::Input>(w, &overlay));
        w.AddSubsystem(engine::Audio::CreateSilent());
        w.AddSubsystem(std::make_unique<engine::Services>(folder, false));
        scenes = &w.AddSubsystem(
            std::make_unique<engine::SceneManager>(w, registry, AIRPORT_SOURCE_DIR "/assets"));
        ASSERT_TRUE(scenes->LoadSceneList()) << scenes->error();
        ASSERT_TRUE(scenes->LoadSceneNow(GetParam().scene)) << scenes->error();
        host->StepFrames(2);
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        player = w.FindByPath("Player");
        pad = w.FindByPath(GetParam().padPath);
        ASSERT_TRUE(gm && ui && player && pad) << "the level scene lacks a manager, the player "
                                                  "or the pad "
                                               << GetParam().padPath;
        station = pad->GetComponent<UnlockPad>();
        ASSERT_NE(station, nullptr) << GetParam().padPath << " carries no station";
    }
    void Relaunch() {
        host->world().DispatchQuit();
        ASSERT_TRUE(SaveStore::Flush());
        Launch();
    }

    engine::Vec3 PlayerAt() const { return player->transform().position(); }

    // Steers with the joystick axes until the player stands within `reach`
    // of `to` on the floor plane; false when it does not get there.
    bool WalkTo(const engine::Vec3& to, float reach = 0.25f) {
        bool arrived = false;
        for (int frame = 0; frame < 600 && !arrived; ++frame) {
            engine::Vec3 d = to - PlayerAt();
            d.y = 0.f;
            const float distance = glm::length(d);
            if (distance < reach) {
                arrived = true;
                break;
            }
            // Slow down on the last steps so the player does not overshoot.
            const float push = std::min(1.f, distance / 0.5f + 0.2f);
            input->InjectAxis(engine::Input::kHorizontal, push * d.x / distance);
            input->InjectAxis(engine::Input::kVertical, push * d.z / distance);
            host->StepFrame();
        }
        input->InjectAxis(engine::Input::kHorizontal, 0.f);
        input->InjectAxis(engine::Input::kVertical, 0.f);
        host->StepFrame();
        return arrived;
    }

    // Every starter pile of the layout, nearest first.
    void CollectStarterCash() {
        const engine::SceneObject* piles = gm->_LevelUnlockObjects[gm->level].startMoney;
        ASSERT_NE(piles, nullptr);
        ASSERT_EQ(piles->childCount(), kStarterPiles);
        std::vector<const engine::SceneObject*> left;
        for (int i = 0; i < piles->childCount(); ++i) left.push_back(&piles->child(i));
        while (!left.empty()) {
            auto nearest = std::min_element(left.begin(), left.end(), [&](auto* a, auto* b) {
                return glm::distance(a->transform().position(), PlayerAt()) <
                       glm::distance(b->transform().position(), PlayerAt());
            });
            ASSERT_TRUE(WalkTo((*nearest)->transform().position()))
                << "the player did not reach pile " << (*nearest)->name();
            left.erase(nearest);
        }
        // The cash icons fly to the counter before the balance settles.
        host->StepSeconds(1.5f);
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::PrefStore> store;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Input* input = nullptr;
    engine::SceneManager* scenes = nullptr;
    engine::LogSink oldSink;
    std::vector<std::string> problems;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* pad = nullptr;
    UnlockPad* station = nullptr;
};

// The unlocked model, the locked one and whether the station took its place
// in its manager's list, for either kind of first station.
struct StationView {
    engine::SceneObject* unlocked = nullptr;
    engine::SceneObject* locked = nullptr;
    bool registered = false;
};

StationView View(UnlockPad& station) {
    if (auto* counter = dynamic_cast<CheckInCounter*>(&station)) {
        const auto& list = TravellerManager::Instance()->_CheckInCounter;
        return {counter->unlockCheckIn, counter->lockCheckIn,
                std::find(list.begin(), list.end(), counter) != list.end()};
    }
    auto* desk = dynamic_cast<Immigration*>(&station);
    if (!desk) return {};
    const auto& list = ImmigrationManager::Instance()->_Immigration;
    return {desk->unlockCheckIn, desk->lockCheckIn,
            std::find(list.begin(), list.end(), desk) != list.end()};
}

TEST_P(FirstPadTest, StarterCashPaysTheFirstPadAndTheUnlockIsKept) {
    ASSERT_EQ(gm->level, GetParam().level % 2) << "the scene opened the wrong layout";
    ASSERT_TRUE(station->isLock);
    const int price = station->unlockMoney;
    EXPECT_EQ(station->unlockMoneyText->text(), std::to_string(price));
    ASSERT_EQ(ui->money, 0);

    CollectStarterCash();
    const int stash = kStarterPiles * gm->moneyPrice * gm->moneyMultiplier;
    ASSERT_EQ(ui->money, stash) << "every starter pile should have been picked up";
    EXPECT_EQ(GameManager::starterMoneyCount, 0);
    ASSERT_GT(price, 0);
    ASSERT_LE(price, stash) << "the first pad must be payable with the starter cash";

    ASSERT_TRUE(WalkTo(pad->transform().position()));
    bool cameraRevealed = false;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        host->StepFrame();
        cameraRevealed = cameraRevealed || MainCamera::Instance()->isAnimate;
    }

    EXPECT_EQ(station->unlockMoney, 0);
    EXPECT_FALSE(station->isLock);
    EXPECT_EQ(ui->money, stash - price);
    const StationView view = View(*station);
    ASSERT_NE(view.unlocked, nullptr);
    EXPECT_TRUE(view.unlocked->activeInHierarchy());
    EXPECT_FALSE(view.locked->activeInHierarchy());
    EXPECT_TRUE(view.registered);
    EXPECT_EQ(GameManager::totalUnlock, 1);
    EXPECT_NEAR(PlayerAt().z, GetParam().pushedToZ, 0.05f) << "the paid unlock moves the player";
    // The confetti went off in line with the station.
    const engine::ParticleSystem* burst = station->confetti ? station->confetti : gm->confetti;
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->transform().position().x, pad->transform().position().x);
    // Layout 0 reveals nothing on its first unlock; layout 1 shows the bus stop.
    EXPECT_EQ(cameraRevealed, gm->level == 1);
    EXPECT_TRUE(problems.empty()) << problems.front();

    Relaunch();
    EXPECT_EQ(GameManager::totalUnlock, 1);
    EXPECT_FALSE(station->isLock);
    EXPECT_EQ(station->unlockMoney, 0);
    EXPECT_EQ(ui->money, stash - price);
    const StationView reloaded = View(*station);
    EXPECT_TRUE(reloaded.unlocked->activeInHierarchy());
    EXPECT_FALSE(reloaded.locked->activeInHierarchy());
    EXPECT_TRUE(reloaded.registered);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_P(FirstPadTest, TheOtherLayoutsFirstPadTakesNothing) {
    engine::SceneObject* other = host->world().FindByPath(GetParam().otherPadPath);
    ASSERT_NE(other, nullptr);
    auto* otherStation = other->GetComponent<UnlockPad>();
    ASSERT_NE(otherStation, nullptr);
    const int price = otherStation->unlockMoney;
    ui->money = 1000;
    player->transform().SetPosition(other->transform().position());
    host->StepSeconds(4.f);
    EXPECT_TRUE(otherStation->isLock);
    EXPECT_EQ(otherStation->unlockMoney, price);
    EXPECT_EQ(ui->money, 1000);
    EXPECT_EQ(GameManager::totalUnlock, 0);
}

TEST_P(FirstPadTest, TheOtherLayoutsStarterCashIsNotThereToPickUp) {
    const engine::SceneObject* others = gm->_LevelUnlockObjects[1 - gm->level].startMoney;
    ASSERT_NE(others, nullptr);
    ASSERT_EQ(others->childCount(), kStarterPiles);
    for (int i = 0; i < others->childCount(); ++i)
        EXPECT_FALSE(others->child(i).activeInHierarchy()) << others->child(i).path();
    player->transform().SetPosition(others->child(0).transform().position());
    host->StepSeconds(2.f);
    EXPECT_EQ(ui->money, 0);
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::StarterMoney, kStarterPiles), kStarterPiles)
        << "this level's saved piles are untouched";
}

// On arrivals nobody pays before the bus brings the first flight to the
// desks: what the starter cash leaves after the first desk buys the bus.
TEST_P(FirstPadTest, OnArrivalsWhatTheStarterCashLeavesBuysTheBus) {
    if (gm->level != 1) GTEST_SKIP() << "departures earn at their first counter";
    CollectStarterCash();
    ASSERT_TRUE(WalkTo(pad->transform().position()));
    host->StepSeconds(5.f);
    ASSERT_FALSE(station->isLock);

    engine::SceneObject* busPad = host->world().FindByPath("Layout1/UnlockGroups/BusStopArea/BusPad");
    ASSERT_NE(busPad, nullptr);
    auto* busStation = busPad->GetComponent<UnlockPad>();
    ASSERT_NE(busStation, nullptr);
    ASSERT_TRUE(busPad->activeInHierarchy()) << "the first desk opens the bus stop's group";
    host->StepSeconds(6.f);  // the camera shows the bus stop
    // Beside the pad, then onto it as a player walks.
    player->transform().SetPosition(busPad->transform().position() + engine::Vec3(0.f, 0.f, 4.f));
    host->StepFrames(2);
    ASSERT_TRUE(WalkTo(busPad->transform().position()));
    host->StepSeconds(8.f);
    EXPECT_FALSE(busStation->isLock) << "the bus costs " << busStation->unlockMoney
                                     << " more than the starter cash left";
    EXPECT_EQ(GameManager::totalUnlock, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FirstPadTest,
    ::testing::Values(FirstPad{"CheckInCounter", 0, 1,
                               "DeparturesTerminal/CheckInArea_1/CheckInCounter_1", -26.f,
                               "ArrivalsTerminal/ImmigrationArea_1/Immigration_1"},
                      FirstPad{"Immigration", 1, 1,
                               "ArrivalsTerminal/ImmigrationArea_1/Immigration_1", 103.f,
                               "DeparturesTerminal/CheckInArea_1/CheckInCounter_1"},
                      FirstPad{"ImmigrationLevel3", 3, 3,
                               "ArrivalsTerminal/ImmigrationArea_1/Immigration_1", 103.f,
                               "DeparturesTerminal/CheckInArea_1/CheckInCounter_1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
