/*
 * Checks how many particles an effect has alive as time passes, and how playing, emitting and
 * stopped differ. A test takes a system from Make, sets its fields, calls Play and then moves the
 * host's clock on. Counts can be read right after Play because bursts at time 0 are emitted inside
 * that call.
 */
#include <gtest/gtest.h>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_presets.h"
#include "platform/render/particle_system.h"

namespace engine {
namespace {

// Each test gets a new fixture, and so its own host and world; the world owns what Make returns.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem& Make() {
        SceneObject& o = host.world().CreateObject("Effect");
        return o.AddComponent<ParticleSystem>();
    }
    HeadlessHost host;
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountsAtTheirTimes) {
    ParticleSystem& p = Make();
    p.duration = 1.f;
    p.bursts = {{0.f, 12}, {0.5f, 5}};
    // Equal ends of the range give each particle exactly 3 s. The steps below reach 0.4, 0.6, 1.2
    // and 3.7 s, so the count goes from 12 to 17, and to 0 once both bursts have expired.
    p.startLifetime = {3, 3};
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 0);
    p.Play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 12);
    host.StepSeconds(0.4f);
    EXPECT_EQ(p.particleCount(), 12);
    host.StepSeconds(0.2f);
    EXPECT_EQ(p.particleCount(), 17);
    host.StepSeconds(0.6f);
    EXPECT_FALSE(p.isEmitting()) << "a one-shot system stops emitting after its duration";
    EXPECT_TRUE(p.isPlaying()) << "still playing while its particles live";
    host.StepSeconds(2.5f);  // the 0.5 s burst dies at 3.5 s
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isStopped());
}

TEST_F(ParticleSystemTest, LoopingRateKeepsALiveCountUntilStopped) {
    ParticleSystem& p = Make();
    p.loop = true;
    p.duration = 0.5f;
    p.rateOverTime = 20;
    p.startLifetime = {1, 1};
    p.Play();
    // Three seconds is well past the 1 s lifetime, so births and deaths balance: 20 per second × 1
    // s = 20, give or take a step's worth.
    host.StepSeconds(3.f);
    // Steady state: rate × lifetime particles alive.
    EXPECT_NEAR(p.particleCount(), 20, 2);
    EXPECT_TRUE(p.isPlaying());
    p.Stop();
    // Stop ends isPlaying() at once, even with particles alive, unlike a one-shot system that runs
    // out by itself.
    EXPECT_FALSE(p.isPlaying());
    EXPECT_GT(p.particleCount(), 0) << "Stop lets live particles finish";
    host.StepSeconds(1.1f);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopWithClearAndChildrenEmptiesTheWholeEffect) {
    ParticleSystem& parent = Make();
    SceneObject& childObject = host.world().CreateObject("Child", &parent.object());
    ParticleSystem& child = childObject.AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {&parent, &child}) {
        p->loop = true;
        p->bursts = {{0, 7}};
    }
    parent.Play();
    EXPECT_EQ(child.particleCount(), 7) << "Play reaches child systems";
    parent.Stop(true, true);
    EXPECT_EQ(parent.particleCount() + child.particleCount(), 0);
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem& p = Make();
    p.maxParticles = 10;
    p.bursts = {{0, 50}};
    p.Play();
    // The burst of 50 is cut to the 10 free places, not dropped.
    EXPECT_EQ(p.particleCount(), 10);
}

TEST_F(ParticleSystemTest, PresetsAreKnownByNameAndEmit) {
    for (const char* name : {"Confetti", "TyreSmoke", "EmojiBurst", "WaitingMark", "ThumbsUp"}) {
        ParticleSystem& p = Make();
        ASSERT_TRUE(ParticlePresets::Apply(p, name)) << name;
        p.Play();
        host.StepSeconds(0.3f);
        EXPECT_GT(p.particleCount(), 0) << name;
    }
    ParticleSystem& p = Make();
    EXPECT_FALSE(ParticlePresets::Apply(p, "Fireworks"));
}

TEST_F(ParticleSystemTest, PlayOnWakeStartsWhenTheObjectJoinsTheWorld) {
    auto tree = std::make_unique<SceneObject>("Smoke");
    ParticleSystem& p = tree->AddComponent<ParticleSystem>();
    ParticlePresets::TyreSmoke(p);
    p.playOnAwake = true;
    EXPECT_FALSE(p.isPlaying()) << "a detached template does not play";
    // Instantiate copies the template, so the copy has to be asked; p still refers to the detached
    // one.
    SceneObject& live = host.world().Instantiate(*tree);
    EXPECT_TRUE(live.GetComponent<ParticleSystem>()->isPlaying());
}

}  // namespace
}  // namespace engine
