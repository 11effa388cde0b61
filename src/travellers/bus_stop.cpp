#include "travellers/bus_stop.h"

#include "platform/core/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "travellers/bus.h"
#include "travellers/traveller.h"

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
        to.y = transform().position().y;
    } else {
        engine::LogError("BusStop '" + object().path() +
                         "': _BoxCollider is not set, so travellers wait on the stop's own "
                         "point; point it at the waiting area's BoxCollider");
    }
    if (t.agent) t.agent->SetDestination(to);
    t.AnimateAgent(true);
}
