#pragma once
// An AudioClip is an immutable buffer of mono float PCM samples at its own
// sample rate, with a name for lookups. The ClipLibrary owns the standard
// clips; sources and mixer voices refer to a clip by plain pointer, so a clip
// must outlive every voice that plays it (library clips live as long as the
// Audio subsystem).

#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int frameCount() const { return static_cast<int>(samples_.size()); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples_.size()) / sampleRate_; }
    std::span<const float> samples() const { return samples_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace engine
