#pragma once
// Baggage: the baggage claim of the arrivals terminal. Its delivery side:
// the luggage car drops the suitcases it brings from the aeroplane here
// (OnPuttingLauggage). Up to `carouselPlaces` of them ride the carousel's
// closed path at a time, started one second apart so they spread along the
// loop; the rest wait where they landed until a place on the carousel
// frees. The side the traveller meets: the places at the carousel with
// their money piles (`activeTravellers` by place index, `_MoneyStackers`),
// the travellers who hold their suitcase and wait to be sent on
// (`luggageTraveller`), and `luggageTaken`, the travellers of the flight who
// have left with theirs.
//
// A scene singleton. It refers to the carousel's points, to the suitcases
// it holds and to travellers and trays of the scene.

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
    std::vector<MoneyStacker*> _MoneyStackers;
    std::vector<Traveller*> activeTravellers;
    std::vector<Traveller*> luggageTraveller;
    int luggageTaken = 0;

    // A suitcase has landed on the claim.
    void OnPuttingLauggage(engine::SceneObject& l);
    // Puts a suitcase on the carousel: it can be taken, and rides the loop
    // from its first point, facing along it.
    void AnimateLauggage(engine::SceneObject& l);
    // `t` has taken `l`: the suitcase leaves the carousel, the traveller waits
    // to be sent on and pays at its place's pile (its `luggageTakenIndex`).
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

    Baggage() = default;
    // A copy starts with an empty carousel.
    Baggage(const Baggage& other)
        : ComponentOf(other),
          points(other.points),
          carouselPlaces(other.carouselPlaces),
          beltSpeed(other.beltSpeed),
          _MoneyStackers(other._MoneyStackers) {}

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
