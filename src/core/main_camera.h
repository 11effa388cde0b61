#pragma once
// MainCamera: the game camera of a level scene. It follows its target (the
// player, or the vehicle the player drives) at the layout's offset, takes
// its set-up from the layout's LevelCamera (rotation, offset, joystick axis
// names and inversion), flies the aeroplane's take-off and landing shots and
// tours the baggage and duty-free areas. Reveals elsewhere take it over by
// setting `isAnimate`, which stops all following.
//
// A scene singleton on the camera object. It refers to scene objects (the
// target, the camera spots, the VIP) and to the engine Input, which the
// world owns.

#include <string>
#include <string_view>
#include <vector>

#include "core/level_camera.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

class Traveller;

class MainCamera : public engine::ComponentOf<MainCamera, Singleton<MainCamera>> {
public:
    static constexpr std::string_view kTypeName = "MainCamera";

    // Where the take-off shot always goes, whatever the level.
    static constexpr engine::Vec3 kTakeOffPosition{-36.32f, 9.639696f, 23.23f};
    static constexpr engine::Vec3 kTakeOffRotation{12.148f, -4.716f, 0.f};

    std::vector<LevelCamera> _LevelCameras;
    std::string horizontal = "Horizontal";
    std::string vertical = "Vertical";
    engine::Vec3 capacityBalloonOffset{0};
    // The layout's resting rotation (Euler degrees, each 0..360).
    engine::Vec3 currentRotation{0};
    engine::Vec3 offset{0};
    engine::Transform* target = nullptr;
    float smoothSpeed = 5.f;
    // The walking offset, restored when the player leaves a vehicle.
    engine::Vec3 player{0};
    // Offset multipliers while driving the bus and the luggage car.
    float bus = 1.f;
    float lauggages = 1.f;
    bool isSiting = false;
    bool isTakingOff = false;
    float lookPoint = 10.f;
    float lookSpeed = 2.f;
    engine::Vec3 prePosition{0};
    bool isAnimate = false;
    engine::Transform* BaggageCamPos = nullptr;
    engine::Transform* DutyFreeCamPos = nullptr;
    engine::Transform* cafeSitPos = nullptr;
    // Tour speed, units per second.
    float showSpeed = 10.f;
    bool isPrePosSet = false;
    bool followVIP = false;
    Traveller* vip = nullptr;

    // The aeroplane is ready to leave: fly to the take-off spot, then let it go.
    void OnTakingOff();
    // The aeroplane has landed: fly back to where the shot started.
    void OnLanding();
    void ShowBaggageArea();
    void ShowDutyFreeArea();

    // Marks the camera as driven by a tween chain and hides the joystick,
    // and the reverse: the two ends of every reveal.
    void BeginAnimate();
    void EndAnimate();
    // Shows or hides the HUD's on-screen joystick, when there is a HUD.
    static void SetJoystickShown(bool shown);

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnLateUpdate() override;

    static void DeclareFields(engine::Fields<MainCamera>& f);

private:
    // Turns toward `point` by the frame's share of lookSpeed.
    void TurnToward(const engine::Vec3& point, float dt);
    // Flies at showSpeed (plus `extraSpeed`) to `point` at the camera's height.
    void FlyBack(float extraSpeed);
};
