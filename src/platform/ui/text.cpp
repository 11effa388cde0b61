#include "platform/ui/text.h"

namespace engine {

int Text::horizontalSide() const {
    switch (alignment_) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            return -1;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight:
            return 1;
        default:
            return 0;
    }
}

int Text::verticalSide() const {
    switch (alignment_) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            return 1;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            return -1;
        default:
            return 0;
    }
}

Vec2 Text::BlockOffset(const Vec2& rectSize, const Vec2& blockSize) const {
    const Vec2 room = rectSize - blockSize;
    return {room.x * 0.5f * float(horizontalSide() + 1), room.y * 0.5f * float(verticalSide() + 1)};
}

}  // namespace engine
