/*
 * Opens an SDL window with a GL context and runs a World's events and drawing through it.
 * PumpEvents drains SDL's queue into HandleEvent, which keeps the window's own state, posts
 * lifecycle changes to the world and offers the remaining events to the sinks. Background and
 * termination events are caught earlier, in EventFilter, and do not reach the queue. Present then
 * draws and swaps if redrawDue_, a pending screenshot or a changed picture calls for it, and
 * WaitForDisplay paces the turn. Attach has to come first, since without a world there is nothing
 * to draw or read back.
 */
#include "platform/window/window_host.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/gl_backend.h"
#include "platform/render/renderer.h"
#include "platform/window/png_writer.h"
#include "platform/window/system_diagnostics.h"

namespace engine {

namespace {

// SDL marks the mouse events it makes from touches with a special mouse id, held in a different
// union member for each event type. Finger events take the default branch and pass through.
bool FromTouch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEMOTION:
            return e.motion.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEWHEEL:
            return e.wheel.which == SDL_TOUCH_MOUSEID;
        default:
            return false;
    }
}

bool ShowsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// Starts SDL's video on a driver that puts a window in front of someone.
// Left to itself SDL falls back to drivers that draw nowhere, and a game
// would run unseen at full speed; those are refused, and are not even tried
// unless SDL_VIDEODRIVER names one. Wayland is tried only where a
// compositor can be (its library complains aloud otherwise).
bool StartVideo(std::string& why) {
    RouteSystemDiagnostics();
    // The hint also reflects the SDL_VIDEODRIVER variable, so a driver the user named is left
    // alone. The list set here stays for the process, and a later call finds it and skips this
    // block.
    if (const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER); !chosen || !*chosen) {
        const char* waylandName = std::getenv("WAYLAND_DISPLAY");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const bool waylandPossible = (waylandName && *waylandName) || (runtime && *runtime);
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const std::string_view name = SDL_GetVideoDriver(i);
            // evdev is only left out of the automatic list; unlike the drivers that show nothing,
            // it is not refused below when named.
            if (ShowsNothing(name) || name == "evdev") continue;
            if (name == "wayland" && !waylandPossible) continue;
            drivers += (drivers.empty() ? "" : ",") + std::string(name);
        }
        // An empty list would let SDL pick any driver again.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
    }
    // A display that is there can still turn a connection away for a moment
    // (a busy X server's full queue); only then is it worth asking again.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // With a display variable set, ten attempts have nine waits of 100 ms between them, so a
    // refusal is reported after about 0.9 seconds of waiting. Without one, the first failure is
    // final.
    const int tries = (x11 && *x11) || (wayland && *wayland) ? 10 : 1;
    for (int attempt = 1; SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0; ++attempt) {
        if (attempt >= tries) {
            why = std::string("SDL could not start video (") + SDL_GetError() + ")";
            return false;
        }
        SDL_Delay(100);
    }
    const char* current = SDL_GetCurrentVideoDriver();
    // A driver named by the user can start well and still show nothing, so the running one is
    // checked too. The quit balances the successful init above.
    if (current && ShowsNothing(current)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        why = std::string("SDL's '") + current +
              "' video driver shows no window (unset SDL_VIDEODRIVER to use the display)";
        return false;
    }
    return true;
}

}  // namespace

bool WindowHost::DisplayAvailable(std::string* whyNot) {
    // Video is already running, perhaps for an open window, so the probe answers without starting
    // or stopping anything.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    std::string why;
    if (!StartVideo(why)) {
        if (whyNot) *whyNot = why;
        return false;
    }
    bool ok = SDL_GetNumVideoDisplays() > 0;
    if (!ok && whyNot) *whyNot = "SDL sees no display";
    // Gives back the reference StartVideo took, so the probe leaves video as it found it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return ok;
}

// Steps run in dependency order: video, attributes, window, context, pacing, filter. A constructor
// that throws gets no destructor call, so each failure below undoes by hand what was opened before
// it.
WindowHost::WindowHost(const WindowOptions& options) : options_(options) {
    // Mouse input must not come back as made-up touches either.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (std::string why; !StartVideo(why)) throw NoDisplayError("no display: " + why);
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw NoDisplayError("no display: SDL could not open a window (" + why + ")");
    }
    // SDL rejects a minimum size that is not positive, hence the floor of 1.
    SDL_SetWindowMinimumSize(window_, std::max(options.minWidth, 1),
                             std::max(options.minHeight, 1));
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("OpenGL 3.3 core is not available (" + why +
                                 "); update the graphics driver or install Mesa "
                                 "(libgl1-mesa-dri)");
    }
    SDL_GL_MakeCurrent(window_, context_);

    // When the display does not report a rate, refreshRate_ keeps its default of 60, so the
    // divisions by it stay valid.
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    // vsync_ records whether the driver accepted the interval. WaitForDisplay does not rely on it
    // and measures the elapsed time instead.
    vsync_ = options.paceToDisplay && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.paceToDisplay) SDL_GL_SetSwapInterval(0);

    // The filter receives this host as a raw pointer, so the destructor has to remove it before
    // the host goes.
    SDL_SetEventFilter(&WindowHost::EventFilter, this);
    if (options.fullscreen) SetFullscreen(true);
    // Both clocks start after the slow setup, so opening the window does not count towards the
    // first frame's time.
    lastFrameCounter_ = lastPresentCounter_ = SDL_GetPerformanceCounter();
}

WindowHost::~WindowHost() {
    // Removed first, so that no event can reach a host that is half torn down.
    SDL_SetEventFilter(nullptr, nullptr);
    // The GL objects go while their context is still current.
    if (renderer_) renderer_->SetBackend(nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowHost::Attach(World& world) {
    world_ = &world;
    renderer_ = world.GetSubsystem<Renderer>();
    // A new Renderer is handed over to the world and the host keeps only a raw pointer. The
    // destructor still uses that pointer, so the world must be alive then.
    if (!renderer_) renderer_ = &world.AddSubsystem(std::make_unique<Renderer>());
    renderer_->SetBackend(std::make_unique<GlBackend>());
    UpdateViewport();
    redrawDue_ = true;
}

void WindowHost::AddSink(EventSink& sink) {
    if (std::find(sinks_.begin(), sinks_.end(), &sink) == sinks_.end()) sinks_.push_back(&sink);
}

void WindowHost::RemoveSink(EventSink& sink) {
    std::erase(sinks_, &sink);
}

// Returning 0 drops an event before it is queued, and returning 1 lets it through to PumpEvents.
// SDL calls this as events are added, not when they are polled.
int WindowHost::EventFilter(void* self, SDL_Event* e) {
    auto* host = static_cast<WindowHost*>(self);
    World* world = host->world_;
    switch (e->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // Save now: the process may be frozen before the queue is read.
            // Going to the background also takes the focus away, and the game
            // saves on focus changes, so both go out here, focus first.
            if (world && !host->inBackground_) {
                world->DispatchFocus(false);
                world->DispatchPause(true);
            }
            // SDL sends both a "will enter" and a "did enter" event. The flag lets only the first
            // one reach the world, and HandleEvent clears it on the return to the foreground.
            host->inBackground_ = true;
            return 0;
        case SDL_APP_TERMINATING:
            if (world && !world->quitRequested()) world->DispatchQuit();
            return 0;
        default:
            return 1;
    }
}

// A return means the host has used the event up; a break passes it on to the sinks. Window events
// are therefore handled here and still offered to the sinks, while quit, foreground and a
// fullscreen toggle are not.
void WindowHost::HandleEvent(const SDL_Event& e) {
    if (FromTouch(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            if (world_) world_->PostQuit();
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            if (inBackground_ && world_) world_->PostPause(false);
            inBackground_ = false;
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (world_) world_->PostFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (world_) world_->PostFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // minimised_ pairs each resume with an earlier pause. Maximising a window that
                    // was not minimised, for instance, posts nothing.
                    if (!minimised_ && world_) world_->PostPause(true);
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised_ && world_) world_->PostPause(false);
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateViewport();
                    redrawDue_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    // What the screen showed may be gone.
                    redrawDue_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored here, so holding F11 switches once; the repeats go on to the
            // sinks.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                SetFullscreen(!fullscreen_);
                return;
            }
            break;
        default:
            break;
    }
    // The first sink that returns true keeps the event from those after it. OnEvent must not add
    // or remove sinks, since that would invalidate this loop's iterators.
    for (EventSink* sink : sinks_)
        if (sink->OnEvent(e)) break;
}

bool WindowHost::PumpEvents() {
    // Starts the work interval that Present closes in lastWorkSeconds_.
    pumpCounter_ = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Repeated each turn, so the renderer gets the current drawable size even if no resize event
    // arrived.
    UpdateViewport();
    return !quit_;
}

void WindowHost::UpdateViewport() {
    if (renderer_) renderer_->SetViewportSize(pixelWidth(), pixelHeight());
}

int WindowHost::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A drawable size can be 0, and the floor of 1 keeps a degenerate viewport from the renderer.
    return std::max(w, 1);
}

int WindowHost::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(h, 1);
}

void WindowHost::SetFullscreen(bool on) {
    // fullscreen_ changes only on success, so after a refusal F11 tries the same switch again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        LogWarning(std::string("fullscreen switch refused by the display: ") + SDL_GetError());
    UpdateViewport();
}

float WindowHost::MeasureFrameDelta() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = double(now - lastFrameCounter_) / double(SDL_GetPerformanceFrequency());
    lastFrameCounter_ = now;
    // Two readings on the same tick would give 0, so one display frame is returned instead, about
    // 0.0167 at 60 Hz.
    return seconds > 0 ? float(seconds) : 1.f / float(refreshRate_);
}

Bitmap WindowHost::ReadPixels() const {
    if (world_) world_->Render(true);  // nothing more when it drew already
    if (renderer_ && renderer_->backend()) return renderer_->backend()->ReadPixels();
    throw std::runtime_error("nothing drawn to read: call Attach(world) and draw a frame first");
}

void WindowHost::SaveScreenshot(const std::string& path) const {
    WritePng(path, ReadPixels());
}

bool WindowHost::Present() {
    bool drew = false;
    if (world_) {
        // Read before Render is called, because a ReadPixels since the last frame may have drawn
        // it already. That picture still needs its swap, so drew is true in either case.
        const bool already = world_->renderedThisFrame();
        drew = world_->Render(redrawDue_ || !pendingScreenshot_.empty()) || already;
    }
    if (!pendingScreenshot_.empty()) {
        // The request is taken out before saving, so a failed write is not tried again on the next
        // turn. Saving comes before the swap, after which GL leaves the back buffer undefined.
        std::string path = std::move(pendingScreenshot_);
        pendingScreenshot_.clear();
        try {
            SaveScreenshot(path);
        } catch (const std::exception& e) {
            screenshotError_ = std::string("the screenshot was not written: ") + e.what();
        }
    }
    if (drew) {
        SDL_GL_SwapWindow(window_);
        redrawDue_ = false;
    }
    const double freq = double(SDL_GetPerformanceFrequency());
    // Taken before the wait, so pacing sleep is left out, though time the swap itself blocks is
    // counted.
    lastWorkSeconds_ = double(SDL_GetPerformanceCounter() - pumpCounter_) / freq;
    WaitForDisplay();
    return drew;
}

void WindowHost::WaitForDisplay() {
    if (!options_.paceToDisplay) return;
    // With vsync a swap already waited. Without it (or when the driver
    // ignores it, as software GL under Xvfb does, or when nothing was drawn)
    // sleep out the display's frame rather than spin.
    const double freq = double(SDL_GetPerformanceFrequency());
    const double period = 1.0 / double(refreshRate_);
    double elapsed = double(SDL_GetPerformanceCounter() - lastPresentCounter_) / freq;
    // At 60 Hz the period is 16.67 ms, so 10 ms of work leaves a sleep of 6 ms after truncation.
    // With 1 ms or less to go it does not sleep, as the delay only takes whole milliseconds.
    if (elapsed < period - 0.001) SDL_Delay(Uint32((period - elapsed) * 1000.0));
    lastPresentCounter_ = SDL_GetPerformanceCounter();
}
}  // namespace engine
