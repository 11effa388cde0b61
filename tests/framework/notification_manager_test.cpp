// Local notifications: scheduled when the game goes away, gone when it is
// back, read back from the stand-in's record in the data folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "framework/framework_components.h"
#include "framework/notification_manager.h"
#include "platform/core/headless_host.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_loader.h"
#include "platform/services/services.h"

namespace {

using TAVRIN::FireTime;
using TAVRIN::NotificationManager;

// The folder lives as long as the test, while Launch replaces the world. What one launch leaves in
// the record is therefore there for the next one to find.
class NotificationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("notification_test_") + info->name());
        // The folder is removed and not made again here, so each test starts with no record at
        // all.
        std::filesystem::remove_all(dir);
        RegisterFrameworkComponents(registry);
    }
    void TearDown() override {
        host.reset();
        std::filesystem::remove_all(dir);
    }

    // A process start: a world with the services and the shipped manager.
    void Launch() {
        // The old world must be gone before the new manager appears. Otherwise the new one would
        // find an instance already in place and remove itself as a duplicate.
        host.reset();
        host = std::make_unique<engine::HeadlessHost>();
        // The services are added before the manager, which depends on them to register its channel
        // and to schedule.
        host->world().AddSubsystem(std::make_unique<engine::Services>(dir, false));
        AddManager();
        host->StepFrames(1);
    }
    NotificationManager& AddManager() {
        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        auto tree = loader.LoadTemplate("templates/notification_manager.json");
        // The pointer is taken before the tree is handed over. Adopting moves the ownership and
        // not the object, so it stays valid afterwards.
        auto* manager = tree->GetComponent<NotificationManager>();
        host->world().Adopt(std::move(tree));
        return *manager;
    }
    // The file is read anew on each call, so the tests see what was really written. Parsing throws
    // if there is no file.
    nlohmann::json Record() const {
        std::ifstream in(dir / engine::Services::kNotificationsFile);
        return nlohmann::json::parse(in);
    }
    size_t Pending() const { return Record()["notifications"].size(); }
    engine::World& world() { return host->world(); }

    std::filesystem::path dir;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(NotificationManagerTest, GoingAwaySchedulesOneRepeatingNotificationPerDelay) {
    // The messages are picked at random, so the seed makes a run repeatable. The checks themselves
    // accept any of the configured titles.
    engine::GameRandom().Seed(7);
    Launch();
    NotificationManager* manager = NotificationManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->notificationFireTimes.size(), 3u);
    EXPECT_EQ(Pending(), 0u);
    const auto channels = Record()["channels"];
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0]["id"], "channel_tavrin");
    EXPECT_EQ(channels[0]["name"], "Default Channel");
    EXPECT_EQ(channels[0]["description"], "Generic Notifications");
    EXPECT_EQ(channels[0]["importance"], 4);

    using namespace std::chrono;
    // The clock is read on both sides of the call. Each fire time must lie between the two
    // readings plus its delay, with one more second allowed for rounding: for two hours, from
    // before + 7200 to after + 7201.
    const auto before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    world().DispatchPause(true);
    const auto after = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();

    const auto sent = Record()["notifications"];
    ASSERT_EQ(sent.size(), 3u);
    std::set<std::string> titles;
    for (const auto& n : manager->notifications) titles.insert(n.title);
    // In seconds these are 7200, 28800 and 86400. Each serves both as the delay to the first
    // notification and as the interval between repeats.
    const int64_t hours[] = {2, 8, 24};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const int64_t delay = hours[i] * 3600;
        EXPECT_EQ(sent[i]["repeatSeconds"], delay);
        EXPECT_GE(sent[i]["fireTime"].get<int64_t>(), before + delay);
        EXPECT_LE(sent[i]["fireTime"].get<int64_t>(), after + delay + 1);
        EXPECT_EQ(sent[i]["channel"], "channel_tavrin");
        EXPECT_EQ(sent[i]["largeIcon"], "ic_large");
        EXPECT_TRUE(titles.count(sent[i]["title"].get<std::string>()));
        EXPECT_FALSE(sent[i]["text"].get<std::string>().empty());
    }

    world().DispatchPause(false);
    EXPECT_EQ(Pending(), 0u) << "coming back removes them all";
}

TEST_F(NotificationManagerTest, LeavingSchedulesOnceAndTheFirstSignOfReturnCancels) {
    // Focus and background come in either order, going and coming back.
    struct Case {
        bool focusFirstOut, focusFirstBack;
    };
    // All four orders are run, because the manager may not rely on which signal comes first.
    for (const Case c :
         {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string("out ") + (c.focusFirstOut ? "focus" : "pause") + ", back " +
                     (c.focusFirstBack ? "focus" : "pause"));
        // A new launch for each order also clears the three notifications left by the last
        // departure of the round before.
        Launch();
        auto out = [&](bool focus) {
            if (focus) {
                world().DispatchFocus(false);
            } else {
                world().DispatchPause(true);
            }
        };
        auto back = [&](bool focus) {
            if (focus) {
                world().DispatchFocus(true);
            } else {
                world().DispatchPause(false);
            }
        };
        out(c.focusFirstOut);
        EXPECT_EQ(Pending(), 3u);
        // The second signal belongs to the same departure, so the count must stay at three and not
        // become six.
        out(!c.focusFirstOut);
        EXPECT_EQ(Pending(), 3u) << "still away: nothing twice";
        // One signal of return is enough, even though the other has not yet arrived.
        back(c.focusFirstBack);
        EXPECT_EQ(Pending(), 0u);
        back(!c.focusFirstBack);
        EXPECT_EQ(Pending(), 0u);
        // Shows that the return has reset the manager, so that it can schedule again.
        out(c.focusFirstOut);
        EXPECT_EQ(Pending(), 3u) << "and again on the next departure";
    }
}

TEST_F(NotificationManagerTest, ANewLaunchClearsWhatTheLastOneLeftPending) {
    Launch();
    world().DispatchPause(true);
    ASSERT_EQ(Pending(), 3u);
    // No return signal is sent in between, so it is the new launch itself that has to clear the
    // old record.
    Launch();  // killed in the background, then started again
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(NotificationManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsWorking) {
    Launch();
    NotificationManager* first = NotificationManager::Instance();
    NotificationManager& second = AddManager();
    engine::SceneObject* secondObject = &second.object();
    // Checked before any frame runs, while the object still exists and can be asked.
    EXPECT_TRUE(secondObject->pendingDestroy());
    host->StepFrames(2);
    // The duplicate's destruction must not clear the shared instance, which still belongs to the
    // first manager.
    EXPECT_EQ(NotificationManager::Instance(), first);
    world().DispatchPause(true);
    // Three and not six: the removed manager no longer reacts to the pause.
    EXPECT_EQ(Pending(), 3u);
}

TEST_F(NotificationManagerTest, ADelayIsTheSumOfItsPartsForTheFirstFireAndTheRepeat) {
    // The parts are 30 minutes and 1 hour, which add up to 90 minutes.
    const FireTime f{0, 30, 1};
    // The same instant is passed in and subtracted again, so the result does not depend on when
    // the test runs.
    const auto now = FireTime::Clock::now();
    EXPECT_EQ(f.GetRepeatInterval(), std::chrono::minutes(90));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(f.GetFireTime(now) - now),
              std::chrono::minutes(90));
}

}  // namespace
