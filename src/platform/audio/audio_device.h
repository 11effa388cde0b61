#pragma once
// AudioDevice: where the Mixer's output goes. The SDL device pulls buffers
// from the mixer on SDL's audio thread; the silent device (headless) has no
// thread and moves the mixer on by the frame's real time in Pump. The Audio
// subsystem owns its device; a device refers to the mixer it was opened
// for, which outlives it.

#include <string>

namespace engine {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Output sample rate in Hz.
    virtual int sampleRate() const = 0;
    // A description for logs ("SDL pulseaudio, 48000 Hz stereo").
    virtual std::string description() const = 0;
    // Once a frame with the frame's real seconds; devices with their own
    // thread ignore it.
    virtual void Pump(float realSeconds) = 0;
};

}  // namespace engine
