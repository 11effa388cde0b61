/*
 * Keeps the latest device state from SDL events and answers axis reads from it on demand. OnEvent
 * is the entry: pointer events go through HandlePointer to the registered joysticks, while key,
 * focus and controller events update the held keys, the back flag and the stick vector. GetAxis
 * picks one source at the moment of the call. The Inject calls either set a value that GetAxis
 * checks first or build touch events that end up in OnEvent.
 */
#include "platform/input/input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"

namespace engine {
namespace {

float StickAxis(int16_t raw) {
    return std::clamp(float(raw) / 32767.f, -1.f, 1.f);
}

Vec2 ClampLength(Vec2 v) {
    const float length = glm::length(v);
    return length > 1.f ? v / length : v;
}

}  // namespace

Input::Input(World& world, Overlay* overlay) : world_(world), overlay_(overlay) {}

Input::~Input() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A failure is recorded as well as a success, so OnEvent does not try again at each event and the
// warning appears once.
void Input::StartControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        controllersFailed_ = true;
        LogWarning(std::string("game controllers are off: SDL could not start them (") +
                   SDL_GetError() + "); the keyboard and the on-screen joystick still work");
        return;
    }
    controllersStarted_ = true;
}

// The set of reported names is mutable so that const readers can log; a misspelt name read each
// frame gives one error, not one per frame.
std::optional<Input::Axis> Input::AxisOf(std::string_view name) const {
    if (name == kHorizontal) return Axis::Horizontal;
    if (name == kVertical) return Axis::Vertical;
    if (!reportedNames_.count(name)) {
        reportedNames_.emplace(name);
        LogError("no input axis is called '" + std::string(name) +
                 "': use \"Horizontal\" or \"Vertical\" (check the camera's axis names)");
    }
    return std::nullopt;
}

float Input::GetAxis(std::string_view name) const {
    const auto axis = AxisOf(name);
    if (!axis) return 0.f;
    const int i = int(*axis);
    // An injected 0 counts too: the optional is set, so it holds the axis at rest whatever the
    // devices do.
    if (injected_[i]) return *injected_[i];
    Vec2 device = joystickValue();
    bool joystickHeld = false;
    for (const Joystick* j : joysticks_) joystickHeld = joystickHeld || j->held();
    // The test is on held, not on a nonzero value: a finger resting at the stick's centre reads
    // zero and still shuts out the controller and the keys.
    if (!joystickHeld) {
        device = gamepadValue();
        if (device == Vec2(0.f)) device = keyboardValue();
    }
    const float v = i == 0 ? device.x : device.y;
    return inverted_[i] ? -v : v;
}

void Input::SetInverted(std::string_view name, bool inverted) {
    if (const auto axis = AxisOf(name)) inverted_[int(*axis)] = inverted;
}

bool Input::inverted(std::string_view name) const {
    const auto axis = AxisOf(name);
    return axis && inverted_[int(*axis)];
}

void Input::InjectAxis(std::string_view name, float value) {
    if (const auto axis = AxisOf(name)) injected_[int(*axis)] = std::clamp(value, -1.f, 1.f);
}

void Input::ClearInjectedAxis(std::string_view name) {
    if (const auto axis = AxisOf(name)) injected_[int(*axis)].reset();
}

void Input::ClearInjected() {
    injected_[0].reset();
    injected_[1].reset();
}

Vec2 Input::joystickValue() const {
    for (const Joystick* j : joysticks_)
        if (j->held()) return j->value();
    return Vec2(0.f);
}

// Past the dead zone the direction is kept and the length restarts from 0, so nothing jumps at the
// edge: with a zone of 0.2, a length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap matters in the
// corners, where the raw length can exceed 1.
Vec2 Input::gamepadValue() const {
    const float length = glm::length(stick_);
    if (length <= deadZone_) return Vec2(0.f);
    const float scaled = std::min((length - deadZone_) / (1.f - deadZone_), 1.f);
    return stick_ / length * scaled;
}

// Either key of a pair counts once, and opposite keys cancel. W with D gives (1, 1), which is
// shortened to about (0.71, 0.71).
Vec2 Input::keyboardValue() const {
    auto down = [this](SDL_Scancode a, SDL_Scancode b) {
        return keysDown_.count(a) || keysDown_.count(b) ? 1.f : 0.f;
    };
    const Vec2 v{down(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - down(SDL_SCANCODE_A, SDL_SCANCODE_LEFT),
                 down(SDL_SCANCODE_W, SDL_SCANCODE_UP) - down(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)};
    // Diagonals are no faster than straight lines.
    return ClampLength(v);
}

void Input::SetGamepadDeadZone(float deadZone) {
    // The upper limit keeps 1 - deadZone_, a divisor in gamepadValue, at about 0.05 or more.
    deadZone_ = std::clamp(deadZone, 0.f, 0.95f);
}

Vec2 Input::screenSize() const {
    return overlay_ ? overlay_->screenSize() : Canvas::kReferenceSize;
}

void Input::InjectPointer(PointerEvent::Phase phase, const Vec2& screenPixel, int64_t pointer) {
    SDL_Event e{};
    e.type = phase == PointerEvent::Phase::Down ? SDL_FINGERDOWN
             : phase == PointerEvent::Phase::Up ? SDL_FINGERUP
                                                : SDL_FINGERMOTION;
    e.tfinger.touchId = kInjectedTouchId;
    e.tfinger.fingerId = pointer;
    // Finger events carry positions as fractions of the window, so a pixel halfway across becomes
    // 0.5. OnEvent hands the same screenSize() to PointerEvent::From.
    const Vec2 normalised = screenPixel / screenSize();
    e.tfinger.x = normalised.x;
    e.tfinger.y = normalised.y;
    e.tfinger.pressure = phase == PointerEvent::Phase::Up ? 0.f : 1.f;
    if (overlay_ && overlay_->OnEvent(e)) return;
    OnEvent(e);
}

void Input::InjectTap(const Vec2& screenPixel) {
    InjectPointer(PointerEvent::Phase::Down, screenPixel);
    InjectPointer(PointerEvent::Phase::Up, screenPixel);
}

void Input::InjectTap(const Canvas& canvas, const Vec2& canvasPoint) {
    InjectTap(canvas.CanvasToScreen(canvasPoint));
}

void Input::InjectTap(const RectElement& element) {
    const Canvas* canvas = element.canvas();
    if (!canvas) {
        LogError("cannot tap '" + element.object().path() +
                 "': it is not under a Canvas, so it is never on screen");
        return;
    }
    InjectTap(*canvas, element.canvasRect().center());
}

// Returns true only if a joystick took the event. Moves and releases go by pointer id, not
// position, so a finger that slides off the joystick's element keeps steering.
bool Input::HandlePointer(const PointerEvent& p) {
    switch (p.phase) {
        case PointerEvent::Phase::Down:
            // The most recently enabled joystick is the one on top.
            for (auto it = joysticks_.rbegin(); it != joysticks_.rend(); ++it)
                if ((*it)->Press(p.pointer, p.screen)) return true;
            return false;
        case PointerEvent::Phase::Move:
            for (Joystick* j : joysticks_)
                if (j->Holds(p.pointer)) {
                    j->Drag(p.screen);
                    return true;
                }
            return false;
        case PointerEvent::Phase::Up:
            for (Joystick* j : joysticks_)
                if (j->Holds(p.pointer)) {
                    j->Drag(p.screen);
                    j->Release();
                    return true;
                }
            return false;
    }
    return false;
}

bool Input::OnEvent(const SDL_Event& e) {
    if (!controllersStarted_ && !controllersFailed_ && SDL_WasInit(SDL_INIT_VIDEO))
        StartControllers();
    const float pointsToPixels = overlay_ ? overlay_->pointsToPixels() : 1.f;
    if (auto pointer = PointerEvent::From(e, screenSize(), pointsToPixels))
        return HandlePointer(*pointer);
    switch (e.type) {
        case SDL_KEYDOWN:
            keysDown_.insert(e.key.keysym.scancode);
            // SDL repeats key-down while a key is held; skipping the repeats makes one long press
            // count as one back.
            if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                  e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                backPressed_ = true;
            return false;
        case SDL_KEYUP:
            keysDown_.erase(e.key.keysym.scancode);
            return false;
        case SDL_WINDOWEVENT:
            // Keys released while another window had focus never report.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keysDown_.clear();
            return false;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            return false;
        case SDL_CONTROLLERAXISMOTION:
            // An event carries one axis, so the other keeps its last value. SDL's y grows
            // downward, hence the sign change that makes up positive.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = StickAxis(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -StickAxis(e.caxis.value);
            return false;
        default:
            return false;
    }
}

// Takes a device index, which serves only for opening; the map is keyed by instance id, because
// that is what SDL's removal event carries.
void Input::OpenController(int deviceIndex) {
    if (!controllersStarted_) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        LogWarning(std::string("a game controller was plugged in but did not open: ") +
                   SDL_GetError());
        return;
    }
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts the opens of one device, so a second open for a known id gives back the extra
    // count here and the handle stays usable.
    if (controllers_.count(id)) SDL_GameControllerClose(controllers_[id]);
    controllers_[id] = c;
}

void Input::CloseController(int32_t instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // A pad that is gone sends no centring event, so its last tilt would otherwise keep steering.
    stick_ = Vec2(0.f);
}

// Cleared here rather than on reading, so several readers in one frame see the same press.
void Input::OnFrameEnd(World&) {
    backPressed_ = false;
}

void Input::OnSceneUnloading(World&) {
    // The scene's joysticks unregister themselves as they are disabled;
    // held keys stay held across the change.
    ClearInjected();
}

// Registering twice has no effect. A joystick that was disabled and enabled again moves to the
// end, and so is offered presses first.
void Input::Register(Joystick& joystick) {
    if (std::find(joysticks_.begin(), joysticks_.end(), &joystick) == joysticks_.end())
        joysticks_.push_back(&joystick);
}

void Input::Unregister(Joystick& joystick) {
    joysticks_.erase(std::remove(joysticks_.begin(), joysticks_.end(), &joystick),
                     joysticks_.end());
}

}  // namespace engine
