#pragma once
// An AudioClip is an immutable buffer of mono float PCM samples at its own
// sample rate, with a name for lookups. The ClipLibrary owns the standard
// clips; sources and mixer voices refer to a clip by plain pointer, so a clip
// must outlive every voice that plays it (library clips live as long as the
// Audio subsystem).
//
// A clip may also be length only: its frame count and rate without the
// samples. A silent run (headless) keeps its clips that way, since nothing
// there ever hears them and their lengths are all that decide when a voice
// stops; the mixer plays such a clip as silence.

#include <span>
#include <string>
#include <vector>

namespace engine {

// What a maker of clips keeps: the samples, or only how many there are.
enum class ClipData { Samples, LengthOnly };

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // A length-only clip of `frameCount` frames.
    AudioClip(std::string name, int sampleRate, int frameCount);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int frameCount() const { return frameCount_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(frameCount_) / sampleRate_; }
    // Empty for a length-only clip.
    std::span<const float> samples() const { return samples_; }
    bool hasSamples() const { return !samples_.empty() || frameCount_ == 0; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    int frameCount_;
};

}  // namespace engine
