#pragma once
// SilentAudioDevice: the headless back-end. It produces no sound but moves
// the mixer on by the frame's real seconds (fixed in headless runs), so that
// sources report the same isPlaying and positions a window run would.

#include "platform/audio/audio_device.h"

namespace engine {

class SilentAudioDevice : public AudioDevice {
public:
    SilentAudioDevice(Mixer& mixer, int sampleRate = 48000);

    int sampleRate() const override { return sampleRate_; }
    std::string description() const override;
    void Pump(float realSeconds) override;

private:
    Mixer* mixer_;
    int sampleRate_;
    double owed_ = 0;  // fraction of a frame carried to the next pump
};

}  // namespace engine
