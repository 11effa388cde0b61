#pragma once
// BusDriver: the hireable helper who drives the bus. Progression shows his
// object (the game manager, from the fourth or fifth unlock); from then on
// he stands on his stand at his layout's placement, waving now and then as
// his "hire now" sign pops up. A player who stands beside him fills the 1 s
// hire ring (the pads' shared ring); when it gets round the first hire of
// the installation is free, every later one costs a rewarded advert. Hired,
// he walks to the bus; when he reaches it the bus takes him aboard
// (Bus::TakeDriver), drives itself and counts his paid time down. When his
// time is out the bus sets him down beside it, marks him `isReset` and sends
// him back to his stand (GotoInitialPos), where ResetBusDriver makes him
// ready for hire again and lets the bus take a driver once more.
//
// That the free hire is used is kept under PrefsKey::IsFreeDriver, written
// to disk the moment the hire is given, so that a game killed at any later
// instant neither gives it twice nor forgets it.
//
// He refers to his agent, animator, volume, sign, stand, ring and labels
// (objects of his own tree) and to the bus; the scene owns them all.

#include <string>
#include <string_view>
#include <vector>

#include "ads/rv_type.h"
#include "core/level_unlock_objects.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Image;
class NavAgent;
class SceneObject;
}  // namespace engine
class Bus;

class BusDriver : public engine::ComponentOf<BusDriver, Singleton<BusDriver>> {
public:
    static constexpr std::string_view kTypeName = "BusDriver";
    static constexpr const char* kRvId = "Driver";
    static constexpr float kArrivalDistance = 0.1f;
    // He stands this much higher on his stand.
    static constexpr float kStandHeight = 0.18f;
    // The hire area while he stands, and his small volume while he walks.
    static constexpr float kStandRadius = 1.f;
    static constexpr float kWalkRadius = 0.25f;
    // The sign loop: first pop, then a random pause, the pop, a hold and the shrink.
    static constexpr float kFirstSignDelay = 2.f;
    static constexpr float kSignPauseMin = 2.f;
    static constexpr float kSignPauseMax = 4.f;
    static constexpr float kSignSeconds = 1.f;
    static constexpr float kSignHold = 0.75f;
    static constexpr float kWaveSeconds = 0.2f;

    std::vector<LevelPositions> _LevelPositions;
    engine::Animator* anim = nullptr;
    engine::NavAgent* agent = nullptr;
    Bus* _bus = nullptr;
    // Large while he stands (the hire area), small while he walks.
    engine::CapsuleCollider* _CapsuleCollider = nullptr;
    // The advert type he answers to.
    RVType _RvType = RVType::Driver;
    std::string rvID;
    engine::SceneObject* hireNow = nullptr;
    engine::SceneObject* stand = nullptr;
    // Hired: his volume ignores the player.
    bool isUnlock = false;
    // Walking back to his stand after a shift.
    bool isReset = false;
    // His volume as set up for standing, taken at start.
    engine::Vec3 triggerCenter{0.f};
    float triggerRadius = 0.f;
    // The 1 s hire ring.
    engine::Image* adTimer = nullptr;
    // The next hire is free / costs an advert.
    engine::SceneObject* freeText = nullptr;
    engine::SceneObject* adFreeText = nullptr;

    // Hires him: off his stand and on his way to the bus.
    void Unlock();
    void UnlockDriver() { Unlock(); }
    void WantRVUnlock(RVType _rvType, const std::string& rvID);
    // Walks to his stand on this layout.
    void GotoInitialPos();
    // Back at his stand: standing, agent off, the bus may take a driver again.
    void ResetBusDriver();
    // Only while the agent is enabled: "Walk" = walk, stopped = !walk.
    void AnimateAgent(bool walk);
    // The sign's pop-up loop, with a wave each time.
    void TweenHireNow();

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<BusDriver>& f);

protected:
    void OnAwake() override;

private:
    const LevelPositions* Stand() const;
    // At his stand position, raised onto the stand.
    void PlaceOnStand();
    void OnRingFull();
    void ShowHireLabels();
};
