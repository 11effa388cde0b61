#pragma once
// Baggage: the baggage claim, where arriving travellers take their suitcases
// off the carousel. What exists so far is the side the traveller meets: the
// places at the carousel with their money piles (`activeTravellers` by place
// index, `_MoneyStackers`), the suitcases riding it (`activeLauggages`), the
// travellers who hold their suitcase and wait to be sent on
// (`luggageTraveller`), and `luggageTaken`, the travellers of the flight who
// have left with theirs. The carousel, the waiting area, the pad and the
// send-on routine come with the claim's own code.
//
// A scene singleton. It refers to suitcases, travellers and trays of the scene.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "player/money_stacker.h"

namespace engine {
class SceneObject;
}
class Traveller;

class Baggage : public engine::ComponentOf<Baggage, Singleton<Baggage>> {
public:
    static constexpr std::string_view kTypeName = "Baggage";

    std::vector<engine::SceneObject*> activeLauggages;
    std::vector<engine::SceneObject*> lauggages;
    std::vector<MoneyStacker*> _MoneyStackers;
    std::vector<Traveller*> activeTravellers;
    std::vector<Traveller*> luggageTraveller;
    int lauggageCount = 0;
    int luggageTaken = 0;

    // `t` has taken `l`: the suitcase leaves the carousel, the traveller waits
    // to be sent on and pays at its place's pile (its `luggageTakenIndex`).
    void LauggageTakken(engine::SceneObject& l, Traveller& t);

    static void DeclareFields(engine::Fields<Baggage>& f) {
        Singleton<Baggage>::DeclareFields(f);
        f.Field("_MoneyStackers", &Baggage::_MoneyStackers);
    }

    Baggage() = default;
    // A copy starts with an empty carousel.
    Baggage(const Baggage& other) : ComponentOf(other), _MoneyStackers(other._MoneyStackers) {}
};
