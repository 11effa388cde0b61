/*
 * Keeps a table of voices and adds the playing ones into a stereo buffer, or moves them on without
 * sound. A caller gets an id from CreateVoice, starts it with Play and gives it back with
 * ReleaseVoice, while Render or Advance moves it through its clip. An id holds a slot and a
 * generation, so an old id cannot reach a slot's next user. Public methods take the mutex and then
 * use Find, Step and Move, which take no lock themselves. The mutex is not recursive, so a method
 * holding it must not call another that locks.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_clip.h"

namespace engine {

// The rate must stay above zero because Step divides by it; SetSampleRate ignores other values for
// the same reason.
Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

int Mixer::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

void Mixer::SetSampleRate(int rate) {
    std::lock_guard lock(mutex_);
    if (rate > 0) sampleRate_ = rate;
}

// The caller must hold the mutex and drop the pointer before releasing it, since CreateVoice can
// grow the vector and move the voices. A default id fails the range test, and a released or reused
// slot gives null.
Mixer::Voice* Mixer::Find(VoiceId id) {
    if (id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    return v.used && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

VoiceId Mixer::CreateVoice() {
    std::lock_guard lock(mutex_);
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(voices_.size());
        voices_.emplace_back();
    }
    Voice& v = voices_[slot];
    // Saved first because the reset below clears it. The first user of slot 0 gets generation 1
    // and the next gets 2, so the id {0, 1} then finds nothing. No voice in use has generation 0
    // until the counter wraps.
    const uint32_t generation = v.generation + 1;
    v = Voice{};
    v.generation = generation;
    v.used = true;
    return {slot, generation};
}

void Mixer::ReleaseVoice(VoiceId id) {
    std::lock_guard lock(mutex_);
    // A second release of the same id finds nothing, so a slot cannot enter the free list twice
    // and be handed to two owners.
    if (Voice* v = Find(id)) {
        v->used = false;
        v->playing = false;
        v->clip = nullptr;
        free_.push_back(id.slot);
    }
}

void Mixer::Play(VoiceId id, const AudioClip* clip, float volume, float pitch, bool loop) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    v->clip = clip;
    v->volume = std::max(volume, 0.f);
    v->pitch = std::clamp(pitch, 0.f, kMaxPitch);
    v->loop = loop;
    v->position = 0;
    // A null or empty clip leaves the voice silent. A playing voice therefore has a clip with at
    // least one frame, which Step, Move and Render rely on without checking.
    v->playing = clip && clip->frameCount() > 0;
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->playing = false;
        v->position = 0;
    }
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = std::max(volume, 0.f);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->pitch = std::clamp(pitch, 0.f, kMaxPitch);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->loop = loop;
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->playing;
}

double Mixer::Position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    // Position counts clip frames, so the clip's own rate turns it into seconds: frame 22050 of a
    // 44100 Hz clip is 0.5 s at any pitch.
    return v && v->clip ? v->position / v->clip->sampleRate() : 0.0;
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::max(volume, 0.f);
}

uint64_t Mixer::framesMixed() const {
    std::lock_guard lock(mutex_);
    return framesMixed_;
}

int Mixer::playingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.used && v.playing; }));
}

// Clip frames per output frame. A 44100 Hz clip on a 48000 Hz output steps 0.91875 at pitch 1 and
// 1.8375 at pitch 2.
double Mixer::Step(const Voice& v) const {
    return static_cast<double>(v.pitch) * v.clip->sampleRate() / sampleRate_;
}

void Mixer::Move(Voice& v, double clipFrames) {
    const double length = v.clip->frameCount();
    v.position += clipFrames;
    if (v.position < length) return;
    if (v.loop) {
        // One move can pass the end several times when Advance covers many frames, so a single
        // subtraction would not do. With a length of 100, position 90 plus 230 gives 320 and wraps
        // to 20.
        v.position = std::fmod(v.position, length);
    } else {
        v.playing = false;
        v.position = 0;
    }
}

void Mixer::Render(float* out, int frames) {
    // Cleared before taking the lock, which keeps the lock short and leaves silence in place if
    // the mixer is paused.
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    std::lock_guard lock(mutex_);
    framesMixed_ += static_cast<uint64_t>(frames);
    if (paused_) return;
    for (Voice& v : voices_) {
        if (!v.used || !v.playing) continue;
        if (!v.clip->hasSamples()) {
            // A length-only clip sounds as silence for as long as it lasts.
            Move(v, Step(v) * frames);
            continue;
        }
        const float* data = v.clip->samples().data();
        const int n = v.clip->frameCount();
        const double step = Step(v);
        // The lock is held for the whole buffer, so a change of volume, pitch or loop is heard
        // from the next buffer on.
        const float gain = v.volume * master_;
        for (int i = 0; i < frames && v.playing; ++i) {
            // Move keeps the position below the length, so `at` is a valid index. Position 2.25
            // gives frame 2 plus a quarter of the way to frame 3. After the last frame a loop
            // blends into frame 0, while a single play repeats the last frame rather than read
            // past the end.
            const int at = static_cast<int>(v.position);
            const float frac = static_cast<float>(v.position - at);
            const int next = at + 1 < n ? at + 1 : (v.loop ? 0 : at);
            const float s = (data[at] + (data[next] - data[at]) * frac) * gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
            Move(v, step);
        }
    }
    // Limits the finished sum, not each voice: 0.7 and 0.6 together make 1.3, which becomes 1.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void Mixer::Advance(int frames) {
    std::lock_guard lock(mutex_);
    framesMixed_ += static_cast<uint64_t>(frames);
    if (paused_) return;
    // One multiplication covers all the frames, as no samples are needed.
    for (Voice& v : voices_)
        if (v.used && v.playing) Move(v, Step(v) * frames);
}

}  // namespace engine
