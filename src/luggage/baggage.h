#pragma once
// Baggage: the baggage claim of the arrivals terminal. What exists so far is
// its delivery side: the luggage car drops the suitcases it brings from the
// aeroplane here (OnPuttingLauggage). Up to `carouselPlaces` of them ride
// the carousel's closed path at a time, started one second apart so they
// spread along the loop; the rest wait where they landed until a place on
// the carousel frees. A traveller who takes a suitcase (Traveller's
// pick-up) stops its ride and then hands it over with LauggageTakken: the
// suitcase leaves the carousel (a waiting one takes its place), the
// traveller waits in `luggageTraveller` and pays at the money pile of its
// place at the carousel (`activeTravellers` by place, `_MoneyStackers`);
// `luggageTaken` counts the flight's travellers who have left with theirs.
// Sending travellers to the places, sending them on and the claim's unlock
// pad come with the claim's own code.
//
// A scene singleton. It refers to the carousel's points and to the
// suitcases it holds, which belong to the scene.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/object_handle.h"
#include "platform/core/transform.h"
#include "player/money_stacker.h"

class Traveller;

class Baggage : public engine::ComponentOf<Baggage, Singleton<Baggage>> {
public:
    static constexpr std::string_view kTypeName = "Baggage";

    // Suitcases riding the carousel, and those waiting for a place on it.
    std::vector<engine::SceneObject*> activeLauggages;
    std::vector<engine::SceneObject*> lauggages;
    // The carousel's closed path, in order.
    std::vector<engine::Transform*> points;
    // How many suitcases ride at once, and how fast (units per second).
    int carouselPlaces = 0;
    float beltSpeed = 0.f;
    // Suitcases delivered to the claim.
    int lauggageCount = 0;
    // The places' money piles, and the travellers standing at them (by place).
    std::vector<MoneyStacker*> _MoneyStackers;
    std::vector<Traveller*> activeTravellers;
    // Travellers who hold their suitcase and wait to be sent on.
    std::vector<Traveller*> luggageTraveller;
    // Travellers of the flight who have left with their suitcase.
    int luggageTaken = 0;

    // A suitcase has landed on the claim.
    void OnPuttingLauggage(engine::SceneObject& l);
    // Puts a suitcase on the carousel: it can be taken, and rides the loop
    // from its first point, facing along it.
    void AnimateLauggage(engine::SceneObject& l);
    // A traveller has grabbed `l`: it rides the loop no further.
    void StopRiding(const engine::SceneObject& l);
    // `t` has taken `l`.
    void LauggageTakken(engine::SceneObject& l, Traveller& t);

    void OnStart() override;
    void OnUpdate() override;

    static void DeclareFields(engine::Fields<Baggage>& f) {
        Singleton<Baggage>::DeclareFields(f);
        f.Field("points", &Baggage::points)
            .Field("carouselPlaces", &Baggage::carouselPlaces)
            .Field("beltSpeed", &Baggage::beltSpeed)
            .Field("_MoneyStackers", &Baggage::_MoneyStackers);
    }

private:
    struct Rider {
        engine::ObjectHandle item;
        float distance = 0.f;
    };
    // The point `distance` along the loop and the direction there.
    void PlaceOnLoop(engine::Transform& t, float distance) const;
    float LoopLength() const;

    std::vector<Rider> riders_;
};
