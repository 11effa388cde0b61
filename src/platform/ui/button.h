#pragma once
// Button: makes its element react to taps. A press that lands on a button
// always belongs to the overlay (it never reaches the joystick); an
// interactable button then calls its press handlers, and on release over the
// button its click handlers (release handlers run either way). While pressed
// or not interactable, the Image on the same object is drawn tinted.
//
// Handlers are owned here as std::function values and copied along with a
// template; bind them in code (usually in a behaviour's OnStart).

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace engine {

class Button : public ComponentOf<Button> {
public:
    static constexpr std::string_view kTypeName = "Button";
    using Handler = std::function<void()>;

    Button() = default;
    // Copies (template instances) carry settings and handlers, never a press.
    Button(const Button& other);
    Button& operator=(const Button&) = delete;

    bool interactable() const { return interactable_; }
    // Turning a button off while it is held cancels the press.
    void SetInteractable(bool interactable);
    bool pressed() const { return pressed_; }

    void AddOnClick(Handler handler) { onClick_.push_back(std::move(handler)); }
    void AddOnPress(Handler handler) { onPress_.push_back(std::move(handler)); }
    void AddOnRelease(Handler handler) { onRelease_.push_back(std::move(handler)); }
    void ClearHandlers();

    // Runs the click handlers as a completed tap would (nothing when not
    // interactable).
    void Click();

    // The multiplier applied to the Image's colour right now.
    Color tint() const;
    const Color& normalTint() const { return normalTint_; }
    const Color& pressedTint() const { return pressedTint_; }
    const Color& disabledTint() const { return disabledTint_; }
    void SetTints(const Color& normal, const Color& pressed, const Color& disabled);

    // Called by the Overlay as a pointer goes down on the button and comes up.
    void PointerDown();
    void PointerUp(bool releasedOverButton);

    static void DeclareFields(Fields<Button>& f) {
        f.Field("interactable", &Button::interactable_)
            .Field("normalTint", &Button::normalTint_)
            .Field("pressedTint", &Button::pressedTint_)
            .Field("disabledTint", &Button::disabledTint_);
    }

private:
    static void Run(const std::vector<Handler>& handlers);

    bool interactable_ = true;
    bool pressed_ = false;
    Color normalTint_{1.f, 1.f, 1.f, 1.f};
    Color pressedTint_{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledTint_{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<Handler> onClick_, onPress_, onRelease_;
};

}  // namespace engine
