#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
