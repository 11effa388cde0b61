#pragma once
// AirPlane: the aeroplane, goal of a departure trip and source of an arrival
// trip. It moves along an authored path: it lands and rolls to its stand,
// opens its stairs and door, waits while the flight's travellers board (or,
// on an arrival trip, leave it for the bus stop while its hold fills with
// their suitcases for the luggage car), then closes up and takes off. A
// level is `maxTrip` flights; `totalTrip` counts down at every take-off and
// the level is complete when the last one has flown off the path's end.
//
// The flight's counts live here: travellers aboard (`travellerCount`),
// suitcases loaded (`lauggageCount`, raised by the luggage car) and, on an
// arrival trip, the suitcases in the hold (`lauggages`, which the car takes
// from). `isTakeOff` makes sure a flight takes off once: whichever of the
// last traveller and the last suitcase comes aboard later starts it through
// the camera's take-off shot, which ends in Takeoff(0.48). Every landing
// paints the next livery in turn; later landings touch down with a bounce,
// tyre smoke and sounds, reset the flight's counters and bars, and bring
// the camera back.
//
// A scene singleton. It refers to its own parts (path follower, stairs,
// door, body, renderers, effects, hold anchors), to scenery and to the
// vehicles, the bus stop and the managers of the scene; the suitcases in its
// hold and the travellers it releases are objects of the scene.

#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class PathFollower;
class SceneObject;
}  // namespace engine
class BusStop;
class TravellerManager;
class Vehical;

class AirPlane : public engine::ComponentOf<AirPlane, Singleton<AirPlane>> {
public:
    static constexpr std::string_view kTypeName = "AirPlane";
    // Seconds of the first departure approach, of a later approach and of
    // the roll from the take-off point to the end of the path.
    static constexpr float kApproachSeconds = 5.5f;
    static constexpr float kTakeoffSeconds = 5.5f;
    // An arrival level starts with the aeroplane near its stand.
    static constexpr float kArrivalFrom = 0.4f;
    static constexpr float kArrivalSeconds = 0.25f;
    // The material property the livery goes into, and the slots that take it.
    static constexpr const char* kLiveryProperty = "_AlbedoMap";
    static constexpr int kBodyLiverySlot = 3;
    static constexpr int kDoorLiverySlot = 0;

    engine::SceneObject* stairs = nullptr;
    engine::SceneObject* door = nullptr;
    // The boarding point: its box volume, tagged "PlanePoint", counts the
    // boarding travellers; arriving travellers come out here.
    engine::SceneObject* planePoint = nullptr;
    engine::Transform* returnBusStopPos = nullptr;
    engine::Transform* busStopPos = nullptr;
    int travellerCount = 0;
    int lauggageCount = 0;
    // The hold of an arrival flight, newest last; the luggage car takes from the back.
    std::vector<engine::SceneObject*> lauggages;
    // The two columns under which created suitcases are kept.
    std::vector<engine::SceneObject*> lauggagePos;
    engine::SceneObject* lauggageSpawnPoint = nullptr;
    engine::PathFollower* pathFollower = nullptr;
    // The fuselage group, bounced on touchdown.
    engine::SceneObject* body = nullptr;
    // The luggage car, then the bus.
    std::vector<Vehical*> _Vehicals;
    // The liveries' texture names, used in turn.
    std::vector<std::string> planeTextures;
    engine::MeshRenderer* mr = nullptr;
    engine::MeshRenderer* doorMr = nullptr;
    int randomTexureIndex = -1;
    engine::ParticleSystem* tireSmoke = nullptr;
    std::vector<engine::ParticleSystem*> emojis;
    engine::SceneObject* leftFog = nullptr;
    engine::SceneObject* rightFog = nullptr;
    int luggageCount = 0;
    // Flights in the level (scene value), counting down at every take-off.
    int totalTrip = 1;
    int maxTrip = 0;
    bool isTakeOff = false;
    // The stand as a fraction of the path, and the stand of the level whose
    // aeroplane stands turned (custom level 3).
    float stand = 0.5f;
    float turnedStand = 0.48f;
    // The level's last take-off has reached the end of the path.
    bool levelCompleted = false;
    TravellerManager* _travellerManager = nullptr;
    BusStop* _busStop = nullptr;

    // Flies from `from` to `to` (path fractions) in `time` seconds, then opens up.
    void Landed(float from, float time, float to);
    // Closes up and rolls from `start` to the end of the path.
    void Takeoff(float start);
    // Sets the trip's direction; a departure also puts the bus stop at
    // `busStopPos`, opens the boarding volume and closes the car's pickup zone.
    void Toogle(bool isReturn);
    // The arriving travellers, released to the bus stop while it has room.
    engine::Routine SpawnTraveller();
    // The arriving suitcases, put into the hold.
    engine::Routine SpawnLauggage();
    engine::Routine StartSpawnLuggage();
    // Each vehicle's box collider off and on again 0.1 s later, in turn, so
    // a vehicle standing in a zone enters it afresh.
    engine::Routine ToogleVehicalCollider();
    engine::Routine PlayEmoji();
    // The bus stop has room.
    bool CheckTraveller() const;

    // Where the stand is on this level's path.
    float StandPercent() const;

    void OnStart() override;

    static void DeclareFields(engine::Fields<AirPlane>& f);

    AirPlane() = default;
    // A copy keeps the settings, not a flight in progress.
    AirPlane(const AirPlane& other);

private:
    void ApplyNextLivery();
    void OnApproachStart();
    void TouchDown();
    void OpenUp();
    void OnStairsOpen();
    void ResetFlight();
    void OnFlightEnd();
    bool FirstLanding() const { return totalTrip == maxTrip; }
    bool ReturnFare() const;
    int customLevel() const;
    void ShowGetOutIfDriving(bool show) const;
    // The stairs to their open size (height 2, width 1.75) or shut to 0.
    void TweenStairs(bool open);
};
