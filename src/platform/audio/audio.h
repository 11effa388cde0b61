#pragma once
// Audio: the engine subsystem that plays sound. It owns the mixer, the
// output device (SDL in a window, silent when headless) and the library of
// named clips; AudioSource behaviours find it through their world and drive
// mixer voices. Once a frame, after the late steps, it pumps the device: the
// silent one moves every voice on by the frame's real seconds, so isPlaying
// and positions match a run with sound.
//
// The global pause (the player's sound switch) lives here: SetPaused(true)
// silences and freezes every voice; sources started meanwhile wait and
// sound when the pause ends.

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/mixer.h"
#include "platform/core/subsystem.h"

namespace engine {

class World;

class Audio : public Subsystem {
public:
    // Headless: no sound, same state. Its standard clips are length-only,
    // as no one hears them.
    static std::unique_ptr<Audio> CreateSilent(int sampleRate = 48000);
    // SDL output; null with `error` filled when no device opens.
    static std::unique_ptr<Audio> CreateWithDevice(std::string* error);
    // SDL output, or silent with a logged warning when no device opens (a
    // window run on a machine without sound keeps working).
    static std::unique_ptr<Audio> CreateForWindow();
    // The world's Audio; a silent one is added first when it has none, so
    // worlds built for tests need no set-up to use sources. An app adds its
    // Audio before loading scenes, since adding a subsystem while the world
    // walks its subsystems (in their hooks) is not allowed.
    static Audio& Of(World& world);

    ~Audio() override;

    Mixer& mixer() { return mixer_; }
    ClipLibrary& clips() { return clips_; }
    const AudioDevice& device() const { return *device_; }

    void SetPaused(bool paused) { mixer_.SetPaused(paused); }
    bool paused() const { return mixer_.paused(); }
    void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }

    void OnDraw(World& world) override;

private:
    explicit Audio(ClipData clips) : clips_(clips) {}

    // Declared before the device so that the device (and its thread) goes first.
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    ClipLibrary clips_;
};

}  // namespace engine
