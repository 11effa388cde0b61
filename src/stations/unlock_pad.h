#pragma once
// UnlockPad: the one unlock-pad mechanism every pad-bearing station shares.
// A locked station lies behind a floor pad with its remaining price on it.
// While the player stands on the pad the price is paid from the balance
// (UIManager.money), one tick per physics step; an advert-capable pad has a
// second half whose 1.5 s ring asks for a rewarded advert instead. At zero
// (or on the matching reward) the station unlocks: sound, haptic, confetti,
// its unlocked model pops up, its own unlock step runs, and 1 s later the
// game manager counts the unlock. The price and locked state are loaded
// from the station's record at start and saved on every save event.
//
// Stations derive from it (through ComponentOf) and name their PadRules;
// they supply the record, the save key, the models, the unlock name and
// their unlock step. The pad's volumes (`trigger`, `adTrigger`) must sit on
// the station's own object, since trigger notifications reach the
// behaviours of the collider's object. Everything referred to here belongs
// to the scene.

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
    static constexpr float kRingSeconds = 1.5f;
    static constexpr float kPopSeconds = 0.7f;
    static constexpr float kReportDelay = 1.f;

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

    // How this kind of station's pad deviates from the common mechanism.
    virtual const PadRules& rules() const = 0;
    // isAlsoRv on a class that offers adverts, with an advert half to stand on.
    bool advertCapable() const;
    // The id sent with this pad's rewarded requests.
    virtual std::string AdvertId() const { return prefsName; }

    // The handler of AdHandler._RvCallback: unlocks on this pad's own pair.
    void WantRVUnlock(RVType _rvType, const std::string& rvID);
    void LoadData();
    void SaveData();

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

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
            .Field("prefsName", &UnlockPad::prefsName);
    }

protected:
    UnlockPad() = default;
    // Copies carry settings; life-cycle state starts afresh.
    UnlockPad(const UnlockPad& other);

    // The station's part.
    virtual std::string SaveKey() const = 0;
    // Replaces the scene's record by `savedText` when it is not empty, then
    // copies it into the pad (ReadUnlockRecord does the common fields).
    virtual void ReadRecord(std::string_view savedText) = 0;
    // The record as pretty-printed JSON, with the pad's state copied in.
    virtual std::string WriteRecord() = 0;
    // The station's unlock step: at unlock, and at start when loaded unlocked.
    virtual void UnlockStep() = 0;
    // What GameManager.UnlockingObjects is told, read when it is told.
    virtual std::string UnlockName() const = 0;
    // The model that pops up at unlock, and the one shown while locked.
    virtual engine::SceneObject* UnlockedModel() const = 0;
    virtual engine::SceneObject* LockedModel() const = 0;
    // A paid unlock may push the player off the pad.
    virtual void PushPlayer() {}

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
        record.isLock = isLock;
        return TAVRIN::JsonHelper::ToJson(record, true);
    }

    // The unlock sequence shared by the paid road and the advert road.
    void Unlock(bool paid);
    bool IsPlayer(const engine::Collider& other) const;

private:
    void Enter(engine::Collider& other);
    void PaymentTick();
    void SteppedTick();
    void RampTick();
    void Leave(engine::Collider& other);
    Side ChooseSide(const engine::Vec3& playerPosition);
    void StartRing(Side side);
    void CancelRing(Side side);
    engine::Image* Ring(Side side) const;
    void OnMoneyRingFull();
    void RestartRamp(bool smallAmount);
    void ShowNoMoneyNotice();
    void WriteLabels();
    int balance() const;
    void SetBalance(int value);

    bool comesWithoutMoney_ = false;
};
