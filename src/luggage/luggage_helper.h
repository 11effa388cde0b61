#pragma once
// LuggageHelper: the hireable helper who does the player's luggage run on a
// departure level. Progression shows its object (the game manager, from the
// fourth or fifth unlock of the departure layout); it waits on its stand at
// its layout's placement, waving as its "hire now" sign pops up. A player
// who stands beside it fills the 1 s hire ring (the pads' shared ring): the
// first hire of the installation is free, every later one costs a rewarded
// advert.
//
// Hired, it works until its paid time is out: it walks to a scanner that
// has suitcases in stock (the scanner starts StartPicking when it arrives),
// picks up to its capacity within the luggage car's room, walks to the
// parked car (the car starts PutLuggages when it arrives) or, while the car
// is away or full, home to wait for it, and starts over; with no stock
// anywhere it looks again every 2 s. The time counts down on its balloon
// and on the HUD panel ("mm:ss"); a rewarded advert adds `addTime`. When
// the time is out it first hands over what it carries, then walks home and
// is ready for hire again. The next hire lasts as long as the countdown that
// ran last.
//
// What the car and its parking place tell it is kept here too: whether the
// car is parked (`isEnter`) and whether to walk to it (`gotoLuggageCar`).
// That the free hire is used is kept under PrefsKey::IsFreeHelper, written
// to disk the moment the hire is given.
//
// A scene singleton. It refers to its agent, animator, volume, sign, stand,
// ring, labels and balloon (objects of its own tree), to the HUD panel, the
// scanners, the car and its destinations, and to the suitcases it carries;
// the scene owns them all.

#include <string>
#include <string_view>
#include <vector>

#include "ads/rv_type.h"
#include "core/level_unlock_objects.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace engine {
class Animator;
class Button;
class CapsuleCollider;
class Image;
class NavAgent;
class RectElement;
class SceneObject;
class Text;
}  // namespace engine
class LaggageCar;
class SecurityScanner;

class LuggageHelper : public engine::ComponentOf<LuggageHelper, Singleton<LuggageHelper>> {
public:
    static constexpr std::string_view kTypeName = "LuggageHelper";
    static constexpr const char* kRvId = "LuggageHelper";
    static constexpr const char* kAddHelperTimer = "AddHelperTimer";
    static constexpr const char* kTimerTag = "LuggageHelperTimer";
    static constexpr const char* kWaveTag = "LWave";
    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kStandHeight = 0.18f;
    static constexpr float kWalkRadius = 0.25f;
    static constexpr float kRetrySeconds = 2.f;
    static constexpr float kPoseSeconds = 0.7f;
    static constexpr float kPickEvery = 0.3f;
    static constexpr float kPutEvery = 0.15f;
    static constexpr float kStackStep = 0.25f;
    static constexpr float kPanelIn = 35.f;
    static constexpr float kPanelOut = -200.f;
    static constexpr float kPanelSeconds = 0.7f;
    static constexpr float kSignPauseMin = 2.f;
    static constexpr float kSignPauseMax = 4.f;
    static constexpr float kSignSeconds = 1.f;
    static constexpr float kSignHold = 0.75f;
    static constexpr float kWaveSeconds = 0.2f;

    std::vector<LevelPositions> _LevelPositions;
    // The stand, taken at start after placing.
    engine::Vec3 initialPosition{0.f};
    engine::Quat initialRotation{1.f, 0.f, 0.f, 0.f};
    engine::NavAgent* agent = nullptr;
    engine::Animator* anim = nullptr;
    // Suitcases carried per trip.
    int capacity = 3;
    // The suitcases carried, newest last, and their number.
    std::vector<engine::SceneObject*> luggages;
    int counter = 0;
    engine::SceneObject* lauggagePoint = nullptr;
    bool isHolding = false;
    // The scanners served and, for each, the point to walk to.
    std::vector<SecurityScanner*> _SecurityScanners;
    std::vector<engine::SceneObject*> _SecurityScannerDestinations;
    LaggageCar* _laggageCar = nullptr;
    engine::SceneObject* luggageCarDestination = nullptr;
    // The luggage car is parked at its place.
    bool isEnter = false;
    // Walking to the car: the destination is renewed every frame.
    bool gotoLuggageCar = false;
    bool isUnlock = false;
    // The remaining time; its scene value is one hire's length.
    float timer = 60.f;
    float preTimer = 0.f;
    // Seconds one rewarded advert adds.
    float addTime = 60.f;
    bool isTimeOut = false;
    bool isReset = false;
    // The countdown on the balloon and on the HUD panel's button.
    engine::Text* timerText = nullptr;
    engine::Text* buttonTimerText = nullptr;
    engine::SceneObject* timerTextBg = nullptr;
    // The HUD panel, sliding in and out, and its button for more time.
    engine::RectElement* uiTimer = nullptr;
    engine::Button* addTimerButton = nullptr;
    // The 1 s hire ring.
    engine::Image* adTimer = nullptr;
    engine::SceneObject* hireNow = nullptr;
    engine::SceneObject* stand = nullptr;
    engine::SceneObject* freeText = nullptr;
    engine::SceneObject* adFreeText = nullptr;
    // The hire volume, shrunk while hired, and its resting shape.
    engine::CapsuleCollider* _CapsuleCollider = nullptr;
    engine::Vec3 triggerCenter{0.f};
    float triggerRadius = 0.f;
    std::string rvID;

    void Unlock();
    void UnlockHelper() { Unlock(); }
    // Asks for a rewarded advert that adds time.
    void AddRvTimer();
    void AddTimer();
    void WantRVUnlock(RVType _rvType, const std::string& rvID);
    // Walks home; with `dontCheckScanner` waits there for the car, else
    // looks for a scanner again 2 s later.
    void ReturnInitial(bool dontCheckScanner);
    void OnTimeOver();
    void ResetHelper();
    // The work loop's steps, each started by the one before (or by the
    // scanner and the car the helper walks into).
    engine::Routine CheckScanner();
    engine::Routine StartPicking(SecurityScanner* ss);
    engine::Routine PutLuggages();
    engine::Routine CarWaiting();
    // The helper walked into a scanner's volume carrying nothing.
    void ArrivedAtScanner(SecurityScanner& ss);
    // The helper walked into the car's volume.
    void ArrivedAtCar();
    bool IsScannerAvailable() const;
    bool CheckCarCapacity() const;
    // Only while the agent is enabled: "Walk" = walk, stopped = !walk.
    void AnimateAgent(bool walk);
    // The sign's pop-up loop while not hired.
    void TweenHireNow();

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<LuggageHelper>& f);

    LuggageHelper() = default;
    // A copy keeps the settings, not the load or a hire.
    LuggageHelper(const LuggageHelper& other);

protected:
    void OnAwake() override;

private:
    void ShowHireLabels();
    void OnRingFull();
    void StartCountdown(float length);
    void ShowTime(float seconds);
    void SlidePanel(float to, bool in);
    void WalkTo(const engine::Vec3& to);
    void WalkHome();
    void Work(engine::Routine routine);
    engine::Routine RetryScanner();
    void SetCarryPose(bool on);
    // Suitcases of the helper, the player and the car together.
    int SuitcasesForCar() const;
    int CarCapacity() const;

    engine::RoutineHandle work_;
    // The length of the countdown that ran last; the next hire's.
    float duration_ = 0.f;
};
