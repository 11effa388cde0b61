/*
 * Moves a label's element to a world point each time Follow is called, checking through a cached
 * handle that the target still lives.
 */
#include "platform/ui/world_label.h"

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_element.h"

namespace engine {

bool WorldLabel::TargetGone() const {
    if (!target_) return false;
    if (target_ != handledTarget_) {
        // A new pointer is only ever written while its object is alive.
        handledTarget_ = target_;
        // Made only when the pointer changes, since a handle must be taken while the object lives.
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
    // Cleared first so that each early return leaves the label hidden.
    visible_ = false;
    RectElement* element = object().GetComponent<RectElement>();
    if (!camera || !element || TargetGone()) return;
    visible_ = element->PlaceAtWorldPoint(*camera, worldPosition(), canvasOffset_);
}

}  // namespace engine
