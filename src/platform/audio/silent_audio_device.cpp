/*
 * Stands in for a sound device by turning elapsed time into output frames and advancing the mixer
 * by them.
 */
#include "platform/audio/silent_audio_device.h"

#include <cmath>

#include "platform/audio/mixer.h"

namespace engine {

SilentAudioDevice::SilentAudioDevice(Mixer& mixer, int sampleRate)
    : mixer_(&mixer), sampleRate_(sampleRate > 0 ? sampleRate : 48000) {
    mixer_->SetSampleRate(sampleRate_);
}

std::string SilentAudioDevice::description() const {
    return "silent, " + std::to_string(sampleRate_) + " Hz";
}

void SilentAudioDevice::Pump(float realSeconds) {
    // Written this way to reject NaN too, which would stay in owed_ for good.
    if (!(realSeconds > 0)) return;
    owed_ += static_cast<double>(realSeconds) * sampleRate_;
    // Advance takes whole frames, so the rest is carried over: at 48000 Hz, two pumps of 1/256 s
    // owe 187.5 frames each and advance 187, then 188.
    const double whole = std::floor(owed_);
    owed_ -= whole;
    mixer_->Advance(static_cast<int>(whole));
}

}  // namespace engine
