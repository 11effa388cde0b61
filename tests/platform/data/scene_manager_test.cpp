/*
 * Runs SceneManager inside a headless host and checks when a scene change takes effect, what
 * survives it and how failures are reported. The fixture writes a list of two good scenes and one
 * broken one, adds the manager to the world as a subsystem and loads the list, since scenes are
 * then addressed by index. Tests request a load directly, queued or in the background, and step
 * frames to let the latter two finish. In the scenes, the root "Old" marks the first and "New" the
 * second, so finding them by path tells which one is in the world.
 */
#include "platform/data/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "asset_dir.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "test_components.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        RegisterTestComponents(registry);
        // An entry is either a path, whose scene is then named after the file ("first"), or an
        // object with its own name. The broken scene does not stop the list from loading; its
        // fault shows when that scene is loaded.
        dir.Write(
            "scene_list.json",
            R"({"scenes": ["scenes/first.json", {"name": "Second", "file": "scenes/second.json"},
                                 "scenes/broken.json"]})");
        dir.Write("scenes/first.json",
                  R"({"objects": [{"name": "Old", "components": [{"type": "Watcher"}]}]})");
        // The watcher in the first root looks for the last root as it wakes.
        dir.Write("scenes/second.json", R"({"name": "Second", "objects": [
            {"name": "New", "components": [{"type": "Watcher", "lookFor": "Last"}]},
            {"name": "Last"}]})");
        dir.Write(
            "scenes/broken.json",
            R"({"objects": [{"name": "B", "components": [{"type": "Desk", "price": "x"}]}]})");
        // The host's world owns the manager and the fixture only borrows the pointer.
        manager = &host.world().AddSubsystem(
            std::make_unique<SceneManager>(host.world(), registry, dir.root()));
        // Swallows log lines, as some tests provoke errors, and keeps the previous sink so the
        // destructor can put it back for later tests.
        quiet = SetLogSink([](LogLevel, std::string_view) {});
        EXPECT_TRUE(manager->LoadSceneList()) << manager->error();
    }
    ~SceneManagerTest() override { SetLogSink(std::move(quiet)); }

    World& world() { return host.world(); }
    // The worker reads files in real time: frames alone may outrun it.
    bool StepUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so nothing is stepped if it already holds.
        // The 1 ms sleeps give the worker at least about 5 seconds before the wait gives up.
        for (int i = 0; i < 5000 && !done(); ++i) {
            host.StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Members are destroyed in reverse order, so the host and its manager go before the registry
    // and directory the manager was built from.
    ComponentRegistry registry;
    AssetDir dir;
    HeadlessHost host;
    SceneManager* manager = nullptr;
    LogSink quiet;
};

TEST_F(SceneManagerTest, ListNamesScenesByIndex) {
    ASSERT_EQ(manager->sceneCount(), 3);
    EXPECT_EQ(manager->scene(0).name, "first");
    EXPECT_EQ(manager->IndexOf("Second"), 1);
    EXPECT_EQ(manager->IndexOf("Missing"), -1);
}

TEST_F(SceneManagerTest, QueuedLoadSwapsAtFrameEndAndKeepsPersistentObjects) {
    ASSERT_TRUE(manager->LoadSceneNow(0));
    SceneObject& keeper = world().CreateObject("Keeper");
    Watcher& kept = keeper.AddComponent<Watcher>();
    // Without this mark the keeper would go with the old scene, as "Old" does.
    world().MarkPersistent(keeper);

    manager->LoadScene(1);
    EXPECT_NE(world().FindByPath("Old"), nullptr);  // nothing changes until the frame ends
    host.StepFrame();
    EXPECT_EQ(manager->activeSceneIndex(), 1);
    EXPECT_EQ(world().activeScene().buildIndex(), 1);
    EXPECT_EQ(world().FindByPath("Old"), nullptr);
    ASSERT_NE(world().FindByPath("New"), nullptr);
    EXPECT_NE(world().FindByPath("Keeper"), nullptr);

    auto* fresh = world().FindByPath("New")->GetComponent<Watcher>();
    EXPECT_TRUE(fresh->sawTarget);  // the whole scene was attached before it woke
    world().PostFocus(false);
    host.StepFrame();
    // The focus change is posted first and delivered in the next frame, exactly once to the new
    // watcher and to the one that survived the swap.
    EXPECT_EQ(fresh->focusEvents, 1);
    EXPECT_EQ(kept.focusEvents, 1);
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsUntilActivationIsAllowed) {
    ASSERT_TRUE(manager->LoadSceneNow(0));
    auto op = manager->LoadSceneAsync(1);
    // Set before any frame runs, so the load cannot activate first.
    op->SetAllowSceneActivation(false);
    // A finished load that waits for permission stays at 0.9; the last tenth belongs to
    // activation. The three extra frames show that time alone does not release it.
    ASSERT_TRUE(StepUntil([&] { return op->progress() >= 0.9f; }));
    host.StepFrames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(world().FindByPath("Old"), nullptr);

    op->SetAllowSceneActivation(true);
    host.StepFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(world().FindByPath("Old"), nullptr);
    EXPECT_NE(world().FindByPath("New"), nullptr);
}

TEST_F(SceneManagerTest, BadSceneKeepsTheRunningSceneAndReportsTheError) {
    ASSERT_TRUE(manager->LoadSceneNow(0));
    manager->LoadScene(2);
    host.StepFrame();
    EXPECT_EQ(manager->activeSceneIndex(), 0);
    EXPECT_NE(world().FindByPath("Old"), nullptr);
    EXPECT_THAT(manager->error(), HasSubstr("scenes/broken.json"));
    EXPECT_THAT(manager->error(), HasSubstr("Desk.price"));

    // The same bad file in the background reports through the operation: it ends as done and
    // failed, and the first scene stays.
    auto op = manager->LoadSceneAsync(2);
    ASSERT_TRUE(StepUntil([&] { return op->isDone(); }));
    EXPECT_TRUE(op->failed());
    EXPECT_THAT(op->error(), HasSubstr("object '/B'"));
    EXPECT_NE(world().FindByPath("Old"), nullptr);
}

TEST_F(SceneManagerTest, BadListAndIndexSayHowToFix) {
    EXPECT_FALSE(manager->LoadSceneNow(7));
    EXPECT_THAT(manager->error(), HasSubstr("no scene 7"));
    // A number is neither a path nor an object, so the message points at the entry by its index.
    dir.Write("bad_list.json", R"({"scenes": [3]})");
    EXPECT_FALSE(manager->LoadSceneList("bad_list.json"));
    EXPECT_THAT(manager->error(), HasSubstr("scenes[0]"));
}

}  // namespace
}  // namespace engine::testing
