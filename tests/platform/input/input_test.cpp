/*
 * Feeds hand-built SDL events and injected values to an overlay and an input subsystem, then
 * checks the axes, clicks and back presses that come out. The fixture sets up a HUD with one
 * floating joystick of radius 150 and offers events to the overlay first, so a press that a button
 * takes does not reach the joystick. Axes are read straight after the events, without stepping a
 * frame; a back press lasts until the frame ends. Screen y grows downward and axis y upward, so
 * vertical moves change sign.
 */
#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"

namespace engine {
namespace {

// Fills the union member that belongs to the event type. Positions are cut to whole pixels, and
// any type other than motion is taken as a left button event.
SDL_Event Mouse(Uint32 type, Vec2 px) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = int(px.x);
        e.motion.y = int(px.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(px.x);
        e.button.y = int(px.y);
    }
    return e;
}

// SDL gives touch positions as fractions of the window, 0 to 1, not as pixels. The fixed touch and
// finger ids make a down, its motions and its up belong to one press.
SDL_Event Finger(Uint32 type, Vec2 normalised) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 9;
    e.tfinger.fingerId = 4;
    e.tfinger.x = normalised.x;
    e.tfinger.y = normalised.y;
    return e;
}

// The repeat count stays 0, so this is a fresh press; a test that wants a held key's repeat sets
// it afterwards.
SDL_Event Key(bool down, SDL_Scancode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// Carries one axis per event, with a value from -32768 to 32767. SDL's stick y is negative when
// pushed away from the player.
SDL_Event Stick(SDL_GameControllerAxis axis, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    InputTest()
        : world(host.world()),
          overlay(world.AddSubsystem(std::make_unique<Overlay>(world))),
          input(world.AddSubsystem(std::make_unique<Input>(world, &overlay))),
          hud(world.CreateObject("HUD")),
          canvas(hud.AddComponent<Canvas>()),
          joystick(Joystick::Create(hud, 150.f)) {
        host.StepFrame();  // the joystick starts and hides its visuals
    }

    // As the window host does: sinks in registration order, overlay first.
    // Returns which sink consumed the event (-1: none).
    int Dispatch(const SDL_Event& e) {
        if (overlay.OnEvent(e)) return 0;
        if (input.OnEvent(e)) return 1;
        return -1;
    }
    Vec2 Axes() const { return input.axes(); }

    // Members are initialised in this order, whatever the constructor's list says: the host must
    // come before the world it owns, the overlay before the input that points to it, and the HUD
    // before its canvas and joystick.
    HeadlessHost host;
    World& world;
    Overlay& overlay;
    Input& input;
    SceneObject& hud;
    Canvas& canvas;
    Joystick& joystick;
};

// Also compares screen positions, where the same tolerance is a thousandth of a pixel.
void ExpectAxes(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(InputTest, TapOnAButtonClicksItAndLeavesTheJoystickAlone) {
    SceneObject& o = world.CreateObject("Upgrade", &hud);
    auto& rect = o.AddComponent<RectElement>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetAnchoredPosition({540, 400});
    rect.SetSize({300, 120});
    o.AddComponent<Image>();
    int clicks = 0;
    o.AddComponent<Button>().AddOnClick([&] { ++clicks; });

    const Vec2 p = canvas.CanvasToScreen({540, 400});
    EXPECT_EQ(Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, p)), 0);
    EXPECT_EQ(Dispatch(Mouse(SDL_MOUSEMOTION, p + Vec2(100, 0))), 0)
        << "the overlay keeps its press";
    EXPECT_EQ(Dispatch(Mouse(SDL_MOUSEBUTTONUP, p)), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(joystick.held());
    ExpectAxes(Axes(), {0, 0});

    // Off the button the same press starts the joystick instead.
    const Vec2 q = canvas.CanvasToScreen({540, 1200});
    // The button is 120 high around y 400, so a press at y 1200 is well clear of it.
    EXPECT_EQ(Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, q)), 1);
    EXPECT_TRUE(joystick.held());
}

TEST_F(InputTest, MouseDragMovesTheFloatingJoystickWithinItsRadius) {
    const Vec2 start{300, 1500};  // screen pixels; the overlay's screen is 1080 x 1920
    EXPECT_EQ(Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, start)), 1);
    // The stick appears where the press started.
    ASSERT_NE(joystick.background(), nullptr);
    EXPECT_TRUE(joystick.background()->object().activeSelf());
    const Vec2 ring = joystick.background()->object().GetComponent<RectElement>()->screenPosition();
    ExpectAxes(ring, start);

    // 75 of the radius 150 gives 0.5.
    Dispatch(Mouse(SDL_MOUSEMOTION, start + Vec2(75, 0)));
    ExpectAxes(Axes(), {0.5f, 0});
    Dispatch(Mouse(SDL_MOUSEMOTION, start + Vec2(0, -600)));  // up the screen, past the radius
    ExpectAxes(Axes(), {0, 1});
    const Vec2 knob = joystick.knob()->object().GetComponent<RectElement>()->screenPosition();
    // The knob stops at the radius though the pointer went 600 pixels: 1500 - 150 puts it at y
    // 1350.
    ExpectAxes(knob, start + Vec2(0, -150));

    Dispatch(Mouse(SDL_MOUSEBUTTONUP, start));
    ExpectAxes(Axes(), {0, 0});
    EXPECT_FALSE(joystick.background()->object().activeSelf()) << "hidden again when idle";
}

TEST_F(InputTest, TouchDragOnAHalfSizeScreenGivesTheSameAxesAndHonoursInversion) {
    overlay.SetScreenSize({540, 960});
    const Vec2 start{0.5f, 0.5f};
    EXPECT_EQ(Dispatch(Finger(SDL_FINGERDOWN, start)), 1);
    // 37.5 pixels at half scale is 75 canvas units: half the radius, each way.
    Dispatch(Finger(SDL_FINGERMOTION, start + Vec2(-37.5f / 540.f, -37.5f / 960.f)));
    ExpectAxes(Axes(), {-0.5f, 0.5f});
    // The finger does not move again, so inversion has to act when the axes are read and not when
    // the event comes in. Each axis has its own flag.
    input.SetInverted("Vertical", true);
    ExpectAxes(Axes(), {-0.5f, -0.5f});
    input.SetInverted("Horizontal", true);
    ExpectAxes(Axes(), {0.5f, -0.5f});
    Dispatch(Finger(SDL_FINGERUP, start));
    ExpectAxes(Axes(), {0, 0});
}

TEST_F(InputTest, HidingTheJoystickDropsItsPressAndIgnoresNewOnes) {
    Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, {500, 1000}));
    Dispatch(Mouse(SDL_MOUSEMOTION, {600, 1000}));
    // 100 pixels of 150 is about 0.67; the stick must really be pushed, or the zero after hiding
    // would prove nothing.
    ASSERT_GT(Axes().x, 0.5f);
    joystick.object().SetActive(false);  // a camera move starts
    ExpectAxes(Axes(), {0, 0});
    // The old press is gone for good: its further moves go unconsumed, and after the joystick is
    // shown again it takes a new press to hold it.
    EXPECT_EQ(Dispatch(Mouse(SDL_MOUSEMOTION, {650, 1000})), -1);
    EXPECT_EQ(Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, {500, 1000})), -1);
    ExpectAxes(Axes(), {0, 0});
    joystick.object().SetActive(true);
    EXPECT_EQ(Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, {500, 1000})), 1);
}

struct KeyCase {
    const char* name;
    std::vector<SDL_Scancode> keys;
    Vec2 axes;
};

class KeyboardAxes : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardAxes, MapWasdAndArrows) {
    for (SDL_Scancode k : GetParam().keys) Dispatch(Key(true, k));
    ExpectAxes(Axes(), GetParam().axes);
    // Releasing the keys must bring the axes back to zero, which shows that no key is left counted
    // as held.
    for (SDL_Scancode k : GetParam().keys) Dispatch(Key(false, k));
    ExpectAxes(Axes(), {0, 0});
}

// Two keys at right angles would give (1, 1), of length 1.41; scaled back to length 1, each part
// is about 0.707, so diagonals are no faster.
const float kDiagonal = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardAxes,
    ::testing::Values(
        KeyCase{"w", {SDL_SCANCODE_W}, {0, 1}}, KeyCase{"s", {SDL_SCANCODE_S}, {0, -1}},
        KeyCase{"left", {SDL_SCANCODE_LEFT}, {-1, 0}}, KeyCase{"d", {SDL_SCANCODE_D}, {1, 0}},
        KeyCase{"upRightDiagonal", {SDL_SCANCODE_UP, SDL_SCANCODE_D}, {kDiagonal, kDiagonal}},
        KeyCase{"opposedCancel", {SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, GamepadStickHasADeadZoneAndRescalesBeyondIt) {
    Dispatch(Stick(SDL_CONTROLLER_AXIS_LEFTX, 3000));  // about 0.09: inside 0.2
    ExpectAxes(Axes(), {0, 0});
    Dispatch(Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // The stick's last value on each axis is kept until a new event replaces it, so x is set back
    // to 0 before y is tried.
    Dispatch(Stick(SDL_CONTROLLER_AXIS_LEFTY, 0));
    ExpectAxes(Axes(), {1, 0});
    Dispatch(Stick(SDL_CONTROLLER_AXIS_LEFTX, 0));
    // -19660 of 32767 is -0.6. Beyond the dead zone the rest is stretched to the full range: (0.6
    // - 0.2) / 0.8 = 0.5, positive because away means up.
    Dispatch(Stick(SDL_CONTROLLER_AXIS_LEFTY, -19660));  // 0.6 pushed away: up
    ExpectAxes(Axes(), {0, 0.5f});
    // The stick wins over held keys.
    Dispatch(Key(true, SDL_SCANCODE_S));
    ExpectAxes(Axes(), {0, 0.5f});
}

TEST_F(InputTest, InjectedValuesOverrideEveryDeviceUntilCleared) {
    Dispatch(Key(true, SDL_SCANCODE_D));
    Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, {500, 1000}));
    // 150 pixels down is the full radius, so the joystick alone would give y -1.
    Dispatch(Mouse(SDL_MOUSEMOTION, {500, 1150}));  // joystick down
    input.SetInverted("Horizontal", true);
    input.InjectAxis("Horizontal", 0.25f);
    input.InjectAxis("Vertical", 3.f);
    // Injected values are final: clamped, never inverted.
    ExpectAxes(Axes(), {0.25f, 1});
    // Clearing one axis uncovers the joystick's -1 there and leaves the injected 0.25 on the
    // other.
    input.ClearInjectedAxis("Vertical");
    ExpectAxes(Axes(), {0.25f, -1});
    input.ClearInjected();
    // The drag outlives the injected values, so it has to end before the key is left as the sole
    // source.
    Dispatch(Mouse(SDL_MOUSEBUTTONUP, {500, 1150}));
    ExpectAxes(Axes(), {-1, 0});  // the held D key, inverted
}

TEST_F(InputTest, EscAndThePhonesBackKeyPressBackForOneFrame) {
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(input.backPressed());
        Dispatch(Key(true, code));
        EXPECT_TRUE(input.backPressed());
        // The press is cleared by the end of the frame, not by the key's release, so code that
        // reads it must do so within the frame in which it arrived.
        host.StepFrame();
        EXPECT_FALSE(input.backPressed()) << "gone at the end of the frame, though still held";
        SDL_Event repeat = Key(true, code);
        repeat.key.repeat = 1;
        Dispatch(repeat);
        EXPECT_FALSE(input.backPressed()) << "a held key's repeats press nothing";
        Dispatch(Key(false, code));
    }
    Dispatch(Key(true, SDL_SCANCODE_W));
    EXPECT_FALSE(input.backPressed());
    input.InjectBack();
    EXPECT_TRUE(input.backPressed());
}

TEST_F(InputTest, InjectedTapsGoThroughTheOverlayFirst) {
    SceneObject& o = world.CreateObject("Close", &hud);
    auto& rect = o.AddComponent<RectElement>();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetAnchoredPosition({-100, -100});
    int clicks = 0;
    o.AddComponent<Button>().AddOnClick([&] { ++clicks; });
    // The click has to be counted by the time this returns, since no frame is stepped after it,
    // nor between placing the button and tapping it.
    input.InjectTap(rect);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(joystick.held());
    // A tap elsewhere reaches the joystick, which lets go again at once.
    input.InjectPointer(PointerEvent::Phase::Down, {200, 200});
    EXPECT_TRUE(joystick.held());
    input.InjectPointer(PointerEvent::Phase::Up, {200, 200});
    EXPECT_FALSE(joystick.held());
}

TEST_F(InputTest, UnknownAxisNamesReadZero) {
    // Names are matched by case. The injected 1 is there so that a lookup that ignored case would
    // read 1 and fail.
    input.InjectAxis("Horizontal", 1.f);
    EXPECT_EQ(input.GetAxis("horizontal"), 0.f);
}

}  // namespace
}  // namespace engine
