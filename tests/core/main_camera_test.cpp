// The camera's layout set-up, following, and the aeroplane shots.

#include "level_fixture.h"
#include "platform/navigation/path_follower.h"
#include "travellers/air_plane.h"

namespace {

using engine::Vec3;

// Adds an aeroplane to the common level for the tests that need one. AddAeroplane works in the
// current world, so it must follow Build and be called again after each new one.
class MainCameraTest : public LevelFixture {
protected:
    AirPlane& AddAeroplane() {
        auto& o = world().CreateObject("Aeroplane");
        auto& follower = o.AddComponent<engine::PathFollower>();
        // Two points make a single straight leg of 100 units along z. The follower exists before
        // the AirPlane, which is given a pointer to it.
        follower.points = {{-40, 0, 0}, {-40, 0, 100}};
        auto& plane = o.AddComponent<AirPlane>();
        plane.pathFollower = &follower;
        // The model is child 0 and starts at a yaw of 90, so the level 3 checks can see it set to
        // identity for take-off and turned back on landing.
        world().CreateObject("Model", &o).transform().SetLocalEulerAngles({0, 90, 0});
        return plane;
    }
};

TEST_F(MainCameraTest, TheLayoutRecordSetsRotationOffsetAndJoystickInversion) {
    struct Case {
        int level;
        float yaw;
        bool inverted;
    };
    // Each pass rebuilds the world on the same store, so the second also shows that nothing from
    // layout 0 carries over, such as an axis left uninverted.
    for (const Case c : {Case{0, 0.f, false}, Case{1, 180.f, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Build(c.level);
        Step();
        EXPECT_NEAR(camera->currentRotation.x, 50.f, 1e-3f);
        EXPECT_NEAR(camera->currentRotation.y, c.yaw, 1e-3f);
        EXPECT_EQ(camera->offset, camera->_LevelCameras[static_cast<size_t>(c.level)].offset);
        EXPECT_EQ(camera->player, camera->offset);
        EXPECT_EQ(input->inverted(engine::Input::kHorizontal), c.inverted);
        EXPECT_EQ(input->inverted(engine::Input::kVertical), c.inverted);
        // With the target at z -18 this gives -31 for level 0 and -5 for level 1.
        const Vec3 expected = target->transform().position() + camera->offset;
        EXPECT_NEAR(CameraPosition().x, expected.x, 1e-4f);
        EXPECT_NEAR(CameraPosition().z, expected.z, 1e-4f);
    }
}

TEST_F(MainCameraTest, WalkingFollowsXAndZAtOnceAndHeightSmoothly) {
    Build(0);
    Step();
    // With layout 0's offset of (0, 16, -13) the camera belongs at x 3, z -23 and height 20. After
    // one frame x and z must be there already, while the height has only left 16.
    target->transform().SetPosition({3.f, 4.f, -10.f});
    Step();
    const Vec3 p = CameraPosition();
    EXPECT_NEAR(p.x, 3.f, 1e-4f);
    EXPECT_NEAR(p.z, -23.f, 1e-4f);
    EXPECT_GT(p.y, 16.f);
    EXPECT_LT(p.y, 20.f) << "height eases toward target + offset";
    StepSeconds(3.f);
    EXPECT_NEAR(CameraPosition().y, 20.f, 1e-2f);
}

TEST_F(MainCameraTest, SittingFollowsInThePhysicsStepOnly) {
    Build(0);
    Step();
    camera->isSiting = true;
    // The target jumps 10 units in x. After half a second the camera must be past the middle but
    // not there yet, which rules out both standing still and snapping.
    target->transform().SetPosition({10.f, 0.f, -18.f});
    StepSeconds(0.5f);
    EXPECT_GT(CameraPosition().x, 5.f);
    EXPECT_LT(CameraPosition().x, 10.f) << "eased per physics step, not snapped";
    // An animation takes the camera over, so following must stop completely. The position is
    // therefore compared exactly, without a tolerance.
    camera->isAnimate = true;
    const Vec3 held = CameraPosition();
    StepSeconds(0.5f);
    EXPECT_EQ(CameraPosition(), held);
}

TEST_F(MainCameraTest, TakeOffFliesToTheFixedSpotThenLetsTheAeroplaneGo) {
    for (int level : {0, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Build(level);
        AirPlane& plane = AddAeroplane();
        StepSeconds(9.f);  // the aeroplane lands at its stand first
        // Kept because OnLanding must bring the camera back to this very place.
        const Vec3 walking = CameraPosition();
        camera->lookSpeed = 0.f;  // hold the shot's rotation to check it
        camera->OnTakingOff();
        EXPECT_TRUE(camera->isAnimate);
        EXPECT_FALSE(joystick->activeSelf());
        if (level == 3) {
            EXPECT_EQ(plane.object().child(0).transform().localRotation(), engine::kIdentityQuat);
        }
        StepSeconds(1.05f);
        EXPECT_NEAR(glm::distance(CameraPosition(), MainCamera::kTakeOffPosition), 0.f, 1e-3f);
        EXPECT_LT(engine::AngleBetween(camera->transform().rotation(),
                                       engine::QuatFromEuler(MainCamera::kTakeOffRotation)),
                  0.05f);
        EXPECT_FALSE(camera->isAnimate);
        EXPECT_TRUE(camera->isTakingOff);
        // Turning is switched on again, since the checks below need the camera to swing toward the
        // aeroplane.
        camera->lookSpeed = 2.f;
        // The roll waits 1.7 s for the stairs and the door, then starts at
        // 0.48, a little behind the stand at 0.5.
        StepSeconds(1.85f);
        EXPECT_GT(plane.pathFollower->percent, 0.48f) << "the take-off roll runs from 0.48";
        EXPECT_LT(plane.pathFollower->percent, 0.5f) << "the take-off roll runs from 0.48";
        // Both directions are unit vectors, so a larger dot product means a smaller angle. The
        // camera's present forward must lie nearer the aeroplane than the shot's starting rotation
        // did.
        const Vec3 toPlane = glm::normalize(plane.transform().position() - CameraPosition());
        EXPECT_GT(glm::dot(camera->transform().forward(), toPlane),
                  glm::dot(engine::QuatFromEuler(MainCamera::kTakeOffRotation) * engine::kForward,
                           toPlane))
            << "while taking off the camera turns toward the aeroplane";
        EXPECT_NEAR(glm::distance(CameraPosition(), MainCamera::kTakeOffPosition), 0.f, 1e-3f)
            << "while taking off the camera only turns";

        camera->OnLanding();
        StepSeconds(1.05f);
        EXPECT_FALSE(camera->isTakingOff);
        EXPECT_FALSE(camera->isAnimate);
        EXPECT_TRUE(joystick->activeSelf());
        EXPECT_NEAR(glm::distance(CameraPosition(), walking), 0.f, 1e-3f);
        if (level == 3) {
            EXPECT_NEAR(plane.object().child(0).transform().localEulerAngles().y, 90.f, 1e-3f);
        }
    }
}

TEST_F(MainCameraTest, TheBaggageTourContinuesToDutyFreeOnAFirstVisit) {
    Build(1);
    Step();
    const Vec3 start = CameraPosition();
    camera->ShowBaggageArea();
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::VisitBaggage, false));
    // 20 units/s to the baggage spot at the camera's own height.
    const float leg = glm::distance(Vec3(kBaggageSpot.x, start.y, kBaggageSpot.z), start);
    StepSeconds(leg / camera->showSpeed + 0.1f);
    EXPECT_NEAR(CameraPosition().x, kBaggageSpot.x, 1e-3f);
    EXPECT_NEAR(CameraPosition().y, start.y, 1e-3f);
    StepSeconds(3.1f);
    EXPECT_TRUE(camera->isPrePosSet);
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::VisitDutyFree, false));
    // At showSpeed the hop to duty free, about 22.4 units, would take 1.1 s and the way home,
    // about 129.6 units, 6.5 s. That leaves ample time for the stop between them.
    StepSeconds(20.f);
    EXPECT_FALSE(camera->isAnimate);
    EXPECT_NEAR(glm::distance(CameraPosition(), start), 0.f, 1e-3f)
        << "home to where the tour began";
}

}  // namespace
