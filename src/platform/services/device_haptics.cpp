/*
 * Counts haptics per kind and turns them into short gamepad rumbles through SDL. Play does the
 * counting and the on/off checks, then Rumble finds a controller, keeps it for later calls and
 * sends the strength for that kind.
 */
#include "platform/services/device_haptics.h"

#include <SDL2/SDL.h>

#include <numeric>

namespace engine {

DeviceHaptics::~DeviceHaptics() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
}

int DeviceHaptics::total() const {
    return std::accumulate(counts_.begin(), counts_.end(), 0);
}

void DeviceHaptics::Play(HapticKind kind, bool allowRumble) {
    if (!active_) return;
    ++counts_[static_cast<size_t>(kind)];
    if (rumble_ && allowRumble) Rumble(kind);
}

void DeviceHaptics::Rumble(HapticKind kind) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    auto* pad = static_cast<SDL_GameController*>(controller_);
    // An unplugged pad is closed first, so the search below can pick another one in the same call.
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    for (int i = 0; !pad && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    controller_ = pad;
    if (!pad) return;
    struct Strength {
        Uint16 low, high;
        Uint32 ms;
    };
    // The selection tick is the lightest: a short high-frequency buzz.
    static constexpr Strength kStrength[kHapticKindCount] = {
        {0x0000, 0x4000, 25}, {0x6000, 0x6000, 60}, {0x8000, 0x4000, 90}, {0xA000, 0x6000, 120},
        {0x2000, 0x5000, 30}, {0x5000, 0x7000, 45}, {0xC000, 0x9000, 60}};
    // Rows follow the order of HapticKind, so a new kind needs its row at the same position.
    const Strength& s = kStrength[static_cast<size_t>(kind)];
    // SDL returns 0 on success, so rumbles_ leaves out pads that cannot rumble.
    if (SDL_GameControllerRumble(pad, s.low, s.high, s.ms) == 0) ++rumbles_;
}

}  // namespace engine
