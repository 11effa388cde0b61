#pragma once
// ClipLibrary: the named clips a world can play. It owns every clip in it;
// sources refer to clips by pointer, which stays valid for the library's
// life. The standard clips below are synthesized in code the first time
// they are asked for, so a run pays only for the sounds it uses. A library
// made LengthOnly (a silent run's) synthesizes none: its standard clips are
// length-only (see AudioClip), the same lengths as the sounding ones.
//
// Standard clips (name: what it sounds like):
//   "Theme"            looping upbeat theme, 128 bpm, four bars (7.5 s)
//   "Unlock"           rising four-note fanfare with a held chord
//   "LevelComplete"    longer fanfare ending on a held octave
//   "Stack"            two-note coin chime (items joining a stack, cash)
//   "DashUp"           short rising blip (a payment step)
//   "Pop"              soft pop with a falling pitch
//   "Click"            dry interface click
//   "Whoosh"           filtered noise swell
//   "Horn"             two-tone vehicle horn
//   "Engine"           looping low engine hum (pitch follows the throttle)
//   "Airplane"         looping jet roar
//   "AirplaneLanding"  falling jet whine
//   "AirplaneTire"     tyre screech on touchdown
//   "Confetti"         sparkling pings for the celebration

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

class ClipLibrary {
public:
    static constexpr int kStandardSampleRate = 44100;
    static constexpr std::array<std::string_view, 14> kStandardClipNames = {
        "Theme",    "Unlock",          "LevelComplete", "Stack",   "DashUp",
        "Pop",      "Click",           "Whoosh",        "Horn",    "Engine",
        "Airplane", "AirplaneLanding", "AirplaneTire",  "Confetti"};

    explicit ClipLibrary(ClipData data = ClipData::Samples) : data_(data) {}

    // The clip called `name` (a standard one is synthesized on first use),
    // or null when there is no such clip.
    const AudioClip* Find(std::string_view name);
    // Adds a clip made elsewhere. A name already in the library is refused
    // (returns null) so that no playing voice loses its clip.
    const AudioClip* Add(std::unique_ptr<AudioClip> clip);
    // Names of the clips made so far.
    std::vector<std::string> LoadedNames() const;

    // Synthesizes a standard clip by name (null for other names); the
    // library calls this, tests and tools may too.
    static std::unique_ptr<AudioClip> SynthesizeStandard(std::string_view name,
                                                         ClipData data = ClipData::Samples);
    ClipData data() const { return data_; }

private:
    ClipData data_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace engine
