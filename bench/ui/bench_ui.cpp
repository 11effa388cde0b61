// Overlay and input costs per frame: laying out a HUD-sized tree, hit
// testing a tap, a headless draw step with world labels following the
// camera, the fill geometry of a ring, and a joystick drag through Input.

#include <benchmark/benchmark.h>

#include <SDL2/SDL_events.h>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fill_geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "platform/ui/world_label.h"

namespace engine {
namespace {

// A HUD of `panels` panels with ten children each (a button, images, texts)
// and `labels` world-space labels over objects in front of the camera.
struct Hud {
    // Members initialise in declaration order, and each of the next three needs one above it: the
    // world comes from the host, the overlay and root from the world. Keep this order; the
    // references stay good as long as the Hud does.
    HeadlessHost host;
    World& world = host.world();
    Overlay& overlay = world.AddSubsystem(std::make_unique<Overlay>(world));
    SceneObject& root = world.CreateObject("HUD");

    Hud(int panels, int labels) {
        root.AddComponent<Canvas>();
        for (int p = 0; p < panels; ++p) {
            SceneObject& panel = world.CreateObject("Panel", &root);
            auto& r = panel.AddComponent<RectElement>();
            r.SetAnchors({0, 0}, {0, 0});
            // Panels step diagonally and overlap their neighbours: panel 0 is at (100, 200), panel
            // 19 at (860, 1530), while each is 400 by 300.
            r.SetAnchoredPosition({100.f + 40.f * p, 200.f + 70.f * p});
            r.SetSize({400, 300});
            panel.AddComponent<Image>().SetSprite("roundedRect");
            for (int c = 0; c < 10; ++c) {
                SceneObject& child = world.CreateObject("Child", &panel);
                auto& cr = child.AddComponent<RectElement>();
                // Children are side-by-side strips, a tenth of the panel wide: child 3 spans
                // anchors 0.3 to 0.4, which is 40 of the 400 units. The zero size delta adds
                // nothing to that.
                cr.SetAnchors({0.1f * c, 0}, {0.1f * c + 0.1f, 1});
                cr.SetSizeDelta({0, 0});
                // Child 0 gets the button as well as an image, so a panel holds one button, five
                // images and five texts.
                if (c == 0) child.AddComponent<Button>();
                if (c % 2)
                    child.AddComponent<Text>().SetText("12.35K");
                else
                    child.AddComponent<Image>().SetFillAmount(0.5f);
            }
        }
        SceneObject& cam = world.CreateObject("Camera");
        cam.AddComponent<Camera>();
        for (int l = 0; l < labels; ++l) {
            // The target is a world object with no parent, while its label hangs under the HUD
            // root. Targets stand ten to a row: number 0 at x = -5, z = 10, number 49 at x = 4, z
            // = 14.
            SceneObject& target = world.CreateObject("Traveller");
            target.transform().SetPosition({float(l % 10) - 5.f, 0, 10.f + float(l / 10)});
            SceneObject& label = world.CreateObject("Balloon", &root);
            label.AddComponent<RectElement>().SetSize({120, 60});
            label.AddComponent<WorldLabel>().SetTarget(&target);
            label.AddComponent<Text>().SetText("3/10");
        }
    }
};

void BM_LayOutHud(benchmark::State& state) {
    Hud hud(int(state.range(0)), 0);
    for (auto _ : state) benchmark::DoNotOptimize(hud.overlay.LayOutAll());
    // Eleven elements per panel, itself and its ten children, so 5 panels count as 55 items; the
    // root canvas is left out.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 11);
}
BENCHMARK(BM_LayOutHud)->Arg(5)->Arg(20);

void BM_HitTestTap(benchmark::State& state) {
    Hud hud(20, 0);
    for (auto _ : state) benchmark::DoNotOptimize(hud.overlay.HitTest({500, 900}));
}
BENCHMARK(BM_HitTestTap);

void BM_HeadlessFrameWithWorldLabels(benchmark::State& state) {
    Hud hud(5, int(state.range(0)));
    for (auto _ : state) hud.host.StepFrame();
    // Items are labels, though the frame time also includes the five panels.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessFrameWithWorldLabels)->Arg(10)->Arg(50);

void BM_RadialFillFan(benchmark::State& state) {
    float amount = 0.f;
    for (auto _ : state) {
        // Sweeps the whole ring so that no single angle decides the result: 0.013, 0.026 and so on
        // up to about 1.001, then back to 0. The last value before the reset is slightly above 1.
        amount = amount >= 1.f ? 0.f : amount + 0.013f;
        benchmark::DoNotOptimize(FillFan(FillMethod::Radial360, FillOrigin::Top, true, amount));
    }
}
BENCHMARK(BM_RadialFillFan);

void BM_JoystickDragEvent(benchmark::State& state) {
    Hud hud(5, 0);
    Input& input = hud.world.AddSubsystem(std::make_unique<Input>(hud.world, &hud.overlay));
    Joystick::Create(hud.root);
    hud.host.StepFrame();
    input.InjectPointer(PointerEvent::Phase::Down, {540, 1500});
    SDL_Event move{};
    move.type = SDL_FINGERMOTION;
    // Ties these hand-built motion events to the pointer pressed by InjectPointer. SDL finger
    // coordinates are fractions of the window, unlike the position given to the press above.
    move.tfinger.touchId = Input::kInjectedTouchId;
    move.tfinger.fingerId = 0;
    float x = 0.5f;
    for (auto _ : state) {
        // Moves the finger a little on each event, from 0.4 to just past 0.6 and back to the
        // start, so the stick has a new position to work out each time.
        x = x > 0.6f ? 0.4f : x + 0.001f;
        move.tfinger.x = x;
        move.tfinger.y = 0.78f;
        // The overlay gets the event first and Input sees it if the overlay does not take it, so
        // the time covers both.
        if (!hud.overlay.OnEvent(move)) input.OnEvent(move);
        benchmark::DoNotOptimize(input.GetAxis(Input::kHorizontal));
    }
}
BENCHMARK(BM_JoystickDragEvent);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
