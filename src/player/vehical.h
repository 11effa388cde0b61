#pragma once
// Vehical: a vehicle the player can drive (the luggage car and the bus
// derive from it). This holds what getting in and out needs: which vehicle
// it is, its physics body, whether the player drives it, the pickup and drop
// markers shown while driving, the seat the player moves to, and the hooks
// through which each vehicle does its own part of boarding and leaving.
//
// The vehicle refers to its body, markers and seat; the scene owns them.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine
class Player;

enum class VehicalType { None = 0, LaggageCar = 1, Bus = 2 };

class Vehical : public engine::ComponentOf<Vehical, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Vehical";

    VehicalType _VehicalType = VehicalType::None;
    engine::RigidBody* rb = nullptr;
    bool isDriving = false;
    // Shown only while the player drives; its first child carries a box trigger.
    engine::SceneObject* pickupDropArea = nullptr;
    // The seat marker whose local position the player takes in the luggage car.
    engine::SceneObject* playerPos = nullptr;

    // Switches the pickup zone's trigger off and on again 0.2 s later, so a
    // vehicle that arrives inside it enters afresh.
    void ToogleRB();
    // Seats or load places from the upgrade panel, read afresh each time:
    // the bus's from entry 1, any other vehicle's (the luggage car) from entry 2.
    int capacity() const;

    // Whether the vehicle's hired driver is at the wheel: cash then ignores it.
    virtual bool HiredDriverDrives() const { return false; }
    // Whether the hired driver drives or is on the way: the player may not board.
    virtual bool HiredDriverBusy() const { return HiredDriverDrives(); }
    // The vehicle's own steps when the player gets in, once seated, when the
    // player gets out, and when the player has stepped out.
    virtual void OnPlayerBoarded(Player&) {}
    virtual void OnPlayerSeated(Player&) { isDriving = true; }
    virtual void OnPlayerGetOut(Player&) {}
    virtual void OnPlayerOut(Player&) {}

    static void DeclareFields(engine::Fields<Vehical>& f);
};
