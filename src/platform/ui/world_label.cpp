#include "platform/ui/world_label.h"

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_element.h"

namespace engine {

bool WorldLabel::TargetGone() const {
    if (!target_) return false;
    if (target_ != handledTarget_) {
        // A new pointer is only ever written while its object is alive.
        handledTarget_ = target_;
        targetHandle_ = ObjectHandle(target_);
    }
    return !targetHandle_.Alive();
}

SceneObject* WorldLabel::target() const {
    return TargetGone() ? nullptr : target_;
}

void WorldLabel::SetTarget(SceneObject* target) {
    target_ = target;
}

Vec3 WorldLabel::worldPosition() const {
    const SceneObject* t = target();
    return (t ? t->transform().position() : worldPoint_) + worldOffset_;
}

void WorldLabel::Follow(const Camera* camera) {
    visible_ = false;
    RectElement* element = object().GetComponent<RectElement>();
    const Canvas* canvas = element ? element->canvas() : nullptr;
    if (!camera || !element || !canvas || TargetGone()) return;
    const Vec3 screen = camera->WorldToScreen(worldPosition());
    if (Camera::IsBehind(screen)) return;
    // The camera's viewport may be sized differently from the overlay's
    // screen (headless defaults); both cover the same window.
    const Vec2 viewport{float(camera->pixelWidth()), float(camera->pixelHeight())};
    const Vec2 pixel = Vec2(screen.x, screen.y) / viewport * canvas->screenSize();
    element->SetCanvasPosition(canvas->ScreenToCanvas(pixel) + canvasOffset_);
    visible_ = true;
}

}  // namespace engine
