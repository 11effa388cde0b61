/*
 * Tests the player's walking, its carried stack with the capacity label, and getting into and out
 * of a vehicle. Each test builds the level, adds the player, feeds the input and steps frames,
 * then reads the transform, the animator, the label or the driving flags. Input arrives either as
 * axis values set directly or as SDL events passed to the engine's Input. Timed rules are checked
 * from both sides of their limit, so the step lengths between two checks matter as much as the
 * calls.
 */
#include <SDL.h>

#include <ostream>
#include <string>

#include "core/main_camera.h"
#include "framework/smooth_damp.h"
#include "game_fixture.h"
#include "player/vehical.h"

namespace {

class PlayerTest : public GameFixture {
protected:
    engine::SceneObject& AddItem(const char* name) { return world().CreateObject(name); }
    // The box is two units high with its centre at 1, so it stands on the floor, and it is left
    // solid for the player to walk into. The type is set before the object is switched on.
    Vehical& AddVehicle(const engine::Vec3& at) {
        auto& o = world().CreateObject("Car");
        o.SetActive(false);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = {2.f, 2.f, 2.f};
        box.center = {0.f, 1.f, 0.f};
        auto& v = o.AddComponent<Vehical>();
        v._VehicalType = VehicalType::LaggageCar;
        o.SetActive(true);
        return v;
    }
    // The values hold until the next call, so one call steers through all the frames stepped after
    // it.
    void Stick(float h, float v) {
        input->InjectAxis(engine::Input::kHorizontal, h);
        input->InjectAxis(engine::Input::kVertical, v);
    }
};

// The heading is compared only when turns is set; otherwise it must stay at its starting 0.
struct StickCase {
    float h, v;
    bool turns;
    float yaw;  // heading reached when it turns
};

class DeadZoneTest : public PlayerTest, public ::testing::WithParamInterface<StickCase> {};

// Even the smallest deflection moves the player, at a speed in proportion to its length: (0,
// -0.05) at speed 6 covers 0.3 units in one second, with the heading unchanged.
TEST_P(DeadZoneTest, SmallDeflectionsMoveWithoutTurning) {
    const StickCase c = GetParam();
    Build(0);
    Player& player = AddPlayer();
    Step(30);  // settle on the floor
    const engine::Vec3 start = player.transform().position();
    Stick(c.h, c.v);
    Step(60);
    const engine::Vec3 moved = player.transform().position() - start;
    const float expected = glm::length(engine::Vec2(c.h, c.v)) * player.playerSpeed * 1.f;
    EXPECT_NEAR(glm::length(engine::Vec2(moved.x, moved.z)), expected, expected * 0.05f);
    const float yaw = player.transform().localEulerAngles().y;
    // The difference is taken around the circle, so a heading read as -135 still matches 225.
    if (c.turns)
        EXPECT_NEAR(TAVRIN::SmoothDamp::DeltaAngle(yaw, c.yaw), 0.f, 1.f);
    else
        EXPECT_FLOAT_EQ(yaw, 0.f) << "heading kept";
    EXPECT_NEAR(player.anim->GetFloat("Locomotion"), glm::length(engine::Vec2(c.h, c.v)), 1e-5f);
}

// Headings count from +z towards +x: (1, 0) is 90 degrees, and (-0.6, -0.6) is 180 + 45 = 225.
INSTANTIATE_TEST_SUITE_P(Sticks, DeadZoneTest,
                         ::testing::Values(StickCase{0.03f, 0.035f, false, 0.f},
                                           StickCase{0.f, -0.05f, false, 0.f},
                                           StickCase{1.f, 0.f, true, 90.f},
                                           StickCase{-0.6f, -0.6f, true, 225.f}));

// A device pushing the player forward (+z), and letting go.
struct Device {
    const char* name;
    // A plain function pointer is enough, since the lambdas given below capture nothing.
    void (*press)(engine::Input&, bool down);
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Device& d, std::ostream* os) {
    *os << d.name;
}

SDL_Event Key(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    return e;
}

SDL_Event Pad(bool down) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = down ? -32767 : 0;  // the stick's y grows downward
    return e;
}

class ControlsHeldTest : public PlayerTest, public ::testing::WithParamInterface<Device> {};

// The device stays pressed from the first walk to the last, so the standstill in between can come
// only from the hidden joystick, not from a release.
TEST_P(ControlsHeldTest, AHiddenJoystickHoldsThePlayerWhateverTheDevice) {
    Build(0);
    auto& joystick = world().CreateObject("Joystick");
    // The fixture's HUD has no joystick of its own, and this test needs one to hide and show.
    ui->joyStick = &joystick;
    Player& player = AddPlayer();
    Step(30);
    auto walked = [&](int frames) {
        const engine::Vec3 from = player.transform().position();
        Step(frames);
        return player.transform().position().z - from.z;
    };
    GetParam().press(*input, true);
    // Thirty frames are half a second, about 3 units at speed 6; the bound of 2 leaves room for
    // starting up.
    EXPECT_GT(walked(30), 2.f) << "the device walks the player";

    // A camera reveal hides the joystick: the player stands still.
    MainCamera::SetJoystickShown(false);
    EXPECT_NEAR(walked(60), 0.f, 1e-4f);
    EXPECT_EQ(player.anim->GetFloat("Locomotion"), 0.f);
    MainCamera::SetJoystickShown(true);
    EXPECT_GT(walked(30), 2.f) << "and walks again once the reveal is over";
    GetParam().press(*input, false);
}

// The keyboard and gamepad cases go through event handling, while the injected one sets the axis
// directly. The names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Devices, ControlsHeldTest,
    ::testing::Values(
        Device{"Keyboard", [](engine::Input& in, bool down) { in.OnEvent(Key(down)); }},
        Device{"Gamepad", [](engine::Input& in, bool down) { in.OnEvent(Pad(down)); }},
        Device{"Injected",
               [](engine::Input& in, bool down) {
                   in.InjectAxis(engine::Input::kVertical, down ? 1.f : 0.f);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, TheCapacityLabelFollowsAnUpgradeOfTheCarryEntry) {
    Build(0, 5);
    Player& player = AddPlayer();
    Step();
    EXPECT_EQ(player.capacityText->text(), "0/5");
    EXPECT_FALSE(player.balloon()->activeSelf()) << "hidden until something is carried";
    player.AddLauggage(AddItem("Bag1"));
    player.AddLauggage(AddItem("Bag2"));
    EXPECT_TRUE(player.balloon()->activeSelf());
    EXPECT_EQ(player.capacityText->text(), "2/5");

    // Changing the entry does not by itself announce anything; the event raised next makes the
    // label follow. Both carry 8, so label and capacity agree whichever one is read.
    upgrades->_Upgrades[3]._UpgradeData.capacity = 8;
    upgrades->OnCapacityChange.Invoke(3, 8);
    EXPECT_EQ(player.capacityText->text(), "2/8");
    upgrades->OnCapacityChange.Invoke(1, 12);
    EXPECT_EQ(player.capacityText->text(), "2/8") << "other entries leave the label alone";
    EXPECT_EQ(player.capacity(), 8);

    // The steps give the items time to reach their places. Index 1 is the second item, so it rests
    // 2 x 0.25 = 0.5 above the anchor, at a height of 1.5.
    Step(40);
    EXPECT_NEAR(player.lauggages[1]->transform().localPosition().y,
                player.lauggagePoint->transform().localPosition().y + 2 * Player::kStackStep, 1e-4f)
        << "the k-th item sits 0.25 k above the anchor";
}

TEST_F(PlayerTest, BoardingIsRefusedWithLuggageAndForTwoSecondsAfterGettingOut) {
    Build(0);
    Player& player = AddPlayer();
    // The near face of the car is at x = 2, so 30 frames at speed 6, enough for 3 units, bring the
    // player up against it.
    Vehical& car = AddVehicle({3.f, 0.f, 0.f});
    Step(10);
    player.AddLauggage(AddItem("Bag"));
    Stick(1.f, 0.f);
    Step(30);
    EXPECT_FALSE(player.isDriving) << "loading keeps the player from driving";
    EXPECT_EQ(ui->notificationText->text(), "");
    // The 0.7 s re-enable of an earlier unload can land after a new item was
    // loaded: ready to drive while carrying.
    player.isReadyDrive = true;
    Step(2);
    EXPECT_FALSE(player.isDriving);
    EXPECT_EQ(ui->notificationText->text(), "Put Luggages First");

    Stick(0.f, 0.f);
    // Cleared by hand so that the later check proves the timer set it, not the line above that
    // forced it.
    player.isReadyDrive = false;
    player.TakeTopLauggage();
    StepSeconds(0.8f);
    ASSERT_TRUE(player.isReadyDrive) << "free to drive 0.7 s after the stack is empty";
    Stick(1.f, 0.f);
    Step(10);
    ASSERT_TRUE(player.isDriving);
    EXPECT_EQ(player._Vehical, &car);
    EXPECT_EQ(player.object().parent(), &car.object());
    // The player's flag rises on contact, but the car's only once the player is seated, which
    // needs these further frames.
    Step(30);
    EXPECT_TRUE(car.isDriving) << "seated";

    player.OnGetOut();
    EXPECT_FALSE(player.isDriving);
    EXPECT_FALSE(car.isDriving);
    EXPECT_EQ(player.object().parent(), nullptr);
    Stick(0.f, 0.f);
    // The waits add up to 0.6 + 1.0 = 1.6 s, still inside the refusal, and then to 2.2 s, just
    // past it.
    StepSeconds(0.6f);
    Stick(-1.f, 0.f);  // back into the car at once
    StepSeconds(1.f);
    EXPECT_FALSE(player.isDriving) << "within 2 s of getting out";
    StepSeconds(0.6f);
    EXPECT_TRUE(player.isDriving) << "boards again once 2 s have passed";
}

}  // namespace
