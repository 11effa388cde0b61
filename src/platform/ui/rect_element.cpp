/*
 * Computes where an element sits by walking from its canvas down through its ancestors, feeding
 * each one's rectangle and frame into the next. LayOut does one step and ComputeLayout chains the
 * steps. The position setters work backwards from a fresh layout and change only
 * anchoredPosition_, so nothing is cached that could go stale.
 */
#include "platform/ui/rect_element.h"

#include <array>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace engine {

Vec2 RectElement::scale() const {
    const Vec3& s = transform().localScale();
    return {s.x, s.y};
}

void RectElement::SetAnchors(const Vec2& min, const Vec2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

void RectElement::SetScale(const Vec2& scale) {
    transform().SetLocalScale({scale.x, scale.y, transform().localScale().z});
}

void RectElement::Stretch() {
    anchorMin_ = Vec2(0.f);
    anchorMax_ = Vec2(1.f);
    anchoredPosition_ = Vec2(0.f);
    sizeDelta_ = Vec2(0.f);
}

RectElement::Layout RectElement::LayOut(const CanvasRect& parent, const Frame& parentFrame) const {
    Layout out;
    const Vec2 boxMin = parent.PointAt(anchorMin_);
    const Vec2 boxMax = parent.PointAt(anchorMax_);
    const Vec2 size = (boxMax - boxMin) + sizeDelta_;
    // Per axis, with a parent from 0 to 100, anchors and pivot at 0.5, offset 10 and size 20, the
    // pivot point is 60 and the rectangle runs from 50 to 70.
    out.pivotPoint = boxMin + (boxMax - boxMin) * pivot_ + anchoredPosition_;
    out.local.min = out.pivotPoint - size * pivot_;
    out.local.max = out.local.min + size;
    out.parentFrame = parentFrame;
    // Scaling about the pivot: local x maps to pivot + s * (x - pivot).
    const Vec2 s = scale();
    out.childFrame.scale = parentFrame.scale * s;
    // Continuing that example with scale 2 under an unscaled parent, the origin is 60 * (1 - 2) =
    // -60. The canvas rectangle runs from 40 to 80, still centred on 60.
    out.childFrame.origin = parentFrame.Apply(out.pivotPoint * (Vec2(1.f) - s));
    out.canvas = out.childFrame.Apply(out.local);
    return out;
}

Canvas* RectElement::canvas() const {
    return object().GetComponentInParent<Canvas>();
}

RectElement::Layout RectElement::ComputeLayout() const {
    // Objects from just below the canvas down to this one. Overlay trees are
    // shallow: the chain is kept on the stack (world labels lay out every
    // frame), and only a deeper one goes to the heap.
    constexpr int kShallow = 16;
    std::array<const SceneObject*, kShallow> shallow;
    std::vector<const SceneObject*> deep;
    int depth = 0;
    const Canvas* root = nullptr;
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        // A Canvas on the starting object itself does not end the walk; only an ancestor's does.
        if (o != &object())
            if (const Canvas* c = o->GetComponent<Canvas>()) {
                root = c;
                break;
            }
        if (depth < kShallow) {
            shallow[static_cast<size_t>(depth)] = o;
        } else {
            // The 17th object moves the first 16 over, so `deep` holds the whole chain in the same
            // order.
            if (deep.empty()) deep.assign(shallow.begin(), shallow.end());
            deep.push_back(o);
        }
        ++depth;
    }
    const SceneObject* const* chain = depth <= kShallow ? shallow.data() : deep.data();
    CanvasRect parent = root ? root->rect() : CanvasRect{Vec2(0.f), Canvas::kReferenceSize};
    Frame frame;
    Layout self;
    // The chain was gathered from the bottom up, so it is read backwards to lay out parents first.
    for (int i = depth - 1; i >= 0; --i) {
        const RectElement* e = chain[i]->GetComponent<RectElement>();
        if (!e) continue;  // passes its parent's rectangle through
        const Layout l = e->LayOut(parent, frame);
        if (e == this) {
            self = l;
            break;
        }
        parent = l.local;
        frame = l.childFrame;
    }
    return self;
}

Vec2 RectElement::canvasPosition() const {
    const Layout l = ComputeLayout();
    return l.parentFrame.Apply(l.pivotPoint);
}

void RectElement::SetCanvasPosition(const Vec2& canvasPoint) {
    const Layout l = ComputeLayout();
    // The target is brought into the parent's local units first, because anchoredPosition_ is
    // measured in them.
    anchoredPosition_ += l.parentFrame.Invert(canvasPoint) - l.pivotPoint;
}

Vec2 RectElement::screenPosition() const {
    const Canvas* c = canvas();
    const Vec2 p = canvasPosition();
    // Without a canvas there is no conversion, and canvas units are returned as they are.
    return c ? c->CanvasToScreen(p) : p;
}

void RectElement::SetScreenPosition(const Vec2& screenPixel) {
    const Canvas* c = canvas();
    SetCanvasPosition(c ? c->ScreenToCanvas(screenPixel) : screenPixel);
}

bool RectElement::PlaceAtWorldPoint(const Camera& camera, const Vec3& worldPoint,
                                    const Vec2& canvasOffset) {
    const Canvas* c = canvas();
    const Vec3 screen = camera.WorldToScreen(worldPoint);
    if (!c || Camera::IsBehind(screen)) return false;
    // Headless, the camera's viewport may be sized differently from the
    // overlay's screen; both stand for the same window.
    const Vec2 viewport{float(camera.pixelWidth()), float(camera.pixelHeight())};
    // A point at 320 in a 640 wide viewport lands at 640 on a 1280 wide screen.
    const Vec2 pixel = Vec2(screen.x, screen.y) / viewport * c->screenSize();
    SetCanvasPosition(c->ScreenToCanvas(pixel) + canvasOffset);
    return true;
}

}  // namespace engine
