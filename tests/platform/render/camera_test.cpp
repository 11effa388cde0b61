/*
 * Checks the camera's conversions between world points, screen pixels and rays, and how the main
 * camera is chosen. Screen results carry pixels in x and y, with y growing downward, and the
 * distance ahead of the camera in z, which is what lets a screen point be turned back into a world
 * point. The tests place cameras in a headless world, move or resize them, and compare projections
 * with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace engine {
namespace {

struct CameraCase {
    Vec3 position;
    Vec3 euler;
    float fov;
    int width, height;
};

class CameraTest : public ::testing::TestWithParam<CameraCase> {
protected:
    HeadlessHost host;
};

TEST_P(CameraTest, ScreenPointRayPassesThroughTheProjectedPoint) {
    const CameraCase& c = GetParam();
    SceneObject& o = host.world().CreateObject("Cam");
    o.transform().SetPosition(c.position);
    o.transform().SetEulerAngles(c.euler);
    Camera& cam = o.AddComponent<Camera>();
    cam.fieldOfView = c.fov;
    cam.SetViewportSize(c.width, c.height);

    // Two opposite corners and one off-centre pixel, so a swapped axis or a wrong aspect ratio
    // can't hide behind the symmetry of the middle.
    const Vec2 pixels[] = {{0, 0}, {float(c.width), float(c.height)}, {c.width * 0.3f, 17.f}};
    for (Vec2 px : pixels) {
        Ray ray = cam.ScreenPointToRay(px);
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
        Vec3 world = ray.GetPoint(12.5f);
        Vec3 back = cam.WorldToScreen(world);
        EXPECT_NEAR(back.x, px.x, 1e-2f);
        EXPECT_NEAR(back.y, px.y, 1e-2f);
        EXPECT_GT(back.z, 0.f);
        // The depth in back.z makes this reversible: x and y alone would only fix a ray, not a
        // point on it.
        Vec3 again = cam.ScreenToWorld(back);
        EXPECT_NEAR(glm::distance(again, world), 0.f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraTest,
                         ::testing::Values(CameraCase{{0, 0, 0}, {0, 0, 0}, 60, 540, 960},
                                           CameraCase{{3, 12, -8}, {45, 30, 0}, 40, 960, 540},
                                           CameraCase{{-5, 2, 9}, {10, 200, 15}, 75, 300, 300}));

TEST(CameraProjection, AxesFollowTheWorldConventions) {
    HeadlessHost host;
    SceneObject& o = host.world().CreateObject("Cam");
    Camera& cam = o.AddComponent<Camera>();
    cam.SetViewportSize(100, 200);
    // Looking along +z: +x is right of centre, +y is above (smaller pixel y).
    Vec3 centre = cam.WorldToScreen({0, 0, 10});
    EXPECT_NEAR(centre.x, 50.f, 1e-3f);
    EXPECT_NEAR(centre.y, 100.f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    EXPECT_GT(cam.WorldToScreen({1, 0, 10}).x, 50.f);
    EXPECT_LT(cam.WorldToScreen({0, 1, 10}).y, 100.f);
    // The behind test takes the projected result, not the world point, so callers can project once
    // and then ask.
    EXPECT_TRUE(Camera::IsBehind(cam.WorldToScreen({0, 0, -3})));
    EXPECT_FALSE(Camera::IsBehind(centre));
}

TEST(CameraProjection, LandscapeUsesItsOwnFieldOfViewAndRaysAgree) {
    HeadlessHost host;
    Camera& cam = host.world().CreateObject("Cam").AddComponent<Camera>();
    cam.fieldOfView = 44;
    cam.landscapeFieldOfView = 34;
    // A point one unit up at ten units ahead sits higher on a narrower lens.
    auto heightOnScreen = [&](int w, int h) {
        cam.SetViewportSize(w, h);
        // Pixel y grows downward, so subtracting from the middle row gives a positive height for a
        // point above the centre.
        return float(h) / 2 - cam.WorldToScreen({0, 1, 10}).y;
    };
    const float portrait = heightOnScreen(540, 960);
    EXPECT_EQ(cam.activeFieldOfView(), 44);
    const float landscape = heightOnScreen(960, 540);
    EXPECT_EQ(cam.activeFieldOfView(), 34);
    // Half the screen height over the tangent of half the angle, scaled by 1/10 for the distance:
    // about 88 pixels here, and about 119 for the portrait lens.
    const float expected = 270.f / std::tan(glm::radians(17.f)) / 10.f;
    EXPECT_NEAR(landscape, expected, 0.05f);
    EXPECT_NEAR(portrait, 480.f / std::tan(glm::radians(22.f)) / 10.f, 0.05f);
    // Taps cast through the same lens.
    Ray ray = cam.ScreenPointToRay({480, 270 - landscape});
    // The point is 1 up and 10 ahead, so it lies sqrt(1 + 100) along a unit-length ray starting at
    // the camera.
    EXPECT_NEAR(glm::distance(ray.GetPoint(std::sqrt(101.f)), Vec3(0, 1, 10)), 0, 1e-3f);
    cam.landscapeFieldOfView = 0;
    EXPECT_EQ(cam.activeFieldOfView(), 44) << "0 keeps the one field of view";
}

// The view follows every move of the camera, its own or a carrying rig's,
// however often it is asked for in between; a copy has its own.
TEST(CameraProjection, TheViewFollowsTheCameraAndTheRigCarryingIt) {
    HeadlessHost host;
    SceneObject& rig = host.world().CreateObject("Rig");
    SceneObject& o = host.world().CreateObject("Cam", &rig);
    Camera& cam = o.AddComponent<Camera>();
    const Vec3 point(0, 0, 10);
    // Projecting before the first move matters: a view remembered from this call would show up as
    // a wrong depth after the rig moves.
    EXPECT_NEAR(cam.WorldToScreen(point).x, 270.f, 1e-3f) << "straight ahead: mid-screen";
    EXPECT_NEAR(cam.WorldToScreen(point).z, 10.f, 1e-4f);
    rig.transform().SetPosition(Vec3(0, 0, 4));
    EXPECT_NEAR(cam.WorldToScreen(point).z, 6.f, 1e-4f);
    o.transform().SetLocalPosition(Vec3(0, 0, 2));
    // The rig's 4 plus the local 2 puts the camera at z = 6, leaving 4 to the point.
    EXPECT_NEAR(cam.WorldToScreen(point).z, 4.f, 1e-4f);
    rig.transform().SetEulerAngles(Vec3(0, 90, 0));
    // The turn also swings the camera's local offset round to world (2, 0, 4), so this point is 8
    // ahead.
    EXPECT_LT(cam.WorldToScreen(Vec3(10, 0, 4)).z, 8.1f) << "turned to face +x";
    EXPECT_GT(cam.WorldToScreen(Vec3(10, 0, 4)).z, 7.9f);

    SceneObject& other = host.world().CreateObject("Other");
    other.transform().SetPosition(Vec3(0, 0, -5));
    Camera& copy = other.AddComponent<Camera>(cam);
    // Measured from its own object at z = -5, so 15 to the point; reusing the source camera's view
    // would give another depth.
    EXPECT_NEAR(copy.WorldToScreen(point).z, 15.f, 1e-4f);
}

TEST(CameraMain, PrefersTheTaggedActiveCamera) {
    HeadlessHost host;
    World& w = host.world();
    EXPECT_EQ(Camera::main(w), nullptr);
    Camera& first = w.CreateObject("A").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(w), &first);
    SceneObject& tagged = w.CreateObject("B");
    tagged.SetTag("MainCamera");
    Camera& second = tagged.AddComponent<Camera>();
    // The tag wins even though the untagged camera was created first.
    EXPECT_EQ(Camera::main(w), &second);
    tagged.SetActive(false);
    // An inactive tagged camera is passed over, and the untagged one serves again.
    EXPECT_EQ(Camera::main(w), &first);
}

}  // namespace
}  // namespace engine
