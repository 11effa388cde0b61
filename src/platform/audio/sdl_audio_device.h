#pragma once
// SdlAudioDevice: the window back-end. It opens SDL's default output as
// float32 stereo, asking for 48 kHz and accepting the device's own rate, and SDL's
// audio thread calls the mixer (which must outlive the device) for every buffer. Opening
// initialises SDL's audio subsystem (reference counted by SDL) and closing releases it.
//
// The driver is SDL's choice; SDL_AUDIODRIVER picks one (tests use "disk"
// with SDL_DISKAUDIOFILE to capture the mix in a file).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the device and starts it; null with `error` filled when SDL
    // has no usable audio output.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, std::string* error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sampleRate() const override { return sampleRate_; }
    std::string description() const override;
    void Pump(float) override {}

private:
    SdlAudioDevice(uint32_t device, int sampleRate, std::string driver);
    static void Callback(void* user, uint8_t* stream, int bytes);

    uint32_t device_;
    int sampleRate_;
    std::string driver_;
};

}  // namespace engine
