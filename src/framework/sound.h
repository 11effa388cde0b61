#pragma once
// Sound: one named entry of the audio manager's sound list, as the scene
// configures it (name, clip, volume, pitch, loop), plus the audio source the
// manager makes for it at set-up. The clip is named: it is looked up in the
// world's clip library, where the engine synthesizes the standard sounds.
//
// A plain record. `source` refers to a component on the manager's object,
// which owns it; copies of the record carry the pointer but the manager
// replaces it with a fresh source of its own at set-up.

#include <string>
#include <string_view>

#include "platform/core/fields.h"

namespace engine {
class AudioSource;
}

struct Sound {
    static constexpr std::string_view kTypeName = "Sound";

    // What game code plays it by; compared exactly.
    std::string name;
    // A clip of the world's ClipLibrary, by name.
    std::string clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    // Made by the manager at set-up; not scene data.
    engine::AudioSource* source = nullptr;

    static void DeclareFields(engine::Fields<Sound>& f) {
        f.Field("name", &Sound::name)
            .Field("clip", &Sound::clip)
            .Field("volume", &Sound::volume)
            .Field("pitch", &Sound::pitch)
            .Field("loop", &Sound::loop);
    }
};
