#pragma once
// Helicopter: takes a helicopter VIP away. It records where it stands at
// start-up (`initialPosition`, its pad); when the bus has brought the VIP to
// `helicopterPosition`, FlyAway hides the VIP and its bodyguards, rises 5
// units in 2 s, flies 50 units along +z in 6.5 s, and comes back down onto
// its pad from 20 units above after 4 s, ready for the next VIP. The rotor
// turns all the while.
//
// A scene singleton. It refers to its boarding spot and rotor, objects of
// its own tree, and (once aboard) to the VIP, which stays hidden under it.

#include <string_view>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class SceneObject;
}
class Traveller;

class Helicopter : public engine::ComponentOf<Helicopter, Singleton<Helicopter>> {
public:
    static constexpr std::string_view kTypeName = "Helicopter";
    static constexpr float kRise = 5.f;
    static constexpr float kRiseSeconds = 2.f;
    static constexpr float kFlight = 50.f;
    static constexpr float kFlightSeconds = 6.5f;
    static constexpr float kReturnHeight = 20.f;
    static constexpr float kReturnDelay = 4.f;
    static constexpr float kLandSeconds = 4.f;

    engine::SceneObject* helicopterPosition = nullptr;
    engine::Vec3 initialPosition{0};
    // Spun about its up axis without end.
    engine::SceneObject* rotor = nullptr;
    float rotorTurnSeconds = 0.4f;

    // The VIP has reached `helicopterPosition`: off it goes.
    void FlyAway(Traveller& vip);
    // Whether the helicopter is away (from take-off until it has landed again).
    bool flying() const { return flying_; }

    void OnStart() override;

    static void DeclareFields(engine::Fields<Helicopter>& f) {
        Singleton<Helicopter>::DeclareFields(f);
        f.Field("helicopterPosition", &Helicopter::helicopterPosition)
            .Field("rotor", &Helicopter::rotor)
            .Field("rotorTurnSeconds", &Helicopter::rotorTurnSeconds);
    }

private:
    bool flying_ = false;
};
