#pragma once
// Haptics: one haptic tick of a kind, under a global on switch (the
// player's vibration setting). While switched off, Play does nothing. A
// caller may forbid the gamepad rumble that stands in for a phone's motor.

namespace engine {

enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact
};
inline constexpr int kHapticKindCount = 7;

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticKind kind, bool allowRumble = true) = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool active() const = 0;
};

}  // namespace engine
