#pragma once
// AudioSource: a behaviour that plays one clip at a time with a volume, a
// pitch and a loop flag. Play starts the clip from its beginning, also when
// it is already playing, so two plays of one source never overlap; Stop
// silences it. isPlaying turns false by itself when a clip that does not
// loop has played to its end (as the device consumes samples in a window, by
// real time when headless).
//
// The source owns one voice of its world's mixer from wake-up to destroy;
// it refers to its clip, which the world's ClipLibrary owns. In scene data
// the clip is given by name ("clip": "Stack") and looked up on wake-up.
// Hiding the object stops the sound.

#include <string>
#include <string_view>

#include "platform/audio/mixer.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"

namespace engine {

class Audio;
class AudioClip;

class AudioSource : public ComponentOf<AudioSource, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "AudioSource";

    AudioSource() = default;
    // A copy carries the settings, never the voice.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClip* clip() const { return clip_; }
    // Changing the clip stops what is playing; the next Play uses the new one.
    void SetClip(const AudioClip* clip);
    // Looks the clip up in the world's library; false (and an error naming
    // the clip) when the library has no such clip or the source is detached.
    bool SetClip(std::string_view name);
    const std::string& clipName() const { return clipName_; }

    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Playback speed: 2 is an octave up and twice as fast; clamped to [0, 4].
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void OnWake() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void DeclareFields(Fields<AudioSource>& f);

private:
    void ReleaseVoice();

    Audio* audio_ = nullptr;  // the world's, from wake-up to destroy
    VoiceId voice_;
    const AudioClip* clip_ = nullptr;
    std::string clipName_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
};

}  // namespace engine
