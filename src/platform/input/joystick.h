#pragma once
// Joystick: the floating on-screen stick. A press inside the joystick's
// element (by default the whole screen) that no overlay element took makes
// the stick appear where the finger came down; the knob then follows the
// finger within `radius` canvas units, and value() is the knob's offset
// divided by the radius (length at most 1, x right, y up). Releasing the
// press returns the value to zero and, with hideWhenIdle, hides the stick.
//
// It is a behaviour on an overlay object (under a Canvas) with two child
// images, the background ring and the knob. Hiding its object (as the game
// does during camera moves) or disabling it drops any press and reads zero.
// It registers itself with the Input subsystem while enabled; Input feeds it
// pointer events and reads its value. The images are references to children
// it does not own beyond the scene's ownership of the tree.

#include <cstdint>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/ui/image.h"

namespace engine {

class SceneObject;

class Joystick : public ComponentOf<Joystick, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Joystick";

    // Builds a full-screen joystick object named "Joystick" under `parent`
    // (a Canvas object or an element below one), with a ring background and
    // a round knob, and returns its component.
    static Joystick& Create(SceneObject& parent, float radius = 150.f);

    Joystick() = default;
    // Copies carry settings and visuals, never a press in progress.
    Joystick(const Joystick& other)
        : ComponentOf(other),
          radius_(other.radius_),
          hideWhenIdle_(other.hideWhenIdle_),
          background_(other.background_),
          knob_(other.knob_) {}

    float radius() const { return radius_; }
    // Canvas units; at least 1.
    void SetRadius(float radius) { radius_ = radius >= 1.f ? radius : 1.f; }
    bool hideWhenIdle() const { return hideWhenIdle_; }
    void SetHideWhenIdle(bool hide) { hideWhenIdle_ = hide; }
    Image* background() const { return background_; }
    Image* knob() const { return knob_; }
    void SetVisuals(Image* background, Image* knob);

    // -1..1 per axis, length at most 1; zero while nothing holds the stick.
    Vec2 value() const { return value_; }
    bool held() const { return held_; }
    bool Holds(int64_t pointer) const { return held_ && pointer_ == pointer; }

    // Pointer feed from Input, in screen pixels. Press returns true when the
    // joystick takes the press.
    bool Press(int64_t pointer, const Vec2& screenPixel);
    void Drag(const Vec2& screenPixel);
    void Release();

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

    static void DeclareFields(Fields<Joystick>& f) {
        f.Field("radius", &Joystick::radius_)
            .Field("hideWhenIdle", &Joystick::hideWhenIdle_)
            .Field("background", &Joystick::background_)
            .Field("knob", &Joystick::knob_);
    }

private:
    // Screen pixel to canvas units of the joystick's canvas.
    Vec2 ToCanvas(const Vec2& screenPixel) const;
    void ShowVisuals(bool show);
    void PlaceKnob();

    float radius_ = 150.f;
    bool hideWhenIdle_ = true;
    Image* background_ = nullptr;
    Image* knob_ = nullptr;
    bool held_ = false;
    int64_t pointer_ = 0;
    Vec2 origin_{0.f};  // canvas point where the press started
    Vec2 value_{0.f};
};

}  // namespace engine
