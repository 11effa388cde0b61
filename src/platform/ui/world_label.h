#pragma once
// WorldLabel: keeps its element over a point of the 3D world — a target
// object's position (plus an offset) or a fixed world point — projected
// through the main Camera every frame before the overlay is laid out. When
// the point is behind the camera (or there is no camera, or the target is
// gone) the element and its children are not drawn and take no taps; the
// object stays active, so its behaviours keep running.
//
// Needs a RectElement on the same object; its pivot goes to the point. The
// target is a reference, never owned; a destroyed target is noticed through
// an object handle. It is a behaviour only so that the world lists the live
// labels for the overlay, which moves them each frame without walking the
// element trees (headless runs move them too: taps depend on where they are).

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"

namespace engine {

class Camera;
class SceneObject;

class WorldLabel : public ComponentOf<WorldLabel, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "WorldLabel";

    SceneObject* target() const;
    // Null follows worldPoint instead.
    void SetTarget(SceneObject* target);
    const Vec3& worldPoint() const { return worldPoint_; }
    void SetWorldPoint(const Vec3& point) { worldPoint_ = point; }
    // Added to the target's (or the fixed) point, in world units.
    const Vec3& worldOffset() const { return worldOffset_; }
    void SetWorldOffset(const Vec3& offset) { worldOffset_ = offset; }
    // Added after projection, in canvas units (a label above a head).
    const Vec2& canvasOffset() const { return canvasOffset_; }
    void SetCanvasOffset(const Vec2& offset) { canvasOffset_ = offset; }

    // The world point followed now.
    Vec3 worldPosition() const;
    // Whether the last Follow found the point in front of the camera.
    bool visible() const { return visible_; }

    // Projects through `camera` (its viewport is mapped onto the canvas's
    // screen) and moves the element; hides it when that is not possible.
    void Follow(const Camera* camera);

    static void DeclareFields(Fields<WorldLabel>& f) {
        f.Field("target", &WorldLabel::target_)
            .Field("worldPoint", &WorldLabel::worldPoint_)
            .Field("worldOffset", &WorldLabel::worldOffset_)
            .Field("canvasOffset", &WorldLabel::canvasOffset_);
    }

private:
    // The target as last checked: the field may be written by a loader or a
    // clone remap, so the handle is refreshed whenever the pointer changes.
    bool TargetGone() const;

    SceneObject* target_ = nullptr;
    Vec3 worldPoint_{0.f};
    Vec3 worldOffset_{0.f};
    Vec2 canvasOffset_{0.f};
    bool visible_ = false;
    mutable const SceneObject* handledTarget_ = nullptr;
    mutable ObjectHandle targetHandle_;
};

}  // namespace engine
