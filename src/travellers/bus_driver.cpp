/*
 * Takes the driver through a cycle of standing for hire, walking to the bus and walking back. The
 * player entering his volume starts the ring, and a full ring or a matching advert reward leads to
 * Unlock, which sends him off. OnUpdate watches for arrival on both walks and tells them apart by
 * isReset, since only the return walk ends in ResetBusDriver. isUnlock keeps him from being hired
 * twice. OnAwake has to set the standing volume before OnStart records it.
 */
#include "travellers/bus_driver.h"

#include "ads/ad_handler.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/ui/image.h"
#include "stations/pad_kinds.h"
#include "stations/pad_ring.h"
#include "travellers/bus.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace {
const int kWalk = engine::Animator::ParameterId("Walk");
const int kWave = engine::Animator::ParameterId("Wave");
constexpr const char* kRingTag = "DriverHire";
// The sign's yaw by custom level: 0 on level 0, 75 on level 1, -75 after.
constexpr float kSignYawLevelOne = 75.f;
constexpr float kSignYawLater = -75.f;
}  // namespace

void BusDriver::DeclareFields(engine::Fields<BusDriver>& f) {
    Singleton<BusDriver>::DeclareFields(f);
    f.Field("_LevelPositions", &BusDriver::_LevelPositions)
        .Field("anim", &BusDriver::anim)
        .Field("agent", &BusDriver::agent)
        .Field("_bus", &BusDriver::_bus)
        .Field("_CapsuleCollider", &BusDriver::_CapsuleCollider)
        .Enum("_RvType", &BusDriver::_RvType,
              {{"Driver", RVType::Driver}, {"LuggageHelper", RVType::LuggageHelper}})
        .Field("hireNow", &BusDriver::hireNow)
        .Field("stand", &BusDriver::stand)
        .Field("adTimer", &BusDriver::adTimer)
        .Field("freeText", &BusDriver::freeText)
        .Field("adFreeText", &BusDriver::adFreeText);
}

const LevelPositions* BusDriver::Stand() const {
    const GameManager* gm = GameManager::Instance();
    const int layout = gm ? gm->level : 0;
    // A level without an entry gives null, so callers must test the result. With three entries,
    // levels 0 to 2 pass and 3 fails.
    if (layout < 0 || layout >= static_cast<int>(_LevelPositions.size())) return nullptr;
    return &_LevelPositions[static_cast<size_t>(layout)];
}

void BusDriver::PlaceOnStand() {
    if (const GameManager* gm = GameManager::Instance())
        LevelPositions::Place(transform(), _LevelPositions, gm->level);
    // The lift is added to the position Place has just set, so the two steps cannot be swapped.
    transform().SetPosition(transform().position() + transform().up() * kStandHeight);
}

// ---- waking and start -------------------------------------------------------------

void BusDriver::OnAwake() {
    Singleton<BusDriver>::OnAwake();
    if (agent) agent->SetEnabled(false);
    if (_CapsuleCollider) {
        // Centred at z 1 with radius 1, the hire area runs from z 0 to 2 in his own space, so it
        // lies to one side of him rather than around him.
        _CapsuleCollider->center = engine::Vec3(0.f, 1.f, 1.f);
        _CapsuleCollider->radius = kStandRadius;
    }
    if (hireNow) hireNow->transform().SetLocalScale(engine::Vec3(0.f));
    Tweens::DelayedCall(kFirstSignDelay, [this] { TweenHireNow(); }).SetTarget(object());
}

void BusDriver::OnStart() {
    rvID = kRvId;
    // The handler keeps this callback, so the handle is tested before `this` is touched in case he
    // has been destroyed by then.
    const engine::ObjectHandle self = object().handle();
    if (AdHandler* ads = AdHandler::Instance()) {
        ads->_RvCallback += [this, self](RVType type, const std::string& id) {
            if (self.Alive()) WantRVUnlock(type, id);
        };
    }
    // Read after OnAwake has set the collider, so that ResetBusDriver can undo the walking volume:
    // centre (0, 1, 1) and radius 1.
    if (_CapsuleCollider) {
        triggerRadius = _CapsuleCollider->radius;
        triggerCenter = _CapsuleCollider->center;
    }
    PlaceOnStand();
    Extentions::Show(stand);
    ShowHireLabels();
    const GameManager* gm = GameManager::Instance();
    const int customLevel = gm ? gm->customLevel : 0;
    if (customLevel == 1 && stand && stand->childCount() > 0)
        stand->child(0).transform().SetLocalRotation(engine::kIdentityQuat);
    // Custom levels other than 0 and 1 fall to the last case, so 2 and 5 both give -75.
    if (hireNow) {
        const float yaw = customLevel == 0   ? 0.f
                          : customLevel == 1 ? kSignYawLevelOne
                                             : kSignYawLater;
        hireNow->transform().SetLocalEulerAngles(engine::Vec3(0.f, yaw, 0.f));
    }
}

void BusDriver::ShowHireLabels() {
    // True means the free hire has been spent, so it selects the advert label. An unset key reads
    // as false and offers the free hire.
    const bool advert = SaveStore::GetBool(PrefsKey::IsFreeDriver, false);
    if (advert) {
        Extentions::Hide(freeText);
        Extentions::Show(adFreeText);
    } else {
        Extentions::Show(freeText);
        Extentions::Hide(adFreeText);
    }
}

// ---- the sign ---------------------------------------------------------------------

void BusDriver::TweenHireNow() {
    // One round is a pause of 2 to 4 s, 1 s to pop, 0.75 s of hold and 1 s to shrink, so 4.75 to
    // 6.75 s, and its last callback starts the next. The loop tests only that the sign exists, not
    // whether it is shown or he is hired. A further call from outside would run a second loop on
    // the same sign.
    if (!hireNow) return;
    // The callbacks below capture this reference. It names the transform and not a local, so it
    // holds after the method returns for as long as the sign exists.
    engine::Transform& sign = hireNow->transform();
    const float pause = TAVRIN::Helper::RandomFloat(kSignPauseMin, kSignPauseMax);
    Tweens::Scale(sign, 1.f, kSignSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(pause)
        .SetTarget(object())
        .OnStart([this] {
            if (anim) anim->SetBool(kWave, true);
            Tweens::DelayedCall(kWaveSeconds, [this] {
                if (anim) anim->SetBool(kWave, false);
            }).SetTarget(object());
        })
        .OnComplete([this, &sign] {
            Tweens::Scale(sign, 0.f, kSignSeconds)
                .SetEase(engine::Ease::OutBack)
                .SetDelay(kSignHold)
                .SetTarget(object())
                .OnComplete([this] { TweenHireNow(); });
        });
}

// ---- hiring -----------------------------------------------------------------------

void BusDriver::OnTriggerEnter(engine::Collider& other) {
    if (isUnlock || !other.object().CompareTag("Player") || !adTimer) return;
    PadRing::Start(*adTimer, PadKinds::HelperHire(), kRingTag, [this] { OnRingFull(); });
}

void BusDriver::OnTriggerExit(engine::Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    // There is no isUnlock test here, so leaving cancels the ring in either state. The rules and
    // tag are those given to Start; change them together.
    PadRing::Cancel(adTimer, PadKinds::HelperHire(), kRingTag);
}

void BusDriver::OnRingFull() {
    if (isUnlock) return;
    if (SaveStore::GetBool(PrefsKey::IsFreeDriver, false)) {
        // Showing the advert hires nobody yet. The reward comes back through _RvCallback to
        // WantRVUnlock, and without an AdHandler a full ring does nothing.
        if (AdHandler* ads = AdHandler::Instance()) ads->ShowRewardedAd(rvID, _RvType);
        return;
    }
    // The free hire is spent on disk before it is given: the hire itself
    // does not outlive the run, the spent flag must.
    SaveStore::SetBool(PrefsKey::IsFreeDriver, true);
    SaveStore::Flush();
    Unlock();
}

void BusDriver::WantRVUnlock(RVType _rvType, const std::string& id) {
    // Both type and id must match, which keeps rewards meant for other listeners from hiring him.
    if (_rvType == _RvType && id == rvID) Unlock();
}

void BusDriver::Unlock() {
    // A second reward, or a hire while on shift, changes nothing.
    if (isUnlock) return;
    Extentions::Hide(freeText);
    Extentions::Show(adFreeText);
    Extentions::Hide(stand);
    // The agent must be on before AnimateAgent is called below, which returns at once for a
    // disabled agent.
    if (agent) agent->SetEnabled(true);
    // Places him without the kStandHeight lift, so Warp starts the agent from the plain placement
    // and not from on top of the stand.
    if (const GameManager* gm = GameManager::Instance())
        LevelPositions::Place(transform(), _LevelPositions, gm->level);
    if (agent) agent->Warp(transform().position());
    SaveStore::SetBool(PrefsKey::DriverUnlock, true);
    if (_CapsuleCollider) {
        _CapsuleCollider->center = engine::Vec3(0.f, 1.f, 0.f);
        _CapsuleCollider->radius = kWalkRadius;
    }
    isUnlock = true;
    if (agent && _bus) agent->SetDestination(_bus->transform().position());
    AnimateAgent(true);
    if (_bus) _bus->isDriverComing = true;
    Extentions::Hide(hireNow);
}

// ---- walking ----------------------------------------------------------------------

void BusDriver::AnimateAgent(bool walk) {
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (anim) anim->SetBool(kWalk, walk);
    agent->isStopped = !walk;
}

void BusDriver::GotoInitialPos() {
    const LevelPositions* at = Stand();
    if (!agent || !at || !at->reference) return;
    // This walk ends in a reset only if isReset has been set; otherwise OnUpdate just stops him at
    // the stand.
    agent->SetEnabled(true);
    agent->SetDestination(at->reference->position());
    AnimateAgent(true);
}

void BusDriver::OnUpdate() {
    // While a path is pending the remaining distance does not yet describe the new route, and a
    // small value could pass for arrival.
    if (!agent || !agent->isActiveAndEnabled() || agent->pathPending() ||
        agent->remainingDistance() >= kArrivalDistance)
        return;
    AnimateAgent(false);
    if (!isReset) return;
    isReset = false;
    ResetBusDriver();
}

void BusDriver::ResetBusDriver() {
    Extentions::Show(stand);
    // Switched off before he is moved, so the agent does not steer him while he is put on the
    // raised stand.
    if (agent) agent->SetEnabled(false);
    PlaceOnStand();
    if (hireNow) {
        // Scale 0 lets the sign reappear unseen until its next pop. The loop is not started again
        // here, since it renews itself even while the sign is hidden.
        hireNow->transform().SetLocalScale(engine::Vec3(0.f));
        Extentions::Show(hireNow);
    }
    isUnlock = false;
    isReset = false;
    // Cleared directly because AnimateAgent would return early now that the agent is off.
    if (anim) anim->SetBool(kWalk, false);
    if (_CapsuleCollider) {
        _CapsuleCollider->center = triggerCenter;
        _CapsuleCollider->radius = triggerRadius;
    }
    if (_bus) _bus->isTimeOut = false;
}
