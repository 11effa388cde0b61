/*
 * Converts one SDL event into a pointer event in screen pixels, or into nothing when the event is
 * of another kind, comes from another button or is an SDL-made double. It keeps no state between
 * calls.
 */
#include "platform/ui/pointer_event.h"

#include <SDL2/SDL_touch.h>

namespace engine {

std::optional<PointerEvent> PointerEvent::From(const SDL_Event& e, const Vec2& screenSize,
                                               float pointsToPixels) {
    PointerEvent p;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            p.phase = e.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up;
            p.screen = Vec2(float(e.button.x), float(e.button.y)) * pointsToPixels;
            return p;
        // No button state is checked, so a Move may arrive without a preceding Down.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            p.phase = Phase::Move;
            p.screen = Vec2(float(e.motion.x), float(e.motion.y)) * pointsToPixels;
            return p;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            p.phase = e.type == SDL_FINGERDOWN ? Phase::Down
                      : e.type == SDL_FINGERUP ? Phase::Up
                                               : Phase::Move;
            p.pointer = int64_t(e.tfinger.fingerId);
            // Finger positions run from 0 to 1: 0.5 on a 1080 wide screen is pixel 540, with no
            // point scaling.
            p.screen = Vec2(e.tfinger.x, e.tfinger.y) * screenSize;
            return p;
        default:
            return std::nullopt;
    }
}

}  // namespace engine
