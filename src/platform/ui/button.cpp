/*
 * Turns pointer events into press, release and click handler runs, with pressed_ linking
 * PointerDown to PointerUp. Disabling a held button clears pressed_, so the PointerUp that follows
 * runs nothing.
 */
#include "platform/ui/button.h"

namespace engine {

Button::Button(const Button& other)
    : ComponentOf(other),
      interactable_(other.interactable_),
      normalTint_(other.normalTint_),
      pressedTint_(other.pressedTint_),
      disabledTint_(other.disabledTint_),
      onClick_(other.onClick_),
      onPress_(other.onPress_),
      onRelease_(other.onRelease_) {}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
}

void Button::ClearHandlers() {
    onClick_.clear();
    onPress_.clear();
    onRelease_.clear();
}

void Button::Run(const std::vector<Handler>& handlers) {
    // A handler may add handlers (or rebuild the panel): walk a copy.
    const std::vector<Handler> copy = handlers;
    // Calling an empty std::function throws, so unset handlers are skipped.
    for (const Handler& h : copy)
        if (h) h();
}

void Button::Click() {
    if (interactable_) Run(onClick_);
}

Color Button::tint() const {
    if (!interactable_) return disabledTint_;
    return pressed_ ? pressedTint_ : normalTint_;
}

void Button::SetTints(const Color& normal, const Color& pressed, const Color& disabled) {
    normalTint_ = normal;
    pressedTint_ = pressed;
    disabledTint_ = disabled;
}

void Button::PointerDown() {
    if (!interactable_) return;
    pressed_ = true;
    Run(onPress_);
}

void Button::PointerUp(bool releasedOverButton) {
    if (!pressed_) return;
    // Cleared before the handlers run, so they already read pressed() as false.
    pressed_ = false;
    Run(onRelease_);
    // interactable_ is tested again here because a release handler may have just turned the button
    // off, which drops the click.
    if (releasedOverButton && interactable_) Run(onClick_);
}

}  // namespace engine
