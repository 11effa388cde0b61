/*
 * Splits the nine-way alignment into two independent signs, one per axis, each worked out afresh
 * from alignment_ on every call.
 */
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
        // Top, Center and Bottom end up here, so an alignment added without a case would count as
        // centred.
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

}  // namespace engine
