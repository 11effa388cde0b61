/*
 * Draws notes into one mono buffer and turns it into a clip. Add mixes notes in, LowPass and
 * FadeOut rework the whole mix so far, and Build scales a copy to the wanted peak. In length-only
 * mode the buffer stays empty, so those steps change nothing and Build passes on just the frame
 * count. Noise notes share one generator state, so their samples depend on the order of the Add
 * calls.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

// The release falls from the level reached when the note ends, not from the sustain level, so a
// short note does not jump. With attack 0.003, decay 0.08 and sustain 0.4, a note of 0.072 s ends
// at about 0.48 and fades from there.
float EnvelopeLevel(const Envelope& e, float duration, float t) {
    if (t < 0) return 0;
    auto held = [&](float at) {
        if (e.attack > 0 && at < e.attack) return at / e.attack;
        const float afterAttack = at - e.attack;
        if (e.decay > 0 && afterAttack < e.decay)
            return 1.f + (e.sustain - 1.f) * (afterAttack / e.decay);
        return e.sustain;
    };
    if (t < duration) return held(t);
    if (e.release <= 0) return 0;
    const float r = (t - duration) / e.release;
    return r >= 1 ? 0.f : held(duration) * (1.f - r);
}

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz.
float NoteFrequency(int midiNote) {
    return 440.f * std::pow(2.f, (static_cast<float>(midiNote) - 69.f) / 12.f);
}

Synth::Synth(int sampleRate, float seconds, ClipData data) : sampleRate_(sampleRate) {
    if (sampleRate <= 0 || !(seconds > 0))
        throw std::invalid_argument(
            "Synth needs a positive sample rate and length (e.g. Synth(44100, 0.5f))");
    // Rounding up gives at least one frame, so an empty buffer can only mean length-only. The
    // count is set in both modes, which keeps their lengths equal.
    frameCount_ = static_cast<int>(std::ceil(seconds * sampleRate));
    if (data == ClipData::Samples) samples_.assign(static_cast<size_t>(frameCount_), 0.f);
}

float Synth::NextNoise() {
    // xorshift32: cheap, fixed-seed white noise in [-1, 1].
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    // Dividing by 2^31 and subtracting 1 maps the 32-bit state onto the range; a state of 2^31
    // gives 0.
    return static_cast<float>(noiseState_) / 2147483648.f - 1.f;
}

Synth& Synth::Add(const Note& n) {
    const float total = n.duration + n.envelope.release;
    // Without a positive end frequency the pitch stays constant.
    const float endFrequency = n.endFrequency > 0 ? n.endFrequency : n.frequency;
    const auto first = static_cast<size_t>(std::max(0.f, n.start) * sampleRate_);
    const auto count = static_cast<size_t>(total * sampleRate_);
    const float dt = 1.f / sampleRate_;
    // Adding up the phase step by step keeps the wave continuous while the frequency changes;
    // computing it from f * t would bend a sweep.
    double phase = 0;  // in periods
    // The size check cuts off a note that runs past the end and skips the loop entirely for an
    // empty buffer.
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        const float f = n.frequency + (endFrequency - n.frequency) * (total > 0 ? t / total : 0);
        const float p = static_cast<float>(phase - std::floor(phase));
        float v = 0;
        switch (n.wave) {
            case Waveform::Sine:
                v = std::sin(2 * std::numbers::pi_v<float> * p);
                break;
            case Waveform::Square:
                v = p < n.duty ? 1.f : -1.f;
                break;
            case Waveform::Triangle:
                // Starts at 1, crosses 0 at a quarter period and reaches -1 at half.
                v = 4.f * std::abs(p - 0.5f) - 1.f;
                break;
            case Waveform::Saw:
                v = 2.f * p - 1.f;
                break;
            case Waveform::Noise:
                v = NextNoise();
                break;
        }
        samples_[first + i] += v * n.gain * EnvelopeLevel(n.envelope, n.duration, t);
        phase += static_cast<double>(f) * dt;
    }
    return *this;
}

Synth& Synth::LowPass(float cutoffHz, bool wrap) {
    const float rc = 1.f / (2 * std::numbers::pi_v<float> * cutoffHz);
    const float dt = 1.f / sampleRate_;
    // The share of the gap to the input that the output closes per sample: about 0.15 for a 1200
    // Hz cutoff at 44100 Hz. A lower cutoff gives a smaller share and a duller sound.
    const float a = dt / (rc + dt);
    float y = 0;
    // A first pass that writes nothing brings the filter to its state at the end of the buffer.
    // The second pass starts from there, so a loop's start follows on from its end.
    if (wrap)
        for (float s : samples_) y += a * (s - y);
    for (float& s : samples_) s = y += a * (s - y);
    return *this;
}

Synth& Synth::FadeOut(float seconds) {
    const auto n = std::min(samples_.size(), static_cast<size_t>(seconds * sampleRate_));
    // Counts back from the end, so the very last sample is multiplied by 0. A fade longer than the
    // buffer covers all of it.
    for (size_t i = 0; i < n; ++i)
        samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
    return *this;
}

// Works on a copy, so the synth keeps its mix. A loudest sample of 1.4 with a peak of 0.7 halves
// everything; an all-silent mix is left alone to avoid dividing by zero.
std::unique_ptr<AudioClip> Synth::Build(std::string name, float peak) const {
    if (samples_.empty())
        return std::make_unique<AudioClip>(std::move(name), sampleRate_, frameCount_);
    float max = 0;
    for (float s : samples_) max = std::max(max, std::abs(s));
    std::vector<float> out = samples_;
    if (max > 0)
        for (float& s : out) s *= peak / max;
    return std::make_unique<AudioClip>(std::move(name), sampleRate_, std::move(out));
}

}  // namespace engine
