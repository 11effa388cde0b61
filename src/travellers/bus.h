#pragma once
// Bus: the drivable bus. What exists so far is its vehicle part: it stands
// at its layout's placement, the player drives it, and its label shows the
// passengers aboard against its seats (upgrade entry 1, read afresh at every
// use). Whether its hired driver drives it or is on the way decides whether
// the player may get in. Boarding at the stop, the drops and the hired
// driver's shuttle come with the bus service's own code.
//
// It refers to its passengers, who belong to the scene.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "player/vehical.h"

class Traveller;
class UpgradeManager;

class Bus : public engine::ComponentOf<Bus, Vehical> {
public:
    static constexpr std::string_view kTypeName = "Bus";

    // Passengers aboard, in boarding order.
    std::vector<Traveller*> _Traveller;
    // A hired driver drives, or walks to the bus.
    bool isDriver = false;
    bool isDriverComing = false;

    // On the upgrade panel's OnCapacityChange: entry 1 relabels the bus.
    void SetCapacityText(int index, int capacity);
    // Passengers "/" seats.
    void UpdateCapacityText();

    bool HiredDriverDrives() const override { return isDriver; }
    bool HiredDriverBusy() const override { return isDriver || isDriverComing; }

    void OnStart() override;

    static void DeclareFields(engine::Fields<Bus>& f) { DeclareVehicleFields(f); }
};
