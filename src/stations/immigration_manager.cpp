/*
 * Hands waiting arrivals to immigration desks through one endless routine. AddArrival stacks
 * travellers and counts them in totalTraveller; the routine waits until that count is above zero,
 * tries one placement and lets a frame pass. Each pass reads the desk list afresh, so desks may be
 * added before or after the routine starts.
 */
#include "stations/immigration_manager.h"

#include <algorithm>

#include "core/game_manager.h"
#include "framework/extentions.h"
#include "framework/random_extensions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "stations/immigration.h"
#include "travellers/traveller.h"

void ImmigrationManager::AddDesk(Immigration& desk) {
    if (std::find(_Immigration.begin(), _Immigration.end(), &desk) == _Immigration.end())
        _Immigration.push_back(&desk);
}

void ImmigrationManager::OnStart() {
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->level != kArrivalLayout) return;
    if (!waitingBounds)
        engine::LogError("ImmigrationManager on '" + object().path() +
                         "': waitingBounds is not set, so dropped arrivals have nowhere to "
                         "wait; point it at the waiting area's BoxCollider");
    // Assigned, not added: arrivals dropped before OnStart are already both listed and counted.
    totalTraveller = static_cast<int>(_Travellers.size());
    StartRoutine(GotoImmigration());
}

void ImmigrationManager::AddArrival(Traveller& t) {
    if (waitingBounds && t.agent)
        t.agent->SetDestination(TAVRIN::Extentions::RandomPointInBounds(*waitingBounds));
    t.AnimateAgent(true);
    _Travellers.push_back(&t);
    totalTraveller += 1;
}

engine::Routine ImmigrationManager::GotoImmigration() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CheckTraveller(); });
        AssignOne();
        // When no desk has room the wait's condition stays true, so this keeps at least a frame
        // between tries.
        co_await engine::NextFrame{};
    }
}

bool ImmigrationManager::AssignOne() {
    if (_Travellers.empty()) return false;
    // Reorders the member list itself; taking the first desk with room then makes the choice
    // random.
    TAVRIN::RandomExtensions::Shuffle(_Immigration);
    for (Immigration* desk : _Immigration) {
        // At most, not below: a desk holds up to maxCount + 1.
        if (!desk || desk->count > desk->maxCount) continue;
        Traveller* t = _Travellers.back();
        _Travellers.pop_back();
        desk->_Traveller.push_back(t);
        if (t) {
            // Asked for before count rises: a desk with count 2 gives place 2, then holds 3.
            if (t->agent) t->agent->SetDestination(desk->QueuePlace(desk->count));
            t->AnimateAgent(true);
            t->_StopPoints = StopPoints::CheckIn;
        }
        totalTraveller -= 1;
        desk->count += 1;
        return true;
    }
    return false;
}
