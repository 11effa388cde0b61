/*
 * Builds clips from samples or from a bare frame count, and throws on a sample rate of zero or
 * less.
 */
#include "platform/audio/audio_clip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      samples_(std::move(samples)),
      frameCount_(static_cast<int>(samples_.size())) {
    // The message uses name_ because the parameter has been moved from.
    if (sampleRate_ <= 0)
        throw std::invalid_argument("AudioClip '" + name_ +
                                    "': the sample rate must be positive (e.g. 44100)");
}

AudioClip::AudioClip(std::string name, int sampleRate, int frameCount)
    : AudioClip(std::move(name), sampleRate, std::vector<float>()) {
    if (frameCount < 0)
        throw std::invalid_argument("AudioClip '" + name_ +
                                    "': the frame count must not be negative");
    // Replaces the zero that the delegated constructor took from its empty sample vector.
    frameCount_ = frameCount;
}

}  // namespace engine
