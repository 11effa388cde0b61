/*
 * Plays two looping tones through SDL's disk driver, stops one, and reads the written file back to
 * see what really came out. The test thread paces itself by the mixer's frame count, since the
 * device does the mixing. Destroying the audio object completes the file, after which the left
 * channel is cut into windows and each is measured for both frequencies.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"

namespace engine {
namespace {

// Power of one frequency in a window of mono samples (Goertzel).
float ToneLevel(const std::vector<float>& mono, size_t begin, size_t count, float hz, int rate) {
    // The phase the tone advances in one sample; the recurrence below needs only its cosine, so
    // one pass over the window is enough.
    const float w = 2 * std::numbers::pi_v<float> * hz / static_cast<float>(rate);
    const float coeff = 2 * std::cos(w);
    float s1 = 0, s2 = 0;
    for (size_t i = begin; i < begin + count; ++i) {
        const float s0 = mono[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Rounding can leave this slightly below zero when the tone is absent, hence the clamp before
    // the root.
    const float power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.f)) / static_cast<float>(count);  // amplitude
}

// One second holds a whole number of cycles for a whole-number hz, so the loop joins without a
// click.
std::unique_ptr<AudioClip> Tone(std::string name, float hz) {
    std::vector<float> s(44100);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / 44100);
    return std::make_unique<AudioClip>(std::move(name), 44100, std::move(s));
}

// Gives up after ten seconds and returns false, so a device that never asks for sound fails the
// test and does not hang it.
bool WaitForFrames(Mixer& m, uint64_t frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m.framesMixed() < frames) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// SDL's "disk" driver writes the mixed output to a file, so the real
// callback path can be checked without a sound card.
TEST(DiskOutputTest, TwoSourcesMixAndAStoppedOneFallsSilent) {
    const auto file = std::filesystem::path(AIRPORT_BINARY_DIR) / "disk_output_test.raw";
    // Output left from an earlier run must not be measured as this one's.
    std::filesystem::remove(file);
    // SDL reads both variables while it opens audio, so they must be set before the device is
    // created.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    auto audio = Audio::CreateWithDevice(&error);
    if (!audio) GTEST_SKIP() << "SDL's disk audio driver is not available: " << error;
    const int rate = audio->device().sampleRate();
    Mixer& m = audio->mixer();
    const AudioClip* low = audio->clips().Add(Tone("Low", 440));
    const AudioClip* high = audio->clips().Add(Tone("High", 1000));
    VoiceId a = m.CreateVoice(), b = m.CreateVoice();
    m.Play(a, low, 1.f, 1.f, true);
    m.Play(b, high, 1.f, 1.f, true);
    // Counted from the present total, so frames mixed before Play don't shorten the wait. At 44100
    // Hz a quarter second is 11025 frames, or ten full windows, where the checks ask for four.
    ASSERT_TRUE(WaitForFrames(m, m.framesMixed() + rate / 4));
    m.Stop(b);
    ASSERT_TRUE(WaitForFrames(m, m.framesMixed() + rate / 4));
    audio.reset();  // closes the device and flushes the file

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stereo frame is two interleaved floats, 8 bytes; the copy takes the first of each pair.
    std::vector<float> left(bytes.size() / (2 * sizeof(float)));
    for (size_t i = 0; i < left.size(); ++i)
        std::memcpy(&left[i], bytes.data() + i * 2 * sizeof(float), sizeof(float));
    ASSERT_GT(left.size(), static_cast<size_t>(rate / 2)) << "the disk file holds too little";

    // Classify windows: both tones, the low tone alone, or neither.
    constexpr size_t kWindow = 1024;
    int both = 0, lowAlone = 0, highAfterStop = 0;
    float peakBoth = 0, peakAlone = 0;
    for (size_t at = 0; at + kWindow <= left.size(); at += kWindow) {
        const float lowLevel = ToneLevel(left, at, kWindow, 440, rate);
        const float highLevel = ToneLevel(left, at, kWindow, 1000, rate);
        float peak = 0;
        for (size_t i = at; i < at + kWindow; ++i) peak = std::max(peak, std::abs(left[i]));
        // A window that straddles the stop can match neither branch: half a window of the high
        // tone measures about 0.25, between 0.02 and 0.4.
        if (lowLevel > 0.4f && highLevel > 0.4f) {
            ++both;
            peakBoth = std::max(peakBoth, peak);
            // Windows come in time order, so both tones after a low-only window would mean the
            // stopped one came back.
            if (lowAlone > 0) ++highAfterStop;
        } else if (lowLevel > 0.4f && highLevel < 0.02f) {
            ++lowAlone;
            peakAlone = std::max(peakAlone, peak);
        }
    }
    EXPECT_GE(both, 4) << "both sources should sound together";
    EXPECT_GE(lowAlone, 4) << "after Stop only the other source should sound";
    EXPECT_EQ(highAfterStop, 0) << "a stopped source must stay silent";
    EXPECT_GT(peakBoth, 0.8f) << "two 0.5 tones add up to nearly 1";
    EXPECT_LT(peakAlone, 0.55f);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
