#pragma once
// SoundConstants: the names game code passes to AudioManager::Play and Stop,
// so a typo is a compile error rather than a silent sound. "LevelComplete"
// is played by the HUD alone and has no constant.

namespace TAVRIN {

struct SoundConstants {
    static constexpr const char* Clip_Theme = "Theme";
    static constexpr const char* Clip_Unlock = "Unlock";
    static constexpr const char* Clip_DashUp = "DashUp";
    static constexpr const char* Clip_Stack = "Stack";
    static constexpr const char* Clip_Horn = "Horn";
    static constexpr const char* Clip_Airplane = "Airplane";
    static constexpr const char* Clip_AirplaneLanding = "AirplaneLanding";
    static constexpr const char* Clip_AirplaneTire = "AirplaneTire";
    static constexpr const char* Clip_Confetti = "Confetti";
    static constexpr const char* Clip_Engine = "Engine";
};

}  // namespace TAVRIN
