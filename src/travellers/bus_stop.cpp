/*
 * Holds the queue of waiting travellers and runs the two routines that send them to the bus and
 * call them back. WalkToBusStop fills the queue, StartBoarding begins a sending pass, and BusLeave
 * ends that pass and recalls whoever is still listed. Both routines pause between travellers, so
 * they walk a snapshot of handles and check each traveller against the live list again. isBusEnter
 * is the shared signal that sending may go on.
 */
#include "travellers/bus_stop.h"

#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "player/player.h"
#include "travellers/bus.h"
#include "travellers/traveller.h"

// Only the scene set-up is copied. The list, count, flags and routine handle keep their defaults,
// so a copy never holds another stop's routine; a new set-up field has to be added here by hand.
BusStop::BusStop(const BusStop& other)
    : ComponentOf(other),
      _BoxCollider(other._BoxCollider),
      _Bus(other._Bus),
      maxCount(other.maxCount),
      vipPos(other.vipPos) {}

void BusStop::DeclareFields(engine::Fields<BusStop>& f) {
    Singleton<BusStop>::DeclareFields(f);
    f.Field("_BoxCollider", &BusStop::_BoxCollider)
        .Field("_Bus", &BusStop::_Bus)
        .Field("maxCount", &BusStop::maxCount)
        .Field("vipPos", &BusStop::vipPos);
}

// Pass true for a traveller already in the list, or it would be listed twice. `count` is not
// changed here.
void BusStop::WalkToBusStop(Traveller& t, bool isAlreadyAdded) {
    if (!isAlreadyAdded) {
        _Traveller.push_back(&t);
        t._StopPoints = StopPoints::BusStop;
    }
    engine::Vec3 to = transform().position();
    if (t.isHelicopterVip && vipPos) {
        to = vipPos->transform().position();
    } else if (_BoxCollider) {
        to = _BoxCollider->bounds().RandomPoint();
        // The random point may lie at any height in the box, so it is brought to the stop's own
        // level.
        to.y = transform().position().y;
    } else {
        engine::LogError("BusStop '" + object().path() +
                         "': _BoxCollider is not set, so travellers wait on the stop's own "
                         "point; point it at the waiting area's BoxCollider");
    }
    if (t.agent) t.agent->SetDestination(to);
    t.AnimateAgent(true);
}

// ---- boarding ---------------------------------------------------------------------

namespace {
constexpr float kSendEvery = 0.05f;
constexpr float kLookAgain = 0.6f;

// The waiting travellers as they stand now, as handles: the list changes
// while a pass waits (those who board leave it).
std::vector<engine::ObjectHandle> Snapshot(const std::vector<Traveller*>& list) {
    std::vector<engine::ObjectHandle> out;
    out.reserve(list.size());
    for (const Traveller* t : list)
        if (t) out.push_back(t->object().handle());
    return out;
}
}  // namespace

void BusStop::StartBoarding() {
    // The old pass is stopped first so that two passes never send the same travellers side by
    // side.
    StopRoutine(_BusArrived);
    _BusArrived = StartRoutine(BusArrived());
}

engine::Routine BusStop::BusArrived() {
    if (isBusFull) StartRoutine(BusLeave());
    if (!isBusEnter || !_Bus) co_return;
    // Counts seats taken plus travellers sent, not only those who have boarded. With capacity 10
    // and 7 aboard, at most 3 are sent in this pass.
    int counted = static_cast<int>(_Bus->_Traveller.size());
    for (const engine::ObjectHandle& h : Snapshot(_Traveller)) {
        // Tested again for each traveller, because the bus may leave during the wait below.
        if (!isBusEnter || counted >= _Bus->capacity()) break;
        engine::SceneObject* o = h.Get();
        Traveller* t = o ? o->GetComponent<Traveller>() : nullptr;
        // Only those still waiting here: one already aboard is hidden and
        // must not be left chasing the bus when it gets off.
        if (!t || !TAVRIN::Extentions::Contains(_Traveller, t)) continue;
        t->_Bus = _Bus;
        t->gotoBus = true;
        t->AnimateAgent(true);
        co_await TAVRIN::Extentions::WaitFor(kSendEvery);
        counted += 1;
    }
    const Player* p = Player::Instance();
    // Without a driver one pass is all; a new one then needs another StartBoarding.
    const bool driven = (p && p->isDriving && p->_Vehical == _Bus) || _Bus->isDriver;
    if (!driven || counted >= _Bus->capacity()) co_return;
    co_await TAVRIN::Extentions::WaitFor(kLookAgain);
    if (isBusEnter) {
        // This routine ends here; the fresh one takes its place.
        _BusArrived = StartRoutine(BusArrived());
    }
}

engine::Routine BusStop::BusLeave() {
    isBusEnter = false;
    StopRoutine(_BusArrived);
    _BusArrived = {};
    co_await engine::NextFrame{};
    // Taken after the one-frame wait, so anyone who left the list in that frame is not recalled.
    std::vector<engine::ObjectHandle> waiting = Snapshot(_Traveller);
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
        engine::SceneObject* o = it->Get();
        Traveller* t = o ? o->GetComponent<Traveller>() : nullptr;
        if (!t || !TAVRIN::Extentions::Contains(_Traveller, t)) continue;
        t->gotoBus = false;
        co_await TAVRIN::Extentions::WaitFor(kSendEvery);
        // The traveller may have been destroyed or have boarded during the wait, so the handle is
        // checked before `t` is used again.
        if (!it->Alive() || !TAVRIN::Extentions::Contains(_Traveller, t)) continue;
        if (t->isHelicopterVip) {
            if (vipPos && t->agent) t->agent->SetDestination(vipPos->transform().position());
            t->AnimateAgent(true);
        } else if (_BoxCollider && t->_Collider &&
                   t->_Collider->bounds().Intersects(_BoxCollider->bounds())) {
            t->AnimateAgent(false);
        } else {
            // Already listed, hence true: it only gets a new destination.
            WalkToBusStop(*t, true);
        }
    }
}
