#pragma once
// Synth: a tiny additive note renderer that turns a list of notes into an
// AudioClip, so every sound of the game is made in code. A note is one
// oscillator (sine, square, triangle, saw or noise) with a frequency glide,
// a gain and an ADSR envelope, placed at a start time in the clip. Notes are
// summed, then the clip is normalised to a peak level.
//
// Noise comes from the synth's own fixed-seed generator, never from the
// game's random source, so building clips does not change a seeded run.
//
//   Synth s(44100, 0.3f);
//   s.Add({.start = 0, .duration = 0.1f, .frequency = 880, .wave = Waveform::Square});
//   std::unique_ptr<AudioClip> blip = s.Build("Blip");

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain is a level 0..1. The release
// starts at the note's end, so a note sounds for duration + release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

struct Note {
    float start = 0;         // seconds into the clip
    float duration = 0.1f;   // seconds before the release begins
    float frequency = 440;   // Hz at the start
    float endFrequency = 0;  // Hz at the end of duration + release; 0 keeps `frequency`
    Waveform wave = Waveform::Sine;
    float gain = 1;
    Envelope envelope{};
    float duty = 0.5f;  // square waves: fraction of the period spent high
};

class Synth {
public:
    // A silent clip of `seconds` at `sampleRate` to add notes into. Made
    // LengthOnly, the synth holds no buffer: notes and filters do nothing
    // and Build gives a length-only clip of the same frame count.
    Synth(int sampleRate, float seconds, ClipData data = ClipData::Samples);

    Synth& Add(const Note& note);
    // A one-pole low-pass over the whole buffer (softens noise and squares).
    // For a loop, `wrap` starts the filter in the state the clip's end
    // leaves it, so the filtered loop still joins up.
    Synth& LowPass(float cutoffHz, bool wrap = false);
    // Fades the last `seconds` to silence so a one-shot ends without a click.
    Synth& FadeOut(float seconds);

    // Normalises to `peak` (0..1) and returns the clip. A loop should be
    // built from notes that fit inside the clip so that it wraps cleanly.
    std::unique_ptr<AudioClip> Build(std::string name, float peak = 0.8f) const;

    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }

private:
    float NextNoise();

    int sampleRate_;
    int frameCount_;
    std::vector<float> samples_;  // empty when length only
    uint32_t noiseState_ = 0x9E3779B9u;
};

// Envelope level at `t` seconds into a note of `duration` (0 after the release).
float EnvelopeLevel(const Envelope& e, float duration, float t);

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(int midiNote);

}  // namespace engine
