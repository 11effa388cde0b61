#pragma once
// ImmigrationManager: the arrivals terminal's hub of immigration desks. The
// bus drops arriving travellers into its waiting area (`waitingBounds`,
// AddArrival); on the arrival layout its assignment routine hands them out,
// one per pass and the newest first, to a random desk in service whose
// `count` is at most its `maxCount` (so a desk may hold maxCount + 1). Desks
// add themselves to `_Immigration` in their unlock step; a desk's unlock
// name counts this list.
//
// A scene singleton: one per level scene. It refers to the desks, the
// waiting travellers and the waiting area; the scene owns them.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace engine {
class BoxCollider;
}
class Immigration;
class Traveller;

class ImmigrationManager
    : public engine::ComponentOf<ImmigrationManager, Singleton<ImmigrationManager>> {
public:
    static constexpr std::string_view kTypeName = "ImmigrationManager";
    // The layout whose travellers come through immigration.
    static constexpr int kArrivalLayout = 1;

    // Arrivals waiting for a desk, in the order they were dropped.
    std::vector<Traveller*> _Travellers;
    // Filled at run time, in unlock order.
    std::vector<Immigration*> _Immigration;
    int totalTraveller = 0;
    engine::BoxCollider* waitingBounds = nullptr;

    ImmigrationManager() = default;
    // A copy starts with no desks and nobody waiting.
    ImmigrationManager(const ImmigrationManager& other)
        : ComponentOf(other), waitingBounds(other.waitingBounds) {}

    // Adds a desk once; a desk put into service again is not counted twice.
    void AddDesk(Immigration& desk);
    // A traveller the bus dropped: it walks to a random point of the waiting
    // area and waits for a desk.
    void AddArrival(Traveller& t);
    bool CheckTraveller() const { return totalTraveller > 0; }
    // The endless assignment routine.
    engine::Routine GotoImmigration();

    void OnStart() override;

    static void DeclareFields(engine::Fields<ImmigrationManager>& f) {
        Singleton<ImmigrationManager>::DeclareFields(f);
        f.Field("waitingBounds", &ImmigrationManager::waitingBounds);
    }

private:
    // One pass: at most one traveller to a desk with room. False when nobody
    // could be placed.
    bool AssignOne();
};
