/*
 * Gives a scene object one mixer voice and keeps the settings that the voice plays with. Waking
 * finds the world's Audio and creates the voice; until then setters only store their values, and
 * Play passes the stored values on. A null audio_ marks a source without a voice, so the methods
 * check it before they touch the mixer.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace engine {

// Only settings are copied. The voice stays with the original, and the copy creates its own when
// it wakes.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf(other),
      clip_(other.clip_),
      clipName_(other.clipName_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() {
    ReleaseVoice();
}

void AudioSource::DeclareFields(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clipName_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_);
}

void AudioSource::OnWake() {
    World* w = world();
    audio_ = &Audio::Of(*w);
    // The voice must exist before the clip is set and played, since both steps act on it. A clip
    // already set by pointer takes precedence over looking up the name.
    voice_ = audio_->mixer().CreateVoice();
    if (!clip_ && !clipName_.empty()) SetClip(std::string_view(clipName_));
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

void AudioSource::ReleaseVoice() {
    if (audio_) audio_->mixer().ReleaseVoice(voice_);
    // Clearing audio_ makes a second call do nothing, so OnDestroy and the destructor can both
    // release.
    audio_ = nullptr;
    voice_ = {};
}

void AudioSource::SetClip(const AudioClip* clip) {
    // Setting the current clip again leaves it playing; a different one, or null, stops the voice
    // first.
    if (clip == clip_) return;
    Stop();
    clip_ = clip;
    clipName_ = clip ? clip->name() : std::string();
}

bool AudioSource::SetClip(std::string_view name) {
    World* w = world();
    if (!w) {
        LogError("AudioSource on '" + object().path() + "': clip '" + std::string(name) +
                 "' can only be looked up once the object is in a world; set the clip field "
                 "instead and it is resolved on wake-up");
        return false;
    }
    // A failed lookup returns before anything changes, so the source keeps its present clip and
    // goes on playing it.
    const AudioClip* found = Audio::Of(*w).clips().Find(name);
    if (!found) {
        std::string known;
        for (auto n : ClipLibrary::kStandardClipNames)
            known += (known.empty() ? "" : ", ") + std::string(n);
        LogError("AudioSource on '" + object().path() + "': no clip named '" + std::string(name) +
                 "'; use a standard clip (" + known + ") or add the clip to the ClipLibrary first");
        return false;
    }
    SetClip(found);
    return true;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::max(volume, 0.f);
    if (audio_) audio_->mixer().SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    // A negative pitch becomes 0, so -0.5 is stored and sent as 0.
    pitch_ = std::clamp(pitch, 0.f, Mixer::kMaxPitch);
    if (audio_) audio_->mixer().SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (audio_) audio_->mixer().SetLoop(voice_, loop_);
}

void AudioSource::Play() {
    if (!audio_ || !isActiveAndEnabled()) {
        LogWarning("AudioSource on '" + object().path() +
                   "' cannot play while its object is hidden, disabled or not in a world; show "
                   "it first");
        return;
    }
    if (!clip_) {
        LogWarning("AudioSource on '" + object().path() + "' has no clip to play; set its clip");
        return;
    }
    audio_->mixer().Play(voice_, clip_, volume_, pitch_, loop_);
}

void AudioSource::Stop() {
    if (audio_) audio_->mixer().Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return audio_ && audio_->mixer().IsPlaying(voice_);
}

float AudioSource::time() const {
    return audio_ ? static_cast<float>(audio_->mixer().Position(voice_)) : 0.f;
}

}  // namespace engine
