#pragma once
// Taxi: one taxi rank. What exists so far is the passenger's side of the
// car: GotoExit seats the traveller who touched the car (`sittedTraveller`)
// on `sitPos` and has it pay into the rank's tray. The pad, the line, the
// car's drive along its path and the loop that brings it back come with the
// taxi rank's own code. It refers to scene objects and to the passenger.

#include <string_view>

#include "platform/core/component.h"
#include "player/money_stacker.h"
#include "stations/instance_mono.h"

namespace engine {
class SceneObject;
}
class Traveller;

class Taxi : public engine::ComponentOf<Taxi, InstanceMono> {
public:
    static constexpr std::string_view kTypeName = "Taxi";

    MoneyStacker* _moneyStacker = nullptr;
    engine::SceneObject* taxiModel = nullptr;
    engine::SceneObject* sitPos = nullptr;
    Traveller* sittedTraveller = nullptr;

    // The passenger gets in: the car's volume goes off, the passenger pays,
    // sits on `sitPos` and stops walking on its own.
    void GotoExit();

    static void DeclareFields(engine::Fields<Taxi>& f) {
        f.Field("_moneyStacker", &Taxi::_moneyStacker)
            .Field("taxiModel", &Taxi::taxiModel)
            .Field("sitPos", &Taxi::sitPos);
    }
};
