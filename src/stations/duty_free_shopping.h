#pragma once
// DutyFreeShopping: the shared waiting area of the duty-free shops. Baggage
// claim sends travellers here; each waits until a listed shop has room in
// its own waiting spot (the list is shuffled at every look, so shops with
// room are chosen with equal chance) and walks on to it. Shops are chosen
// whether or not they are open: a level lists only shops its players buy.
//
// It is one of the baggage claim's two ways on (ClaimOnward). A scene
// singleton referring to the scene's shops, its waiting area and the
// travellers waiting in it.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "luggage/claim_onward.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace engine {
class BoxCollider;
}
class DutyFreeItem;
class Traveller;

class DutyFreeShopping : public engine::ComponentOf<DutyFreeShopping, Singleton<DutyFreeShopping>>,
                         public ClaimOnward {
public:
    static constexpr std::string_view kTypeName = "DutyFreeShopping";

    std::vector<DutyFreeItem*> _DutyFreeItems;
    std::vector<Traveller*> _Travellers;
    int queueCount = 0;
    // Baggage claim sends travellers here while queueCount is below this.
    int queueMaxCount = 0;
    engine::BoxCollider* queuePointTrigger = nullptr;
    int itemIndex = 0;

    // `t` joins the shared waiting area and waits for a shop.
    void GotoQueuePoint(Traveller* t);
    // Shuffles the shops; true when one has room, its index in itemIndex.
    bool CheckCount();
    // Waits for a shop with room and sends `t` there.
    engine::Routine QueueTraveller(Traveller* t);

    // The claim's view: room in the waiting area, and sending `t` there.
    bool HasRoom() const override { return queueCount < queueMaxCount; }
    void Receive(Traveller& t) override { GotoQueuePoint(&t); }

    std::string SceneDataProblem() const override;

    static void DeclareFields(engine::Fields<DutyFreeShopping>& f);
};
