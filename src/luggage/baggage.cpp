/*
 * Runs a baggage claim: suitcases ride a closed loop of points, travellers stand at numbered
 * places, and those who have their case go on to one of two stations. Suitcases beyond
 * carouselPlaces wait in `lauggages`, and travellers without a place wait in `travellers`.
 * LauggageTakken queues a traveller in luggageTraveller; the SendOn routine takes from the back of
 * that list, frees the leaver's place and gives it to a waiting traveller. One place index serves
 * activeTravellers, travellerPos and _MoneyStackers, so their order must match.
 */
#include "luggage/baggage.h"

#include <algorithm>
#include <cmath>

#include "framework/extentions.h"
#include "luggage/claim_onward.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "travellers/traveller.h"

using TAVRIN::Extentions;

// Copies the scene's set-up only. Suitcases, travellers, riders and the resolved stations are not
// taken over, so a copy does not share another claim's running state. A new scene field has to be
// added here as well as in DeclareFields.
Baggage::Baggage(const Baggage& other)
    : ComponentOf(other),
      points(other.points),
      carouselPlaces(other.carouselPlaces),
      beltSpeed(other.beltSpeed),
      mr(other.mr),
      travellerPos(other.travellerPos),
      _MoneyStackers(other._MoneyStackers),
      travellerWaitingCollider(other.travellerWaitingCollider),
      dutyFreeShopping(other.dutyFreeShopping),
      taxiManager(other.taxiManager) {}

void Baggage::DeclareFields(engine::Fields<Baggage>& f) {
    // This function hides the base's one of the same name, so the base field has to be declared by
    // an explicit call.
    Singleton<Baggage>::DeclareFields(f);
    f.Field("points", &Baggage::points)
        .Field("carouselPlaces", &Baggage::carouselPlaces)
        .Field("beltSpeed", &Baggage::beltSpeed)
        .Field("mr", &Baggage::mr)
        .Field("travellerPos", &Baggage::travellerPos)
        .Field("_MoneyStackers", &Baggage::_MoneyStackers)
        .Field("travellerWaitingCollider", &Baggage::travellerWaitingCollider)
        .Field("dutyFreeShopping", &Baggage::dutyFreeShopping)
        .Field("taxiManager", &Baggage::taxiManager);
}

namespace {
// The onward station on `o`, or null (with a message) when it has none.
ClaimOnward* OnwardOn(const engine::SceneObject* o, const Baggage& claim, const char* field) {
    // An unset field passes silently, and the claim then works with the other station. Only an
    // object of the wrong kind is reported.
    if (!o) return nullptr;
    ClaimOnward* station = o->GetComponent<ClaimOnward>();
    if (!station)
        engine::LogError("Baggage on '" + claim.object().path() + "': " + field + " names '" +
                         o->path() +
                         "', which has no station that takes travellers from the claim; point "
                         "it at the duty-free waiting area or the taxi manager");
    return station;
}
}  // namespace

void Baggage::OnStart() {
    if (points.size() < 2 || carouselPlaces <= 0 || beltSpeed <= 0.f)
        engine::LogError("Baggage on '" + object().path() +
                         "' needs two or more carousel points, carouselPlaces and beltSpeed in "
                         "the scene");
    if (_MoneyStackers.size() < travellerPos.size())
        engine::LogError("Baggage on '" + object().path() + "' has " +
                         std::to_string(travellerPos.size()) + " places but " +
                         std::to_string(_MoneyStackers.size()) +
                         " money piles; give every place in travellerPos its pile");
    // One slot per place, null meaning free. TakePlace relies on this size matching travellerPos.
    activeTravellers.assign(travellerPos.size(), nullptr);
    if (ClaimOnward* d = OnwardOn(dutyFreeShopping, *this, "dutyFreeShopping"))
        _DutyFreeShopping = d;
    if (ClaimOnward* t = OnwardOn(taxiManager, *this, "taxiManager")) _TaxiManager = t;
    if (mr) {
        engine::Material& belt = mr->material(0);
        // The offset runs from 0 to 1 at beltSpeed a second, so at 0.5 one pass takes 2 seconds.
        // On a repeating texture a shift of 1 looks like no shift, which hides the restart.
        belt.SetTextureOffset("_MainTex", engine::Vec2(0.f));
        engine::Tweens::Vector2(
            [&belt] { return belt.GetTextureOffset("_MainTex"); },
            [&belt](const engine::Vec2& o) { belt.SetTextureOffset("_MainTex", o); },
            engine::Vec2(0.f, 1.f), beltSpeed)
            .SetSpeedBased()
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1)
            .SetTarget(object());
    }
    // Started last, because the routine's CheckSpace reads the stations resolved above.
    StartRoutine(SendOn());
}

// ---- suitcases ---------------------------------------------------------------------

void Baggage::OnPuttingLauggage(engine::SceneObject& l) {
    lauggageCount += 1;
    if (static_cast<int>(activeLauggages.size()) >= carouselPlaces) {
        lauggages.push_back(&l);
        return;
    }
    // The place on the loop is reserved now, although the ride starts later. A third suitcase
    // makes the size 3 and so waits 3 seconds.
    activeLauggages.push_back(&l);
    // One second per suitcase riding now, so they spread along the loop.
    const float wait = static_cast<float>(activeLauggages.size());
    // The suitcase may be destroyed during the delay, so the call holds a handle and not the
    // pointer.
    const engine::ObjectHandle item = l.handle();
    engine::Tweens::DelayedCall(wait, [this, item] {
        if (engine::SceneObject* o = item.Get()) AnimateLauggage(*o);
    }).SetTarget(object());
}

void Baggage::AnimateLauggage(engine::SceneObject& l) {
    if (auto* box = l.GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    riders_.push_back({l.handle(), 0.f});
    // Puts the suitcase on the first point at once instead of leaving it where it was until the
    // next update.
    PlaceOnLoop(l.transform(), 0.f);
}

void Baggage::LauggageTakken(engine::SceneObject& l, Traveller& t) {
    luggageTraveller.push_back(&t);
    std::erase_if(riders_, [&l](const Rider& r) { return r.item.Get() == &l; });
    const auto riding = std::find(activeLauggages.begin(), activeLauggages.end(), &l);
    // A waiting suitcase takes over the slot of the taken one, so the number riding stays the
    // same. With A, B, C riding and D, E waiting, taking B leaves A, E, C riding and D waiting.
    // With none waiting the slot is simply removed.
    if (lauggages.empty()) {
        if (riding != activeLauggages.end()) activeLauggages.erase(riding);
    } else if (riding != activeLauggages.end()) {
        // The newest waiting suitcase takes the freed place on the loop.
        engine::SceneObject* next = lauggages.back();
        lauggages.pop_back();
        *riding = next;
        if (next) AnimateLauggage(*next);
    } else if (activeLauggages.empty()) {
        // Reached only when the taken suitcase was not on the list and nothing rides while others
        // wait. Here the oldest one starts, unlike in the branch above.
        engine::SceneObject* next = lauggages.front();
        lauggages.erase(lauggages.begin());
        activeLauggages.push_back(next);
        if (next) AnimateLauggage(*next);
    }
    const auto place = std::find(activeTravellers.begin(), activeTravellers.end(), &t);
    if (place == activeTravellers.end()) return;
    const auto index = static_cast<size_t>(place - activeTravellers.begin());
    // SendOnNewest clears the traveller's slot before it looks for the freed place, so the index
    // is remembered on the traveller.
    t.luggageTakenIndex = static_cast<int>(index);
    if (index < _MoneyStackers.size()) t._MoneyStacker = _MoneyStackers[index];
}

void Baggage::OnUpdate() {
    if (riders_.empty()) return;
    const float step = beltSpeed * world()->clock().deltaTime();
    // A suitcase taken off the carousel list stops riding.
    std::erase_if(riders_, [this](const Rider& r) {
        engine::SceneObject* o = r.item.Get();
        return !o || !Extentions::Contains(activeLauggages, o);
    });
    // Get() needs no null check here, because the erase above has just dropped riders whose object
    // is gone. Keep that order.
    for (Rider& r : riders_) {
        r.distance += step;
        PlaceOnLoop(r.item.Get()->transform(), r.distance);
    }
}

float Baggage::LoopLength() const {
    float length = 0.f;
    // The modulo joins the last point to the first. A null point drops the two legs that touch it,
    // and PlaceOnLoop skips the same legs so that both agree on the length.
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Transform* a = points[i];
        const engine::Transform* b = points[(i + 1) % points.size()];
        if (a && b) length += glm::distance(a->position(), b->position());
    }
    return length;
}

void Baggage::PlaceOnLoop(engine::Transform& t, float distance) const {
    const float length = LoopLength();
    // A zero length, as with fewer than two usable points, would make fmod return NaN; the
    // suitcase stays where it is instead.
    if (length <= 0.f) return;
    // Laps are cut off, then whole legs are subtracted until the rest fits. With legs 4, 2, 4, 2
    // the length is 12: a distance of 17 leaves 5, and taking off the first 4 puts the suitcase 1
    // along the second leg.
    float left = std::fmod(distance, length);
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Transform* a = points[i];
        const engine::Transform* b = points[(i + 1) % points.size()];
        if (!a || !b) continue;
        const engine::Vec3 from = a->position(), to = b->position();
        const float leg = glm::distance(from, to);
        if (left > leg) {
            left -= leg;
            continue;
        }
        // Two points at the same spot give a leg of zero, which must not be divided by. The
        // direction is then zero and the suitcase keeps its rotation.
        const engine::Vec3 along = leg > 0.f ? (to - from) / leg : engine::Vec3(0.f);
        t.SetPosition(from + along * left);
        // Facing along the belt, turning about the vertical axis only.
        const engine::Vec3 flat{along.x, 0.f, along.z};
        if (glm::dot(flat, flat) > 1e-8f) t.SetRotation(engine::LookRotation(glm::normalize(flat)));
        return;
    }
}

// ---- travellers --------------------------------------------------------------------

int Baggage::TravellersAtCarousel() const {
    return static_cast<int>(std::count_if(activeTravellers.begin(), activeTravellers.end(),
                                          [](const Traveller* t) { return t != nullptr; }));
}

bool Baggage::HasPlace(const Traveller& t) const {
    return std::find(activeTravellers.begin(), activeTravellers.end(), &t) !=
           activeTravellers.end();
}

// Gives the lowest free index, or -1 when all are taken: for A, null, B, null it is 1.
int Baggage::FreePlace() const {
    for (size_t i = 0; i < activeTravellers.size(); ++i)
        if (!activeTravellers[i]) return static_cast<int>(i);
    return -1;
}

// `i` must be a valid index of a free slot, since whoever stands in the slot is overwritten
// without a check. The slot is taken when the walk starts, not on arrival, so no one else is sent
// there meanwhile.
void Baggage::TakePlace(Traveller& t, int i) {
    const auto index = static_cast<size_t>(i);
    activeTravellers[index] = &t;
    if (index < _MoneyStackers.size()) t._MoneyStacker = _MoneyStackers[index];
    if (t.agent && travellerPos[index]) t.agent->SetDestination(travellerPos[index]->position());
    t.AnimateAgent(true);
}

void Baggage::SendToWaiting(Traveller& t) {
    // Queued even when there is no agent or waiting area to walk to, so the traveller can still be
    // given a place later.
    travellers.push_back(&t);
    if (t.agent && travellerWaitingCollider)
        t.agent->SetDestination(Extentions::RandomPointInBounds(*travellerWaitingCollider));
    t.AnimateAgent(true);
}

void Baggage::OnArrvingTraveller(Traveller& t) {
    const int place = FreePlace();
    // While the claim is locked even free places stay empty; BaggageUnlock fills them from the
    // waiting list.
    if (isLock || place < 0) {
        SendToWaiting(t);
        return;
    }
    TakePlace(t, place);
}

// A station that is not set counts as having no room.
bool Baggage::CheckSpace() const {
    return (_DutyFreeShopping && _DutyFreeShopping->HasRoom()) ||
           (_TaxiManager && _TaxiManager->HasRoom());
}

engine::Routine Baggage::SendOn() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CheckSpace(); });
        if (luggageTraveller.empty()) {
            // With room but nobody ready to leave, the wait above may end at once, so this pause
            // keeps the loop from spinning.
            co_await engine::Seconds(kSendOnRetry);
            continue;
        }
        SendOnNewest(engine::GameRandom().Value());
        // At most one traveller leaves per frame, and the room is checked again before the next.
        co_await engine::NextFrame{};
    }
}

void Baggage::SendOnNewest(float draw) {
    // The list must not be empty; SendOn checks that before the call.
    Traveller* t = luggageTraveller.back();
    luggageTraveller.pop_back();
    // Only the leaver's slot frees: everyone else keeps place and pile.
    for (Traveller*& at : activeTravellers)
        if (at == t) at = nullptr;
    if (t) {
        // A draw above kDutyFreeChance prefers duty-free, any other the taxis. If the preferred
        // station is unset or full, the second is used without asking HasRoom, which relies on
        // CheckSpace having just found room in one of them.
        ClaimOnward* first = draw > kDutyFreeChance ? _DutyFreeShopping : _TaxiManager;
        ClaimOnward* second = first == _DutyFreeShopping ? _TaxiManager : _DutyFreeShopping;
        ClaimOnward* to = first && first->HasRoom() ? first : second;
        if (to) to->Receive(*t);
    }
    if (travellers.empty()) return;
    Traveller* next = travellers.back();
    travellers.pop_back();
    if (!next) return;
    // Enabled before TakePlace or SendToWaiting gives the agent a destination.
    if (next->agent) next->agent->SetEnabled(true);
    const int leftAt = t ? t->luggageTakenIndex : -1;
    // The remembered index may be out of range or its slot occupied. Only an empty slot within
    // range is reused; otherwise the lowest free place is taken, and with none free the traveller
    // goes back to waiting.
    const bool valid = leftAt >= 0 && leftAt < static_cast<int>(activeTravellers.size()) &&
                       !activeTravellers[static_cast<size_t>(leftAt)];
    const int place = valid ? leftAt : FreePlace();
    if (place >= 0)
        TakePlace(*next, place);
    else
        SendToWaiting(*next);
}

void Baggage::BaggageUnlock() {
    isLock = false;
    // The newest waiting travellers are placed first. With three free places and A to E waiting,
    // E, D and C take places 0, 1 and 2, while A and B wait until SendOnNewest calls them. A null
    // entry is dropped but uses up a turn.
    for (size_t i = 0; i < travellerPos.size() && !travellers.empty(); ++i) {
        const int place = FreePlace();
        if (place < 0) break;
        Traveller* t = travellers.back();
        travellers.pop_back();
        if (t) TakePlace(*t, place);
    }
}
