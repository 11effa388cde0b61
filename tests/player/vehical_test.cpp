// Driving the shipped scene's two vehicles the way a player does: walking
// into one boards it, the joystick steers it in the physics step, and the
// get-out button leaves it, with the camera's distance following along.

#include <gtest/gtest.h>

#include <string>

#include "core/main_camera.h"
#include "core/shipped_level.h"
#include "framework/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "player/player.h"
#include "player/vehical.h"
#include "travellers/bus.h"

namespace {

// One vehicle to test. The camera distance is a pointer to member, so the factor is read from the
// running camera instead of being repeated here.
struct Ride {
    const char* name;
    const char* path;
    // The camera's distance while driving, as a multiple of the walking one.
    float MainCamera::*distance;
};

// Makes a failing case print its name instead of the bytes of the struct.
void PrintTo(const Ride& r, std::ostream* os) {
    *os << r.name;
}

class VehicalTest : public ShippedLevel, public ::testing::WithParamInterface<Ride> {
protected:
    void SetUp() override {
        ShippedLevel::SetUp();
        // The purchases are saved before the launch so that the level starts with them, and the
        // objects are looked up afterwards because they exist only then.
        SaveVehiclesBought(4);
        Launch(0);
        vehicle = world().FindByPath(GetParam().path)->GetComponent<Vehical>();
        p = Player::Instance();
        camera = MainCamera::Instance();
        ASSERT_TRUE(vehicle && p && camera);
        // Out on the open apron, facing north.
        vehicle->transform().SetPositionAndRotation({-48.f, 0.f, 20.f}, engine::kIdentityQuat);
        Step();
    }
    // Reads the source that is actually playing, so the tests depend on the engine sound staying
    // at index 3.
    float EnginePitch() const { return AudioManager::Instance()->sounds[3].source->pitch(); }
    // Puts the player beside the vehicle's right and walks it in.
    void WalkIn() {
        const engine::Transform& t = vehicle->transform();
        // The controller is off while the transform jumps, so the player is placed directly
        // instead of being moved through the controller.
        p->_CharacterController->SetEnabled(false);
        player->transform().SetPosition(t.position() + t.right() * 3.5f);
        p->_CharacterController->SetEnabled(true);
        Step();
        const engine::Vec3 in = -t.right();
        // Ends on boarding or after 120 frames, so a vehicle that refuses makes the caller's check
        // fail instead of hanging the test. Releasing the stick afterwards keeps the vehicle from
        // driving off at once.
        for (int frame = 0; frame < 120 && !p->isDriving; ++frame) {
            Stick(in.x, in.z);
            Step();
        }
        Stick(0.f, 0.f);
    }
    engine::Vec3 At() const { return vehicle->transform().position(); }

    Vehical* vehicle = nullptr;
    Player* p = nullptr;
    MainCamera* camera = nullptr;
};

TEST_P(VehicalTest, WalkingInBoardsTheStickSteersAndTheButtonGetsOut) {
    // Kept from before boarding: the driving distance is a multiple of it, and the camera must
    // come back to it after getting out.
    const engine::Vec3 walking = camera->offset;
    WalkIn();
    ASSERT_TRUE(p->isDriving) << "walking into the vehicle boards it";
    EXPECT_EQ(p->_Vehical, vehicle);
    EXPECT_EQ(player->parent(), &vehicle->object());
    EXPECT_TRUE(p->getOutButton->activeSelf());
    EXPECT_TRUE(vehicle->pickupDropArea->activeSelf()) << "the markers show while driving";
    // The player counts as driving from contact, the vehicle only once the player is seated; this
    // wait covers the time between.
    StepSeconds(0.6f);
    EXPECT_TRUE(vehicle->isDriving) << "seated";
    EXPECT_TRUE(camera->isSiting);
    const engine::Vec3 driving = walking * (camera->*GetParam().distance);
    EXPECT_NEAR(glm::distance(camera->offset, driving), 0.f, 1e-3f);
    EXPECT_FALSE(vehicle->rb->isKinematic);

    // A tiny deflection drives at full speed, turning toward it.
    const float eastBefore = vehicle->transform().forward().x;
    // Unlike walking, driving does not scale with the deflection: 0.02 must give the same speed as
    // a full push.
    Stick(0.02f, 0.f);
    float travelled = 0.f;
    for (int frame = 0; frame < 30; ++frame) {
        const engine::Vec3 was = At();
        Step();
        // The path is summed frame by frame because the vehicle curves while it turns, and a
        // straight line from start to end would come out shorter.
        travelled += glm::distance(At(), was);
    }
    EXPECT_NEAR(travelled, vehicle->speed * 0.5f, vehicle->speed * 0.05f);
    // Facing north, forward.x starts near 0, so a gain of 0.5 is a turn of about 30 degrees.
    EXPECT_GT(vehicle->transform().forward().x, eastBefore + 0.5f) << "turned toward the stick";
    EXPECT_GT(EnginePitch(), 1.f);

    // Let go: it stops at once and the engine falls back to pitch 1.
    Stick(0.f, 0.f);
    // Two frames let the released stick reach the physics step before the resting position is
    // taken.
    Step(2);
    const engine::Vec3 stopped = At();
    StepSeconds(0.5f);
    EXPECT_NEAR(glm::distance(At(), stopped), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(EnginePitch(), 1.f);
    EXPECT_EQ(vehicle->rb->velocity, engine::Vec3(0.f));

    // No frame is stepped before the checks below, so the click itself must clear both flags,
    // detach the player, hide the markers and make the body kinematic.
    ui->getOutButton->Click();
    EXPECT_FALSE(p->isDriving);
    EXPECT_FALSE(vehicle->isDriving);
    EXPECT_EQ(player->parent(), nullptr);
    EXPECT_FALSE(vehicle->pickupDropArea->activeSelf());
    EXPECT_TRUE(vehicle->rb->isKinematic);
    StepSeconds(0.6f);
    const engine::Vec3 side = vehicle->transform().right();
    const engine::Vec3 off = PlayerAt() - At();
    // Height is left out, and the sign of the product matters: an exit on the left would give a
    // negative value and fail.
    EXPECT_GT(glm::dot(engine::Vec3(off.x, 0.f, off.z), side), vehicle->getOutSide * 0.8f)
        << "out on the vehicle's right";
    EXPECT_TRUE(p->_CharacterController->enabled());
    EXPECT_FALSE(camera->isSiting);

    // Straight back in: refused for two seconds, then it boards again.
    auto pushInto = [&](int frames) {
        // The direction is worked out again each frame, so the player keeps heading for the
        // vehicle even after sliding along it.
        for (int frame = 0; frame < frames && !p->isDriving; ++frame) {
            const engine::Vec3 back = glm::normalize(At() - PlayerAt());
            Stick(back.x, back.z);
            Step();
        }
    };
    // With the 0.6 s already passed, 60 frames reach 1.6 s, inside the refusal, and 40 more reach
    // about 2.3 s, beyond it.
    pushInto(60);
    EXPECT_FALSE(p->isDriving) << "within 2 s of getting out";
    EXPECT_NEAR(glm::distance(camera->offset, walking), 0.f, 1e-3f) << "walking distance again";
    pushInto(40);
    EXPECT_TRUE(p->isDriving);
    // The message is evaluated only when the check fails, so front() is called only on a list that
    // has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Both vehicles run the same steps and differ in their path and in which camera factor applies.
INSTANTIATE_TEST_SUITE_P(Vehicles, VehicalTest,
                         ::testing::Values(Ride{"LuggageCar", "Vehicles/LuggageCar",
                                                &MainCamera::lauggages},
                                           Ride{"Bus", "Vehicles/Bus", &MainCamera::bus}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands on the level directly, since its test needs no vehicle parameter.
class BusTest : public ShippedLevel {};

TEST_F(BusTest, TheBusIsNotBoardedWhileItsDriverComes) {
    SaveVehiclesBought(4);
    Launch(0);
    Bus* bus = world().FindByPath("Vehicles/Bus")->GetComponent<Bus>();
    Player* p = Player::Instance();
    // Set before the player gets near, so there is no frame in which boarding is open.
    bus->isDriverComing = true;
    p->_CharacterController->SetEnabled(false);
    player->transform().SetPosition(bus->transform().position() + bus->transform().right() * 3.f);
    p->_CharacterController->SetEnabled(true);
    const engine::Vec3 in = -bus->transform().right();
    // The stick is held through both waits. The player is already pressing against the bus when
    // the flag clears, so nothing but the flag decides between refusal and boarding.
    Stick(in.x, in.z);
    StepSeconds(1.f);
    EXPECT_FALSE(p->isDriving);
    bus->isDriverComing = false;
    StepSeconds(0.5f);
    EXPECT_TRUE(p->isDriving);
    // The label shows the bus's own count, which starts at 0 because boarding brings the driver
    // and no passengers.
    EXPECT_EQ(bus->capacityText->text(), "0/" + std::to_string(bus->capacity()));
}

}  // namespace
