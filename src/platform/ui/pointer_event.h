#pragma once
// PointerEvent: one press, drag or release of the mouse's left button or of
// a finger, in screen pixels (top-left origin). The overlay and the input
// axes read SDL events through it so both treat the mouse and touch alike,
// and both drop the doubles SDL makes up: mouse events synthesised from
// touches and touch events synthesised from the mouse.

#include <cstdint>
#include <optional>

#include <SDL2/SDL_events.h>

#include "platform/core/math.h"

namespace engine {

struct PointerEvent {
    enum class Phase { Down, Move, Up };
    static constexpr int64_t kMouse = INT64_MIN;

    Phase phase = Phase::Down;
    int64_t pointer = kMouse;  // kMouse, or the finger's id
    Vec2 screen{0.f};

    // `screenSize` turns a finger's normalised position into pixels;
    // `pointsToPixels` turns the mouse's window points into pixels.
    static std::optional<PointerEvent> From(const SDL_Event& event, const Vec2& screenSize,
                                            float pointsToPixels);
};

}  // namespace engine
