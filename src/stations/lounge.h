#pragma once
// Lounge: a room where departing travellers sit a while after security
// before the bus. What exists so far is the surface the security scanner
// and the seated traveller meet: the waiting area (`queueBound`) with its
// count and limit, which the scanner reads to choose a lounge and fills
// (SecurityScanner::GotoLounge); the seat bookkeeping a traveller gives back
// when it leaves its seat (`count`, `emptySits`, `currentTravellers`); and
// the tray it pays into. The pad, the seating routine and the models come
// with the lounge's own code; until then nothing seats the waiting
// travellers, so `queueCount` only grows.
//
// It refers to its volume, seats, tray and travellers; the scene owns them.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/box_collider.h"
#include "player/money_stacker.h"
#include "stations/instance_mono.h"

namespace engine {
class SceneObject;
}
class Traveller;

class Lounge : public engine::ComponentOf<Lounge, InstanceMono> {
public:
    static constexpr std::string_view kTypeName = "Lounge";

    std::vector<Traveller*> _Travellers;
    // Travellers sent here and not yet seated; a locked lounge keeps its
    // scene value (full), so the scanner sends nobody there.
    int queueCount = 5;
    int maxQueueCount = 5;
    engine::BoxCollider* queueBound = nullptr;
    std::vector<engine::SceneObject*> sittingDestination;
    std::vector<int> emptySits;
    int count = 0;
    std::vector<Traveller*> currentTravellers;
    MoneyStacker* _MoneyStacker = nullptr;

    bool HasQueueRoom() const { return queueCount < maxQueueCount; }

    static void DeclareFields(engine::Fields<Lounge>& f) {
        f.Field("queueCount", &Lounge::queueCount)
            .Field("maxQueueCount", &Lounge::maxQueueCount)
            .Field("queueBound", &Lounge::queueBound)
            .Field("sittingDestination", &Lounge::sittingDestination)
            .Field("emptySits", &Lounge::emptySits)
            .Field("_MoneyStacker", &Lounge::_MoneyStacker);
    }
};
