#pragma once
// ImmigrationManager: the arrivals terminal's hub of immigration desks. So
// far it keeps what the desks' unlocks reach into: `_Immigration`, the desks
// that are in service, in unlock order (each desk adds itself in its unlock
// step, and a desk's unlock name counts this list). Handing the waiting
// arrivals out to the desks comes with the desks' service behaviour.
//
// A scene singleton: one per level scene. It refers to the desks; the scene
// owns them.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"

class Immigration;

class ImmigrationManager
    : public engine::ComponentOf<ImmigrationManager, Singleton<ImmigrationManager>> {
public:
    static constexpr std::string_view kTypeName = "ImmigrationManager";

    // Filled at run time, in unlock order.
    std::vector<Immigration*> _Immigration;

    ImmigrationManager() = default;
    // A copy starts with no desks: they register with the copy that runs.
    ImmigrationManager(const ImmigrationManager& other) : ComponentOf(other) {}

    // Adds a desk once; a desk put into service again is not counted twice.
    void AddDesk(Immigration& desk);

    static void DeclareFields(engine::Fields<ImmigrationManager>& f) {
        Singleton<ImmigrationManager>::DeclareFields(f);
    }
};
