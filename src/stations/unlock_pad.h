#pragma once
// UnlockPad: the one unlock-pad mechanism every pad-bearing station shares.
// A locked station lies behind a floor pad with its remaining price on it.
// While the player stands on the pad the price is paid from the balance
// (UIManager.money), one tick per physics step; an advert-capable pad has a
// second half whose 1.5 s ring asks for a rewarded advert instead. At zero
// (or on the matching reward, taken only while the station is locked) the
// station unlocks: sound, haptic, confetti, the player pushed off, the
// unlocked model's pop, the station's own unlock step, the guide line
// hidden and the unlock reported to the game manager, each when the
// station's kind says (PadRules; the game's kinds are in pad_kinds.h). The
// state is loaded at start and saved on every save event, as a record or as
// one lock key, as the kind says; a station that is unlocking already counts
// as unlocked in what is saved.
//
// Pads belong to a layout (`layout`, set in the scene); a pad of the layout
// that is not running takes nothing. The pad's volumes (`trigger`,
// `adTrigger`) must be colliders of the station's own object, since trigger
// notifications reach the behaviours of the collider's object; the station's
// other volumes (service spot, picking area...) fire on the same object, and
// OnVolumeEnter/Stay/Exit tell the station which one it was.
//
// Stations derive from it (through ComponentOf), name their kind in rules()
// and supply the record, the save key, the models, the unlock name and their
// unlock step; the small hooks below let a kind add its own steps. A scene
// that leaves out a part the pad needs does not load (SceneDataProblem).
// Everything referred to here belongs to the scene.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/json_helper.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "stations/instance_mono.h"
#include "stations/unlock_pad_rules.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

class UnlockPad : public InstanceMono {
public:
    // Shared tags: cancelling one cancels it on every pad.
    static constexpr const char* kUnlockSpeedTag = "UnlockSpeed";
    static constexpr const char* kIsReadyUnlockTag = "IsReadyUnlock";
    static constexpr const char* kMoneyTimerTag = "MoneyTimer";
    static constexpr const char* kAdTimerTag = "AdTimer";
    static constexpr const char* kNotEnoughMoney = "Not Enough Money";
    static constexpr float kPopSeconds = 0.7f;
    // Every layout.
    static constexpr int kAnyLayout = -1;

    // Which ring was started last.
    enum class Side { None, Money, Advert };

    bool isLock = true;
    int unlockMoney = 0;
    engine::Text* unlockMoneyText = nullptr;
    // The pad's volume; on advert-capable pads the money side.
    engine::BoxCollider* trigger = nullptr;
    engine::BoxCollider* adTrigger = nullptr;
    // Reference point and forward axis (toward the money side) for choosing a
    // side when the player's point is in neither half.
    engine::Transform* directionCube = nullptr;
    engine::Image* moneyTimer = nullptr;
    engine::Image* adTimer = nullptr;
    bool isAlsoRv = false;
    bool dontWantRV = true;
    bool isReadyUnlock = false;
    bool isAdjust = false;
    int _diff = 0;
    int _priceDiff = 0;
    int _frameCount = 0;
    int _moneyDeductor = 1;
    engine::Vec3 closestPoint{0};
    Side col = Side::None;
    int triggerCount = 0;
    // Played at unlock; the game manager's shared burst when not set.
    engine::ParticleSystem* confetti = nullptr;
    // The station's identity in save keys and advert requests ("CheckIn_1").
    std::string prefsName;
    // The layout (0 departures, 1 arrivals) the station stands in.
    int layout = kAnyLayout;
    // The push's target coordinate when the kind takes it from the scene.
    float pushTo = 0;
    // The push moves the player when its z lies at or beyond either bound
    // (Player::SecurityScannerMove).
    float pushMin = 0;
    float pushMax = 0;

    // How this kind of station's pad deviates from the common mechanism.
    virtual const PadRules& rules() const = 0;
    // isAlsoRv on a kind that offers adverts, with an advert half to stand on.
    bool advertCapable() const;
    // The id sent with this pad's rewarded requests.
    virtual std::string AdvertId() const { return prefsName; }
    // The unlock sequence has started and the station is not yet open.
    bool unlocking() const { return unlocking_; }
    // What is saved as the lock: an unlocking station is saved open.
    bool savedLock() const { return isLock && !unlocking_; }
    // Whether the running layout is this pad's.
    bool inRunningLayout() const;

    // The handler of AdHandler._RvCallback: unlocks on this pad's own pair,
    // while the station is still locked.
    void WantRVUnlock(RVType _rvType, const std::string& rvID);
    void LoadData();
    void SaveData();

    void OnStart() override;
    void OnVolumeEnter(engine::Collider& volume, engine::Collider& other) override;
    void OnVolumeStay(engine::Collider& volume, engine::Collider& other) override;
    void OnVolumeExit(engine::Collider& volume, engine::Collider& other) override;
    std::string SceneDataProblem() const override;

    template <class F>
    static void DeclareFields(F& f) {
        f.Field("unlockMoneyText", &UnlockPad::unlockMoneyText)
            .Field("trigger", &UnlockPad::trigger)
            .Field("adTrigger", &UnlockPad::adTrigger)
            .Field("directionCube", &UnlockPad::directionCube)
            .Field("moneyTimer", &UnlockPad::moneyTimer)
            .Field("adTimer", &UnlockPad::adTimer)
            .Field("isAlsoRv", &UnlockPad::isAlsoRv)
            .Field("confetti", &UnlockPad::confetti)
            .Field("prefsName", &UnlockPad::prefsName)
            .Field("layout", &UnlockPad::layout)
            .Field("pushTo", &UnlockPad::pushTo)
            .Field("pushMin", &UnlockPad::pushMin)
            .Field("pushMax", &UnlockPad::pushMax);
    }

protected:
    UnlockPad() = default;
    // Copies carry settings; life-cycle state starts afresh.
    UnlockPad(const UnlockPad& other);

    // ---- the station's part ----
    virtual std::string SaveKey() const = 0;
    // Replaces the scene's record by `savedText` when it is not empty, then
    // copies it into the pad (ReadUnlockRecord does the common fields). A
    // kind kept as a lock key gets an empty text and copies its scene price.
    virtual void ReadRecord(std::string_view savedText) = 0;
    // The record as pretty-printed JSON, with the pad's state copied in.
    virtual std::string WriteRecord() = 0;
    // The station's unlock step: in the unlock sequence, and at start when
    // loaded unlocked (then without sound, pop or report).
    virtual void UnlockStep() = 0;
    // What GameManager.UnlockingObjects is told, read when it is told.
    virtual std::string UnlockName() const = 0;
    // The model that pops up at unlock, and the one shown while locked.
    virtual engine::SceneObject* UnlockedModel() const = 0;
    virtual engine::SceneObject* LockedModel() const = 0;

    // ---- hooks: a kind's own steps, all empty by default ----
    // The player entered and the visit's floors are set (a lounge's ramp
    // value, a duty-free shop's initial money).
    virtual void OnPadEnter() {}
    // After each payment tick, labels written (a lounge's tutorial price).
    virtual void OnPaymentTick() {}
    // First of the unlock sequence, on both roads.
    virtual void OnUnlockStart(bool /*paid*/) {}
    // When the pop starts, the models swapped, before the unlock step.
    virtual void OnPopStart() {}
    // Right after the unlock was reported.
    virtual void OnReported() {}
    // Moves the player off the pad as the rules say; `paid` tells the road.
    virtual void PushPlayer(bool paid);
    // Moves the player to `value` along `axis`, the other coordinates kept.
    void PushPlayerAlong(PadAxis axis, float value);

    template <class R>
    void ReadUnlockRecord(std::string_view savedText, R& record) {
        const int price = record.unlockMoney;
        if (!savedText.empty()) TAVRIN::JsonHelper::FromJson(savedText, record);
        // A locked pad with nothing left to pay could never open.
        if (record.isLock && record.unlockMoney < 1 && price >= 1) {
            engine::LogWarning("the saved record " + SaveKey() + " is locked with " +
                               std::to_string(record.unlockMoney) +
                               " left to pay; it reads as the full price " + std::to_string(price));
            record.unlockMoney = price;
        }
        unlockMoney = record.unlockMoney;
        isLock = record.isLock;
    }
    template <class R>
    std::string WriteUnlockRecord(R& record) const {
        record.unlockMoney = unlockMoney;
        record.isLock = savedLock();
        return TAVRIN::JsonHelper::ToJson(record, true);
    }

    // The unlock sequence shared by the paid road and the advert road.
    void Unlock(bool paid);
    bool IsPlayer(const engine::Collider& other) const;
    // `trigger` or an advert pad's `adTrigger`.
    bool IsPadVolume(const engine::Collider& volume) const;

private:
    void Enter(engine::Collider& other);
    void PaymentTick();
    void SteppedTick();
    void RampTick();
    void Leave(engine::Collider& other);
    // Whether the pad reacts to the player now.
    bool Listening(const engine::Collider& volume, const engine::Collider& other) const;
    Side ChooseSide(const engine::Vec3& playerPosition);
    void StartRing(Side side);
    void CancelRing(Side side);
    engine::Image* Ring(Side side) const;
    static const char* RingTag(Side side);
    void OnMoneyRingFull();
    void RestartRamp(bool smallAmount);
    void ShowNoMoneyNotice();
    void WriteLabels();
    int balance() const;
    void SetBalance(int value);
    void PlaceConfetti();
    void PopStarted(bool paid);
    void RunUnlockStep();
    void Report(bool paid);
    void HideGuide(bool paid, PadGuideAt at) const;
    // `fn` after `seconds` on `clock`, dying with the station's object.
    void After(float seconds, PadClock clock, std::function<void()> fn);

    bool comesWithoutMoney_ = false;
    bool unlocking_ = false;
    // This unlock's report, owed to the game manager until made.
    int owedReport_ = 0;
    // The physics step that took the last payment tick: one tick per step,
    // whichever of the pad's volumes the player stands in.
    uint64_t lastTickStep_ = ~uint64_t{0};
};
