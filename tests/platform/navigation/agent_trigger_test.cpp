/*
 * Walks a navigation agent with a capsule into a box trigger and checks that the trigger reports
 * it once, by name, at first contact. Pad collects the names, while a capsule without an agent
 * stands inside it from the start to show that such a body is not reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"

namespace engine::testing {
namespace {

struct Pad : ComponentOf<Pad, Behaviour> {
    static constexpr std::string_view kTypeName = "Pad";
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.object().name()); }
};

using AgentTriggerTest = NavWorld;

TEST_F(AgentTriggerTest, WalkingAgentEntersATriggerVolume) {
    Floor(Vec3(0), Vec2(30, 30));
    // Built before the pad and the statue exist, so neither can shape the mesh the agent walks on.
    BuildOrFail();
    SceneObject& padObject = world.CreateObject("Pad");
    padObject.transform().SetPosition(Vec3(5, 0.5f, 0));
    padObject.AddComponent<BoxCollider>().isTrigger = true;
    Pad& pad = padObject.AddComponent<Pad>();

    // A body with no mover inside the pad counts for nothing.
    SceneObject& statue = world.CreateObject("Statue");
    statue.transform().SetPosition(Vec3(5, 0, 0));
    statue.AddComponent<CapsuleCollider>().center = Vec3(0, 1, 0);

    NavAgent& walker = Agent(Vec3(-5, 0, 0), "Traveller");
    walker.object().AddComponent<CapsuleCollider>().center = Vec3(0, 1, 0);
    // Half a second with the statue inside the pad and the walker still far off.
    host.StepFrames(30);
    EXPECT_TRUE(pad.entered.empty());
    // The goal lies beyond the pad, so the path leads through it.
    walker.SetDestination(Vec3(10, 0, 0));
    ASSERT_TRUE(host.StepUntil([&] { return !pad.entered.empty(); }, 10 * 60));
    EXPECT_EQ(pad.entered, std::vector<std::string>{"Traveller"});
    // Half the box and the capsule's radius, 0.5 each, put the agent's centre at x 4. The
    // tolerance leaves room for what it covers in a frame.
    EXPECT_NEAR(walker.transform().position().x, 5 - 0.5f - 0.5f, 0.2f)
        << "entered as the capsule touched the pad";
}

}  // namespace
}  // namespace engine::testing
