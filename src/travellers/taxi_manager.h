#pragma once
// TaxiManager: the common waiting area in front of the taxi ranks. Baggage
// claim sends travellers here (GotoTaxiQueue); the dispatch loop hands the
// newest one to a rank with room in its queue area, chosen from the ranks
// shuffled at every look. Ranks receive travellers whether they are open or
// not: a level lists only ranks its players buy. It also holds `exitPoint`,
// where travellers leaving on foot after shopping walk out.
//
// It is one of the baggage claim's two ways on (ClaimOnward). A scene
// singleton referring to the scene's ranks, its waiting area, the walk-out
// point and the travellers waiting in the area.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "luggage/claim_onward.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine
class Taxi;
class Traveller;

class TaxiManager : public engine::ComponentOf<TaxiManager, Singleton<TaxiManager>>,
                    public ClaimOnward {
public:
    static constexpr std::string_view kTypeName = "TaxiManager";
    static constexpr float kRetry = 0.5f;

    engine::BoxCollider* _waitingBound = nullptr;
    std::vector<Traveller*> _Travellers;
    std::vector<Taxi*> _Taxis;
    engine::SceneObject* exitPoint = nullptr;
    int queueCount = 0;
    // Baggage claim sends travellers here while queueCount is below this.
    int queueMaxCount = 0;
    int itemIndex = 0;

    // `t` joins the common waiting area.
    void GotoTaxiQueue(Traveller* t);
    // Shuffles the ranks; true when one has room in its queue area (the
    // last such, its index in itemIndex) and someone is waiting.
    bool CheckCount();
    // The dispatch loop, one traveller per pass.
    engine::Routine GotoQueuePoint();
    // Puts `t` straight into the line of the first rank with room, trying
    // again every half second while none has.
    engine::Routine OnArrvingTraveller(Traveller* t);

    // The claim's view: room in the waiting area, and sending `t` there.
    bool HasRoom() const override { return queueCount < queueMaxCount; }
    void Receive(Traveller& t) override { GotoTaxiQueue(&t); }

    void OnStart() override;
    std::string SceneDataProblem() const override;

    static void DeclareFields(engine::Fields<TaxiManager>& f);
};
