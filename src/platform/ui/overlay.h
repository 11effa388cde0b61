#pragma once
// Overlay: the engine subsystem behind the screen overlay. Each frame, in
// its draw step (after the 3D renderer's, since the app adds the Renderer
// first), it moves world-space labels and, when it draws, lays out every
// live Canvas and draws the elements through Dear ImGui draw lists. As the window's first event
// sink it takes the taps that land on buttons, input fields and elements
// that block taps, so those never reach the joystick, and it feeds typed
// text to the focused input field.
//
// The scene owns the element trees (Canvas components and element
// components on their objects); the Overlay owns the sprite library, the
// ImGui painter (window mode only) and the pointer captures. Headless runs
// never enable drawing: layout, hit testing and events work the same.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/core/subsystem.h"
#include "platform/ui/canvas_rect.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/sprite_library.h"
#include "platform/window/event_sink.h"

namespace engine {

class Canvas;
class InputField;
class OverlayPainter;
class SceneObject;
class World;

class Overlay : public Subsystem, public EventSink {
public:
    // An element as laid out for this frame, back to front.
    struct LaidOutElement {
        SceneObject* object = nullptr;
        RectElement* element = nullptr;
        const Canvas* canvas = nullptr;
        CanvasRect rect;    // canvas units
        float scale = 1.f;  // accumulated element scale (y), for text sizes
    };

    explicit Overlay(World& world);
    ~Overlay() override;
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // The screen in pixels (the GL drawable's size). `pointsToPixels`
    // converts mouse positions from window points on high-density displays.
    // Headless default: 1080 x 1920, one pixel per canvas unit.
    void SetScreenSize(const Vec2& pixels, float pointsToPixels = 1.f);
    const Vec2& screenSize() const { return screenSize_; }
    float pointsToPixels() const { return pointsToPixels_; }

    // Window mode, once the GL context is current: loads the font and starts
    // the ImGui OpenGL3 back-end. False, with the reason logged, when that
    // fails; the overlay then keeps working without drawing. While drawing,
    // the screen size follows the current GL window by itself (drawable
    // pixels, and the points-to-pixels ratio of high-density displays).
    bool EnableDrawing(const std::string& fontPath = DefaultFontPath(),
                       const char* glslVersion = "#version 330 core");
    // Releases the GL objects; call it while the context is still current
    // (the window host's close hook), before the window goes.
    void DisableDrawing();
    bool drawingEnabled() const { return painter_ != nullptr; }
    // assets/fonts/Quicksand-Bold.ttf under $AIRPORT_ASSETS or ./assets,
    // else the system's fonts-quicksand copy, else fonts-dejavu-core's bold.
    static std::string DefaultFontPath();

    SpriteLibrary& sprites() { return sprites_; }

    // Live canvases in draw order (sort order, then creation order).
    std::vector<Canvas*> canvases() const;
    // Lays out every canvas now; world labels keep their last position.
    std::vector<LaidOutElement> LayOutAll() const;
    // The topmost element under a screen pixel that takes taps (a Button,
    // an InputField, or an element that blocks taps), or null.
    RectElement* HitTest(const Vec2& screenPixel) const;

    InputField* focusedField() const;
    // Moves the keyboard focus; null ends the current edit.
    void Focus(InputField* field);

    bool OnEvent(const SDL_Event& event) override;
    // The pointer part of OnEvent: true when the overlay used the event.
    bool HandlePointer(const PointerEvent& pointer);

    void OnDraw(World& world) override;
    bool HasNewPicture() const override;
    void OnRender(World& world) override;
    void OnSceneUnloading(World& world) override;

private:
    struct Capture {
        ObjectHandle object;  // the Button's or InputField's object
    };

    void LayOut(SceneObject& object, const CanvasRect& parent, const RectElement::Frame& frame,
                const Canvas& canvas, std::vector<LaidOutElement>& out) const;
    std::vector<LaidOutElement> LayOutCanvases() const;
    static bool OnLiveCanvas(const SceneObject& object);
    bool HandleKey(const SDL_Event& event);
    void Draw(const std::vector<LaidOutElement>& elements);
    void DropFocusSilently();
    void FollowGlWindow();

    World& world_;
    Vec2 screenSize_{1080.f, 1920.f};
    float pointsToPixels_ = 1.f;
    SpriteLibrary sprites_;
    std::unique_ptr<OverlayPainter> painter_;
    std::map<int64_t, Capture> captures_;
    ObjectHandle focusedObject_;
    InputField* focused_ = nullptr;
    uint64_t drawnFrame_ = ~uint64_t(0);  // the frame whose lists the painter holds
};

}  // namespace engine
