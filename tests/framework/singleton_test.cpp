/*
 * Pins down which component becomes the instance of a Singleton type. The first to wake claims it,
 * a later one has its object destroyed at the next frame without its own OnAwake running, and once
 * the instance is destroyed the next component made takes over. Manager counts its wake-ups to
 * make this visible.
 */
#include <gtest/gtest.h>

#include "framework/singleton.h"
#include "platform/core/headless_host.h"

namespace {

struct Manager : engine::ComponentOf<Manager, Singleton<Manager>> {
    static constexpr std::string_view kTypeName = "Manager";
    int awakeCalls = 0;
    void OnAwake() override {
        Singleton::OnAwake();
        ++awakeCalls;
    }
};

TEST(Singleton, SecondObjectDestroysItselfAndTheFirstKeepsTheInstance) {
    engine::HeadlessHost host;
    auto& first = host.world().CreateObject("First").AddComponent<Manager>();
    auto& secondObject = host.world().CreateObject("Second");
    auto& second = secondObject.AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_EQ(first.awakeCalls, 1);
    EXPECT_EQ(second.awakeCalls, 0) << "the newcomer's OnAwake does not run";
    EXPECT_EQ(first._transform, &first.transform());
    // Taken before the step because the frame frees the object, after which secondObject and
    // second dangle.
    auto handle = secondObject.handle();
    host.StepFrame();
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(Manager::Instance(), &first);
}

TEST(Singleton, PersistentInstanceSurvivesASceneChangeAndAGoneOneIsReplaced) {
    engine::HeadlessHost host;
    // Built outside the world so that the flag is set before Adopt; a component added to an object
    // already in the world wakes at once, as awakeCalls shows in the test above.
    auto tree = std::make_unique<engine::SceneObject>("Keeper");
    tree->AddComponent<Manager>()._dontDestroyOnLoad = true;
    host.world().Adopt(std::move(tree));
    Manager* kept = Manager::Instance();
    host.world().ResetActiveScene("Next", 1);
    EXPECT_EQ(Manager::Instance(), kept);
    EXPECT_EQ(kept->object().scene(), &host.world().persistentScene());

    host.world().Destroy(kept->object());
    host.StepFrame();
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto& fresh = host.world().CreateObject("Fresh").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &fresh);
}

}  // namespace
