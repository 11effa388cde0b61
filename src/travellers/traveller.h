#pragma once
// Traveller: one person walking through the airport as an agent on the
// navigation mesh: a passenger, or (with `notTraveller`) a lounge visitor or
// a car-park customer. It has no plan of its own: the station or vehicle that
// holds it sets `_StopPoints`, clears `isPlayingPs` and gives its agent a
// destination. The traveller walks, notices when it has arrived (once per
// stop), shows its waiting and thumbs-up effects, pays notes onto desks and
// money stacks into trays, picks up the first suitcase that touches it while
// it holds a place at the baggage claim (only there), and counts itself at the aeroplane
// ("PlanePoint"), the exit ("Exit") and a taxi ("Taxi"). At the exit only a passenger counts
// (`notTraveller` clear): car-park customers walk out there too. Whatever counts the flight's last
// traveller starts the take-off once (`AirPlane.isTakeOff`).
//
// The desk and tray payments are routines that the paying station runs on
// itself (so they end with the station), except after a luggage pick-up,
// where the traveller runs its own. The traveller refers to its agent,
// animator, hand anchor, effects and label (its own tree), to the stations
// that hold it and to the scene singletons it took at start; the scene owns
// all of them. A VIP pays in gold and shows a label that keeps one world
// heading.

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "travellers/stop_points.h"

namespace engine {
class Animator;
class CapsuleCollider;
class NavAgent;
class ParticleSystem;
class SceneObject;
}  // namespace engine
class AirPlane;
class Baggage;
class Bodyguard;
class BusStop;
class Cafe;
class CheckInCounter;
class DutyFreeItem;
class GameManager;
class Immigration;
class Lounge;
class MoneyStacker;
class Player;
class PoolManager;
class SecurityScanner;
class StaffedDesk;
class AudioManager;
class Taxi;
class TaxiManager;
class TravellerManager;
class UIManager;
class Bus;
class MainCamera;

class Traveller : public engine::ComponentOf<Traveller, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Traveller";
    // Notes and stacks per payment.
    static constexpr int kPayCount = 5;
    // Height of one pair of notes on a desk, and of one layer in a tray.
    static constexpr float kDeskLayer = 0.222f;
    // Below this remaining distance the traveller has arrived.
    static constexpr float kArrivalDistance = 0.1f;
    // Shoved this far off the spot it stood at, it walks back.
    static constexpr float kShovedDistance = 0.5f;
    // While chasing the bus, frames between two destination refreshes.
    static constexpr int kBusChaseFrames = 15;
    static constexpr int kCarryLayer = 1;

    engine::Animator* anim = nullptr;
    engine::NavAgent* agent = nullptr;
    CheckInCounter* _CheckInCounter = nullptr;
    bool isCheckIn = false;
    SecurityScanner* _SecurityScanner = nullptr;
    bool isScanned = false;
    // The bus it chases while `gotoBus` is set.
    Bus* _Bus = nullptr;
    engine::SceneObject* lauggage = nullptr;
    // The hand anchor: a carried suitcase takes its local pose.
    engine::SceneObject* lauggagePos = nullptr;
    engine::CapsuleCollider* _Collider = nullptr;
    bool gotoBus = false;
    bool isDrop = false;
    bool isPlayingPs = false;
    bool isLauggageTaken = false;
    bool isShopping = false;
    bool isLauggageRecieve = false;
    engine::ParticleSystem* waitingPs = nullptr;
    std::vector<engine::ParticleSystem*> thumbsupPs;
    StopPoints _StopPoints = StopPoints::Walking;
    int moneySpawnCount = 5;
    bool isVIP = false;
    engine::SceneObject* vipText = nullptr;
    UIManager* _uiManager = nullptr;
    Player* _player = nullptr;
    GameManager* _gameManager = nullptr;
    AudioManager* _audioManager = nullptr;
    PoolManager* _poolManager = nullptr;
    MainCamera* _mainCamera = nullptr;
    TravellerManager* _travellerManager = nullptr;
    AirPlane* _airPlane = nullptr;
    Baggage* _baggage = nullptr;
    BusStop* _busStop = nullptr;
    TaxiManager* _taxiManager = nullptr;
    engine::Vec3 exitPoint{0};
    engine::SceneObject* sittingDestination = nullptr;
    bool isSit = false;
    Lounge* _Lounge = nullptr;
    int sittingIndex = 0;
    MoneyStacker* _MoneyStacker = nullptr;
    bool notTraveller = false;
    Taxi* _Taxi = nullptr;
    Cafe* _Cafe = nullptr;
    float angelOffset = 0;
    bool isHelicopterVip = false;
    std::vector<Bodyguard*> _Bodyguards;
    bool isTaxiSit = false;
    int luggageTakenIndex = -1;
    bool isCafeSited = false;
    DutyFreeItem* _DutyFreeItem = nullptr;

    // Only while the agent is enabled: "Walk" = walk, stopped = !walk.
    void AnimateAgent(bool walk);
    // Joins `_SecurityScanner`'s queue and walks to its end.
    void GotoScanner();
    // Five notes onto a check-in counter's two piles (`destination`); the
    // counter runs it on itself.
    engine::Routine GiveCheckInMoney(std::vector<engine::SceneObject*> destination,
                                     CheckInCounter* cc);
    // The same onto an immigration desk.
    engine::Routine GiveImmigrationMoney(std::vector<engine::SceneObject*> destination,
                                         Immigration* cc);
    // Five money stacks into the traveller's tray (`_MoneyStacker`, else `ms`).
    engine::Routine GiveMoneyStack(MoneyStacker* ms);
    // While the bus stop has room.
    bool CheckBusStop() const;
    // From a lounge seat to the bus stop, or (car park) to `exitPoint`.
    engine::Routine GotoExit();
    // Clears the trip's state and hides the traveller.
    void ResetTraveller();
    // Scatters `moneySpawnCount` cash items around the traveller.
    void GiveMoney();
    // To a random point of the taxi waiting area, carrying its suitcase.
    void GotoTaxi();

    // The weight of the carrying layer (1 while the hands hold luggage).
    void SetCarryWeight(float weight);
    // One thumbs-up effect, picked at random.
    void PlayThumbsUp();
    void StopWaiting();
    // Where the traveller's cash appears: 2 units above it.
    engine::Vec3 PayPoint() const;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<Traveller>& f);

protected:
    void TakeReferences();
    void Arrive();

private:
    // The scene's claim, looked up again while it has not woken.
    Baggage* Claim();
    engine::Routine PayAtDesk(std::vector<engine::SceneObject*> destination, StaffedDesk* desk);
    void TakeLauggage(engine::SceneObject& item);
    void Board();
    void CountAtExit();
    void SitInTaxi();
    // Counts one traveller out of an arrival trip and starts the take-off
    // when the flight's last one has left.
    void CountArrivalLeft();
    // The take-off shot, unless this flight's take-off has begun already.
    void StartTakeOffOnce();

    // Stopped by arriving (not by a station holding it where it is).
    bool arrived_ = false;
};
