// The overlay inside the real window host: drawn after the Renderer's 3D
// frame, first in the host's sink order. Needs a display (xvfb-run); skips
// cleanly without one.

#include <gtest/gtest.h>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/bitmap.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "platform/window/window_host.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

// One host for the run, never closed: GL drivers keep allocations until the
// process ends, and unloading them earlier would trip the leak checker.
WindowHost* SharedHost() {
    static WindowHost* host = []() -> WindowHost* {
        if (!WindowHost::DisplayAvailable()) return nullptr;
        WindowOptions o;
        o.hidden = true;
        o.width = 270;
        o.height = 480;
        o.paceToDisplay = false;
        return new WindowHost(o);
    }();
    return host;
}

struct CountingSink : EventSink {
    int seen = 0;
    bool OnEvent(const SDL_Event&) override { return ++seen, false; }
};

TEST(OverlayInWindowHost, DrawsOverTheSceneAndTakesTapsBeforeLaterSinks) {
    WindowHost* window = SharedHost();
    if (!window) GTEST_SKIP() << "no display: run under xvfb-run";
    HeadlessHost headless;
    World& world = headless.world();
    window->Attach(world);  // the Renderer comes first...
    Overlay& overlay = world.AddSubsystem(std::make_unique<Overlay>(world));  // ...then the overlay
    ASSERT_TRUE(overlay.EnableDrawing());
    // The screen follows the GL window without being told.
    EXPECT_EQ(overlay.screenSize(), Vec2(window->pixelWidth(), window->pixelHeight()));
    CountingSink later;
    window->AddSink(overlay);
    window->AddSink(later);

    world.CreateObject("Camera").AddComponent<Camera>().clearColor = {0, 0, 1, 1};
    SceneObject& hud = world.CreateObject("HUD");
    hud.AddComponent<Canvas>();
    SceneObject& panel = world.CreateObject("Panel", &hud);
    auto& rect = panel.AddComponent<RectElement>();
    rect.SetAnchors({0, 0}, {1, 0.5f});
    rect.SetSizeDelta({0, 0});
    panel.AddComponent<Image>().SetColor({1, 0, 0, 1});
    int clicks = 0;
    panel.AddComponent<Button>().AddOnClick([&] { ++clicks; });

    for (int frame = 0; frame < 2; ++frame) {  // the second frame follows the overlay's GL use
        headless.StepFrame();
        const Bitmap shot = window->ReadPixels();
        const Color sky = shot.GetPixel(shot.width / 2, 5);
        const Color bar = shot.GetPixel(shot.width / 2, shot.height - 5);
        EXPECT_NEAR(sky.b, 1.f, 0.02f) << "frame " << frame;
        EXPECT_NEAR(sky.r, 0.f, 0.02f) << "frame " << frame;
        EXPECT_NEAR(bar.r, 1.f, 0.02f) << "frame " << frame;
        EXPECT_NEAR(bar.b, 0.f, 0.02f) << "frame " << frame;
        window->Present();
    }

    const Vec2 onPanel = Vec2(window->pixelWidth() * 0.5f, window->pixelHeight() * 0.75f);
    window->HandleEvent(MouseButton(true, onPanel.x, onPanel.y));
    window->HandleEvent(MouseButton(false, onPanel.x, onPanel.y));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later.seen, 0) << "the overlay consumed both events";
    window->HandleEvent(MouseButton(true, onPanel.x, 10));
    EXPECT_EQ(later.seen, 1) << "a press above the panel goes on to the next sink";

    window->RemoveSink(overlay);
    window->RemoveSink(later);
    overlay.DisableDrawing();  // while the context is current, as the host's close hook does
    EXPECT_FALSE(overlay.drawingEnabled());
    headless.StepFrame();  // lays out without drawing
}

}  // namespace
}  // namespace engine::testing
