/*
 * Tracks one press and turns its offset from the starting point into a stick value. Input calls
 * Press, Drag and Release once OnEnable has registered the joystick, and reads the value back;
 * origin_ and value_ are the shared state from which PlaceKnob positions the knob. Events arrive
 * in screen pixels and pass through ToCanvas first, so that offsets and the radius share canvas
 * units.
 */
#include "platform/input/joystick.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_element.h"

namespace engine {
namespace {

Image& MakeCircle(SceneObject& parent, const char* name, const char* sprite, float size,
                  const Color& color) {
    auto object = std::make_unique<SceneObject>(name);
    auto& rect = object->AddComponent<RectElement>();
    rect.SetSize(Vec2(size));
    auto& image = object->AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    return *parent.AddChild(std::move(object)).GetComponent<Image>();
}

}  // namespace

Joystick& Joystick::Create(SceneObject& parent, float radius) {
    auto object = std::make_unique<SceneObject>("Joystick");
    object->AddComponent<RectElement>().Stretch();
    auto& joystick = object->AddComponent<Joystick>();
    joystick.SetRadius(radius);
    SceneObject& built = *object;
    // Children first, then attach: the behaviour wakes with its visuals set.
    Image& ring = MakeCircle(built, "Background", "ring", radius * 2.f, {1.f, 1.f, 1.f, 0.55f});
    Image& knob = MakeCircle(built, "Knob", "circle", radius * 0.9f, {1.f, 1.f, 1.f, 0.9f});
    joystick.SetVisuals(&ring, &knob);
    return *parent.AddChild(std::move(object)).GetComponent<Joystick>();
}

void Joystick::SetVisuals(Image* background, Image* knob) {
    background_ = background;
    knob_ = knob;
}

// Without a Canvas above the object, pixels serve as canvas units.
Vec2 Joystick::ToCanvas(const Vec2& screenPixel) const {
    const Canvas* c = object().GetComponentInParent<Canvas>();
    return c ? c->ScreenToCanvas(screenPixel) : screenPixel;
}

bool Joystick::Press(int64_t pointer, const Vec2& screenPixel) {
    // A second finger is refused until the first lets go.
    if (held_ || !isActiveAndEnabled()) return false;
    const Vec2 p = ToCanvas(screenPixel);
    // With no RectElement on the object, a press anywhere is taken.
    if (const RectElement* zone = object().GetComponent<RectElement>())
        if (!zone->canvasRect().Contains(p)) return false;
    held_ = true;
    pointer_ = pointer;
    origin_ = p;
    value_ = Vec2(0.f);
    ShowVisuals(true);
    if (background_)
        if (auto* r = background_->object().GetComponent<RectElement>()) r->SetCanvasPosition(p);
    PlaceKnob();
    return true;
}

void Joystick::Drag(const Vec2& screenPixel) {
    if (!held_) return;
    // At radius 150 a drag of 75 units right gives (0.5, 0); one of 300 gives (2, 0), cut back to
    // (1, 0).
    Vec2 offset = (ToCanvas(screenPixel) - origin_) / radius_;
    const float length = glm::length(offset);
    if (length > 1.f) offset /= length;
    value_ = offset;
    PlaceKnob();
}

void Joystick::Release() {
    if (!held_) return;
    held_ = false;
    value_ = Vec2(0.f);
    // Runs after value_ is zeroed, so the knob returns to origin_.
    PlaceKnob();
    if (hideWhenIdle_) ShowVisuals(false);
}

void Joystick::PlaceKnob() {
    if (!knob_) return;
    if (auto* r = knob_->object().GetComponent<RectElement>())
        r->SetCanvasPosition(origin_ + value_ * radius_);
}

void Joystick::ShowVisuals(bool show) {
    // OnUpdate may call this every idle frame; the activeSelf check leaves an object already in
    // the wanted state alone.
    for (Image* image : {background_, knob_})
        if (image && image->object().activeSelf() != show) image->object().SetActive(show);
}

void Joystick::OnEnable() {
    if (Input* input = world()->GetSubsystem<Input>()) {
        input->Register(*this);
        return;
    }
    LogError("Joystick on '" + object().path() +
             "' found no Input subsystem: add one to the world (world.AddSubsystem("
             "std::make_unique<Input>(world, overlay))) before the HUD loads");
}

// Once held_ is cleared, later moves of the same finger no longer match Holds.
void Joystick::OnDisable() {
    // Visuals are left alone here (the hierarchy is mid-change); OnUpdate
    // tidies them once the joystick is back.
    held_ = false;
    value_ = Vec2(0.f);
    if (Input* input = world()->GetSubsystem<Input>()) input->Unregister(*this);
}

void Joystick::OnStart() {
    if (hideWhenIdle_ && !held_) ShowVisuals(false);
}

void Joystick::OnUpdate() {
    if (hideWhenIdle_ && !held_) ShowVisuals(false);
}

}  // namespace engine
