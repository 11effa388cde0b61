#include "platform/audio/audio_clip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {
    if (sampleRate_ <= 0)
        throw std::invalid_argument("AudioClip '" + name_ +
                                    "': the sample rate must be positive (e.g. 44100)");
}

}  // namespace engine
