#pragma once
// Vehical: a vehicle the player can drive; the luggage car and the bus
// derive from it. It stands at its layout's placement when the level
// starts, is steered from the joystick in the physics step while the player
// sits in it (always forward at full speed while the stick is off centre,
// turning toward the stick), reports its capacity from the upgrade panel,
// keeps its capacity balloon facing the camera and moves its pickup and drop
// markers between the departure and the return placement. The vehicle's own
// parts of getting in and out run through the hooks below.
//
// The vehicle refers to its body, balloon, markers and points; the scene
// owns them. The markers (`pickupDropArea`) live outside the vehicle's tree,
// since they mark places on the ground.

#include <string_view>
#include <vector>

#include "core/level_unlock_objects.h"
#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class AudioManager;
class GameManager;
class MainCamera;
class Player;

enum class VehicalType { None = 0, LaggageCar = 1, Bus = 2 };

// The two markers and their departure and return placements.
struct PickupDrop {
    static constexpr std::string_view kTypeName = "PickupDrop";
    engine::SceneObject* pickup = nullptr;
    engine::SceneObject* drop = nullptr;
    engine::Transform* pickupPos = nullptr;
    engine::Transform* dropPos = nullptr;
    engine::Transform* returnPickup = nullptr;
    engine::Transform* returnDrop = nullptr;

    static void DeclareFields(engine::Fields<PickupDrop>& f) {
        f.Field("pickup", &PickupDrop::pickup)
            .Field("drop", &PickupDrop::drop)
            .Field("pickupPos", &PickupDrop::pickupPos)
            .Field("dropPos", &PickupDrop::dropPos)
            .Field("returnPickup", &PickupDrop::returnPickup)
            .Field("returnDrop", &PickupDrop::returnDrop);
    }
};

class Vehical : public engine::ComponentOf<Vehical, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Vehical";
    // Squared stick length below which the vehicle counts as released.
    static constexpr float kNoInput = 1e-10f;

    VehicalType _VehicalType = VehicalType::None;
    std::vector<LevelPositions> _LevelPositions;
    engine::RigidBody* rb = nullptr;
    // Driving speed, units per second, and the turn blend per second.
    float speed = 0.f;
    float smoothSpeed = 0.f;
    float smoothVelocity = 0.f;
    engine::Vec3 dir{0.f};
    float h = 0.f, v = 0.f;
    bool isDriving = false;
    // The load label ("3/6") and the balloon around it.
    engine::Text* capacityText = nullptr;
    engine::SceneObject* capacityDialogue = nullptr;
    // Shown only while the player drives; its first child carries a box trigger.
    engine::SceneObject* pickupDropArea = nullptr;
    // Where the load goes on a departure level and on a return level.
    engine::SceneObject* dropPoint = nullptr;
    engine::SceneObject* dropPointReturn = nullptr;
    bool isEntered = false;
    PickupDrop _PickupDrop;
    // The seat marker whose local position the player takes.
    engine::SceneObject* playerPos = nullptr;
    // How far to the vehicle's right the player steps out.
    float getOutSide = 2.f;
    // Added to the layout's placement at the start (an unlocked car parks aside).
    engine::Vec3 parkingShift{0.f};
    AudioManager* am = nullptr;
    GameManager* _gameManager = nullptr;
    MainCamera* _mainCamera = nullptr;

    // The bus's seats (upgrade entry 1) or the car's load (entry 2), read
    // afresh at every use.
    int capacity() const;
    // Where the body goes this step: `factor` along the vehicle's forward
    // axis while either stick axis is off centre, else where it is.
    engine::Vec3 MoveForward(float factor) const;
    // Markers to their return placement (true) or their departure one.
    void TooglePickupDrop(bool isReturn);
    // Switches the pickup zone's trigger off and on again 0.2 s later, so a
    // vehicle that stands inside it enters afresh.
    void ToogleRB();
    // Puts the vehicle at its layout's placement plus parkingShift; the
    // start does it, and so may whoever changes the shift, in either order.
    void PlaceForLayout();

    // Whether the vehicle's hired driver is at the wheel: cash then ignores it.
    virtual bool HiredDriverDrives() const { return false; }
    // Whether the hired driver drives or is on the way: the player may not board.
    virtual bool HiredDriverBusy() const { return HiredDriverDrives(); }
    // The vehicle's own steps when the player gets in, once seated, when the
    // player gets out, and when the player has stepped out.
    virtual void OnPlayerBoarded(Player&) {}
    virtual void OnPlayerSeated(Player&);
    virtual void OnPlayerGetOut(Player&) {}
    virtual void OnPlayerOut(Player&) {}
    // How far the camera stands back while this vehicle is driven, as a
    // multiple of the walking offset.
    float CameraOffsetScale() const;

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

    static void DeclareFields(engine::Fields<Vehical>& f);

protected:
    // Subclasses declare the common fields first.
    template <class F>
    static void DeclareVehicleFields(F& f);

private:
    void SetPickupDrop();
    void SetReturnPickupDrop();
};

template <class F>
void Vehical::DeclareVehicleFields(F& f) {
    f.Enum("_VehicalType", &Vehical::_VehicalType,
           {{"None", VehicalType::None},
            {"LaggageCar", VehicalType::LaggageCar},
            {"Bus", VehicalType::Bus}})
        .Field("_LevelPositions", &Vehical::_LevelPositions)
        .Field("rb", &Vehical::rb)
        .Field("speed", &Vehical::speed)
        .Field("smoothSpeed", &Vehical::smoothSpeed)
        .Field("capacityText", &Vehical::capacityText)
        .Field("capacityDialogue", &Vehical::capacityDialogue)
        .Field("pickupDropArea", &Vehical::pickupDropArea)
        .Field("dropPoint", &Vehical::dropPoint)
        .Field("dropPointReturn", &Vehical::dropPointReturn)
        .Field("_PickupDrop", &Vehical::_PickupDrop)
        .Field("playerPos", &Vehical::playerPos)
        .Field("getOutSide", &Vehical::getOutSide);
}
