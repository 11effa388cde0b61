/*
 * Sends waiting travellers on to the taxi ranks. GotoTaxiQueue puts a traveller in `_Travellers`
 * and raises queueCount; the dispatch loop started in OnStart takes it out again once CheckCount
 * finds a rank with room, and appends it to that rank's own list, from which Taxi::Wainting moves
 * it into the line.
 */
#include "travellers/taxi_manager.h"

#include "framework/extentions.h"
#include "framework/random_extensions.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "travellers/taxi.h"
#include "travellers/traveller.h"

using TAVRIN::Extentions;

void TaxiManager::DeclareFields(engine::Fields<TaxiManager>& f) {
    Singleton<TaxiManager>::DeclareFields(f);
    f.Field("_waitingBound", &TaxiManager::_waitingBound)
        .Field("_Taxis", &TaxiManager::_Taxis)
        .Field("exitPoint", &TaxiManager::exitPoint)
        .Field("queueMaxCount", &TaxiManager::queueMaxCount);
}

std::string TaxiManager::SceneDataProblem() const {
    if (!_waitingBound || !exitPoint)
        return "_waitingBound (the waiting area's BoxCollider) and exitPoint (where shoppers walk "
               "out) must both be set";
    for (const Taxi* rank : _Taxis)
        if (!rank) return "_Taxis lists a missing rank";
    return {};
}

void TaxiManager::OnStart() {
    StartRoutine(GotoQueuePoint());
}

void TaxiManager::GotoTaxiQueue(Traveller* t) {
    if (!t) return;
    _Travellers.push_back(t);
    queueCount += 1;
    if (t->agent && _waitingBound)
        t->agent->SetDestination(Extentions::RandomPointInBounds(*_waitingBound));
    t->AnimateAgent(true);
}

bool TaxiManager::CheckCount() {
    TAVRIN::RandomExtensions::Shuffle(_Taxis);
    int found = -1;
    // There is no break, so the last rank with room wins, and the shuffle makes that a random
    // choice. With ranks filled 2/2, 1/2 and 0/2 after the shuffle, found ends as 2.
    for (size_t i = 0; i < _Taxis.size(); ++i)
        if (_Taxis[i] && _Taxis[i]->queueCount < _Taxis[i]->queueMaxCount)
            found = static_cast<int>(i);
    if (found < 0) return false;
    itemIndex = found;
    return !_Travellers.empty();
}

engine::Routine TaxiManager::GotoQueuePoint() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CheckCount(); });
        // itemIndex fits only the order left by the latest shuffle, so it must be used before
        // CheckCount runs again.
        Taxi* rank = _Taxis[static_cast<size_t>(itemIndex)];
        Traveller* t = _Travellers.back();
        _Travellers.pop_back();
        queueCount -= 1;
        // Reserves a place in the rank's queue area; Taxi::Wainting gives it back when it picks
        // the traveller up.
        rank->queueCount += 1;
        rank->_Travellers.push_back(t);
        if (t && t->agent && rank->queuePointTrigger)
            t->agent->SetDestination(Extentions::RandomPointInBounds(*rank->queuePointTrigger));
        if (t) t->AnimateAgent(true);
    }
}

engine::Routine TaxiManager::OnArrvingTraveller(Traveller* t) {
    for (;;) {
        for (Taxi* rank : _Taxis) {
            if (!rank || rank->count >= rank->maxCount) continue;
            rank->_Travellers.push_back(t);
            t->_Taxi = rank;
            t->_StopPoints = StopPoints::Walking;
            if (t->agent)
                t->agent->SetDestination(
                    rank->LinePlace(static_cast<int>(rank->_Travellers.size()) - 1));
            t->AnimateAgent(true);
            rank->count += 1;
            queueCount -= 1;
            co_return;
        }
        co_await Extentions::WaitFor(kRetry);
    }
}
