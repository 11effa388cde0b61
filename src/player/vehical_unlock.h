#pragma once
// VehicalUnlock: the unlock pad of one vehicle (the luggage car or the bus),
// bought once with money (no advert half). While locked it shows the
// placeholder and the price and keeps the vehicle hidden; paid, the bus
// pops up to its size and is reported as "Bus" (3 s later on departures,
// 0.5 s on arrivals), the luggage car appears at once, pushing the bus
// aside if it stands where the car appears, and is reported as
// "LuggageCar". The state is a VehicalsData record under "VehicalData" +
// the type's name; a car loaded already bought parks `unlockedShift` away
// from its placement. On level 0 a pad with no record yet asks its
// `levelZeroPrice` when one is set.
//
// The pad refers to its vehicle, placeholder and the bus, scene objects.

#include <string>
#include <string_view>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "player/vehical.h"
#include "stations/unlock_pad.h"

class VehicalUnlock : public engine::ComponentOf<VehicalUnlock, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "VehicalUnlock";
    static constexpr float kPushSeconds = 0.5f;

    // The record with the scene's starting values, replaced by the saved one.
    VehicalsData _VehicalsData;
    Vehical* vehical = nullptr;
    // The vehicle's placeholder, and the pad's own locked visuals (plate,
    // price, padlock); both go when the vehicle is bought.
    engine::SceneObject* lockVehical = nullptr;
    engine::SceneObject* padVisuals = nullptr;
    VehicalType _VehicalType = VehicalType::None;
    // The bus, pushed aside when the car appears where it stands.
    Vehical* bus = nullptr;
    // The bus goes to busPushFar along z when it stands beyond busPushAbove,
    // else to busPushNear.
    float busPushAbove = 0.f, busPushFar = 0.f, busPushNear = 0.f;
    // Where a car bought in an earlier run parks, from its placement.
    engine::Vec3 unlockedShift{0.f};
    // Level 0's price when no record is stored; 0 keeps the record's.
    int levelZeroPrice = 0;

    const PadRules& rules() const override;
    std::string SceneDataProblem() const override;

    static void DeclareFields(engine::Fields<VehicalUnlock>& f);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override;
    std::string UnlockName() const override;
    engine::SceneObject* UnlockedModel() const override;
    engine::SceneObject* LockedModel() const override { return lockVehical; }
    void OnUnlockStart(bool paid) override;
    void OnPopStart() override;

private:
    // The vehicle kind's name in save keys ("Bus", "LaggageCar").
    std::string_view VehicalName() const;
    // The car appeared over the bus: the bus moves out of its way.
    void PushBusAside();
    bool loadedUnlocked_ = false;
};
