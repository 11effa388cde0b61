#pragma once
// Mixer: the voices that are sounding and the code that sums them into a
// stereo float buffer. It is shared by two threads: the game thread starts,
// stops and changes voices; the audio device's thread calls Render. One
// mutex guards the voice table; Render holds it only while it sums one
// buffer, and game-side calls hold it for a few assignments.
//
// A voice plays one clip with a volume, a pitch (a resampling step, with
// linear interpolation) and a loop flag. A non-looping voice stops by itself
// when its position passes the clip's end. The mixer owns its voice table;
// voices refer to clips they do not own (see AudioClip). The global pause
// freezes every voice and renders silence; voices started while paused
// keep their place and sound once the pause ends.
//
// Without a device (headless) the silent back-end calls Advance, which moves
// every voice exactly as Render would, so the state matches a real run.

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

struct VoiceId {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return slot != UINT32_MAX; }
};

class Mixer {
public:
    static constexpr float kMaxPitch = 4.f;

    explicit Mixer(int sampleRate = 48000);

    // The output rate; the device sets it once it knows what it got.
    int sampleRate() const;
    void SetSampleRate(int rate);

    VoiceId CreateVoice();
    // Stops the voice and frees its slot; stale ids are ignored afterwards.
    void ReleaseVoice(VoiceId id);

    // Starts `clip` from its first sample (restarting a playing voice).
    void Play(VoiceId id, const AudioClip* clip, float volume, float pitch, bool loop);
    void Stop(VoiceId id);
    void SetVolume(VoiceId id, float volume);
    // Clamped to [0, kMaxPitch]; 0 holds the voice at its place.
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    bool IsPlaying(VoiceId id) const;
    // Seconds into the clip (clip time, not scaled by pitch).
    double Position(VoiceId id) const;

    void SetPaused(bool paused);
    bool paused() const;
    void SetMasterVolume(float volume);

    // Audio thread: writes `frames` interleaved stereo frames to `out`.
    void Render(float* out, int frames);
    // Silent back-end: moves every voice on by `frames` output frames.
    void Advance(int frames);
    // Output frames rendered or advanced so far (paused ones included).
    uint64_t framesMixed() const;
    int playingCount() const;

private:
    struct Voice {
        uint32_t generation = 0;
        bool used = false;
        bool playing = false;
        bool loop = false;
        const AudioClip* clip = nullptr;
        float volume = 1;
        float pitch = 1;
        double position = 0;  // in clip frames
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    double Step(const Voice& v) const;
    // Moves a voice by `frames` clip frames; stops or wraps it at the end.
    static void Move(Voice& v, double clipFrames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<uint32_t> free_;
    int sampleRate_;
    bool paused_ = false;
    float master_ = 1;
    uint64_t framesMixed_ = 0;
};

}  // namespace engine
