#pragma once
// WindowHost: the desktop (and phone-shaped) home of a World. It opens an SDL
// window with an OpenGL 3.3 core context, gives the world's Renderer a GL
// back-end, turns SDL's window and app-lifecycle events into the world's
// application events, hands every other event to its EventSinks, and
// presents frames paced to the display.
//
// Ownership: the host owns the window, the GL context and (through the
// Renderer it attaches to) nothing else; it refers to the World and the
// sinks, which must outlive it or be removed first. One host per process.
//
// Phone rules it keeps: going to the background pauses the world inside
// SDL's event filter, at once (a phone may give no time after the event);
// the mouse events SDL makes up from touches are dropped, the touches
// themselves delivered; nothing busy-waits.

#include <SDL2/SDL.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/bitmap.h"
#include "platform/window/event_sink.h"

namespace engine {

class Renderer;
class World;

// No display to open a window on; the caller tells the user to run headless.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Airport";
    int width = 540;  // portrait, phone-shaped
    int height = 960;
    bool resizable = true;
    // The smallest size the user may shrink the window to: below it the
    // overlay's text and buttons no longer fit.
    int minWidth = 320;
    int minHeight = 320;
    bool fullscreen = false;
    // Wait for the display's refresh (vsync, or a sleep when vsync is not
    // available). Off only for measuring.
    bool paceToDisplay = true;
    // A window that is never shown (tests, screenshots).
    bool hidden = false;
};

class WindowHost {
public:
    // Opens the window and its GL context; throws NoDisplayError when there
    // is no display and std::runtime_error when GL 3.3 core is missing.
    explicit WindowHost(const WindowOptions& options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Binds the host to a world: its Renderer (added when missing) gets a GL
    // back-end and the window's pixel size; lifecycle events go to the world.
    void Attach(World& world);
    World* world() const { return world_; }
    Renderer* renderer() const { return renderer_; }

    // Sinks see events in the order they were added (overlay, then input).
    void AddSink(EventSink& sink);
    void RemoveSink(EventSink& sink);

    // Handles all pending events; false once the user asked to quit.
    bool PumpEvents();
    // Delivers one event as PumpEvents would (tests inject events here).
    void HandleEvent(const SDL_Event& event);
    // Draws the world's last frame when its picture changed since the last
    // one drawn (or a redraw is due: first frame, expose, resize, screenshot,
    // ForceRedraw), shows it, then waits out the rest of the display's frame.
    // An unchanged picture is neither drawn nor swapped: the screen keeps it,
    // and an idle window costs next to nothing. True when it drew.
    bool Present();
    // Waits out the rest of the display's frame, as Present does after its
    // drawing (for a turn that has nothing to present).
    void WaitForDisplay();
    // The next Present draws whether or not anything changed.
    void ForceRedraw() { redrawDue_ = true; }
    // Seconds since the previous call (the first call: one display frame).
    float MeasureFrameDelta();
    // Seconds from the start of the last PumpEvents to the end of the last
    // Present's drawing and swap, without its wait for the display.
    double lastWorkSeconds() const { return lastWorkSeconds_; }

    // The world's last frame as drawn (drawing it first when Present has
    // not), top row first.
    Bitmap ReadPixels() const;
    // Saves that frame as a PNG.
    void SaveScreenshot(const std::string& path) const;
    // Saves a PNG of the next frame, just before it is presented. Why a file
    // could not be written is kept in screenshotError() for the caller.
    void RequestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }
    const std::string& screenshotError() const { return screenshotError_; }

    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    // Drawable size in pixels (may differ from window points on high-DPI).
    int pixelWidth() const;
    int pixelHeight() const;
    bool vsync() const { return vsync_; }
    int refreshRate() const { return refreshRate_; }

    SDL_Window* window() const { return window_; }
    SDL_GLContext glContext() const { return context_; }

    // True when SDL can open a window here (a quick probe for tests and the
    // app); otherwise `whyNot` receives the reason.
    static bool DisplayAvailable(std::string* whyNot = nullptr);

private:
    static int EventFilter(void* self, SDL_Event* event);
    void UpdateViewport();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    World* world_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::vector<EventSink*> sinks_;
    WindowOptions options_;
    std::string pendingScreenshot_;
    std::string screenshotError_;
    uint64_t lastFrameCounter_ = 0;
    uint64_t lastPresentCounter_ = 0;
    uint64_t pumpCounter_ = 0;
    double lastWorkSeconds_ = 0;
    int refreshRate_ = 60;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool minimised_ = false;
    bool inBackground_ = false;
    bool quit_ = false;
    bool redrawDue_ = true;
};

}  // namespace engine
