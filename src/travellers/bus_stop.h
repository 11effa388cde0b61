#pragma once
// BusStop: where travellers wait for the bus. Stations send a traveller here
// with WalkToBusStop: it joins `_Traveller` and walks to a random point of
// the waiting area (a helicopter VIP to `vipPos`), where it waits with its
// waiting effect. `count` is the travellers at or on their way to the stop
// and `maxCount` its limit; the scanner and the lounges send no one while
// the stop is full. What exists so far is that waiting side; boarding the
// bus and the bus itself come with the bus's own code, which also sets
// `maxCount` from the bus's seats (until then it is the scene's value).
//
// A scene singleton. It refers to its waiting area, the VIP spot, the bus
// and the waiting travellers; the scene owns them.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine
class Traveller;
class Bus;

class BusStop : public engine::ComponentOf<BusStop, Singleton<BusStop>> {
public:
    static constexpr std::string_view kTypeName = "BusStop";

    std::vector<Traveller*> _Traveller;
    engine::BoxCollider* _BoxCollider = nullptr;
    bool isBusFull = false;
    bool isBusEnter = false;
    // The bus that takes the waiting travellers.
    Bus* _Bus = nullptr;
    int count = 0;
    int maxCount = 0;
    engine::SceneObject* vipPos = nullptr;

    // Sends `t` to the stop; unless it is already listed it joins the list
    // and heads for the stop (`BusStop`).
    void WalkToBusStop(Traveller& t, bool isAlreadyAdded);
    // Whether one more traveller may be sent here.
    bool HasRoom() const { return count < maxCount; }

    static void DeclareFields(engine::Fields<BusStop>& f);

    BusStop() = default;
    // A copy starts with nobody waiting.
    BusStop(const BusStop& other);
};
