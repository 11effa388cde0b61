/*
 * Steps sources through a headless world and checks when they stop, restart, hold or refuse to
 * play, then examines the clip library's own output. The source tests share one half-second clip
 * that the host's audio library owns, and time passes for them only when the host is stepped. The
 * library tests need no world: they read synthesized samples and compare them with the length-only
 * kind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_source.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/data/component_registry.h"

namespace engine {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the host's world exists by now; clip keeps
    // only the raw pointer to what the library took over.
    AudioSourceTest() {
        // 0.5 s of a quiet tone at the library's rate.
        clip =
            Audio::Of(host.world())
                .clips()
                .Add(std::make_unique<AudioClip>("Half", 44100, std::vector<float>(22050, 0.1f)));
    }
    // Each call adds a new object, so a test can hold several independent sources that share the
    // one clip.
    AudioSource& MakeSource() {
        auto& o = host.world().CreateObject("Speaker");
        auto& s = o.AddComponent<AudioSource>();
        s.SetClip(clip);
        return s;
    }
    HeadlessHost host;
    const AudioClip* clip = nullptr;
};

TEST_F(AudioSourceTest, ANonLoopingClipStopsAfterItsLengthOfRealTime) {
    AudioSource& s = MakeSource();
    host.world().clock().SetTimeScale(0);  // audio runs on real time, not game time
    s.Play();
    host.StepSeconds(0.45f);
    EXPECT_TRUE(s.isPlaying());
    // The tolerance is a little more than one frame of 1/60 s (0.0167).
    EXPECT_NEAR(s.time(), 0.45f, 0.02f);
    host.StepSeconds(0.1f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PitchShortensTheClipAndLoopKeepsItGoing) {
    AudioSource& fast = MakeSource();
    AudioSource& looped = MakeSource();
    fast.SetPitch(2);
    looped.SetLoop(true);
    fast.Play();
    looped.Play();
    host.StepSeconds(0.3f);
    EXPECT_FALSE(fast.isPlaying()) << "0.5 s at pitch 2 lasts 0.25 s";
    host.StepSeconds(1.f);
    EXPECT_TRUE(looped.isPlaying());
    // After 1.3 s in all the clip has wrapped twice, so the time must be a place within it and not
    // the total played.
    EXPECT_LT(looped.time(), 0.5f);
}

TEST_F(AudioSourceTest, PlayRestartsAndHidingStops) {
    AudioSource& s = MakeSource();
    s.Play();
    host.StepSeconds(0.3f);
    s.Play();
    EXPECT_EQ(s.time(), 0.f);
    // Without the restart the clip would have ended at 0.5 s, before the 0.6 s reached here.
    host.StepSeconds(0.3f);
    EXPECT_TRUE(s.isPlaying()) << "the restart plays the full 0.5 s again";
    s.object().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();  // refused with a warning: a hidden source cannot play
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseHoldsSourcesThatStillCountAsPlaying) {
    AudioSource& s = MakeSource();
    // Pausing comes before Play, so the source starts out held; the 2 s that follow would
    // otherwise cover the clip four times.
    Audio::Of(host.world()).SetPaused(true);
    s.Play();
    host.StepSeconds(2.f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.f);
    Audio::Of(host.world()).SetPaused(false);
    host.StepSeconds(0.6f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ARegisteredSourceFromDataResolvesItsClipOnWakeUp) {
    ComponentRegistry registry;
    RegisterAudioComponents(registry);
    auto component = registry.Create("AudioSource");
    ASSERT_NE(component, nullptr);
    // Address gives an untyped pointer, so each cast must name the field's exact type.
    const FieldList& fields = *registry.Fields("AudioSource");
    *static_cast<std::string*>(fields.Find("clip")->Address(component.get())) = "Stack";
    *static_cast<bool*>(fields.Find("playOnAwake")->Address(component.get())) = true;
    auto tree = std::make_unique<SceneObject>("Jingle");
    auto& s = static_cast<AudioSource&>(tree->AddComponent(std::move(component)));
    // Adoption wakes the component, which looks up the clip by name and starts it, so both fields
    // have to be set before this call.
    host.world().Adopt(std::move(tree));
    ASSERT_NE(s.clip(), nullptr);
    EXPECT_EQ(s.clip()->name(), "Stack");
    EXPECT_TRUE(s.isPlaying());
}

TEST(ClipLibraryTest, EveryStandardClipIsAudibleAndWithinRange) {
    for (auto name : ClipLibrary::kStandardClipNames) {
        SCOPED_TRACE(std::string(name));
        auto clip = ClipLibrary::SynthesizeStandard(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        float peak = 0;
        for (float v : clip->samples()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 1.f);
    }
    // An unknown name gives null, not a substitute clip.
    EXPECT_EQ(ClipLibrary::SynthesizeStandard("NoSuchClip"), nullptr);
}

// A silent run's library makes no samples, yet every clip lasts exactly as
// long as the sounding one, so voices stop on the same frame.
TEST(ClipLibraryTest, ASilentLibraryKeepsTheLengthsWithoutTheSamples) {
    ClipLibrary silent(ClipData::LengthOnly);
    for (auto name : ClipLibrary::kStandardClipNames) {
        SCOPED_TRACE(std::string(name));
        auto sounding = ClipLibrary::SynthesizeStandard(name);
        const AudioClip* clip = silent.Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->hasSamples());
        EXPECT_TRUE(clip->samples().empty());
        EXPECT_EQ(clip->frameCount(), sounding->frameCount());
        EXPECT_EQ(clip->sampleRate(), sounding->sampleRate());
        EXPECT_EQ(clip->name(), name);
    }
    EXPECT_FALSE(Audio::CreateSilent()->clips().Find("Theme")->hasSamples());
}

TEST(ClipLibraryTest, TheEngineHumWrapsWithoutAJump) {
    auto engine = ClipLibrary::SynthesizeStandard("Engine");
    auto s = engine->samples();
    float largestStep = 0;
    // The largest step between neighbouring samples measures how fast the wave normally moves; the
    // jump from last sample to first is then held to about twice that.
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), 2 * largestStep + 0.02f);
}

}  // namespace
}  // namespace engine
