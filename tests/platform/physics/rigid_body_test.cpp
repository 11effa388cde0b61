/*
 * Checks how a rigid body moves during the physics step: held axes, stopping at a wall, sliding
 * along it, being pushed out after a turn, and notifying trigger areas. The fixture supplies a
 * floor, a wall and a car-sized body; a test sets the body's mode and constraints, requests motion
 * through velocities or MovePosition and MoveRotation, and reads the pose after Steps has run the
 * physics. Expected numbers follow from the fixture's sizes, so changing a box there shifts the
 * limits in the tests.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::test {
namespace {

class RigidBodyTest : public PhysicsTest {
protected:
    // A car-sized body resting just above the floor, with a wall ahead (+z).
    void SetUp() override {
        Floor();
        wall = &Box("Wall", Vec3(0, 1, 10), Vec3(20, 2, 1));  // face at z = 9.5
        SceneObject& o = Object("Car", Vec3(0, 0.51f, 0));
        o.AddComponent<BoxCollider>().size = Vec3(1, 1, 2);
        car = &o.AddComponent<RigidBody>();
    }
    // Measured from world bounds, so it follows rotation as well as position: the centre plus 1
    // when the car is lengthwise, plus 0.5 when it is turned 90 degrees.
    float front() const { return car->object().GetComponent<BoxCollider>()->bounds().max().z; }
    // Drives forward as the vehicles do: a MovePosition every physics step.
    void Drive(int steps, float perStep) {
        for (int i = 0; i < steps; ++i) {
            // The target is rebuilt from the actual position before each step, so distance lost
            // against a wall is not carried over into later requests.
            car->MovePosition(car->position() + Vec3(0, 0, perStep));
            Steps(1);
        }
    }

    BoxCollider* wall = nullptr;
    RigidBody* car = nullptr;
};

TEST_F(RigidBodyTest, ConstraintMask116KeepsHeightAndRotation) {
    car->isKinematic = true;
    car->constraints = RigidBody::kFreezePositionY | RigidBody::kFreezeRotation;
    // Later tests assign the bare number 116, so they depend on these two flags still adding up to
    // it.
    ASSERT_EQ(car->constraints, 116);
    car->velocity = Vec3(1, 5, 2);
    car->angularVelocity = Vec3(30, 45, 60);
    const Quat startRotation = car->rotation();
    Steps(50);  // one second
    EXPECT_NEAR(car->position().x, 1.f, 1e-3f);
    // Without the freeze, a velocity of 5 over one second would lift the body to about 5.51.
    EXPECT_FLOAT_EQ(car->position().y, 0.51f);
    EXPECT_NEAR(car->position().z, 2.f, 1e-3f);
    EXPECT_LT(AngleBetween(car->rotation(), startRotation), 1e-3f);
}

TEST_F(RigidBodyTest, FreeAxesFollowTheVelocities) {
    car->isKinematic = true;
    car->constraints =
        RigidBody::kFreezePositionX | RigidBody::kFreezeRotationX | RigidBody::kFreezeRotationZ;
    car->velocity = Vec3(3, 1, 0);
    car->angularVelocity = Vec3(10, 45, 10);
    Steps(50);
    EXPECT_FLOAT_EQ(car->position().x, 0.f);
    // One second at 1 unit per second takes the height from 0.51 to 1.51, and the yaw of 45
    // degrees per second likewise ends at 45.
    EXPECT_NEAR(car->position().y, 1.51f, 1e-3f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 45.f, 0.05f);
    EXPECT_NEAR(car->transform().eulerAngles().x, 0.f, 1e-3f);
}

struct DriveCase {
    const char* name;
    bool kinematic;
    RigidBody::CollisionDetection mode;
    bool stopsAtTheWall;
};

class DriveTest : public RigidBodyTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveTest, OnlyNonKinematicBodiesStopAtAWall) {
    car->isKinematic = GetParam().kinematic;
    car->collisionDetectionMode = GetParam().mode;
    car->constraints = 116;
    Drive(150, 0.1f);  // 15 units ahead: far through the wall if nothing stops it
    if (GetParam().stopsAtTheWall) {
        EXPECT_LE(front(), 9.5f);
        // The lower limit is one 0.1 stride before the face, so a body that gives up a whole
        // stride early fails too.
        EXPECT_GT(front(), 9.4f);
        // The front starts at z = 1 and meets the face after about 85 of the 150 steps, so the
        // last step is still pushing against the wall.
        EXPECT_TRUE(car->blockedLastStep());
    } else {
        EXPECT_NEAR(car->position().z, 15.f, 1e-3f);
    }
    EXPECT_FLOAT_EQ(car->position().y, 0.51f) << "the floor it rests on never lifts it";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DriveTest,
    ::testing::Values(
        DriveCase{"Kinematic", true, RigidBody::CollisionDetection::ContinuousSpeculative, false},
        DriveCase{"Discrete", false, RigidBody::CollisionDetection::Discrete, true},
        DriveCase{"Continuous", false, RigidBody::CollisionDetection::Continuous, true},
        DriveCase{"ContinuousDynamic", false, RigidBody::CollisionDetection::ContinuousDynamic,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, ABodyTouchingTheFloorStillDrivesAlongIt) {
    // Here the gap to the floor is zero, not 0.01: mere contact below must not count as an
    // obstacle to forward motion.
    car->transform().SetPosition(Vec3(0, 0.5f, 0));  // bottom face on the floor's top
    car->collisionDetectionMode = RigidBody::CollisionDetection::ContinuousDynamic;
    car->constraints = 116;
    Drive(20, 0.1f);
    EXPECT_NEAR(car->position().z, 2.f, 1e-3f);
    EXPECT_FALSE(car->blockedLastStep());
}

TEST_F(RigidBodyTest, ASweptBodyDoesNotTunnelThroughAThinWall) {
    wall->size = Vec3(20, 2, 0.05f);
    car->collisionDetectionMode = RigidBody::CollisionDetection::ContinuousDynamic;
    // Unobstructed, the front would go 1, 5, 9, 13, with no stop inside the wall, so checking only
    // the end positions would miss it.
    Drive(5, 4.f);  // 4 units a step against a wall 0.05 thick
    EXPECT_LE(front(), 10.f - 0.025f);
}

TEST_F(RigidBodyTest, ASweptBodySlidesAlongAWallItMeetsAtAnAngle) {
    car->collisionDetectionMode = RigidBody::CollisionDetection::ContinuousDynamic;
    car->constraints = 116;
    for (int i = 0; i < 150; ++i) {
        car->MovePosition(car->position() + Vec3(0.05f, 0, 0.1f));
        Steps(1);
    }
    EXPECT_LE(front(), 9.5f);
    // 150 steps of 0.05 give 7.5 sideways. The wall reaches x = 10, so the car is still in front
    // of it at the end.
    EXPECT_NEAR(car->position().x, 7.5f, 0.05f) << "the sideways part is kept";
}

TEST_F(RigidBodyTest, ARotationIntoAWallIsPushedBackOut) {
    car->object().transform().SetPosition(Vec3(0, 0.51f, 8.3f));  // front at 9.3
    car->constraints = 116;
    car->MoveRotation(QuatFromEuler(Vec3(0, 90, 0)));  // now 2 wide along x: fits
    Steps(1);
    EXPECT_NEAR(front(), 8.8f, 1e-3f) << "turning shortens it along z; no push needed";
    car->MoveRotation(QuatFromEuler(Vec3(0, 0, 0)));
    // Both requests precede a single step, so the body has to be resolved in its combined pose,
    // 0.4 deep in the wall.
    car->MovePosition(Vec3(0, 0.51f, 8.9f));  // back lengthwise, its front now at 9.9
    Steps(1);
    EXPECT_LE(front(), 9.5f + 1e-3f);
    // The way out must be back along z; the height shows that the push did not lift the car.
    EXPECT_NEAR(car->position().y, 0.51f, 1e-4f);
}

TEST_F(RigidBodyTest, AMovingBodyTriggersTheAreasItDrivesInto) {
    auto& area = Box("Pickup", Vec3(0, 0.5f, 5), Vec3(4, 1, 2), true);
    auto& areaLog = area.object().AddComponent<PhysicsRecorder>();
    auto& carLog = car->object().AddComponent<PhysicsRecorder>();
    car->isKinematic = true;
    // The area spans z = 4 to 6. The front reaches it after about 30 steps and the rear leaves
    // after about 70, so 100 steps cover one enter and one exit.
    Drive(100, 0.1f);
    EXPECT_EQ(carLog.Transitions(), (std::vector<std::string>{"enter:Pickup", "exit:Pickup"}));
    EXPECT_EQ(areaLog.Transitions(), (std::vector<std::string>{"enter:Car", "exit:Car"}));
}

}  // namespace
}  // namespace engine::test
