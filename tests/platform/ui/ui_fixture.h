/*
 * Builds the scene that UI tests share and makes the SDL events they feed to it. The constructor
 * takes the world from the host, adds the overlay to it as a subsystem, then creates the canvas on
 * its own object. Tests hang elements under that canvas, and turn canvas points into screen pixels
 * before making pointer events from them. The event helpers only fill in structs; sending them is
 * left to the test.
 */
#pragma once
// A headless world with an Overlay and one Canvas, and helpers to build
// elements and feed synthetic SDL events.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"

namespace engine::testing {

// Coordinates are cut to whole pixels, as SDL's mouse fields are integers: 10.9 becomes 10. A
// which of 0 differs from SDL_TOUCH_MOUSEID, so the press counts as a real mouse.
inline SDL_Event MouseButton(bool down, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = int(x);
    e.button.y = int(y);
    return e;
}

inline SDL_Event MouseMotion(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = int(x);
    e.motion.y = int(y);
    // The left button is marked as held, so the motion reads as a drag.
    e.motion.state = SDL_BUTTON_LMASK;
    return e;
}

// A finger at a normalised screen position.
inline SDL_Event Finger(Uint32 type, float nx, float ny, SDL_FingerID finger = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = finger;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}

inline SDL_Event Key(bool down, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    return e;
}

inline SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Text longer than the event's fixed buffer is cut, but still ends in a null.
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    return e;
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture()
        : world(host.world()),
          overlay(world.AddSubsystem(std::make_unique<Overlay>(world))),
          canvasObject(world.CreateObject("HUD")),
          canvas(canvasObject.AddComponent<Canvas>()) {}

    // An element with equal anchors at `anchor`, so sizeDelta is its size.
    RectElement& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot,
                         Vec2 position, Vec2 size) {
        SceneObject& o = world.CreateObject(name, &parent);
        auto& r = o.AddComponent<RectElement>();
        r.SetAnchors(anchor, anchor);
        r.SetPivot(pivot);
        r.SetAnchoredPosition(position);
        r.SetSize(size);
        return r;
    }

    // Screen pixel of a canvas point.
    Vec2 Screen(Vec2 canvasPoint) const { return canvas.CanvasToScreen(canvasPoint); }

    // Members are initialised in this order, whatever the constructor's list says: world refers
    // into host, and the rest are made from world.
    HeadlessHost host;
    World& world;
    Overlay& overlay;
    SceneObject& canvasObject;
    Canvas& canvas;
};

}  // namespace engine::testing
