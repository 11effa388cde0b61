#include "stations/unlock_pad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ads/ad_handler.h"
#include "core/game_manager.h"
#include "core/ui_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/sound_constants.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using engine::Tweens;
using TAVRIN::Extentions;
using TAVRIN::SoundConstants;

namespace {

// The angle in degrees between two directions; 0 when either is (nearly) zero.
float AngleBetween(const engine::Vec3& from, const engine::Vec3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.f;
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.f, 1.f);
    return glm::degrees(std::acos(cosine));
}

bool Inside(const engine::BoxCollider* volume, const engine::Vec3& point) {
    return volume && volume->bounds().Contains(point);
}

}  // namespace

UnlockPad::UnlockPad(const UnlockPad& other)
    : InstanceMono(other),
      isLock(other.isLock),
      unlockMoney(other.unlockMoney),
      unlockMoneyText(other.unlockMoneyText),
      trigger(other.trigger),
      adTrigger(other.adTrigger),
      directionCube(other.directionCube),
      moneyTimer(other.moneyTimer),
      adTimer(other.adTimer),
      isAlsoRv(other.isAlsoRv),
      confetti(other.confetti),
      prefsName(other.prefsName) {}

bool UnlockPad::advertCapable() const {
    return rules().advert && isAlsoRv && adTrigger;
}

bool UnlockPad::IsPlayer(const engine::Collider& other) const {
    return other.object().CompareTag("Player");
}

int UnlockPad::balance() const {
    return _uiManager ? _uiManager->money : 0;
}

void UnlockPad::SetBalance(int value) {
    if (_uiManager) _uiManager->money = value;
}

// ---- load and save -------------------------------------------------------

void UnlockPad::OnStart() {
    InstanceMono::OnStart();
    LoadData();
}

void UnlockPad::LoadData() {
    const engine::ObjectHandle self = object().handle();
    if (_adManager) {
        _adManager->_RvCallback += [this, self](RVType type, const std::string& id) {
            if (self.Alive()) WantRVUnlock(type, id);
        };
    }
    if (_gameManager) {
        _gameManager->_SaveData += [this, self] {
            if (self.Alive()) SaveData();
        };
    } else {
        engine::LogError("UnlockPad '" + object().path() +
                         "': no GameManager in the scene, so the pad can neither load nor save "
                         "its record; add the GameManager to the level scene");
    }
    if (isAlsoRv && !rules().advert)
        engine::LogError("UnlockPad '" + object().path() +
                         "': isAlsoRv is set but this kind of station offers no adverts; clear "
                         "isAlsoRv in the scene");
    else if (isAlsoRv && !adTrigger)
        engine::LogError("UnlockPad '" + object().path() +
                         "': isAlsoRv is set but adTrigger is not; point adTrigger at the advert "
                         "half's BoxCollider on the station's object");
    isReadyUnlock = false;

    ReadRecord(_gameManager ? _gameManager->GetJson(SaveKey()) : std::string());
    if (isLock) {
        Extentions::Show(LockedModel());
        Extentions::Hide(UnlockedModel());
        if (unlockMoneyText) unlockMoneyText->SetText(std::to_string(unlockMoney));
        if (trigger) trigger->SetEnabled(true);
    } else {
        UnlockStep();
    }
    dontWantRV = !isAlsoRv;
}

void UnlockPad::SaveData() {
    if (_gameManager) _gameManager->SetJson(SaveKey(), WriteRecord());
}

void UnlockPad::WantRVUnlock(RVType _rvType, const std::string& rvID) {
    if (_rvType != rules().rvType || rvID != AdvertId()) return;
    if (rules().rewardNeedsLock && !isLock) return;
    Unlock(false);
}

// ---- entering -------------------------------------------------------------

void UnlockPad::OnTriggerEnter(engine::Collider& other) {
    if (isLock && IsPlayer(other)) Enter(other);
}

void UnlockPad::Enter(engine::Collider& other) {
    comesWithoutMoney_ = isLock && balance() <= 0;
    if (rules().noticeOnEveryEntry && _uiManager) {
        Tweens::DelayedCall(_uiManager->unlockDelay, [this] { ShowNoMoneyNotice(); })
            .SetId(kIsReadyUnlockTag)
            .SetTarget(object());
    }
    const bool advert = advertCapable();
    if (unlockMoney <= 0 || !(balance() > 0 || advert)) return;

    if (advert) {
        isReadyUnlock = false;
        dontWantRV = false;
        closestPoint = other.object().transform().position() + engine::kUp;
        StartRing(ChooseSide(other.object().transform().position()));
    } else if (_uiManager) {
        Tweens::DelayedCall(_uiManager->unlockDelay,
                            [this] {
                                if (!rules().noticeOnEveryEntry) ShowNoMoneyNotice();
                                isReadyUnlock = true;
                            })
            .SetId(kIsReadyUnlockTag)
            .SetTarget(object());
    }

    const int money = balance();
    _diff = money - unlockMoney;
    _priceDiff = 0;
    if (_diff < 0) {
        _priceDiff = unlockMoney - money;
        _diff = 0;
    }
    _frameCount = 0;
    _moneyDeductor = 1;
    switch (rules().entryRamp) {
        case PadEntryRamp::None:
            break;
        case PadEntryRamp::SmallAmount:
            RestartRamp(true);
            break;
        case PadEntryRamp::LargeAmount:
            RestartRamp(false);
            break;
    }
}

UnlockPad::Side UnlockPad::ChooseSide(const engine::Vec3& playerPosition) {
    if (Inside(adTrigger, closestPoint)) {
        triggerCount = 0;
        return Side::Advert;
    }
    if (Inside(trigger, closestPoint)) {
        triggerCount = 0;
        return Side::Money;
    }
    Side byAngle = Side::Money;
    if (directionCube) {
        const engine::Vec3 cube = directionCube->position();
        const engine::Vec3 flat{playerPosition.x, cube.y, playerPosition.z};
        engine::Vec3 dir = flat - cube;
        const float length = glm::length(dir);
        dir = length > 1e-5f ? dir / length : engine::Vec3(0);
        if (AngleBetween(dir, directionCube->forward()) >= 90.f) byAngle = Side::Advert;
    }
    Side chosen = col;
    if (triggerCount == 0)
        chosen = byAngle;
    else if (triggerCount == 1)
        chosen = byAngle == Side::Money ? Side::Advert : Side::Money;
    if (chosen == Side::None) chosen = byAngle;
    ++triggerCount;
    return chosen;
}

// ---- rings ------------------------------------------------------------------

engine::Image* UnlockPad::Ring(Side side) const {
    return side == Side::Money ? moneyTimer : side == Side::Advert ? adTimer : nullptr;
}

void UnlockPad::CancelRing(Side side) {
    engine::Image* ring = Ring(side);
    if (rules().rings == PadRings::PerImage) {
        // The ring's own OnKill empties it.
        if (ring) Tweens::KillTarget(ring->object());
        return;
    }
    Tweens::Kill(side == Side::Money ? kMoneyTimerTag : kAdTimerTag);
    if (ring && rules().emptyCancelledRing) ring->SetFillAmount(0.f);
}

void UnlockPad::StartRing(Side side) {
    const Side otherSide = side == Side::Money ? Side::Advert : Side::Money;
    if (engine::Image* otherRing = Ring(otherSide)) otherRing->SetFillAmount(0.f);
    CancelRing(otherSide);
    col = side;

    engine::Image* ring = Ring(side);
    if (!ring) {
        engine::LogError("UnlockPad '" + object().path() + "': the " +
                         (side == Side::Money ? "moneyTimer" : "adTimer") +
                         " ring is not set; point it at the side's radial Image");
        return;
    }
    if (rules().rings == PadRings::PerImage) Tweens::KillTarget(ring->object());
    ring->SetFillAmount(0.f);
    engine::TweenHandle fill =
        Tweens::Float([ring] { return ring->fillAmount(); },
                      [ring](float v) { ring->SetFillAmount(v); }, 1.f, kRingSeconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(ring->object());
    if (rules().rings == PadRings::PerImage)
        fill.OnKill([ring] { ring->SetFillAmount(0.f); });
    else
        fill.SetId(side == Side::Money ? kMoneyTimerTag : kAdTimerTag);
    if (side == Side::Money) {
        fill.OnComplete([this] { OnMoneyRingFull(); });
    } else {
        fill.OnComplete([this] {
            if (_adManager)
                _adManager->ShowRewardedAd(AdvertId(), rules().rvType);
            else
                engine::LogError("UnlockPad '" + object().path() +
                                 "': no AdHandler in the scene, so no advert can be asked for; "
                                 "add the AdHandler to the level scene");
        });
    }
}

void UnlockPad::OnMoneyRingFull() {
    ShowNoMoneyNotice();
    isReadyUnlock = true;
    dontWantRV = true;
    RestartRamp(false);
}

void UnlockPad::RestartRamp(bool smallAmount) {
    if (!_uiManager) return;
    Tweens::Kill(kUnlockSpeedTag);
    _uiManager->UnlockSpeed(smallAmount);
}

void UnlockPad::ShowNoMoneyNotice() {
    if (comesWithoutMoney_ && _uiManager) _uiManager->ShowNotification(kNotEnoughMoney);
}

// ---- paying -----------------------------------------------------------------

void UnlockPad::OnTriggerStay(engine::Collider& other) {
    if (isLock && IsPlayer(other)) PaymentTick();
}

void UnlockPad::PaymentTick() {
    if (rules().correction != PadCorrection::None && balance() <= 0 && unlockMoney > 0 &&
        !isAdjust && (dontWantRV || !rules().correctionNeedsGate)) {
        isAdjust = true;
        unlockMoney += std::abs(balance());
        SetBalance(0);
        WriteLabels();
    }
    if (!(balance() > 0 && unlockMoney > 0 && isReadyUnlock && (dontWantRV || !rules().moneyGate)))
        return;
    if (rules().correction == PadCorrection::EveryTick) isAdjust = false;
    if (unlockMoney % 5 == 0 && _audioManager) _audioManager->Play(SoundConstants::Clip_DashUp);

    if (rules().payment == PadPaymentRule::Stepped)
        SteppedTick();
    else
        RampTick();
    WriteLabels();
    if (unlockMoney <= 0) Unlock(true);
}

void UnlockPad::SteppedTick() {
    unlockMoney -= _moneyDeductor;
    if (unlockMoney < _priceDiff) {
        unlockMoney = _priceDiff;
        SetBalance(_diff);
    } else {
        SetBalance(std::max(balance() - _moneyDeductor, _diff));
    }
    if (++_frameCount == 3) {
        _frameCount = 0;
        ++_moneyDeductor;
    }
}

void UnlockPad::RampTick() {
    // Overshoot below zero is left for the negative-balance correction.
    const int step = _uiManager->unlockSpeed;
    _uiManager->UnlockMoney();
    unlockMoney -= step;
}

void UnlockPad::WriteLabels() {
    if (unlockMoneyText) unlockMoneyText->SetText(std::to_string(unlockMoney));
    if (_uiManager && _uiManager->moneyText)
        _uiManager->moneyText->SetText(Extentions::Abbreviate(balance()));
}

// ---- leaving ----------------------------------------------------------------

void UnlockPad::OnTriggerExit(engine::Collider& other) {
    if (isLock && IsPlayer(other)) Leave(other);
}

void UnlockPad::Leave(engine::Collider& other) {
    Tweens::Kill(kUnlockSpeedTag);
    Tweens::Kill(kIsReadyUnlockTag);
    isReadyUnlock = false;
    if (advertCapable()) {
        closestPoint = other.object().transform().position() + engine::kUp;
        if (triggerCount > 0) --triggerCount;
        if (triggerCount == 0) {
            if (Inside(adTrigger, closestPoint)) {
                CancelRing(Side::Money);
            } else if (Inside(trigger, closestPoint)) {
                CancelRing(Side::Advert);
            } else {
                CancelRing(Side::Money);
                CancelRing(Side::Advert);
            }
        }
    }
    dontWantRV = !isAlsoRv;
}

// ---- unlocking --------------------------------------------------------------

void UnlockPad::Unlock(bool paid) {
    if (_uiManager && _uiManager->moneyText)
        _uiManager->moneyText->SetText(Extentions::Abbreviate(balance()));
    if (_audioManager) {
        _audioManager->Play(SoundConstants::Clip_Unlock);
        _audioManager->OnVibrate(engine::HapticKind::Selection);
    }
    if (rules().clearLockAtUnlock) isLock = false;

    engine::ParticleSystem* burst = confetti;
    if (!burst && _gameManager) burst = _gameManager->confetti;
    if (burst) {
        engine::Vec3 at = burst->transform().position();
        const engine::Vec3 here = transform().position();
        if (rules().confettiAxis == PadConfettiAxis::X)
            at.x = here.x;
        else
            at.z = here.z;
        burst->transform().SetPosition(at);
        burst->Play();
    }
    if (paid) PushPlayer();

    // Owed from this moment: a save before the report must count it too.
    const int report =
        _gameManager ? _gameManager->OweUnlockReport(object(), [this] { return UnlockName(); }) : 0;
    engine::SceneObject* model = UnlockedModel();
    auto reveal = [this, report] {
        UnlockStep();
        Tweens::DelayedCall(kReportDelay, [this, report] {
            if (_gameManager) _gameManager->PayUnlockReport(report);
        }).SetTarget(object());
    };
    if (!model) {
        reveal();
        return;
    }
    const engine::Vec3 full = model->transform().localScale();
    model->transform().SetLocalScale(engine::Vec3(0));
    Tweens::Scale(model->transform(), full, kPopSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(*model)
        .OnStart(reveal);
}
