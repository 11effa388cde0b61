#pragma once
// LaggageCar: the luggage car. What exists so far is what loading at the
// security scanner reads: the suitcases the car holds (`lauggages`) and its
// capacity (the vehicle's, from upgrade entry 2). Loading, unloading into
// the aeroplane and the seats come with the luggage car's own code. It
// refers to the suitcases; the scene owns them.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "player/vehical.h"

namespace engine {
class SceneObject;
}

class LaggageCar : public engine::ComponentOf<LaggageCar, Vehical> {
public:
    static constexpr std::string_view kTypeName = "LaggageCar";

    std::vector<engine::SceneObject*> lauggages;

    static void DeclareFields(engine::Fields<LaggageCar>& f) { Vehical::DeclareFields(f); }

    LaggageCar() { _VehicalType = VehicalType::LaggageCar; }
    LaggageCar(const LaggageCar& other) : ComponentOf(other) {}
};
