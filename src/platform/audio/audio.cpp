/*
 * Builds the Audio subsystem around either an SDL or a silent device and supplies it to a world.
 * The Audio object is made before its device, because the device is opened on that object's mixer.
 */
#include "platform/audio/audio.h"

#include "platform/audio/sdl_audio_device.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

std::unique_ptr<Audio> Audio::CreateSilent(int sampleRate) {
    std::unique_ptr<Audio> audio(new Audio(ClipData::LengthOnly));
    audio->device_ = std::make_unique<SilentAudioDevice>(audio->mixer_, sampleRate);
    return audio;
}

std::unique_ptr<Audio> Audio::CreateWithDevice(std::string* error) {
    std::unique_ptr<Audio> audio(new Audio(ClipData::Samples));
    audio->device_ = SdlAudioDevice::Open(audio->mixer_, error);
    if (!audio->device_) return nullptr;
    LogInfo("Audio: " + audio->device_->description());
    return audio;
}

std::unique_ptr<Audio> Audio::CreateForWindow() {
    std::string error;
    if (auto audio = CreateWithDevice(&error)) return audio;
    LogWarning("Audio: " + error + "; playing silently");
    return CreateSilent();
}

Audio& Audio::Of(World& world) {
    if (Audio* audio = world.GetSubsystem<Audio>()) return *audio;
    return world.AddSubsystem(CreateSilent());
}

// Members are destroyed in reverse order of declaration, so clips_ would go before device_.
// Resetting the device first ends its playback while the clips still exist.
Audio::~Audio() {
    device_.reset();
}

void Audio::OnDraw(World& world) {
    device_->Pump(world.clock().unscaledDeltaTime());
}

}  // namespace engine
