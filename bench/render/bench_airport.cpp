// Frame time of a full airport through the window host at the phone's
// 540×960 under Mesa's software GL: a departure terminal whose every station
// area is filled (check-in desks with monitors and suitcases, scanners with
// belts and trays, lounges full of seats, cash piles), 120 walking
// characters, the bus, the luggage car with its trailer, taxis and an
// aeroplane at its stand. The characters are dressed as the game's kit
// dresses its figures: a soft contact blot under the feet, and no part in
// the shadow map. Every frame is drawn (ForceRedraw) and the luggage car drives through the
// hall, so
// the shadow map is redrawn every frame too: this is the cost of a busy
// frame, not of an idle one. Time is wall time per frame;
// CPU is the whole process's (the rasteriser's threads included).
//
// Views: 0 the game's camera over the terminal (50° down, 24 m up, 20 m
// behind the player), 1 a wide view over the terminal and the apron.
// Run pinned to two cores, as a phone has them to spare:
//   taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_airport
// --screenshot PREFIX writes PREFIX-viewV-shadowsS.png of each case;
// --frames N draws N frames per case (see main).
// BM_DriverOnlyPeak (run it alone) gives the memory of the window and the GL
// driver by themselves.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/headless_host.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_assets.h"
#include "platform/render/renderer.h"
#include "platform/window/window_host.h"

namespace engine {
namespace {

constexpr int kCharacters = 120;

std::string g_screenshot;

// Peak resident memory of the process in MiB (VmHWM), or 0 when unknown.
double PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

class Airport {
public:
    explicit Airport(World& w) : w_(w), rnd_(5) {}

    void Build(int view) {
        SceneObject& cam = w_.CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().fieldOfView = 60;
        if (view == 0) {
            cam.transform().SetPosition({0, 24, -35});
            cam.transform().SetEulerAngles({50, 0, 0});
        } else {
            cam.transform().SetPosition({-15, 60, -60});
            cam.transform().SetEulerAngles({50, 0, 0});
        }
        w_.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, 150, 0});

        Floor({0, 0, -15}, {44, 42}, {0.96f, 0.94f, 0.88f, 1}, true);
        Floor({-40, -0.01f, 37}, {40, 94}, {0.55f, 0.57f, 0.6f, 1}, false);
        Floor({0, -0.02f, 0}, {200, 260}, {0.45f, 0.75f, 0.35f, 1}, false);
        Walls();
        for (float x : {-8.f, 0.f, 8.f}) CheckIn({x, 0, -25});
        for (float x : {-8.f, 4.f}) Scanner({x, 0, -10});
        for (float x : {9.5f, 17.5f}) Lounge({x, 0, 0.5f});
        for (int i = 0; i < 10; ++i)
            CashPile({-4.f + float(i % 5) * 2.f, 0, -21.5f + float(i / 5) * 1.6f});
        Bus({-30, 0, 12});
        LuggageCar({-12, 0, -14});
        for (int i = 0; i < 3; ++i) Taxi({-50.f + float(i) * 4.f, 0, 20});
        Aeroplane({-40, 0, 55});
        for (int i = 0; i < kCharacters; ++i) {
            Vec3 at{rnd_.Range(-20.f, 20.f), 0, rnd_.Range(-34.f, 4.f)};
            walkers_.push_back(&Character(at));
        }
    }

    // Everyone walks a little and the luggage car drives up the hall, so
    // every frame differs, the shadow map's casters too.
    void Walk(float dt) {
        for (SceneObject* c : walkers_) {
            Vec3 p = c->transform().position();
            p.z += dt * 1.2f;
            if (p.z > 4.f) p.z = -34.f;
            c->transform().SetPosition(p);
        }
        Vec3 p = car_->transform().position();
        p.z += dt * 4.f;
        if (p.z > 2.f) p.z = -30.f;
        car_->transform().SetPosition(p);
    }

private:
    SceneObject& Object(const char* name, const Vec3& at, SceneObject* parent = nullptr) {
        SceneObject& o = w_.CreateObject(name, parent);
        if (parent)
            o.transform().SetLocalPosition(at);
        else
            o.transform().SetPosition(at);
        return o;
    }
    void Part(SceneObject& parent, PrimitiveShape shape, const Vec3& size, const Vec3& at,
              const Color& color) {
        Object("Part", at, &parent).AddComponent<MeshRenderer>(shape, size).SetColor(color);
    }
    void Floor(const Vec3& at, const Vec2& size, const Color& color, bool tiled) {
        auto& r = Object("Floor", at)
                      .AddComponent<MeshRenderer>(PrimitiveShape::Plane, Vec3(size.x, 1, size.y));
        r.SetColor(color);
        if (tiled) {
            r.material().SetMainTexture(RenderAssets::Instance().FindTexture("Checker"));
            r.material().SetTextureScale("_MainTex", size / 2.f);
        }
    }
    void Walls() {
        const Color white{0.97f, 0.97f, 0.95f, 1};
        SceneObject& walls = Object("Walls", {0, 0, -15});
        Part(walls, PrimitiveShape::Box, {44, 3, 0.3f}, {0, 1.5f, 21}, white);
        Part(walls, PrimitiveShape::Box, {0.3f, 3, 42}, {-22, 1.5f, 0}, white);
        Part(walls, PrimitiveShape::Box, {0.3f, 3, 42}, {22, 1.5f, 0}, white);
        Part(walls, PrimitiveShape::Box, {18, 1, 0.3f}, {-13, 0.5f, -21}, white);
        Part(walls, PrimitiveShape::Box, {18, 1, 0.3f}, {13, 0.5f, -21}, white);
    }
    void Suitcase(SceneObject& parent, const Vec3& at) {
        static const Color colours[] = {{0.9f, 0.3f, 0.3f, 1},
                                        {0.3f, 0.5f, 0.9f, 1},
                                        {0.95f, 0.75f, 0.2f, 1},
                                        {0.4f, 0.8f, 0.5f, 1}};
        SceneObject& s = Object("Suitcase", at, &parent);
        Part(s, PrimitiveShape::Box, {0.5f, 0.35f, 0.25f}, {0, 0.18f, 0},
             colours[rnd_.Range(0, 4)]);
        Part(s, PrimitiveShape::Box, {0.2f, 0.06f, 0.05f}, {0, 0.39f, 0}, {0.15f, 0.15f, 0.15f, 1});
    }
    void Notes(SceneObject& parent, const Vec3& at) {
        SceneObject& n = Object("Notes", at, &parent);
        Part(n, PrimitiveShape::Box, {0.5f, 0.12f, 0.25f}, {0, 0.06f, 0}, {0.3f, 0.7f, 0.35f, 1});
        Part(n, PrimitiveShape::Box, {0.12f, 0.125f, 0.26f}, {0, 0.06f, 0}, {1, 1, 1, 1});
    }
    void CheckIn(const Vec3& at) {
        SceneObject& desk = Object("CheckIn", at);
        Part(desk, PrimitiveShape::Box, {3, 1.1f, 1}, {0, 0.55f, 0}, {0.85f, 0.88f, 0.95f, 1});
        Part(desk, PrimitiveShape::Box, {3.2f, 0.1f, 1.2f}, {0, 1.15f, 0}, {0.25f, 0.45f, 0.9f, 1});
        Part(desk, PrimitiveShape::Box, {0.6f, 0.4f, 0.05f}, {-0.8f, 1.45f, 0.2f},
             {0.1f, 0.1f, 0.12f, 1});
        Part(desk, PrimitiveShape::Box, {1.2f, 0.3f, 0.8f}, {2.2f, 0.15f, 0},
             {0.3f, 0.3f, 0.32f, 1});
        for (int i = 0; i < 6; ++i)
            Suitcase(desk, {2.2f, 0.3f + 0.36f * float(i % 3), -0.2f + 0.3f * float(i / 3)});
        for (int i = 0; i < 12; ++i)
            Notes(desk, {-1.2f + 0.55f * float(i % 4), 1.2f + 0.13f * float(i / 4), -0.2f});
        // The queue's rope posts.
        for (int i = 0; i < 8; ++i) {
            Part(desk, PrimitiveShape::Cylinder, {0.1f, 1, 0.1f}, {-1.8f, 0.5f, -2.f - float(i)},
                 {0.6f, 0.6f, 0.65f, 1});
            Part(desk, PrimitiveShape::Cylinder, {0.1f, 1, 0.1f}, {1.8f, 0.5f, -2.f - float(i)},
                 {0.6f, 0.6f, 0.65f, 1});
        }
    }
    void Scanner(const Vec3& at) {
        SceneObject& s = Object("Scanner", at);
        const Color orange{0.95f, 0.55f, 0.2f, 1};
        Part(s, PrimitiveShape::Box, {0.3f, 2.4f, 0.4f}, {-1, 1.2f, 0}, orange);
        Part(s, PrimitiveShape::Box, {0.3f, 2.4f, 0.4f}, {1, 1.2f, 0}, orange);
        Part(s, PrimitiveShape::Box, {2.3f, 0.3f, 0.4f}, {0, 2.45f, 0}, orange);
        Part(s, PrimitiveShape::Box, {1.5f, 1.2f, 1.6f}, {2.5f, 0.9f, 0}, {0.7f, 0.72f, 0.78f, 1});
        Part(s, PrimitiveShape::Box, {1, 0.5f, 6}, {2.5f, 0.25f, 0}, {0.2f, 0.2f, 0.22f, 1});
        for (int i = 0; i < 12; ++i)
            Part(s, PrimitiveShape::Cylinder, {0.12f, 0.9f, 0.12f},
                 {2.5f, 0.52f, -2.8f + 0.5f * float(i)}, {0.5f, 0.5f, 0.55f, 1});
        for (int i = 0; i < 5; ++i) Suitcase(s, {2.5f, 0.55f, -2.5f + 1.2f * float(i)});
        for (int i = 0; i < 16; ++i)
            Suitcase(s, {4.f + 0.6f * float(i % 4), 0, -1.f + 0.4f * float(i / 4)});
    }
    void Lounge(const Vec3& at) {
        SceneObject& l = Object("Lounge", at);
        Part(l, PrimitiveShape::Plane, {6.5f, 1, 6.5f}, {0, 0.01f, 0}, {0.6f, 0.45f, 0.85f, 1});
        for (int row = 0; row < 4; ++row)
            for (int seat = 0; seat < 6; ++seat) {
                SceneObject& s =
                    Object("Seat", {-2.5f + float(seat), 0, -2.f + 1.4f * float(row)}, &l);
                Part(s, PrimitiveShape::Box, {0.8f, 0.15f, 0.7f}, {0, 0.45f, 0},
                     {0.55f, 0.35f, 0.8f, 1});
                Part(s, PrimitiveShape::Box, {0.8f, 0.6f, 0.12f}, {0, 0.8f, 0.3f},
                     {0.55f, 0.35f, 0.8f, 1});
                Part(s, PrimitiveShape::Cylinder, {0.1f, 0.4f, 0.1f}, {0, 0.2f, 0},
                     {0.3f, 0.3f, 0.3f, 1});
            }
        Part(l, PrimitiveShape::Cylinder, {0.6f, 0.6f, 0.6f}, {2.8f, 0.3f, 2.8f},
             {0.6f, 0.4f, 0.25f, 1});
        Part(l, PrimitiveShape::Sphere, {1.1f, 1.1f, 1.1f}, {2.8f, 1.1f, 2.8f},
             {0.3f, 0.7f, 0.3f, 1});
    }
    void CashPile(const Vec3& at) {
        SceneObject& pile = Object("Cash", at);
        for (int i = 0; i < 8; ++i) Notes(pile, {0, 0.13f * float(i), 0});
    }
    void Wheels(SceneObject& parent, float halfWidth, std::initializer_list<float> zs) {
        for (float z : zs)
            for (float x : {-halfWidth, halfWidth})
                Object("Wheel", {x, 0.35f, z}, &parent)
                    .AddComponent<MeshRenderer>(PrimitiveShape::Cylinder, Vec3(0.7f, 0.3f, 0.7f))
                    .SetColor({0.1f, 0.1f, 0.1f, 1});
    }
    void Bus(const Vec3& at) {
        SceneObject& b = Object("Bus", at);
        Part(b, PrimitiveShape::Box, {2.5f, 2.6f, 9}, {0, 1.7f, 0}, {0.95f, 0.8f, 0.2f, 1});
        Part(b, PrimitiveShape::Box, {2.55f, 0.8f, 8}, {0, 2.2f, 0}, {0.2f, 0.3f, 0.4f, 1});
        Wheels(b, 1.2f, {-3, 3});
    }
    void LuggageCar(const Vec3& at) {
        SceneObject& c = Object("LuggageCar", at);
        car_ = &c;
        Part(c, PrimitiveShape::Box, {1.6f, 1, 2.2f}, {0, 0.8f, 0}, {0.9f, 0.35f, 0.25f, 1});
        Part(c, PrimitiveShape::Box, {1.6f, 0.3f, 3}, {0, 0.6f, -3}, {0.4f, 0.4f, 0.42f, 1});
        Wheels(c, 0.8f, {-0.7f, 0.7f, -2.2f, -3.8f});
        for (int i = 0; i < 8; ++i)
            Suitcase(c, {-0.4f + 0.8f * float(i % 2), 0.75f, -4.f + 0.5f * float(i / 2)});
    }
    void Taxi(const Vec3& at) {
        SceneObject& t = Object("Taxi", at);
        Part(t, PrimitiveShape::Box, {1.8f, 0.8f, 4}, {0, 0.7f, 0}, {0.98f, 0.85f, 0.1f, 1});
        Part(t, PrimitiveShape::Box, {1.6f, 0.6f, 2}, {0, 1.4f, -0.2f}, {0.2f, 0.3f, 0.4f, 1});
        Wheels(t, 0.85f, {-1.3f, 1.3f});
    }
    void Aeroplane(const Vec3& at) {
        SceneObject& a = Object("AirPlane", at);
        const Color white{0.97f, 0.97f, 0.98f, 1}, livery{0.2f, 0.45f, 0.9f, 1};
        Object("Fuselage", {0, 3, 0}, &a)
            .AddComponent<MeshRenderer>(PrimitiveShape::Capsule, Vec3(4, 30, 4));
        a.child(0).transform().SetLocalEulerAngles({90, 0, 0});
        Part(a, PrimitiveShape::Box, {28, 0.4f, 5}, {0, 2.5f, 0}, white);
        Part(a, PrimitiveShape::Box, {0.4f, 5, 3}, {0, 6.5f, -13}, livery);
        Part(a, PrimitiveShape::Box, {9, 0.3f, 2.5f}, {0, 4, -13}, white);
        for (float x : {-7.f, 7.f})
            Part(a, PrimitiveShape::Cylinder, {1.6f, 3, 1.6f}, {x, 1.8f, 1}, livery);
        Part(a, PrimitiveShape::Box, {4.05f, 0.5f, 22}, {0, 3.6f, 0}, {0.15f, 0.2f, 0.3f, 1});
        Part(a, PrimitiveShape::Box, {1.2f, 3, 4}, {3, 1.5f, 8}, {0.8f, 0.8f, 0.82f, 1});
    }
    // A figure part: like the kit's, it leaves its shadow to the blot.
    void Limb(SceneObject& figure, const char* name, const Vec3& at, PrimitiveShape shape,
              const Vec3& size, const Color& color) {
        auto& r = Object(name, at, &figure).AddComponent<MeshRenderer>(shape, size);
        r.castShadows = false;
        r.SetColor(color);
    }
    SceneObject& Character(const Vec3& at) {
        SceneObject& c = Object("Traveller", at);
        const Color shirt{rnd_.Range(0.3f, 1.f), rnd_.Range(0.3f, 1.f), rnd_.Range(0.3f, 1.f), 1};
        const Color trousers{0.2f, 0.25f, 0.4f, 1};
        // The kit's contact blot (its ContactShadow material).
        auto& blot = Object("Shadow", {0, 0.02f, 0}, &c)
                         .AddComponent<MeshRenderer>(PrimitiveShape::Plane, Vec3(1.f, 0, 0.9f));
        blot.castShadows = false;
        Material& m = blot.material();
        m.SetMainTexture(RenderAssets::Instance().FindTexture("SoftCircle"));
        m.transparent = true;
        m.unlit = true;
        m.SetColor({0.1f, 0.12f, 0.16f, 0.4f});
        Limb(c, "Body", {0, 1.1f, 0}, PrimitiveShape::Capsule, {0.5f, 0.8f, 0.35f}, shirt);
        Limb(c, "Head", {0, 1.75f, 0}, PrimitiveShape::Sphere, Vec3(0.35f), {1, 0.85f, 0.7f, 1});
        Limb(c, "LeftArm", {-0.35f, 1.2f, 0}, PrimitiveShape::Capsule, {0.15f, 0.6f, 0.15f}, shirt);
        Limb(c, "RightArm", {0.35f, 1.2f, 0}, PrimitiveShape::Capsule, {0.15f, 0.6f, 0.15f}, shirt);
        Limb(c, "LeftLeg", {-0.13f, 0.4f, 0}, PrimitiveShape::Capsule, {0.18f, 0.7f, 0.18f},
             trousers);
        Limb(c, "RightLeg", {0.13f, 0.4f, 0}, PrimitiveShape::Capsule, {0.18f, 0.7f, 0.18f},
             trousers);
        c.AddComponent<Animator>().SetFloat("Locomotion", rnd_.Range(0.3f, 1.f));
        Suitcase(c, {0.45f, 0, 0});
        return c;
    }

    World& w_;
    Random rnd_;
    std::vector<SceneObject*> walkers_;
    SceneObject* car_ = nullptr;
};

void BM_AirportFrame(benchmark::State& state) {
    if (!WindowHost::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    HeadlessHost headless;
    WindowOptions o;
    o.hidden = true;
    o.paceToDisplay = false;
    WindowHost window(o);
    window.Attach(headless.world());
    Airport airport(headless.world());
    airport.Build(int(state.range(0)));
    headless.world().FindBehaviour<Light>()->shadows = state.range(1) != 0;
    for (int i = 0; i < 10; ++i) {
        airport.Walk(headless.frameDelta());
        headless.StepFrame();
        window.ForceRedraw();
        window.Present();
    }
    for (auto _ : state) {
        airport.Walk(headless.frameDelta());
        headless.StepFrame();
        window.ForceRedraw();
        window.Present();
    }
    const RenderStats& s = window.renderer()->stats();
    state.counters["instances"] = s.instances;
    state.counters["batches"] = s.batches;
    state.counters["culled"] = s.culled;
    state.counters["triangles"] = s.triangles;
    state.counters["shadowTriangles"] = s.shadowTriangles;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peakMiB"] = PeakMiB();
    if (!g_screenshot.empty())
        window.SaveScreenshot(g_screenshot + "-view" + std::to_string(state.range(0)) + "-shadows" +
                              std::to_string(state.range(1)) + ".png");
}

// A turn of the same airport when nothing moves (a paused game, a menu):
// the frame is gathered and compared, not drawn. Its CPU time times the
// display's 60 Hz is the share of a core an idle window keeps busy.
void BM_AirportIdleTurn(benchmark::State& state) {
    if (!WindowHost::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    HeadlessHost headless;
    WindowOptions o;
    o.hidden = true;
    o.paceToDisplay = false;
    WindowHost window(o);
    window.Attach(headless.world());
    Airport airport(headless.world());
    airport.Build(0);
    headless.world().clock().SetTimeScale(0);  // paused: the walkers' poses stand still
    int drawn = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        headless.StepFrame();
        drawn += window.Present() ? 1 : 0;
    }
    const double cpuPerTurn =
        double(std::clock() - start) / CLOCKS_PER_SEC / double(state.iterations());
    state.counters["drawn"] = drawn;
    state.counters["coreShareAt60Hz"] = cpuPerTurn * 60.0;
}
BENCHMARK(BM_AirportIdleTurn)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// What the window and the GL driver take by themselves: one empty frame.
// Run it alone (the peak only grows): the game's own windowed memory is a
// window run's peak less this.
void BM_DriverOnlyPeak(benchmark::State& state) {
    if (!WindowHost::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    HeadlessHost headless;
    WindowOptions o;
    o.hidden = true;
    o.paceToDisplay = false;
    WindowHost window(o);
    window.Attach(headless.world());
    headless.world().CreateObject("Camera").AddComponent<Camera>();
    for (auto _ : state) {
        headless.StepFrame();
        window.ForceRedraw();
        window.Present();
    }
    state.counters["peakMiB"] = PeakMiB();
}
BENCHMARK(BM_DriverOnlyPeak)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

int main(int argc, char** argv) {
    int frames = 0;
    for (int i = 1; i + 1 < argc;) {
        const bool shot = std::strcmp(argv[i], "--screenshot") == 0;
        if (!shot && std::strcmp(argv[i], "--frames") != 0) {
            ++i;
            continue;
        }
        if (shot)
            engine::g_screenshot = argv[i + 1];
        else
            frames = std::atoi(argv[i + 1]);
        for (int j = i; j + 2 < argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
    }
    // --frames N draws exactly N frames per case instead of 3 s of them: a
    // fixed amount of work, for instruction counts (perf stat, callgrind) on
    // a machine too busy to time.
    auto* frame = benchmark::RegisterBenchmark("BM_AirportFrame", engine::BM_AirportFrame)
                      ->ArgsProduct({{0, 1}, {1, 0}})
                      ->ArgNames({"view", "shadows"})
                      ->Unit(benchmark::kMillisecond)
                      ->MeasureProcessCPUTime()
                      ->UseRealTime();
    if (frames > 0)
        frame->Iterations(frames);
    else
        frame->MinTime(3.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
