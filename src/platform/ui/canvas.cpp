#include "platform/ui/canvas.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/overlay.h"

namespace engine {

void Canvas::SetReferenceSize(const Vec2& size) {
    if (!(size.x > 0.f && size.y > 0.f)) {
        LogError("Canvas on '" + object().path() +
                 "': the reference size must be positive on both axes (for example 1080 x "
                 "1920); keeping " +
                 std::to_string(referenceSize_.x) + " x " + std::to_string(referenceSize_.y));
        return;
    }
    referenceSize_ = size;
}

Vec2 Canvas::screenSize() const {
    if (World* w = world())
        if (Overlay* overlay = w->GetSubsystem<Overlay>()) return overlay->screenSize();
    return referenceSize_;
}

float Canvas::scaleFactor() const {
    const Vec2 screen = screenSize();
    // A reference size loaded from bad data would divide by zero below.
    Vec2 ref = (referenceSize_.x > 0.f && referenceSize_.y > 0.f) ? referenceSize_ : kReferenceSize;
    // A screen turned the other way than the reference fits the reference
    // turned too, so a portrait layout keeps its size in landscape (and its
    // anchored elements spread to the wider screen's edges).
    if (scaleMode_ == CanvasScaleMode::Fit && (screen.x > screen.y) != (ref.x > ref.y))
        ref = {ref.y, ref.x};
    const float sx = screen.x / ref.x, sy = screen.y / ref.y;
    float s = 1.f;
    switch (scaleMode_) {
        case CanvasScaleMode::Fit:
            s = std::min(sx, sy);
            break;
        case CanvasScaleMode::MatchWidth:
            s = sx;
            break;
        case CanvasScaleMode::MatchHeight:
            s = sy;
            break;
    }
    return s > 0.f ? s : 1.f;
}

Vec2 Canvas::ScreenToCanvas(const Vec2& px) const {
    const float s = scaleFactor();
    return {px.x / s, (screenSize().y - px.y) / s};
}

Vec2 Canvas::CanvasToScreen(const Vec2& p) const {
    const float s = scaleFactor();
    return {p.x * s, screenSize().y - p.y * s};
}

}  // namespace engine
