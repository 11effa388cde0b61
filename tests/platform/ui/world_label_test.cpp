/*
 * Checks that a UI element follows a point in the 3D world, and disappears when there is nothing
 * to follow. Each test moves the target or sets a fixed point, steps the host so that the label is
 * placed again, then reads its canvas position or hit-tests the overlay. The camera's viewport is
 * half the overlay's screen in each direction, so a position that skips the scaling between them
 * fails.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/world_label.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

class WorldLabels : public UiFixture {
protected:
    WorldLabels() {
        SceneObject& cam = world.CreateObject("Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        camera->SetViewportSize(540, 960);  // the overlay's screen stays 1080 x 1920
        target = &world.CreateObject("Traveller");
        label = &Element(canvasObject, "Balloon", {0, 0}, {.5f, .5f}, {0, 0}, {120, 60});
        follow = &label->object().AddComponent<WorldLabel>();
        follow->SetTarget(target);
    }

    // Filled by the constructor and not owned here; target dangles once a test has destroyed that
    // object.
    Camera* camera = nullptr;
    SceneObject* target = nullptr;
    RectElement* label = nullptr;
    WorldLabel* follow = nullptr;
};

TEST_F(WorldLabels, FollowsItsTargetThroughTheMainCamera) {
    target->transform().SetPosition({0, 0, 10});
    host.StepFrame();
    ASSERT_TRUE(follow->visible());
    EXPECT_NEAR(label->canvasPosition().x, 540.f, 1e-2f);
    EXPECT_NEAR(label->canvasPosition().y, 960.f, 1e-2f);

    // Right of the view axis lands right of centre, matching the camera's
    // own projection scaled from its viewport to the overlay's screen.
    target->transform().SetPosition({2, 1, 10});
    follow->SetCanvasOffset({0, 50});
    host.StepFrame();
    // Viewport to screen is 1080 / 540 = 2 both ways, and y flips because canvas y grows upward. A
    // projected pixel (300, 400) would put the label at x 600, y 1920 - 800 + 50 = 1170.
    const Vec3 px = camera->WorldToScreen({2, 1, 10});
    EXPECT_NEAR(label->canvasPosition().x, px.x * 2.f, 1e-2f);
    EXPECT_NEAR(label->canvasPosition().y, 1920.f - px.y * 2.f + 50.f, 1e-2f);
    EXPECT_GT(label->canvasPosition().x, 540.f);
}

TEST_F(WorldLabels, BehindTheCameraOrWithoutTargetItIsNeitherDrawnNorTapped) {
    label->object().AddComponent<Button>();
    target->transform().SetPosition({0, 0, 10});
    host.StepFrame();
    const Vec2 centre = label->screenPosition();
    // This hit shows that the point does lie on the label, so the nullptr found there later comes
    // from hiding.
    EXPECT_EQ(overlay.HitTest(centre), label);

    target->transform().SetPosition({0, 0, -10});
    host.StepFrame();
    EXPECT_FALSE(follow->visible());
    EXPECT_EQ(overlay.HitTest(centre), nullptr);
    EXPECT_TRUE(label->object().activeSelf()) << "the object itself stays active";

    target->transform().SetPosition({0, 0, 10});
    host.StepFrame();
    EXPECT_TRUE(follow->visible());
    world.Destroy(*target);
    host.StepFrame();  // destroyed at the end of this frame
    host.StepFrame();
    EXPECT_FALSE(follow->visible());
    EXPECT_EQ(follow->target(), nullptr);
}

TEST_F(WorldLabels, FixedWorldPointWhenNoTarget) {
    // The constructor set a target, so it is cleared first to let the fixed point decide.
    follow->SetTarget(nullptr);
    follow->SetWorldPoint({0, 0, 5});
    host.StepFrame();
    EXPECT_TRUE(follow->visible());
    EXPECT_NEAR(label->canvasPosition().x, 540.f, 1e-2f);
}

}  // namespace
}  // namespace engine::testing
