/*
 * Runs a cycle of filling, claiming and paying out. StartTimer starts two tweens of equal length,
 * one for the piles and one for the label, and the label's completion opens the box for a claim. A
 * player who enters starts the ring, the ring asks for the advert, and the reward arrives through
 * the callback registered in OnStart. WantRVUnlock then empties the box, restarts the filling and
 * launches PayOut beside it. The filling's tweens are tied to the box's object and the icon
 * flights to the icons, so neither stops the other.
 */
#include "player/tip_box.h"

#include <cmath>
#include <string>

#include "ads/ad_handler.h"
#include "core/ui_manager.h"
#include "framework/extentions.h"
#include "framework/random_extensions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "stations/pad_kinds.h"
#include "stations/pad_ring.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace {
constexpr float kBurstGather = 1.f;
constexpr float kCreditDelay = 0.25f;
constexpr float kIconFlight = 0.25f;
constexpr const char* kRingTag = "TipBoxRing";
}  // namespace

void TipBox::DeclareFields(engine::Fields<TipBox>& f) {
    Singleton<TipBox>::DeclareFields(f);
    f.Field("timer", &TipBox::timer)
        .Field("moneyText", &TipBox::moneyText)
        .Field("maxMoney", &TipBox::maxMoney)
        .Field("_Collider", &TipBox::_Collider)
        .Field("claimCanvas", &TipBox::claimCanvas)
        .Field("rvTimer", &TipBox::rvTimer)
        .Field("money", &TipBox::money)
        .Field("moneyImage", &TipBox::moneyImage);
}

// Returns the first problem found, or an empty string when there is none. The null test on
// _Collider comes first because the next test dereferences it.
std::string TipBox::SceneDataProblem() const {
    if (!_Collider) return "_Collider is not set: point it at the box's trigger BoxCollider";
    if (&_Collider->object() != &object())
        return "_Collider must be a BoxCollider of the tip box's own object, whose behaviours "
               "hear its notifications";
    if (money.empty()) return "money lists no piles: list the piles that show as the box fills";
    if (timer <= 0.f) return "timer is " + std::to_string(timer) + ": give the seconds to fill";
    if (maxMoney <= 0)
        return "maxMoney is " + std::to_string(maxMoney) + ": give what a claim pays";
    return {};
}

void TipBox::OnStart() {
    // A box that is already full keeps its prompt and volume; otherwise both start off, whatever
    // the scene has them set to.
    if (!full_) {
        _Collider->SetEnabled(false);
        Extentions::Hide(claimCanvas);
    }
    _UIManager = UIManager::Instance();
    // The callback holds a raw `this`, and nothing here unregisters it. The handle is therefore
    // checked first, so a reward that arrives after the box is gone does not touch it.
    const engine::ObjectHandle self = object().handle();
    if (AdHandler* ads = AdHandler::Instance()) {
        ads->_RvCallback += [this, self](RVType type, const std::string& id) {
            if (self.Alive()) WantRVUnlock(type, id);
        };
    } else {
        engine::LogError("TipBox '" + object().path() +
                         "': no AdHandler in the scene, so no claim can be paid; add the "
                         "AdHandler to the level scene");
    }
    moneyImageInitPos.clear();
    for (engine::RectElement* icon : moneyImage) {
        const engine::Vec2 at = icon ? icon->anchoredPosition() : engine::Vec2(0.f);
        moneyImageInitPos.emplace_back(at.x, at.y, 0.f);
    }
}

// ---- filling ----------------------------------------------------------------

void TipBox::ShowPilesUpTo(int index) {
    // Shows every pile from 0 to index, not just the last, so a tween that jumps from 1 to 3
    // within one frame still shows pile 2. An index of -1 or one past the end is harmless.
    for (int i = 0; i <= index && i < static_cast<int>(money.size()); ++i)
        Extentions::Show(money[static_cast<size_t>(i)]);
}

void TipBox::WriteLabel(float amount) {
    if (moneyText)
        moneyText->SetText(std::to_string(static_cast<int>(std::lround(amount))) + "/" +
                           std::to_string(maxMoney));
}

void TipBox::StartTimer() {
    full_ = false;
    // Drops what is left of an earlier filling; otherwise two sets of tweens would write the label
    // and the old completion could mark the box full too early.
    Tweens::KillTarget(object());
    // The tween's getter and setter run after this function has returned, so they share the
    // current value through a shared_ptr instead of a local variable.
    auto pile = std::make_shared<int>(0);
    Tweens::Int([pile] { return *pile; },
                [this, pile](int v) {
                    *pile = v;
                    ShowPilesUpTo(v);
                },
                static_cast<int>(money.size()) - 1, timer)
        .SetEase(engine::Ease::Linear)
        .SetTarget(object());
    auto filled = std::make_shared<float>(0.f);
    WriteLabel(0.f);
    // The float runs linearly and is rounded only for display: with maxMoney 200 and a timer of
    // 60, the label reads "50/200" after 15 seconds.
    Tweens::Float([filled] { return *filled; },
                  [this, filled](float v) {
                      *filled = v;
                      WriteLabel(v);
                  },
                  static_cast<float>(maxMoney), timer)
        .SetEase(engine::Ease::Linear)
        .SetTarget(object())
        .OnComplete([this] {
            full_ = true;
            Extentions::Show(claimCanvas);
            if (_Collider) _Collider->SetEnabled(true);
        });
}

// ---- claiming -----------------------------------------------------------------

void TipBox::OnTriggerEnter(engine::Collider& other) {
    // While isEnter is set, a further enter notification is ignored, so the ring is not started a
    // second time.
    if (!other.object().CompareTag("Player") || isEnter) return;
    isEnter = true;
    if (!rvTimer) return;
    PadRing::Start(*rvTimer, PadKinds::TipBoxClaim(), kRingTag, [] {
        if (AdHandler* ads = AdHandler::Instance())
            ads->ShowRewardedAd(std::string(kAdvertId), RVType::TipBox);
    });
}

void TipBox::OnTriggerExit(engine::Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    isEnter = false;
    // Uses the same image, rules and tag as the start in OnTriggerEnter; the three must stay in
    // step for the right ring to be cancelled.
    PadRing::Cancel(rvTimer, PadKinds::TipBoxClaim(), kRingTag);
}

void TipBox::WantRVUnlock(RVType _rvType, const std::string& rvID) {
    // A reward of another type or another id leaves the box as it is.
    if (_rvType != RVType::TipBox || rvID != kAdvertId) return;
    Extentions::Hide(money);
    if (_Collider) _Collider->SetEnabled(false);
    Extentions::Hide(claimCanvas);
    // Cleared here so that the next full box accepts an entry even if switching the collider off
    // brings no exit notification.
    isEnter = false;
    StartTimer();
    StartRoutine(PayOut());
}

engine::Routine TipBox::PayOut() {
    TAVRIN::RandomExtensions::Shuffle(moneyImage);
    for (engine::RectElement* icon : moneyImage) {
        Extentions::Show(icon);
        co_await engine::NextFrame{};
    }
    co_await Extentions::WaitFor(kBurstGather);

    // Copied so that the delayed credit needs nothing from this box. The call also has no target,
    // so StartTimer's KillTarget on the box cannot cancel the payment.
    const int amount = maxMoney;
    // The delay equals one icon's flight time, so the balance changes at about the moment the
    // first icon lands.
    Tweens::DelayedCall(kCreditDelay, [amount] {
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        ui->GetMoney(amount);
        ui->SetMoney(amount);
    }).SetRealTime(true);
    // One icon sets off per frame, each flying to anchored position zero and hiding on arrival;
    // with ten icons the last leaves nine frames after the first.
    for (engine::RectElement* icon : moneyImage) {
        if (icon) {
            engine::RectElement* element = icon;
            Tweens::Vector2([element] { return element->anchoredPosition(); },
                            [element](const engine::Vec2& v) { element->SetAnchoredPosition(v); },
                            engine::Vec2(0.f), kIconFlight)
                .SetEase(engine::Ease::InBack)
                .SetTarget(element->object())
                .OnComplete([element] { Extentions::Hide(element); });
        }
        co_await engine::NextFrame{};
    }
    co_await Extentions::WaitFor(kBurstGather);

    for (size_t i = 0; i < moneyImage.size(); ++i) {
        engine::RectElement* icon = moneyImage[i];
        if (!icon) continue;
        Extentions::Hide(icon);
        // The flight is stopped before the position is reset, since a tween still running would
        // overwrite it on its next step.
        Tweens::KillTarget(icon->object());
        const engine::Vec3 rest =
            i < moneyImageInitPos.size() ? moneyImageInitPos[i] : engine::Vec3(0.f);
        icon->SetAnchoredPosition({rest.x, rest.y});
    }
}
