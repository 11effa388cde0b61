#pragma once
// RectElement: the rectangle of one overlay element, laid out inside its
// parent's rectangle (or the canvas's, for a top element). Any element
// component (Image, Text, Button, InputField, WorldLabel) sits on an object
// that also carries a RectElement; an object without one passes its parent's
// rectangle through to its children.
//
// Layout, in the parent's local units:
//   anchor box   = parent rect at anchorMin .. anchorMax (0..1 per axis)
//   size         = anchor box size + sizeDelta
//   pivot point  = anchor box at `pivot` + anchoredPosition
//   rect         = size placed so that `pivot` (0..1 inside it) is at the pivot point
// With equal anchors, sizeDelta is simply the size. The object's local scale
// (x, y of its transform) scales the rect and all its children about the
// pivot point. Positions and sizes are canvas units (canvas.h). No rotation.
//
// The component owns only its numbers; the tree belongs to the scene. The
// setters are what tweens drive.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/ui/canvas_rect.h"

namespace engine {

class Camera;
class Canvas;

class RectElement : public ComponentOf<RectElement> {
public:
    static constexpr std::string_view kTypeName = "RectElement";

    // Maps an element's local units to canvas units: canvas = origin + scale * local.
    struct Frame {
        Vec2 origin{0.f};
        Vec2 scale{1.f};
        Vec2 Apply(const Vec2& local) const { return origin + scale * local; }
        // An axis scaled to zero has no inverse; it maps to 0 there.
        Vec2 Invert(const Vec2& canvas) const {
            const Vec2 d = canvas - origin;
            return {scale.x != 0.f ? d.x / scale.x : 0.f, scale.y != 0.f ? d.y / scale.y : 0.f};
        }
        CanvasRect Apply(const CanvasRect& r) const { return {Apply(r.min), Apply(r.max)}; }
    };
    // One element laid out: `local` and `pivotPoint` in the parent's local
    // units, `canvas` the final rectangle on the canvas (scales applied),
    // `childFrame` what its children are laid out with.
    struct Layout {
        CanvasRect local;
        Vec2 pivotPoint{0.f};
        Frame parentFrame;
        Frame childFrame;
        CanvasRect canvas;
    };

    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    const Vec2& pivot() const { return pivot_; }
    const Vec2& anchoredPosition() const { return anchoredPosition_; }
    const Vec2& sizeDelta() const { return sizeDelta_; }
    // The transform's local scale (x, y).
    Vec2 scale() const;
    bool blocksTaps() const { return blocksTaps_; }

    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetAnchorMin(const Vec2& min) { anchorMin_ = min; }
    void SetAnchorMax(const Vec2& max) { anchorMax_ = max; }
    void SetPivot(const Vec2& pivot) { pivot_ = pivot; }
    void SetAnchoredPosition(const Vec2& position) { anchoredPosition_ = position; }
    void SetSizeDelta(const Vec2& delta) { sizeDelta_ = delta; }
    // The same as SetSizeDelta: the size, when both anchors are equal.
    void SetSize(const Vec2& size) { sizeDelta_ = size; }
    void SetWidth(float width) { sizeDelta_.x = width; }
    void SetHeight(float height) { sizeDelta_.y = height; }
    // Writes the transform's local scale (z is left at 1).
    void SetScale(const Vec2& scale);
    void SetScale(float uniform) { SetScale(Vec2(uniform)); }
    // A press on an element that blocks taps is consumed even when nothing
    // on it reacts (a panel's background in front of the joystick).
    void SetBlocksTaps(bool blocks) { blocksTaps_ = blocks; }
    // Anchors 0..1, no size delta, no offset: fills the parent.
    void Stretch();

    // Pure layout step, for the overlay's walk and for tests.
    Layout LayOut(const CanvasRect& parentLocal, const Frame& parentFrame) const;

    // The nearest Canvas on this object or an ancestor; null outside a canvas.
    Canvas* canvas() const;
    // Computed now from the ancestors up to the canvas, so the answer is
    // fresh even between frames. Outside a canvas the parent rect is the
    // reference canvas.
    Layout ComputeLayout() const;
    CanvasRect canvasRect() const { return ComputeLayout().canvas; }
    // The pivot point in canvas units.
    Vec2 canvasPosition() const;
    // Moves the element (through anchoredPosition) so its pivot lands on a
    // canvas point: how an icon flies from a world position to the HUD.
    void SetCanvasPosition(const Vec2& canvasPoint);
    // The same in screen pixels (top-left origin), through the canvas.
    Vec2 screenPosition() const;
    void SetScreenPosition(const Vec2& screenPixel);
    // Puts the pivot over a world point as `camera` sees it (the camera's
    // viewport is mapped onto the canvas's screen), then shifts it by a
    // canvas offset. False, and nothing moves, when the point is behind the
    // camera or the element is not under a canvas.
    bool PlaceAtWorldPoint(const Camera& camera, const Vec3& worldPoint,
                           const Vec2& canvasOffset = Vec2(0.f));

    static void DeclareFields(Fields<RectElement>& f) {
        f.Field("anchorMin", &RectElement::anchorMin_)
            .Field("anchorMax", &RectElement::anchorMax_)
            .Field("pivot", &RectElement::pivot_)
            .Field("anchoredPosition", &RectElement::anchoredPosition_)
            .Field("sizeDelta", &RectElement::sizeDelta_)
            .Field("blocksTaps", &RectElement::blocksTaps_);
    }

private:
    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 anchoredPosition_{0.f};
    Vec2 sizeDelta_{100.f, 100.f};
    bool blocksTaps_ = false;
};

}  // namespace engine
