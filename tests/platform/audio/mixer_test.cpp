/*
 * Checks the mixer's arithmetic without a device: clips are played on voices, time is moved on,
 * and samples or positions are compared with worked-out values. Render moves time and returns
 * interleaved stereo, while Advance moves it without output, and both must end a clip at the same
 * point. At this rate one frame is a millisecond, so frame counts read as times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

namespace engine {
namespace {

constexpr int kRate = 1000;  // a small rate keeps the arithmetic readable

// With every sample equal, the expected output does not depend on where in the clip a voice
// stands.
AudioClip Constant(float value, int frames) {
    return AudioClip("c", kRate, std::vector<float>(static_cast<size_t>(frames), value));
}

// Frame n has its left sample at index 2n and its right one at 2n + 1.
std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    m.Render(out.data(), frames);
    return out;
}

TEST(MixerTest, TwoVoicesSumAndAStoppedVoiceFallsSilent) {
    Mixer m(kRate);
    AudioClip a = Constant(0.25f, 1000), b = Constant(0.5f, 1000);
    VoiceId va = m.CreateVoice(), vb = m.CreateVoice();
    m.Play(va, &a, 1.f, 1.f, false);
    m.Play(vb, &b, 0.5f, 1.f, false);
    auto both = Render(m, 10);
    EXPECT_FLOAT_EQ(both[0], 0.5f);   // 0.25 + 0.5 * 0.5, left
    EXPECT_FLOAT_EQ(both[19], 0.5f);  // right channel too
    m.Stop(vb);
    // Index 4 is the left sample of the third frame, so the stop must have taken full effect by
    // then.
    EXPECT_FLOAT_EQ(Render(m, 10)[4], 0.25f);
    m.Stop(va);
    EXPECT_FLOAT_EQ(Render(m, 10)[4], 0.f);
}

TEST(MixerTest, PitchResamplesWithInterpolation) {
    Mixer m(kRate);
    AudioClip ramp("ramp", kRate, {0.f, 0.2f, 0.4f, 0.6f});
    VoiceId v = m.CreateVoice();
    // Half pitch moves half a clip sample per output frame: positions 0, 0.5, 1 and 1.5 give 0,
    // 0.1, 0.2 and 0.3.
    m.Play(v, &ramp, 1.f, 0.5f, false);
    auto out = Render(m, 4);
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    EXPECT_NEAR(out[2], 0.1f, 1e-6);  // half-way between the first two samples
    EXPECT_NEAR(out[4], 0.2f, 1e-6);
    EXPECT_NEAR(out[6], 0.3f, 1e-6);
}

// A one-second clip ends after 1 / pitch seconds of output; a loop never
// ends. A length-only clip keeps the same time, rendered as silence.
TEST(MixerTest, AClipEndsAfterItsLengthOverPitchUnlessItLoops) {
    struct Case {
        float pitch;
        bool loop;
        int endsAfterFrames;  // 0: still playing after 5 s
    };
    const Case cases[] = {
        {1.f, false, 1000}, {2.f, false, 500}, {0.5f, false, 2000}, {1.f, true, 0}, {2.f, true, 0}};
    const AudioClip sounding = Constant(0.1f, 1000);
    const AudioClip lengthOnly("c", kRate, 1000);
    for (const Case& c : cases) {
        for (const AudioClip* clip : {&sounding, &lengthOnly}) {
            SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop
                                            << (clip->hasSamples() ? "" : " length only"));
            // Each case runs for both clips and both ways of moving time, with a new mixer each
            // time so that no position carries over.
            for (bool render : {false, true}) {
                Mixer m(kRate);
                VoiceId v = m.CreateVoice();
                m.Play(v, clip, 1.f, c.pitch, c.loop);
                const float heard = clip->hasSamples() ? 0.1f : 0.f;
                auto step = [&](int frames) {
                    if (render)
                        EXPECT_FLOAT_EQ(Render(m, frames)[0], heard);
                    else
                        m.Advance(frames);
                };
                if (c.endsAfterFrames == 0) {
                    step(5000);
                    EXPECT_TRUE(m.IsPlaying(v));
                    // Position wraps with the loop: 5000 frames cover this one-second clip five
                    // times at pitch 1 and ten times at pitch 2.
                    EXPECT_LT(m.Position(v), 1.0);
                } else {
                    // Stops two frames short of the end and then goes one past it, for example 998
                    // and 1001, which leaves room for rounding at the boundary. The last step
                    // still begins inside the clip, so its first sample is heard.
                    step(c.endsAfterFrames - 2);
                    EXPECT_TRUE(m.IsPlaying(v)) << (render ? "render" : "advance");
                    step(3);
                    EXPECT_FALSE(m.IsPlaying(v)) << (render ? "render" : "advance");
                }
            }
        }
    }
}

TEST(MixerTest, PlayRestartsFromTheStart) {
    Mixer m(kRate);
    AudioClip clip = Constant(0.1f, 1000);
    VoiceId v = m.CreateVoice();
    m.Play(v, &clip, 1.f, 1.f, false);
    m.Advance(600);
    EXPECT_NEAR(m.Position(v), 0.6, 1e-9);
    m.Play(v, &clip, 1.f, 1.f, false);
    EXPECT_EQ(m.Position(v), 0.0);
    // Without the restart the voice would now stand at 1200 frames, past the clip's 1000.
    m.Advance(600);
    EXPECT_TRUE(m.IsPlaying(v)) << "a restarted clip plays its whole length again";
}

TEST(MixerTest, PauseFreezesVoicesAndRendersSilence) {
    Mixer m(kRate);
    AudioClip clip = Constant(0.3f, 1000);
    VoiceId v = m.CreateVoice();
    // The pause is set first, so Play has to accept the voice without moving it.
    m.SetPaused(true);
    m.Play(v, &clip, 1.f, 1.f, false);
    EXPECT_FLOAT_EQ(Render(m, 10)[0], 0.f);
    m.Advance(5000);
    EXPECT_TRUE(m.IsPlaying(v)) << "a source started while paused waits";
    EXPECT_EQ(m.Position(v), 0.0);
    m.SetPaused(false);
    EXPECT_FLOAT_EQ(Render(m, 10)[0], 0.3f);
}

TEST(MixerTest, AReleasedVoiceIdGoesStaleWhenItsSlotIsReused) {
    Mixer m(kRate);
    AudioClip clip = Constant(0.3f, 1000);
    VoiceId old = m.CreateVoice();
    m.ReleaseVoice(old);
    VoiceId fresh = m.CreateVoice();
    // Unless the slot is really reused, the checks below would prove nothing about stale ids.
    ASSERT_EQ(fresh.slot, old.slot);
    m.Play(old, &clip, 1.f, 1.f, false);
    EXPECT_FALSE(m.IsPlaying(fresh)) << "a stale id must not start the slot's new owner";
    EXPECT_EQ(m.playingCount(), 0);
}

}  // namespace
}  // namespace engine
