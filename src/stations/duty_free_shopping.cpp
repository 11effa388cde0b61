/*
 * Parks arriving travellers at random points of a shared area and hands each to a shop with a free
 * place. GotoQueuePoint starts one QueueTraveller routine per traveller, so the waiting ones
 * compete for places and no arrival order is kept. The chosen shop passes from CheckCount to the
 * routine through itemIndex, which all the routines share.
 */
#include "stations/duty_free_shopping.h"

#include <algorithm>

#include "framework/extentions.h"
#include "framework/random_extensions.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "stations/duty_free_item.h"
#include "travellers/traveller.h"

using TAVRIN::Extentions;

namespace {
constexpr float kSentOn = 0.25f;
}  // namespace

void DutyFreeShopping::DeclareFields(engine::Fields<DutyFreeShopping>& f) {
    Singleton<DutyFreeShopping>::DeclareFields(f);
    f.Field("_DutyFreeItems", &DutyFreeShopping::_DutyFreeItems)
        .Field("queueMaxCount", &DutyFreeShopping::queueMaxCount)
        .Field("queuePointTrigger", &DutyFreeShopping::queuePointTrigger);
}

std::string DutyFreeShopping::SceneDataProblem() const {
    if (!queuePointTrigger)
        return "queuePointTrigger is not set: point it at the shared waiting area's BoxCollider";
    for (const DutyFreeItem* shop : _DutyFreeItems)
        if (!shop) return "_DutyFreeItems lists a missing shop";
    return {};
}

void DutyFreeShopping::GotoQueuePoint(Traveller* t) {
    if (!t) return;
    _Travellers.push_back(t);
    if (t->agent && queuePointTrigger)
        t->agent->SetDestination(Extentions::RandomPointInBounds(*queuePointTrigger));
    t->AnimateAgent(true);
    queueCount += 1;
    StartRoutine(QueueTraveller(t));
}

bool DutyFreeShopping::CheckCount() {
    // The shuffle reorders the stored list itself, so itemIndex is good only until the next call.
    TAVRIN::RandomExtensions::Shuffle(_DutyFreeItems);
    for (size_t i = 0; i < _DutyFreeItems.size(); ++i) {
        const DutyFreeItem* shop = _DutyFreeItems[i];
        if (shop && shop->queueCount < shop->queueMaxCount) {
            itemIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

engine::Routine DutyFreeShopping::QueueTraveller(Traveller* t) {
    co_await engine::WaitUntil([this] { return CheckCount(); });
    // Waits can end in any order, so the traveller may stand anywhere in the list.
    if (auto it = std::find(_Travellers.begin(), _Travellers.end(), t); it != _Travellers.end())
        _Travellers.erase(it);
    queueCount -= 1;
    DutyFreeItem* shop = _DutyFreeItems[static_cast<size_t>(itemIndex)];
    t->_DutyFreeItem = shop;
    // The place is booked while the traveller is still walking: with queueMaxCount 2 and one place
    // taken the count reaches 2, and the next look passes this shop over.
    shop->queueCount += 1;
    shop->_Traveller.push_back(t);
    if (t->agent && shop->queuePointTrigger)
        t->agent->SetDestination(Extentions::RandomPointInBounds(*shop->queuePointTrigger));
    t->AnimateAgent(true);
    co_await Extentions::WaitFor(kSentOn);
}
