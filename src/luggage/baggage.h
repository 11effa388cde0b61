#pragma once
// Baggage: the baggage claim of the arrivals terminal.
//
// Suitcases: the luggage car drops the suitcases it brings from the
// aeroplane here (OnPuttingLauggage). Up to `carouselPlaces` ride the
// carousel's closed path at a time, the n-th put on n seconds after it lands
// so they spread along the loop; the rest wait where they landed. A
// suitcase taken off the carousel gives its place on the loop to the newest
// waiting one. Suitcases are not matched to travellers: a traveller takes
// whichever riding suitcase touches it first.
//
// Travellers: arrivals come from immigration or the cafe
// (OnArrvingTraveller). Each place at the carousel (`travellerPos`) has its
// money pile (`_MoneyStackers`, same order) and a fixed slot in
// `activeTravellers` (null while free), so a traveller leaving never moves
// anyone else's place or pile. With every place taken, or while the claim is
// locked, they wait in `travellerWaitingCollider`. A traveller who took a
// suitcase pays at its place's pile and waits in `luggageTraveller`; the
// send-on routine passes the newest one to the duty-free or the taxi queue
// (whichever the draw picks and has room) and gives the freed place to the
// newest waiting traveller. `luggageTaken` counts the flight's travellers
// who have left (the traveller raises it).
//
// The claim opens once, through its pad (BaggageUnlock); the belt texture
// scrolls from the start.
//
// A scene singleton. It refers to the carousel's points, its places, piles,
// volumes, suitcases, travellers and the two onward stations, all owned by
// the scene.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/object_handle.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "player/money_stacker.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class SceneObject;
}  // namespace engine
class ClaimOnward;
class Traveller;

class Baggage : public engine::ComponentOf<Baggage, Singleton<Baggage>> {
public:
    static constexpr std::string_view kTypeName = "Baggage";
    static constexpr float kSendOnRetry = 1.f;
    // Above this draw a traveller tries the duty-free queue first.
    static constexpr float kDutyFreeChance = 0.5f;

    // Suitcases riding the carousel, and those waiting for a place on it.
    std::vector<engine::SceneObject*> activeLauggages;
    std::vector<engine::SceneObject*> lauggages;
    // The carousel's closed path, in order.
    std::vector<engine::Transform*> points;
    // How many suitcases ride at once, and how fast (units per second).
    int carouselPlaces = 0;
    float beltSpeed = 0.f;
    // The belt; its material 0 scrolls.
    engine::MeshRenderer* mr = nullptr;
    // The places at the carousel, their piles, and who stands at each (null
    // while free).
    std::vector<engine::Transform*> travellerPos;
    std::vector<MoneyStacker*> _MoneyStackers;
    std::vector<Traveller*> activeTravellers;
    // Travellers in the waiting area, oldest first.
    std::vector<Traveller*> travellers;
    engine::BoxCollider* travellerWaitingCollider = nullptr;
    // Travellers holding their suitcase, waiting to be sent on.
    std::vector<Traveller*> luggageTraveller;
    int lauggageCount = 0;
    int luggageTaken = 0;
    bool isLock = true;
    // The objects of the duty-free waiting area and the taxi manager, whose
    // ClaimOnward components the claim takes at start.
    engine::SceneObject* dutyFreeShopping = nullptr;
    engine::SceneObject* taxiManager = nullptr;
    ClaimOnward* _DutyFreeShopping = nullptr;
    ClaimOnward* _TaxiManager = nullptr;

    // Replaces the onward stations the scene named.
    void SetDutyFree(ClaimOnward* station) { _DutyFreeShopping = station; }
    void SetTaxi(ClaimOnward* station) { _TaxiManager = station; }

    // A suitcase has landed on the claim.
    void OnPuttingLauggage(engine::SceneObject& l);
    // Puts a suitcase on the carousel: it can be taken, and rides the loop
    // from its first point, facing along it.
    void AnimateLauggage(engine::SceneObject& l);
    // A traveller has come to the claim.
    void OnArrvingTraveller(Traveller& t);
    // `t` has taken `l`: the suitcase leaves the carousel, the traveller waits
    // to be sent on and pays at its place's pile (its `luggageTakenIndex`).
    void LauggageTakken(engine::SceneObject& l, Traveller& t);
    // The duty-free or the taxi queue has room.
    bool CheckSpace() const;
    // Opens the claim: the waiting travellers fill the places.
    void BaggageUnlock();
    // `t` holds one of the places at the carousel.
    bool HasPlace(const Traveller& t) const;
    // Travellers standing at the carousel now.
    int TravellersAtCarousel() const;
    // The first free place, or -1.
    int FreePlace() const;
    // Sends the newest one in `luggageTraveller` on: `draw` (0..1) above
    // one half tries the duty-free queue first, else the taxi queue; the
    // other when the first is full. The freed place goes to the newest
    // waiting traveller.
    void SendOnNewest(float draw);

    void OnStart() override;
    void OnUpdate() override;

    static void DeclareFields(engine::Fields<Baggage>& f);

    Baggage() = default;
    // A copy starts with an empty carousel and nobody at it.
    Baggage(const Baggage& other);

private:
    struct Rider {
        engine::ObjectHandle item;
        float distance = 0.f;
    };
    engine::Routine SendOn();
    // Walks `t` to place `i` with its pile.
    void TakePlace(Traveller& t, int i);
    void SendToWaiting(Traveller& t);
    // The point `distance` along the loop and the direction there.
    void PlaceOnLoop(engine::Transform& t, float distance) const;
    float LoopLength() const;

    std::vector<Rider> riders_;
};
