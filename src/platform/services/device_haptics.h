#pragma once
// DeviceHaptics: the desktop's haptics. Every haptic played while active is
// counted per kind; when rumble is on and SDL's game controller subsystem
// is running, the first attached controller also rumbles briefly (stronger
// for the heavier kinds). It opens that controller itself and closes it on
// destruction or when it is unplugged.

#include <array>
#include <cstddef>

#include "platform/services/haptics.h"

namespace engine {

class DeviceHaptics : public Haptics {
public:
    explicit DeviceHaptics(bool rumble) : rumble_(rumble) {}
    ~DeviceHaptics() override;
    DeviceHaptics(const DeviceHaptics&) = delete;
    DeviceHaptics& operator=(const DeviceHaptics&) = delete;

    void Play(HapticKind kind, bool allowRumble = true) override;
    void SetActive(bool active) override { active_ = active; }
    bool active() const override { return active_; }

    int count(HapticKind kind) const { return counts_[static_cast<size_t>(kind)]; }
    int total() const;
    int rumbles() const { return rumbles_; }

private:
    void Rumble(HapticKind kind);

    bool rumble_;
    bool active_ = true;
    std::array<int, kHapticKindCount> counts_{};
    int rumbles_ = 0;
    void* controller_ = nullptr;  // SDL_GameController*
};

}  // namespace engine
