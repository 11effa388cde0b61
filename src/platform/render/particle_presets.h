#pragma once
// ParticlePresets: the settings of the game's effects, applied to a
// ParticleSystem (usually right after adding it to a template object).
// Each preset replaces the emission, shape, colour and texture settings.

#include <string_view>

namespace engine {

class ParticleSystem;

class ParticlePresets {
public:
    // A one-shot burst of tumbling coloured paper shooting up and falling.
    static void Confetti(ParticleSystem& p);
    // Grey puffs that grow and fade, emitted while playing (loops).
    static void TyreSmoke(ParticleSystem& p);
    // A few emoji faces popping up and floating away (texture: an emoji name).
    static void EmojiBurst(ParticleSystem& p, std::string_view emojiTexture = "EmojiHappy");
    // One speech bubble bobbing above a waiting traveller (loops).
    static void WaitingMark(ParticleSystem& p);
    // A thumbs-up that pops up once and fades.
    static void ThumbsUp(ParticleSystem& p);
    // By name ("Confetti", "TyreSmoke", "EmojiBurst", "WaitingMark",
    // "ThumbsUp"); false for an unknown name.
    static bool Apply(ParticleSystem& p, std::string_view preset);
};

}  // namespace engine
