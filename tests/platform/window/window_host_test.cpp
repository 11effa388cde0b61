#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/gl_backend.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_presets.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/window/window_host.h"

namespace engine {
namespace {

// Window tests need a display (CI runs them under xvfb-run).
class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WindowHost::DisplayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run";
        WindowOptions o;
        o.hidden = true;
        o.width = 270;
        o.height = 480;
        o.paceToDisplay = false;
        window = std::make_unique<WindowHost>(o);
        window->Attach(world());
    }
    void TearDown() override { window.reset(); }
    World& world() { return headless.world(); }
    void DrawFrame() { headless.StepFrame(); }
    // A camera straight above a wide ground lit by a sun whose shadows fall
    // toward +x.
    Camera& SunlitGround() {
        World& w = world();
        SceneObject& cam = w.CreateObject("Camera");
        Camera& camera = cam.AddComponent<Camera>();
        cam.transform().SetPosition({0, 20, 0.01f});
        cam.transform().LookAt({0, 0, 0});
        SceneObject& sun = w.CreateObject("Sun");
        sun.AddComponent<Light>().shadowStrength = 0.6f;
        sun.transform().SetForward(glm::normalize(Vec3(1, -1, 0)));
        w.CreateObject("Ground").AddComponent<MeshRenderer>(PrimitiveShape::Plane, Vec3(40, 1, 40));
        return camera;
    }

    HeadlessHost headless;
    std::unique_ptr<WindowHost> window;
};

struct Recorder : ComponentOf<Recorder, Behaviour> {
    static constexpr std::string_view kTypeName = "Recorder";
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
};

struct CountingSink : EventSink {
    int seen = 0;
    bool consume = false;
    bool OnEvent(const SDL_Event&) override {
        ++seen;
        return consume;
    }
};

int CountNear(const Bitmap& img, Color c, float tolerance) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color p = img.GetPixel(x, y);
            if (std::abs(p.r - c.r) < tolerance && std::abs(p.g - c.g) < tolerance &&
                std::abs(p.b - c.b) < tolerance)
                ++n;
        }
    return n;
}

// A red box on a green ground under a blue sky: every colour in the picture
// must come from the scene, and the box must stand where the camera says.
TEST_F(WindowHostTest, RendersTheSceneColoursWhereTheCameraProjectsThem) {
    World& w = world();
    SceneObject& cam = w.CreateObject("Camera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.clearColor = {0.2f, 0.4f, 0.9f, 1};
    cam.transform().SetPosition({0, 6, -10});
    cam.transform().LookAt({0, 0, 0});
    SceneObject& sun = w.CreateObject("Sun");
    sun.AddComponent<Light>();
    sun.transform().SetEulerAngles({50, 30, 0});
    SceneObject& ground = w.CreateObject("Ground");
    ground.AddComponent<MeshRenderer>(PrimitiveShape::Plane, Vec3(40, 1, 40))
        .SetColor({0.1f, 0.8f, 0.1f, 1});
    SceneObject& box = w.CreateObject("Box");
    box.transform().SetPosition({0, 1, 0});
    auto& boxRenderer = box.AddComponent<MeshRenderer>(PrimitiveShape::Box, Vec3(2));
    Material& red = boxRenderer.material();
    red.SetColor({1, 0, 0, 1});
    red.unlit = true;  // exact colour to look for
    DrawFrame();
    Bitmap img = window->ReadPixels();
    ASSERT_EQ(img.width, window->pixelWidth());

    // Sky at the top row, exactly the clear colour.
    Color top = img.GetPixel(img.width / 2, 2);
    EXPECT_NEAR(top.b, 0.9f, 0.02f);
    EXPECT_NEAR(top.r, 0.2f, 0.02f);
    // The box's pixels sit around its projected centre.
    EXPECT_GT(CountNear(img, {1, 0, 0, 1}, 0.05f), 500);
    Vec3 centre = camera.WorldToScreen({0, 1, 0});
    Color atBox = img.GetPixel(int(centre.x), int(centre.y));
    EXPECT_NEAR(atBox.r, 1.f, 0.05f);
    EXPECT_NEAR(atBox.g, 0.f, 0.05f);
    // The lit ground is green-dominant near the bottom.
    Color low = img.GetPixel(10, img.height - 10);
    EXPECT_GT(low.g, low.r + 0.2f);
    EXPECT_GT(low.g, low.b + 0.2f);

    // Moving the box moves its pixels: they follow the camera's projection.
    box.transform().SetPosition({2.5f, 1, 0});
    DrawFrame();
    Bitmap moved = window->ReadPixels();
    Vec3 c2 = camera.WorldToScreen({2.5f, 1, 0});
    EXPECT_NEAR(moved.GetPixel(int(c2.x), int(c2.y)).r, 1.f, 0.05f);
    EXPECT_LT(moved.GetPixel(int(centre.x), int(centre.y)).r, 0.5f);
}

TEST_F(WindowHostTest, ShadowDarkensTheGroundBesideABox) {
    World& w = world();
    Camera& camera = SunlitGround();
    SceneObject& box = w.CreateObject("Tower");
    box.transform().SetPosition({0, 2, 0});
    box.AddComponent<MeshRenderer>(PrimitiveShape::Box, Vec3(1, 4, 1));
    DrawFrame();
    Bitmap img = window->ReadPixels();
    Vec3 shadowed = camera.WorldToScreen({2.5f, 0, 0});
    Vec3 open = camera.WorldToScreen({-2.5f, 0, 0});
    float dark = img.GetPixel(int(shadowed.x), int(shadowed.y)).g;
    float light = img.GetPixel(int(open.x), int(open.y)).g;
    EXPECT_LT(dark, light - 0.1f) << "the tower's shadow falls away from the sun";
}

// The shadow map is drawn again only when a caster moves: a walker that
// casts none changes the picture but keeps the map, and a moved caster's
// shadow moves with it (a kept map would leave it where it was).
TEST_F(WindowHostTest, TheShadowMapIsKeptUntilACasterMoves) {
    World& w = world();
    Camera& camera = SunlitGround();
    SceneObject& tower = w.CreateObject("Tower");
    tower.transform().SetPosition({0, 2, 0});
    tower.AddComponent<MeshRenderer>(PrimitiveShape::Box, Vec3(1, 4, 1));
    SceneObject& walker = w.CreateObject("Walker");
    walker.transform().SetPosition({-5, 0.5f, -5});
    walker.AddComponent<MeshRenderer>(PrimitiveShape::Box, Vec3(1)).castShadows = false;
    auto* gl = dynamic_cast<GlBackend*>(window->renderer()->backend());
    ASSERT_NE(gl, nullptr);
    auto green = [&](const Vec3& p) {
        const Vec3 s = camera.WorldToScreen(p);
        return window->ReadPixels().GetPixel(int(s.x), int(s.y)).g;
    };
    DrawFrame();
    const float open = green({-2.5f, 0, 0}), shaded = green({2.5f, 0, 0});
    EXPECT_LT(shaded, open - 0.1f);
    const int passes = gl->shadowPasses();

    walker.transform().SetPosition({-5, 0.5f, -4});
    DrawFrame();
    EXPECT_NEAR(green({2.5f, 0, 0}), shaded, 0.01f) << "the kept map still shades";
    EXPECT_EQ(gl->shadowPasses(), passes) << "only a non-caster moved";

    tower.transform().SetPosition({0, 2, 6});
    DrawFrame();
    EXPECT_NEAR(green({2.5f, 0, 0}), open, 0.02f) << "the old shadow is gone";
    EXPECT_LT(green({2.5f, 0, 6}), open - 0.1f) << "the shadow moved with the tower";
    EXPECT_EQ(gl->shadowPasses(), passes + 1);
}

// Casters that hold still are kept drawn apart while others move, and put
// under the moving ones each frame: a kept caster that then moves or goes
// must take its shadow along, and the moving one's shadow must follow it.
TEST_F(WindowHostTest, AStillCasterThatMovesOrGoesTakesItsShadowAlong) {
    World& w = world();
    Camera& camera = SunlitGround();
    auto tower = [&](const Vec3& at) -> SceneObject& {
        SceneObject& t = w.CreateObject("Tower");
        t.transform().SetPosition(at);
        t.AddComponent<MeshRenderer>(PrimitiveShape::Box, Vec3(1, 4, 1));
        return t;
    };
    // Each shadow lies 2.5 m toward +x of its caster.
    SceneObject& mover = tower({0, 2, 0});
    SceneObject& leaver = tower({-6, 2, 4});
    SceneObject& car = tower({0, 2, -10});
    // Standing by, so that the still casters outnumber the moving ones.
    for (float z : {-6.f, -2.f}) tower({-6, 2, z});
    auto green = [&](const Vec3& p) {
        const Vec3 s = camera.WorldToScreen(p);
        return window->ReadPixels().GetPixel(int(s.x), int(s.y)).g;
    };
    // The car drives a step every frame.
    float carZ = -10;
    auto drive = [&] {
        carZ += 2;
        car.transform().SetPosition({0, 2, carZ});
        DrawFrame();
    };
    for (int i = 0; i < 3; ++i) drive();
    const float open = green({-2.5f, 0, 0}), shaded = green({2.5f, 0, 0});
    EXPECT_LT(shaded, open - 0.1f) << "a still tower shades";
    EXPECT_NEAR(green({-3.5f, 0, 4}), shaded, 0.02f);
    EXPECT_NEAR(green({2.5f, 0, carZ}), shaded, 0.02f) << "the car's shadow is under it";
    EXPECT_GT(green({2.5f, 0, carZ - 2}), open - 0.02f) << "and not where it was";

    struct Step {
        const char* what;
        std::function<void()> apply;
        Vec3 gone;  // where a shadow stood
    };
    const Step steps[] = {
        {"a tower moves",
         [&] {
             mover.transform().SetPosition({0, 2, 6});
         },
         {2.5f, 0, 0}},
        {"a tower goes", [&] { leaver.SetActive(false); }, {-3.5f, 0, 4}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        drive();
        EXPECT_GT(green(step.gone), open - 0.02f) << "no shadow is left where it stood";
        EXPECT_NEAR(green({2.5f, 0, carZ}), shaded, 0.02f) << "the car's shadow follows it";
        EXPECT_GT(green({2.5f, 0, carZ - 2}), open - 0.02f);
        drive();
    }
    EXPECT_NEAR(green({2.5f, 0, 6}), shaded, 0.02f) << "the moved tower shades its new place";
}

// Culling keeps what throws a shadow into the view: a caster above the
// camera, out of its sight, still shades the ground under it.
TEST_F(WindowHostTest, AnOffScreenCasterStillShadowsTheGroundInView) {
    World& w = world();
    SceneObject& cam = w.CreateObject("Camera");
    Camera& camera = cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 10, 0});
    cam.transform().SetEulerAngles({90, 0, 0});  // straight down
    SceneObject& sun = w.CreateObject("Sun");
    sun.AddComponent<Light>().shadowStrength = 0.6f;
    sun.transform().SetEulerAngles({90, 0, 0});
    w.CreateObject("Ground").AddComponent<MeshRenderer>(PrimitiveShape::Plane, Vec3(40, 1, 40));
    SceneObject& roof = w.CreateObject("Roof");
    roof.transform().SetPosition({-2, 15, 0});  // behind the camera
    roof.AddComponent<MeshRenderer>(PrimitiveShape::Box, Vec3(3, 1, 3));
    DrawFrame();
    EXPECT_EQ(window->renderer()->stats().instances, 1) << "only the ground is in view";

    Bitmap img = window->ReadPixels();
    Vec3 under = camera.WorldToScreen({-2, 0, 0});
    Vec3 open = camera.WorldToScreen({2.5f, 0, 0});
    EXPECT_LT(img.GetPixel(int(under.x), int(under.y)).g,
              img.GetPixel(int(open.x), int(open.y)).g - 0.1f);

    roof.transform().SetPosition({-2, 15, 60});  // far away: neither seen nor casting here
    DrawFrame();
    EXPECT_EQ(window->renderer()->stats().culled, 1);
}

// The map covers at most the shadow extent around the view's focus; ground
// past its sides is sunlit, even where a caster runs out over the map's
// edge (a lookup there reads the edge's texels, which must hold no caster).
TEST_F(WindowHostTest, GroundPastTheShadowMapsSideIsSunlit) {
    World& w = world();
    SceneObject& cam = w.CreateObject("Camera");
    Camera& camera = cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 90, 0});
    cam.transform().SetEulerAngles({90, 0, 0});  // straight down, +z up the screen
    SceneObject& sun = w.CreateObject("Sun");
    sun.AddComponent<Light>().shadowStrength = 0.6f;
    sun.transform().SetForward(glm::normalize(Vec3(1, -1, 0)));
    w.CreateObject("Ground").AddComponent<MeshRenderer>(PrimitiveShape::Plane,
                                                        Vec3(200, 1, 200));
    // A long bar 2 m up, its shadow 2 m toward +x, running far past the map.
    SceneObject& bar = w.CreateObject("Bar");
    bar.transform().SetPosition({0, 2, 0});
    bar.AddComponent<MeshRenderer>(PrimitiveShape::Box, Vec3(1, 0.5f, 120));
    DrawFrame();
    Bitmap img = window->ReadPixels();
    auto green = [&](const Vec3& p) {
        const Vec3 s = camera.WorldToScreen(p);
        return img.GetPixel(int(s.x), int(s.y)).g;
    };
    const float open = green({-6, 0, 0});
    EXPECT_LT(green({2.2f, 0, 0}), open - 0.1f) << "the bar shades the ground inside the map";
    for (float z : {-45.f, 45.f})
        EXPECT_NEAR(green({2.2f, 0, z}), open, 0.02f) << "past the map's side, at z " << z;
}

// An unchanged picture is neither drawn nor swapped; a change, an expose, a
// resize or a request draws again, and the picture read back is the scene.
TEST_F(WindowHostTest, PresentDrawsOnlyWhenThePictureChanged) {
    World& w = world();
    SceneObject& cam = w.CreateObject("Camera");
    cam.AddComponent<Camera>().clearColor = {0.2f, 0.4f, 0.9f, 1};
    cam.transform().SetPosition({0, 6, -10});
    cam.transform().LookAt({0, 0, 0});
    w.CreateObject("Sun").AddComponent<Light>();
    SceneObject& box = w.CreateObject("Box");
    auto& renderer = box.AddComponent<MeshRenderer>(PrimitiveShape::Box, Vec3(2));
    renderer.material().unlit = true;
    renderer.SetColor({1, 0, 0, 1});

    auto step = [&] {
        DrawFrame();
        return window->Present();
    };
    EXPECT_TRUE(step()) << "the first frame";
    EXPECT_FALSE(step());
    EXPECT_FALSE(step());
    EXPECT_GT(CountNear(window->ReadPixels(), {1, 0, 0, 1}, 0.05f), 200)
        << "a skipped frame still reads back as the scene";

    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    window->HandleEvent(expose);
    EXPECT_TRUE(step()) << "expose";
    window->ForceRedraw();
    EXPECT_TRUE(step()) << "asked";

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool redraws;
    };
    const Change changes[] = {
        {"move 1 cm",
         [&] {
             box.transform().Translate({0.01f, 0, 0});
         },
         true},
        {"move a millionth",
         [&] {
             box.transform().Translate({1e-6f, 0, 0});
         },
         false},
        {"recolour",
         [&] {
             renderer.SetColor({0.9f, 0, 0, 1});
         },
         true},
        {"turn the camera",
         [&] {
             cam.transform().Rotate({0, 1, 0});
         },
         true},
        {"pause the game", [&] { w.clock().SetTimeScale(0); }, false},
        {"hide", [&] { box.SetActive(false); }, true},
        {"show", [&] { box.SetActive(true); }, true},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_EQ(step(), c.redraws) << c.what;
        EXPECT_FALSE(step()) << "nothing more after: " << c.what;
    }
}

TEST_F(WindowHostTest, ScreenshotWritesAPngOfTheFrame) {
    World& w = world();
    w.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& fx = w.CreateObject("Confetti");
    fx.transform().SetPosition({0, 0, 8});
    ParticleSystem& p = fx.AddComponent<ParticleSystem>();
    ParticlePresets::Confetti(p);
    p.Play();
    DrawFrame();
    EXPECT_GT(window->renderer()->stats().particles, 0);
    std::string path = std::string(AIRPORT_BINARY_DIR) + "/window_test_shot.png";
    std::remove(path.c_str());
    window->SaveScreenshot(path);
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f) << path;
    char sig[8] = {};
    f.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    window->Present();
}

TEST_F(WindowHostTest, SinksRunInOrderAndAConsumedEventStops) {
    CountingSink overlay, input;
    window->AddSink(overlay);
    window->AddSink(input);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.which = 0;
    window->HandleEvent(press);
    EXPECT_EQ(overlay.seen, 1);
    EXPECT_EQ(input.seen, 1);
    overlay.consume = true;
    window->HandleEvent(press);
    EXPECT_EQ(overlay.seen, 2);
    EXPECT_EQ(input.seen, 1) << "a tap on the overlay never reaches the joystick";
}

TEST_F(WindowHostTest, MouseEventsMadeUpFromTouchAreDropped) {
    CountingSink sink;
    window->AddSink(sink);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    window->HandleEvent(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID;
    window->HandleEvent(e);
    EXPECT_EQ(sink.seen, 0);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    window->HandleEvent(touch);
    EXPECT_EQ(sink.seen, 1) << "the touch itself is delivered";
}

TEST_F(WindowHostTest, BackgroundPausesInsideTheEventFilterAtOnce) {
    std::vector<std::string> log;
    world().CreateObject("Saver").AddComponent<Recorder>().log = &log;
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause"})) << "no frame needed";
    e.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_PushEvent(&e);
    EXPECT_EQ(log.size(), 2u) << "one blur and one pause for the pair of events";
    e.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    window->PumpEvents();
    DrawFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume"}));
}

TEST_F(WindowHostTest, WindowEventsBecomeApplicationEvents) {
    std::vector<std::string> log;
    world().CreateObject("Listener").AddComponent<Recorder>().log = &log;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    for (auto kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                      SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        e.window.event = Uint8(kind);
        window->HandleEvent(e);
    }
    EXPECT_TRUE(log.empty()) << "queued for the next frame's event phase";
    DrawFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window->HandleEvent(quit);
    DrawFrame();
    EXPECT_TRUE(world().quitRequested());
}

}  // namespace
}  // namespace engine
