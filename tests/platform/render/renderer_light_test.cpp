#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"

namespace engine {
namespace {

struct LightCase {
    const char* name;
    float cameraYaw;
    bool follow;
    Vec3 expected;  // where the sun's light travels in the frame
};

TEST(RendererLight, TheSunsHeadingFollowsTheViewOnlyWhenAsked) {
    // The sun, unturned by the view, travels along +x (yaw 90, level).
    const LightCase cases[] = {
        {"fixed sun, camera north", 0, false, {1, 0, 0}},
        {"fixed sun, camera south", 180, false, {1, 0, 0}},
        {"following sun, camera north", 0, true, {1, 0, 0}},
        {"following sun, camera south", 180, true, {-1, 0, 0}},
        {"following sun, camera east", 90, true, {0, 0, -1}},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& renderer = world.AddSubsystem(std::make_unique<Renderer>());
        renderer.SetGatherHeadless(true);  // headless, it gathers only when asked
        SceneObject& cam = world.CreateObject("Camera");
        cam.AddComponent<Camera>();
        cam.transform().SetRotation(QuatFromEuler({30, c.cameraYaw, 0}));
        SceneObject& sun = world.CreateObject("Sun");
        auto& light = sun.AddComponent<Light>();
        light.followViewYaw = c.follow;
        light.groundAmbient = {0.5f, 0.4f, 0.3f, 1};
        sun.transform().SetRotation(QuatFromEuler({0, 90, 0}));
        renderer.OnDraw(world);
        const RenderEnvironment& env = renderer.lastFrame().environment;
        EXPECT_NEAR(glm::distance(env.lightDirection, c.expected), 0, 1e-4f);
        EXPECT_EQ(env.groundAmbient, light.groundAmbient);
    }
}

// Where the view's corner rays meet the ground, in the light's clip space.
std::vector<Vec3> GroundCornersInLight(const DrawFrame& f) {
    const Mat4 toWorld = glm::inverse(f.view.projection * f.view.view);
    std::vector<Vec3> out;
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f}) {
            const Vec4 a = toWorld * Vec4(x, y, -1, 1), b = toWorld * Vec4(x, y, 1, 1);
            const Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
            const Vec3 ray = farPoint - nearPoint;
            const Vec3 ground = nearPoint + ray * (-nearPoint.y / ray.y);
            const Vec4 l = f.lightViewProjection * Vec4(ground, 1);
            out.push_back(Vec3(l) / l.w);
        }
    return out;
}

// A camera following a walk keeps the shadow map's fit for a few metres at
// a time (a new fit redraws every caster), and the ground it sees always
// lies inside the map, after a long jump too.
TEST(RendererLight, TheShadowMapsFitHoldsWhileTheViewMovesAFewMetres) {
    World world;
    auto& renderer = world.AddSubsystem(std::make_unique<Renderer>());
    renderer.SetGatherHeadless(true);
    SceneObject& cam = world.CreateObject("Camera");
    cam.AddComponent<Camera>().fieldOfView = 40;
    cam.transform().SetEulerAngles({50, 0, 0});
    world.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles({52, 62, 0});
    std::vector<Mat4> fits;
    for (int step = 0; step <= 40; ++step) {
        SCOPED_TRACE(step);
        // 10 cm a frame (6 m/s at 60 fps) along z and a little along x, then
        // a jump of 40 m.
        const float z = step < 40 ? 0.1f * float(step) : 44.f;
        cam.transform().SetPosition({0.03f * float(step), 16, z - 14});
        renderer.OnDraw(world);
        const DrawFrame& f = renderer.lastFrame();
        if (fits.empty() || fits.back() != f.lightViewProjection)
            fits.push_back(f.lightViewProjection);
        for (const Vec3& p : GroundCornersInLight(f)) {
            EXPECT_LE(std::abs(p.x), 1.f);
            EXPECT_LE(std::abs(p.y), 1.f);
        }
    }
    EXPECT_GE(fits.size(), 2u) << "the jump refits";
    EXPECT_LE(fits.size(), 4u) << "4 m of walking keeps the fit for most of it";
}

}  // namespace
}  // namespace engine
