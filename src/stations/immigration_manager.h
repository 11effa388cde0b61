#pragma once
// ImmigrationManager: the arrivals terminal's hub of immigration desks. So
// far it keeps what the desks' unlocks reach into: `_Immigration`, the desks
// that are in service, in unlock order (each desk adds itself in its unlock
// step, and a desk's unlock name counts this list); and the waiting area the
// arrival bus drops its passengers into: `waitingBounds`, where each walks
// to, `_Travellers`, who wait there in the order they were dropped, and
// `totalTraveller`, their count. Handing the waiting arrivals out to the
// desks comes with the desks' service behaviour.
//
// A scene singleton: one per level scene. It refers to the desks, the area
// and the waiting travellers; the scene owns them.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/physics/box_collider.h"

class Immigration;
class Traveller;

class ImmigrationManager
    : public engine::ComponentOf<ImmigrationManager, Singleton<ImmigrationManager>> {
public:
    static constexpr std::string_view kTypeName = "ImmigrationManager";

    // Filled at run time, in unlock order.
    std::vector<Immigration*> _Immigration;
    std::vector<Traveller*> _Travellers;
    int totalTraveller = 0;
    engine::BoxCollider* waitingBounds = nullptr;

    ImmigrationManager() = default;
    // A copy starts with no desks and nobody waiting: they register with
    // the copy that runs.
    ImmigrationManager(const ImmigrationManager& other)
        : ComponentOf(other), waitingBounds(other.waitingBounds) {}

    // Adds a desk once; a desk put into service again is not counted twice.
    void AddDesk(Immigration& desk);

    static void DeclareFields(engine::Fields<ImmigrationManager>& f) {
        Singleton<ImmigrationManager>::DeclareFields(f);
        f.Field("waitingBounds", &ImmigrationManager::waitingBounds);
    }
};
