#pragma once
// Input: the engine subsystem that turns devices into the game's named axes,
// "Horizontal" and "Vertical", each -1..1. Sources, first that is active wins:
//   1. injected values (tests, the autopilot) — final values, not inverted;
//   2. the on-screen Joystick while a finger or the mouse holds it;
//   3. a game controller's left stick, outside its dead zone;
//   4. the keyboard: WASD and the arrow keys.
// Device values (2 to 4) pass through the per-axis inversion the camera's
// layout sets. As the window's event sink after the Overlay, it sees only
// presses that no overlay element took; those start the joystick.
//
// The back button, Esc on a keyboard and the back key of a phone, is read as
// backPressed(): true during the frame after it went down.
//
// Taps for the autopilot and tests go through the same sinks as real ones:
// InjectTap builds touch events and hands them to the Overlay first, then to
// Input, exactly as the window host would.
//
// The World owns Input; Input refers to the Overlay (screen size and the
// first sink) and to the enabled joysticks, and owns the game controllers it
// opened (it starts SDL's controller subsystem itself once a window exists).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/subsystem.h"
#include "platform/ui/pointer_event.h"
#include "platform/window/event_sink.h"

struct _SDL_GameController;

namespace engine {

class Canvas;
class Joystick;
class Overlay;
class RectElement;
class World;

class Input : public Subsystem, public EventSink {
public:
    static constexpr std::string_view kHorizontal = "Horizontal";
    static constexpr std::string_view kVertical = "Vertical";
    // Touch device id of injected taps (never SDL's mouse-made touches).
    static constexpr int64_t kInjectedTouchId = 0x7A9;

    // `overlay` may be null (no taps on elements, headless screen size).
    Input(World& world, Overlay* overlay);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The axis value the game reads. An unknown name reads 0 and logs once.
    float GetAxis(std::string_view name) const;
    // (Horizontal, Vertical).
    Vec2 axes() const { return {GetAxis(kHorizontal), GetAxis(kVertical)}; }

    void SetInverted(std::string_view name, bool inverted);
    bool inverted(std::string_view name) const;

    // The back button went down since the last frame ended (Esc, a phone's
    // back key, or InjectBack).
    bool backPressed() const { return backPressed_; }
    void InjectBack() { backPressed_ = true; }

    void InjectAxis(std::string_view name, float value);
    void ClearInjectedAxis(std::string_view name);
    void ClearInjected();

    // Each device on its own, before inversion.
    Vec2 joystickValue() const;
    Vec2 gamepadValue() const;
    Vec2 keyboardValue() const;
    float gamepadDeadZone() const { return deadZone_; }
    // 0..0.95; the stick's travel beyond it is rescaled to 0..1.
    void SetGamepadDeadZone(float deadZone);

    // Pointer injection in screen pixels through Overlay then Input.
    // `pointer` tells simultaneous presses apart.
    void InjectPointer(PointerEvent::Phase phase, const Vec2& screenPixel, int64_t pointer = 0);
    // A press and release at one point.
    void InjectTap(const Vec2& screenPixel);
    void InjectTap(const Canvas& canvas, const Vec2& canvasPoint);
    // At the centre of an element (a button the autopilot wants).
    void InjectTap(const RectElement& element);

    bool OnEvent(const SDL_Event& event) override;
    void OnSceneUnloading(World& world) override;
    void OnFrameEnd(World& world) override;

    // Joysticks call these from their enable and disable hooks.
    void Register(Joystick& joystick);
    void Unregister(Joystick& joystick);

private:
    enum class Axis { Horizontal, Vertical };
    std::optional<Axis> AxisOf(std::string_view name) const;
    bool HandlePointer(const PointerEvent& pointer);
    // Opens SDL's game-controller subsystem once a window exists (the
    // window host starts only video); SDL then reports connected pads.
    void StartControllers();
    void OpenController(int deviceIndex);
    void CloseController(int32_t instanceId);
    Vec2 screenSize() const;

    World& world_;
    Overlay* overlay_;
    bool inverted_[2] = {false, false};
    std::optional<float> injected_[2];
    std::vector<Joystick*> joysticks_;  // enabled ones, in registration order
    std::set<int> keysDown_;            // SDL scancodes
    std::map<int32_t, _SDL_GameController*> controllers_;
    Vec2 stick_{0.f};  // last moved controller's raw left stick, y up
    float deadZone_ = 0.2f;
    bool controllersStarted_ = false;
    bool controllersFailed_ = false;
    bool backPressed_ = false;
    mutable std::set<std::string, std::less<>> reportedNames_;
};

}  // namespace engine
