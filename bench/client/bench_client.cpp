// Frame time of a whole client frame at the phone's 540×960 under Mesa's
// software GL: 500 static low-poly objects, 200 walking characters posed by
// their animators, and a full overlay (ten panels of buttons, images and
// texts plus 50 world labels), drawn through the window host.
// Run: xvfb-run -a ./bench_client

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/headless_host.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "platform/ui/world_label.h"
#include "platform/window/window_host.h"

namespace engine {
namespace {

// `at` is set as a local position, so it is measured from the parent's origin, and the part moves
// with the character.
void AddPart(World& w, SceneObject& parent, const char* name, PrimitiveShape shape,
             const Vec3& size, const Vec3& at, const Color& color) {
    SceneObject& part = w.CreateObject(name, &parent);
    part.transform().SetLocalPosition(at);
    part.AddComponent<MeshRenderer>(shape, size).SetColor(color);
}

// A character of primitives with the part names the animator poses.
SceneObject& AddCharacter(World& w, const Vec3& at, Random& rnd) {
    // The root carries the animator and no mesh of its own. All six parts are its direct children,
    // so the limb offsets below are measured from the character's feet at y = 0.
    SceneObject& c = w.CreateObject("Traveller");
    c.transform().SetPosition(at);
    // Braces fix the order of the draws as red, green, blue. With the Locomotion draw below, each
    // character takes four numbers from `rnd`, so an added draw here changes the look of every
    // later character.
    const Color shirt{rnd.Range(0.3f, 1.f), rnd.Range(0.3f, 1.f), rnd.Range(0.3f, 1.f), 1};
    AddPart(w, c, "Body", PrimitiveShape::Capsule, {0.5f, 0.8f, 0.35f}, {0, 1.1f, 0}, shirt);
    AddPart(w, c, "Head", PrimitiveShape::Sphere, Vec3(0.35f), {0, 1.75f, 0}, {1, 0.85f, 0.7f, 1});
    AddPart(w, c, "LeftArm", PrimitiveShape::Capsule, {0.15f, 0.6f, 0.15f}, {-0.35f, 1.2f, 0}, shirt);
    AddPart(w, c, "RightArm", PrimitiveShape::Capsule, {0.15f, 0.6f, 0.15f}, {0.35f, 1.2f, 0}, shirt);
    AddPart(w, c, "LeftLeg", PrimitiveShape::Capsule, {0.18f, 0.7f, 0.18f}, {-0.13f, 0.4f, 0},
            {0.2f, 0.25f, 0.4f, 1});
    AddPart(w, c, "RightLeg", PrimitiveShape::Capsule, {0.18f, 0.7f, 0.18f}, {0.13f, 0.4f, 0},
            {0.2f, 0.25f, 0.4f, 1});
    c.AddComponent<Animator>().SetFloat("Locomotion", rnd.Range(0.3f, 1.f));
    return c;
}

// Builds one canvas whose ten panels hold ten children each: a button on the first child, images
// on the even ones and texts on the odd ones, so 50 images and 50 texts inside the panels. One
// label per entry of `labelled` then goes straight under the canvas.
void BuildHud(World& w, const std::vector<SceneObject*>& labelled) {
    SceneObject& root = w.CreateObject("HUD");
    root.AddComponent<Canvas>();
    for (int p = 0; p < 10; ++p) {
        SceneObject& panel = w.CreateObject("Panel", &root);
        auto& r = panel.AddComponent<RectElement>();
        r.SetAnchors({0, 0}, {0, 0});
        // Panels step diagonally from (80, 150) to (890, 1590). The step of 160 exceeds the height
        // of 120, so neighbours overlap sideways but keep a vertical gap of 40.
        r.SetAnchoredPosition({80.f + 90.f * p, 150.f + 160.f * p});
        r.SetSize({420, 120});
        panel.AddComponent<Image>().SetSprite("roundedRect");
        for (int c = 0; c < 10; ++c) {
            SceneObject& child = w.CreateObject("Child", &panel);
            auto& cr = child.AddComponent<RectElement>();
            // The anchors cut the panel into ten equal columns of full height: child 3 spans 0.3
            // to 0.4 of the width.
            cr.SetAnchors({0.1f * c, 0}, {0.1f * c + 0.1f, 1});
            cr.SetSizeDelta({0, 0});
            if (c == 0) child.AddComponent<Button>();
            if (c % 2)
                child.AddComponent<Text>().SetText("12.35K");
            else
                child.AddComponent<Image>().SetFillAmount(0.5f);
        }
    }
    for (SceneObject* target : labelled) {
        SceneObject& label = w.CreateObject("Balloon", &root);
        label.AddComponent<RectElement>().SetSize({90, 50});
        label.AddComponent<Text>().SetText("3/5");
        auto& wl = label.AddComponent<WorldLabel>();
        wl.SetTarget(target);
        // The offset lifts the label above the head, whose centre is at 1.75.
        wl.SetWorldOffset({0, 2.3f, 0});
    }
}

// Fills the world in an order that matters at the end: the characters must exist before the HUD,
// because its labels are given pointers to them.
void BuildDemo(World& w) {
    SceneObject& cam = w.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().fieldOfView = 50;
    cam.transform().SetPosition({0, 26, -24});
    cam.transform().LookAt({0, 0, 4});
    w.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, 150, 0});
    w.CreateObject("Ground")
        .AddComponent<MeshRenderer>(PrimitiveShape::Plane, Vec3(90, 1, 90))
        .SetColor({0.6f, 0.8f, 0.88f, 1});
    // The fixed seed repeats the same colours and walking values in each run. The items draw
    // first, so changing their number also changes the characters.
    Random rnd(3);
    const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Cylinder,
                                     PrimitiveShape::Cone};
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = w.CreateObject("Item");
        // Lays out 20 rows of 25 using integer division: x runs from -19.2 to 19.2 and z from -2
        // to 28.4. Item 30 has column 5 and row 1, which gives x = -11.2 and z = -0.4.
        o.transform().SetPosition({float(i % 25 - 12) * 1.6f, 0.4f, float(i / 25) * 1.6f - 2});
        o.AddComponent<MeshRenderer>(shapes[i % 3], Vec3(0.8f))
            .SetColor({rnd.Range(0.4f, 1.f), rnd.Range(0.4f, 1.f), rnd.Range(0.4f, 1.f), 1});
    }
    std::vector<SceneObject*> labelled;
    for (int i = 0; i < 200; ++i) {
        // Ten rows of 20, with x from -18 to 16.2 and z from -10 to 6.2, so the back rows stand
        // among the items.
        SceneObject& c =
            AddCharacter(w, {float(i % 20 - 10) * 1.8f, 0, float(i / 20) * 1.8f - 10}, rnd);
        // Every fourth character gets a label, 50 out of 200.
        if (i % 4 == 0) labelled.push_back(&c);
    }
    BuildHud(w, labelled);
}

void BM_DemoFrame(benchmark::State& state) {
    if (!WindowHost::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    // Declared before the window, so the window is destroyed first, while the world attached to it
    // still exists.
    HeadlessHost headless;
    World& w = headless.world();
    WindowOptions o;
    o.hidden = true;
    // Waiting for the display would otherwise count as frame time.
    o.paceToDisplay = false;
    WindowHost window(o);
    window.Attach(w);
    Overlay& overlay = w.AddSubsystem(std::make_unique<Overlay>(w));
    overlay.EnableDrawing();
    overlay.SetScreenSize({window.pixelWidth(), window.pixelHeight()});
    BuildDemo(w);
    // Ten untimed frames keep first-frame work out of the figure.
    for (int i = 0; i < 10; ++i) {
        headless.StepFrame();
        window.Present();
    }
    // The headless host advances the world and the window then draws it, so one iteration covers
    // both simulation and drawing.
    for (auto _ : state) {
        headless.StepFrame();
        window.Present();
    }
    state.counters["instances"] = window.renderer()->stats().instances;
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
