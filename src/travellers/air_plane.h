#pragma once
// AirPlane: the aeroplane, goal of a departure trip and source of an arrival
// trip, moving along an authored path. What exists so far is what the
// camera's take-off shot hands over to (Takeoff rolls the aeroplane from a
// fraction of its path to the end) and its hold, where the luggage car
// meets it: on a departure trip the car loads suitcases in and counts them
// in `lauggageCount`; on a return trip the car takes them out of
// `lauggages`, counting `luggageCount` down. `isTakeOff` guards a departure
// take-off against starting twice. Landing, boarding, the stairs and door,
// the arriving travellers and the flight count come with the aeroplane
// cycle's own code. A scene singleton; it refers to its path follower and
// the suitcases in its hold, which its scene owns.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/navigation/path_follower.h"

class AirPlane : public engine::ComponentOf<AirPlane, Singleton<AirPlane>> {
public:
    static constexpr std::string_view kTypeName = "AirPlane";
    // Seconds from the take-off point to the end of the path.
    static constexpr float kTakeoffSeconds = 5.5f;

    engine::PathFollower* pathFollower = nullptr;
    // Travellers aboard this flight, and suitcases loaded on it.
    int travellerCount = 0;
    int lauggageCount = 0;
    // Suitcases waiting in the hold on a return trip, and their count.
    std::vector<engine::SceneObject*> lauggages;
    int luggageCount = 0;
    bool isTakeOff = false;

    // Moves along the path from `start` (0..1) to its end, linearly.
    void Takeoff(float start);

    static void DeclareFields(engine::Fields<AirPlane>& f) {
        Singleton<AirPlane>::DeclareFields(f);
        f.Field("pathFollower", &AirPlane::pathFollower);
    }
};
