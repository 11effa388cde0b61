// Frame time of the windowed renderer: 500 low-poly objects (instanced by
// shape) on a ground plane, through Mesa's software GL under Xvfb at the
// phone's 540×960. Run: xvfb-run -a ./bench_render [--screenshot FILE]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/headless_host.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_presets.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_assets.h"
#include "platform/render/renderer.h"
#include "platform/window/window_host.h"

namespace engine {
namespace {

// Filled by main before the benchmarks run; while it stays empty, no picture is saved.
std::string g_screenshot;

// Both benchmarks build their world here, so the windowed and the headless figures describe the
// same 500 objects. Nothing is returned: BM_Frame500 later finds the light through the world.
void BuildScene(World& w, int objects) {
    SceneObject& cam = w.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().fieldOfView = 50;
    cam.transform().SetPosition({0, 24, -22});
    cam.transform().LookAt({0, 0, 2});
    // The sun shines toward the camera so shadows fall on the visible side.
    w.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, 150, 0});
    auto& ground =
        w.CreateObject("Ground").AddComponent<MeshRenderer>(PrimitiveShape::Plane, Vec3(80, 1, 80));
    ground.SetColor({0.55f, 0.75f, 0.85f, 1});
    ground.material().SetMainTexture(RenderAssets::Instance().FindTexture("Checker"));
    ground.material().SetTextureScale("_MainTex", {20, 20});

    const PrimitiveShape shapes[] = {PrimitiveShape::Box, PrimitiveShape::Cylinder,
                                     PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                                     PrimitiveShape::Cone};
    const Color palette[] = {{0.95f, 0.35f, 0.35f, 1},
                             {0.98f, 0.8f, 0.25f, 1},
                             {0.35f, 0.75f, 0.45f, 1},
                             {0.35f, 0.55f, 0.95f, 1},
                             {0.85f, 0.5f, 0.9f, 1}};
    // The fixed seed gives the same angles and colours on each run, so timings can be compared.
    // Adding or reordering draws in the loop changes the scene.
    Random rnd(7);
    const int side = 25;
    for (int i = 0; i < objects; ++i) {
        SceneObject& o = w.CreateObject("Item" + std::to_string(i));
        // Shapes repeat every 5 objects and rows hold 25, so a column has a single shape; 500
        // objects make 100 of each.
        PrimitiveShape s = shapes[i % 5];
        Vec3 size = s == PrimitiveShape::Capsule ? Vec3(0.6f, 1.2f, 0.6f) : Vec3(0.8f);
        // Integer division picks the row. Object 0 lands at x = (0 - 12) * 1.5 = -18, z = (0 - 6)
        // * 1.5 = -9; object 499 is column 24, row 19, so x = 18, z = 19.5. The height is half of
        // size.y: 0.6 for capsules, 0.4 for the rest.
        o.transform().SetPosition(
            {float(i % side - side / 2) * 1.5f, size.y * 0.5f, float(i / side - 6) * 1.5f});
        o.transform().SetEulerAngles({0, rnd.Range(0.f, 360.f), 0});
        o.AddComponent<MeshRenderer>(s, size).SetColor(palette[rnd.Range(0, 5)]);
    }
    SceneObject& fx = w.CreateObject("Confetti");
    fx.transform().SetPosition({0, 1, 0});
    auto& p = fx.AddComponent<ParticleSystem>();
    ParticlePresets::Confetti(p);
    // Set after the preset so that these values win; looping keeps particles coming however long
    // the measurement lasts.
    p.loop = true;
    p.duration = 1.5f;
    p.Play();
}

void BM_Frame500(benchmark::State& state) {
    if (!WindowHost::DisplayAvailable()) {
        // SkipWithError does not leave the function, so the return is needed before a window is
        // opened.
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    HeadlessHost headless;
    WindowOptions o;
    o.hidden = true;
    o.paceToDisplay = false;
    // Declared after the host, so it is destroyed first, while the world it is attached to still
    // exists.
    WindowHost window(o);
    window.Attach(headless.world());
    BuildScene(headless.world(), 500);
    headless.world().FindBehaviour<Light>()->shadows = state.range(0) != 0;
    for (int i = 0; i < 30; ++i) {  // let the confetti fill the air
        headless.StepFrame();
        window.Present();
    }
    for (auto _ : state) {
        headless.StepFrame();
        window.Present();
    }
    const RenderStats& s = window.renderer()->stats();
    state.counters["instances"] = s.instances;
    state.counters["batches"] = s.batches;
    state.counters["particles"] = s.particles;
    // The run without shadows would otherwise overwrite the same file. The extra step falls
    // outside the timed loop and after the counters are read.
    if (!g_screenshot.empty() && state.range(0)) {
        headless.StepFrame();
        window.SaveScreenshot(g_screenshot);
    }
}
BENCHMARK(BM_Frame500)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("shadows")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The gathering alone, without GL: what every headless frame pays.
void BM_GatherHeadless500(benchmark::State& state) {
    HeadlessHost headless;
    // The world owns the renderer, so the reference holds until the host goes.
    Renderer& r = headless.world().AddSubsystem(std::make_unique<Renderer>());
    r.SetGatherHeadless(true);
    BuildScene(headless.world(), 500);
    for (auto _ : state) headless.StepFrame();
    state.counters["instances"] = r.stats().instances;
}
BENCHMARK(BM_GatherHeadless500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

int main(int argc, char** argv) {
    // The bound requires a value after the flag, so a trailing --screenshot is ignored.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) {
            engine::g_screenshot = argv[i + 1];
            // Closes the gap over the flag and its value before the library parses the rest: with
            // four arguments and the flag at 1, argv[3] moves to 1 and argc becomes 2. The path is
            // copied first because this shift may overwrite its slot.
            for (int j = i; j + 2 < argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
