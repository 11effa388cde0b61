#pragma once
// BusStop: where travellers wait for the bus. Stations send a traveller here
// with WalkToBusStop: it joins `_Traveller` and walks to a random point of
// the waiting area (a helicopter VIP to `vipPos`), where it waits with its
// waiting effect. `count` is the travellers at or on their way to the stop
// and `maxCount` its limit; the scanner and the lounges send no one while
// the stop is full. The bus sets `maxCount` from its seats.
//
// While the bus stands at its pickup (`isBusEnter`) the stop sends the
// waiting travellers to it one by one, 0.05 s apart, front first, while it
// has free seats (BusArrived): each chases the bus and gets on when it
// touches it. With someone at the wheel it looks again 0.6 s later for
// travellers who arrived meanwhile. When the bus leaves (BusLeave), or when
// a traveller found it full, everyone still chasing it is called back to
// the waiting area.
//
// A scene singleton. It refers to its waiting area, the VIP spot, the bus
// and the waiting travellers; the scene owns them.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine
class Bus;
class Traveller;

class BusStop : public engine::ComponentOf<BusStop, Singleton<BusStop>> {
public:
    static constexpr std::string_view kTypeName = "BusStop";

    std::vector<Traveller*> _Traveller;
    engine::BoxCollider* _BoxCollider = nullptr;
    bool isBusFull = false;
    bool isBusEnter = false;
    // The bus that takes the waiting travellers.
    Bus* _Bus = nullptr;
    // The boarding routine in progress, if any.
    engine::RoutineHandle _BusArrived;
    int count = 0;
    int maxCount = 0;
    engine::SceneObject* vipPos = nullptr;

    // Sends `t` to the stop; unless it is already listed it joins the list
    // and heads for the stop (`BusStop`).
    void WalkToBusStop(Traveller& t, bool isAlreadyAdded);
    // Whether one more traveller may be sent here.
    bool HasRoom() const { return count < maxCount; }
    // Sends the waiting travellers to the bus at the pickup.
    engine::Routine BusArrived();
    // The bus has gone: everyone chasing it goes back to wait.
    engine::Routine BusLeave();
    // Ends the boarding routine in progress and starts a fresh one.
    void StartBoarding();

    static void DeclareFields(engine::Fields<BusStop>& f);

    BusStop() = default;
    // A copy starts with nobody waiting.
    BusStop(const BusStop& other);
};
