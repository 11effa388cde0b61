/*
 * Builds game sounds in code from short lists of synth notes and keeps the finished clips by name.
 * Find returns a stored clip or has SynthesizeStandard make one, which it then stores; Add puts in
 * a clip made elsewhere under the same names. A recipe opens a Synth of fixed length, adds notes,
 * may filter and fade the mix, and ends with Build. The order matters, because filters and fades
 * act on what has been added so far. The ClipData choice goes through to the Synth, so a
 * length-only clip follows the same recipe and gets the same length.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>

#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace engine {
namespace {

constexpr int kRate = ClipLibrary::kStandardSampleRate;

// The 3 ms attack is a ramp of about 132 samples at 44100 Hz, so a note does not start with a jump
// that would be heard as a click.
Envelope Pluck(float decay = 0.08f, float sustain = 0.4f, float release = 0.05f) {
    return {0.003f, decay, sustain, release};
}

// Plays the notes of `run` one after another, then holds a chord built down from the last one;
// `run` must not be empty. The extra 0.4 s holds the chord's 0.35 s release plus the 0.05 s fade.
// With four notes, a step of 0.08 and a hold of 0.35 the clip lasts 0.32 + 0.35 + 0.4 = 1.07 s,
// and the chord has died away at 1.02 s.
std::unique_ptr<AudioClip> Fanfare(std::string name, const std::vector<int>& run, float step,
                                   float hold, ClipData data) {
    Synth s(kRate, step * static_cast<float>(run.size()) + hold + 0.4f, data);
    float t = 0;
    // A thin square and a rounder triangle sound together on the same pitch. The 0.05 s release
    // outlasts the gap of a tenth of a step, so neighbouring notes overlap slightly and the run
    // sounds joined.
    for (int n : run) {
        s.Add({.start = t,
               .duration = step * 0.9f,
               .frequency = NoteFrequency(n),
               .wave = Waveform::Square,
               .gain = 0.35f,
               .envelope = Pluck(),
               .duty = 0.25f});
        s.Add({.start = t,
               .duration = step * 0.9f,
               .frequency = NoteFrequency(n),
               .wave = Waveform::Triangle,
               .gain = 0.5f,
               .envelope = Pluck()});
        t += step;
    }
    // The offsets spell a major chord with its root doubled at the top: a last note of 84 gives
    // 72, 76, 79 and 84. By now `t` stands at the end of the run, so the chord follows without a
    // gap.
    const int top = run.back();
    for (int n : {top - 12, top - 8, top - 5, top})
        s.Add({.start = t,
               .duration = hold,
               .frequency = NoteFrequency(n),
               .wave = Waveform::Triangle,
               .gain = 0.4f,
               .envelope = {0.01f, 0.2f, 0.6f, 0.35f}});
    return s.LowPass(6000).FadeOut(0.05f).Build(std::move(name));
}

std::unique_ptr<AudioClip> Theme(ClipData data) {
    // One beat is 0.46875 s, which a float holds exactly. Sixteen beats make 7.5 s, or 330750
    // whole frames at 44100 Hz, so the loop keeps the tempo across its seam.
    constexpr float kBeat = 60.f / 128.f;
    constexpr int kBars = 4;
    Synth s(kRate, kBeat * 4 * kBars, data);
    const int roots[kBars] = {48, 43, 45, 41};  // C, G, Am, F
    // Semitones from each root up to its third: 4 makes the chord major, 3 makes it minor. The
    // fifth is 7 for all four chords and is written out in the chord loop.
    const int thirds[kBars] = {4, 4, 3, 4};
    // One eighth-note step per entry; -1 rests. A pentatonic hook over the chords.
    const int melody[32] = {72, -1, 76, 79, -1, 76, 72, -1, 74, -1, 79, 74, -1, 71, 74, -1,
                            76, -1, 72, 76, -1, 81, 79, -1, 77, -1, 76, 72, -1, 74, 72, -1};
    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = bar * 4 * kBeat;
        const int root = roots[bar];
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Eighth notes are half a beat, 0.234375 s, apart. The bass plays an octave below the
            // root on even steps and the root itself on odd ones, so a root of 48 alternates
            // between 36 and 48.
            const float t = barStart + eighth * kBeat / 2;
            // Octave-jumping bass.
            s.Add({.start = t,
                   .duration = kBeat * 0.35f,
                   .frequency = NoteFrequency(root - 12 + (eighth % 2 ? 12 : 0)),
                   .wave = Waveform::Square,
                   .gain = 0.22f,
                   .envelope = Pluck(0.1f, 0.5f, 0.03f)});
            if (eighth % 2 == 1) {
                // Chord stabs and a closed hat on the off-beats.
                for (int interval : {0, thirds[bar], 7})
                    s.Add({.start = t,
                           .duration = kBeat * 0.25f,
                           .frequency = NoteFrequency(root + 12 + interval),
                           .wave = Waveform::Triangle,
                           .gain = 0.12f,
                           .envelope = Pluck()});
                // Noise has no pitch, so no frequency is given. The decay to a sustain of 0 makes
                // it a tick rather than a hiss.
                s.Add({.start = t,
                       .duration = 0.02f,
                       .wave = Waveform::Noise,
                       .gain = 0.12f,
                       .envelope = {0.001f, 0.02f, 0.f, 0.01f}});
            }
        }
        // Four-on-the-floor kick.
        for (int beat = 0; beat < 4; ++beat)
            s.Add({.start = barStart + beat * kBeat,
                   .duration = 0.08f,
                   .frequency = 150,
                   .endFrequency = 45,
                   .wave = Waveform::Sine,
                   .gain = 0.7f,
                   .envelope = {0.001f, 0.08f, 0.3f, 0.04f}});
    }
    // The index is the time: entry 2 starts at 2 * 0.234375 = 0.46875 s. The 32 entries cover four
    // bars of eight, and rests must be skipped before the value is used as a note number.
    for (int step = 0; step < 32; ++step) {
        if (melody[step] < 0) continue;
        s.Add({.start = step * kBeat / 2,
               .duration = kBeat * 0.4f,
               .frequency = NoteFrequency(melody[step]),
               .wave = Waveform::Square,
               .gain = 0.16f,
               .envelope = Pluck(0.12f, 0.5f, 0.04f),
               .duty = 0.25f});
    }
    // The last bass note has died away at about 7.46 s, so the buffer's end at 7.5 s cuts no tail.
    // The filter wraps to match the seam, and there is no fade because it would be heard as a dip
    // on each loop.
    return s.LowPass(7000, true).Build("Theme", 0.7f);
}

}  // namespace

// Makes a new clip on every call and stores nothing; Find does the caching. Names must match
// exactly, including case. The list kStandardClipNames is not consulted here, so a new sound needs
// both a branch and an entry there.
std::unique_ptr<AudioClip> ClipLibrary::SynthesizeStandard(std::string_view name, ClipData data) {
    if (name == "Theme") return Theme(data);
    if (name == "Unlock") return Fanfare("Unlock", {72, 76, 79, 84}, 0.08f, 0.35f, data);
    if (name == "LevelComplete")
        return Fanfare("LevelComplete", {67, 72, 76, 79, 84, 88}, 0.13f, 0.8f, data);
    if (name == "Stack") {
        // The second note starts just as the first begins its 0.01 s release, and lies five
        // semitones higher (about 988 Hz, then 1319 Hz). It has died away at 0.22 s, before the
        // fade starts at 0.23 s.
        Synth s(kRate, 0.25f, data);
        s.Add({.start = 0,
               .duration = 0.05f,
               .frequency = NoteFrequency(83),
               .wave = Waveform::Square,
               .gain = 0.5f,
               .envelope = Pluck(0.03f, 0.6f, 0.01f)});
        s.Add({.start = 0.05f,
               .duration = 0.12f,
               .frequency = NoteFrequency(88),
               .wave = Waveform::Square,
               .gain = 0.5f,
               .envelope = Pluck(0.1f, 0.3f, 0.05f)});
        return s.LowPass(5000).FadeOut(0.02f).Build("Stack", 0.6f);
    }
    if (name == "DashUp") {
        // A sweep runs over duration plus release, here 0.08 s, so 1300 Hz is reached only as the
        // note dies away. When the release begins at 0.06 s the pitch is 600 + 700 * 0.75 = 1125
        // Hz.
        Synth s(kRate, 0.1f, data);
        s.Add({.start = 0,
               .duration = 0.06f,
               .frequency = 600,
               .endFrequency = 1300,
               .wave = Waveform::Square,
               .gain = 0.5f,
               .envelope = Pluck(0.04f, 0.4f, 0.02f)});
        return s.LowPass(4000).FadeOut(0.01f).Build("DashUp", 0.5f);
    }
    if (name == "Pop") {
        // The falling sine is the body and the 10 ms of noise gives it an attack. There is no
        // low-pass, which would dull that noise.
        Synth s(kRate, 0.12f, data);
        s.Add({.start = 0,
               .duration = 0.06f,
               .frequency = 900,
               .endFrequency = 250,
               .wave = Waveform::Sine,
               .gain = 1,
               .envelope = {0.002f, 0.05f, 0.3f, 0.03f}});
        s.Add({.start = 0,
               .duration = 0.01f,
               .wave = Waveform::Noise,
               .gain = 0.3f,
               .envelope = {0.001f, 0.01f, 0.f, 0.005f}});
        return s.FadeOut(0.01f).Build("Pop", 0.6f);
    }
    if (name == "Click") {
        // The sine's decay reaches its sustain of 0 at 10.5 ms, before the note's 12 ms are over,
        // so its release adds nothing. The noise is gone at 6 ms, which leaves the rest of the 40
        // ms silent and needs no fade.
        Synth s(kRate, 0.04f, data);
        s.Add({.start = 0,
               .duration = 0.012f,
               .frequency = 2200,
               .wave = Waveform::Sine,
               .gain = 0.8f,
               .envelope = {0.0005f, 0.01f, 0.f, 0.005f}});
        s.Add({.start = 0,
               .duration = 0.004f,
               .wave = Waveform::Noise,
               .gain = 0.4f,
               .envelope = {0.0005f, 0.004f, 0.f, 0.002f}});
        return s.Build("Click", 0.5f);
    }
    if (name == "Whoosh") {
        // The long attack makes the swell: the noise peaks at 0.25 s, eases to 0.8 of that by 0.3
        // s and is gone at 0.55 s.
        Synth s(kRate, 0.6f, data);
        s.Add({.start = 0,
               .duration = 0.3f,
               .wave = Waveform::Noise,
               .gain = 1,
               .envelope = {0.25f, 0.05f, 0.8f, 0.25f}});
        return s.LowPass(1200).FadeOut(0.02f).Build("Whoosh", 0.6f);
    }
    if (name == "Horn") {
        Synth s(kRate, 0.7f, data);
        // The two tones are about four semitones apart, a major third, and sound together.
        for (float f : {370.f, 466.f})
            s.Add({.start = 0,
                   .duration = 0.55f,
                   .frequency = f,
                   .wave = Waveform::Saw,
                   .gain = 0.5f,
                   .envelope = {0.01f, 0.05f, 0.9f, 0.08f}});
        return s.LowPass(1800).FadeOut(0.02f).Build("Horn", 0.7f);
    }
    if (name == "Engine") {
        // Whole periods of 55 and 110 Hz fill exactly one second, so the loop wraps cleanly.
        Synth s(kRate, 1.f, data);
        // With no attack, decay or release the level stays at 1 for the whole note. A ramp at
        // either end would pulse on each loop.
        const Envelope held{0.f, 0.f, 1.f, 0.f};
        s.Add({.start = 0,
               .duration = 1,
               .frequency = 55,
               .wave = Waveform::Saw,
               .gain = 0.6f,
               .envelope = held});
        s.Add({.start = 0,
               .duration = 1,
               .frequency = 110,
               .wave = Waveform::Square,
               .gain = 0.25f,
               .envelope = held});
        return s.LowPass(500, true).Build("Engine", 0.5f);
    }
    if (name == "Airplane") {
        Synth s(kRate, 2.f, data);
        const Envelope held{0.f, 0.f, 1.f, 0.f};
        s.Add({.start = 0, .duration = 2, .wave = Waveform::Noise, .gain = 1, .envelope = held});
        // Filtering before the tone is added shapes the noise alone. The 220 Hz sine goes in
        // afterwards unfiltered, and its 440 whole periods in 2 s meet at the loop's seam.
        s.LowPass(700, true);
        s.Add({.start = 0,
               .duration = 2,
               .frequency = 220,
               .wave = Waveform::Sine,
               .gain = 0.15f,
               .envelope = held});
        return s.Build("Airplane", 0.6f);
    }
    if (name == "AirplaneLanding") {
        // Whine and noise share one envelope, so they swell and fade as one sound. The sweep takes
        // 2.5 s with the release, passing 440 Hz halfway.
        Synth s(kRate, 2.6f, data);
        s.Add({.start = 0,
               .duration = 2.2f,
               .frequency = 700,
               .endFrequency = 180,
               .wave = Waveform::Saw,
               .gain = 0.3f,
               .envelope = {0.3f, 0.2f, 0.8f, 0.3f}});
        s.Add({.start = 0,
               .duration = 2.2f,
               .wave = Waveform::Noise,
               .gain = 0.5f,
               .envelope = {0.3f, 0.2f, 0.8f, 0.3f}});
        return s.LowPass(1500).FadeOut(0.05f).Build("AirplaneLanding", 0.6f);
    }
    if (name == "AirplaneTire") {
        // The noise is three times as strong as the tone, which only adds a falling squeal to the
        // scrape.
        Synth s(kRate, 0.5f, data);
        s.Add({.start = 0,
               .duration = 0.35f,
               .frequency = 1300,
               .endFrequency = 900,
               .wave = Waveform::Square,
               .gain = 0.2f,
               .envelope = {0.01f, 0.1f, 0.6f, 0.1f},
               .duty = 0.3f});
        s.Add({.start = 0,
               .duration = 0.35f,
               .wave = Waveform::Noise,
               .gain = 0.6f,
               .envelope = {0.005f, 0.1f, 0.5f, 0.1f}});
        return s.LowPass(3000).FadeOut(0.02f).Build("AirplaneTire", 0.6f);
    }
    if (name == "Confetti") {
        Synth s(kRate, 2.5f, data);
        // A fixed scatter of high pings; the pattern repeats every 0.5 s.
        const int pings[10] = {96, 100, 103, 98, 105, 101, 96, 103, 108, 100};
        // Each round keeps the same timing, with i % 3 shifting pings by 0, 6 or 12 ms to break up
        // the even beat. The pitches rotate by three places per round: round 0 opens on 96, round
        // 1 on 98.
        for (int round = 0; round < 5; ++round)
            for (int i = 0; i < 10; ++i)
                s.Add({.start = round * 0.5f + i * 0.047f + (i % 3) * 0.006f,
                       .duration = 0.03f,
                       .frequency = NoteFrequency(pings[(i + round * 3) % 10]),
                       .wave = Waveform::Sine,
                       .gain = 0.3f,
                       .envelope = {0.001f, 0.03f, 0.2f, 0.08f}});
        // The last ping starts at 2.423 s and would ring until 2.533 s, past the 2.5 s buffer. The
        // fade brings the cut end down to zero.
        return s.FadeOut(0.1f).Build("Confetti", 0.5f);
    }
    // Null tells Find that the name is unknown.
    return nullptr;
}

// The map's std::less<> allows the lookup by string_view without building a string. A name that is
// not found is not remembered, so a later Add under that name still works.
const AudioClip* ClipLibrary::Find(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto made = SynthesizeStandard(name, data_);
    if (!made) return nullptr;
    // The raw pointer is taken before the move empties `made`. Later insertions leave it valid,
    // since the map holds the clip through a unique_ptr.
    const AudioClip* clip = made.get();
    clips_.emplace(std::string(name), std::move(made));
    return clip;
}

// Takes ownership in every case, so a refused clip is destroyed. Only clips already in the map
// count as taken: a clip added as "Pop" before the first Find("Pop") is the one Find returns from
// then on.
const AudioClip* ClipLibrary::Add(std::unique_ptr<AudioClip> clip) {
    if (!clip) return nullptr;
    if (clips_.contains(clip->name())) {
        LogError("ClipLibrary: a clip named '" + clip->name() +
                 "' is already loaded; give the new clip another name");
        return nullptr;
    }
    const AudioClip* raw = clip.get();
    clips_.emplace(clip->name(), std::move(clip));
    return raw;
}

// The names come out sorted, as the map keeps them, and a standard clip is missing until it has
// been asked for.
std::vector<std::string> ClipLibrary::LoadedNames() const {
    std::vector<std::string> names;
    for (auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace engine
