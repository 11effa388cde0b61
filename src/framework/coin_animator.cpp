/*
 * Plays bursts of UI coins that fly to a destination and shake it as they land. Waking up settles
 * the canvas, the coin source and the size of the spawn area, so it has to run before a burst.
 * AnimateCoins then makes sure there is a coin to clone, refreshes the area's centre and starts
 * one routine for the chosen mode. The routines pace the clones, a tween carries each one, and its
 * completion destroys the coin and punches the destination's scale. Bursts may overlap, and they
 * share the area, the in-flight count and the single shake.
 */
#include "framework/coin_animator.h"

#include "framework/extentions.h"
#include "framework/helper.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/sprite_library.h"

namespace TAVRIN {

// Width and Height are left out because OnAwake computes them.
void CoinAnimator::DeclareFields(engine::Fields<CoinAnimator>& f) {
    Singleton<CoinAnimator>::DeclareFields(f);
    f.Enum("_coinSimulationType", &CoinAnimator::_coinSimulationType,
           {{"Linear", CoinSimulationType::Linear},
            {"Crowd", CoinSimulationType::Crowd},
            {"Both", CoinSimulationType::Both}})
        .Field("_amount", &CoinAnimator::_amount)
        .Field("_delay", &CoinAnimator::_delay)
        .Field("_timeToReachDestination", &CoinAnimator::_timeToReachDestination)
        .Field("_shakeAmount", &CoinAnimator::_shakeAmount)
        .Field("_ignoreTimeScale", &CoinAnimator::_ignoreTimeScale)
        .Field("_useTemplate", &CoinAnimator::_useTemplate)
        .Field("_coinTemplate", &CoinAnimator::_coinTemplate)
        .Field("_coinSprite", &CoinAnimator::_coinSprite)
        .Field("_useDefaultSize", &CoinAnimator::_useDefaultSize)
        .Field("_size", &CoinAnimator::_size)
        .Field("_canvas", &CoinAnimator::_canvas)
        .Field("_origin", &CoinAnimator::_origin)
        .Field("_destination", &CoinAnimator::_destination)
        .Field("_customArea", &CoinAnimator::_customArea)
        .Field("_useCustomArea", &CoinAnimator::_useCustomArea)
        .Field("_shouldBeInsideTheArea", &CoinAnimator::_shouldBeInsideTheArea);
}

// With a template, its element's size wins and `_useDefaultSize` has no say. Without one, the
// sprite's pixel size is used if asked for and found. `_size` is the fallback on both paths.
engine::Vec2 CoinAnimator::CoinSize() const {
    if (_useTemplate) {
        const auto* r =
            _coinTemplate ? _coinTemplate->GetComponent<engine::RectElement>() : nullptr;
        return r ? r->sizeDelta() : _size;
    }
    if (_useDefaultSize && world())
        if (auto* overlay = world()->GetSubsystem<engine::Overlay>())
            if (auto px = overlay->sprites().SizeOf(_coinSprite))
                return {static_cast<float>(px->width), static_cast<float>(px->height)};
    return _size;
}

void CoinAnimator::OnAwake() {
    Singleton<CoinAnimator>::OnAwake();
    if (!_canvas) {
        // Its own canvas, the one it sits under, else the scene's first.
        const auto* rect = object().GetComponent<engine::RectElement>();
        if (auto* own = object().GetComponent<engine::Canvas>()) {
            _canvas = &own->object();
        } else if (engine::Canvas* above = rect ? rect->canvas() : nullptr) {
            _canvas = &above->object();
        } else if (auto* any = world()->FindBehaviour<engine::Canvas>()) {
            _canvas = &any->object();
        } else {
            engine::LogError("Please drag the main canvas of the scene to _canvas.");
        }
    }
    // A missing template disables the component and leaves before the area is measured, whereas an
    // empty sprite name is only logged and set-up goes on.
    if (_useTemplate) {
        if (!_coinTemplate) {
            engine::LogError(
                "CoinAnimator: _useTemplate is set but _coinTemplate is empty; name the coin "
                "template or clear _useTemplate");
            SetEnabled(false);
            return;
        }
        coin_ = _coinTemplate;
    } else if (_coinSprite.empty()) {
        engine::LogError("Coin Sprite is empty.");
    }
    if (_useCustomArea) {
        if (!_customArea) {
            engine::LogError("You want to use custom area but the area field is empty.");
            SetEnabled(false);
            return;
        }
        // The size is taken once, here, while the centre is read again for each burst. An area
        // resized later keeps its old spawn range but follows its new position.
        const engine::Vec2 size = _customArea->canvasRect().size();
        Width = size.x;
        Height = size.y;
    } else if (_canvas) {
        const auto* canvas = _canvas->GetComponent<engine::Canvas>();
        const engine::Vec2 size = canvas ? canvas->referenceSize() : engine::Canvas::kReferenceSize;
        Width = size.x;
        Height = size.y;
    }
    if (_shouldBeInsideTheArea) {
        // A 100 x 100 coin in a 1920 x 1080 area leaves 1820 x 980 for coin centres. A coin larger
        // than the area clamps that side to 0, so coins line up on the centre instead of getting a
        // negative range.
        const engine::Vec2 coin = CoinSize();
        Width = std::max(0.f, Width - coin.x);
        Height = std::max(0.f, Height - coin.y);
    }
}

engine::SceneObject* CoinAnimator::CoinImage() {
    // In template mode this never falls back to the sprite: a null template gives null, which
    // makes AnimateCoins stop.
    if (coin_ || _useTemplate) return coin_;
    // Built on first use rather than while the scene wakes.
    engine::SceneObject& o = world()->CreateObject("CoinImage", _canvas);
    // The master stays hidden because it is only a source for clones; NewCoin activates each
    // clone.
    o.SetActive(false);
    o.AddComponent<engine::RectElement>().SetSize(CoinSize());
    o.AddComponent<engine::Image>().SetSprite(_coinSprite);
    coin_ = &o;
    return coin_;
}

// Does not stop a burst that is already running. Both then read the same `areaCentre_`, so a new
// call also moves the spawn point of the coins the earlier burst has still to create.
void CoinAnimator::AnimateCoins() {
    if (!enabled() || !CoinImage() || !_destination) {
        if (!_destination)
            engine::LogError("CoinAnimator: _destination is empty; name where the coins fly to");
        return;
    }
    // The area follows its element, wherever the layout has put it by now.
    if (_useCustomArea && _customArea) {
        areaCentre_ = _customArea->canvasRect().center();
    } else if (const auto* canvas = _canvas ? _canvas->GetComponent<engine::Canvas>() : nullptr) {
        areaCentre_ = canvas->rect().center();
    }
    switch (_coinSimulationType) {
        case CoinSimulationType::Linear:
            StartRoutine(LinearBurst());
            break;
        case CoinSimulationType::Crowd:
            StartRoutine(CrowdBurst(false));
            break;
        case CoinSimulationType::Both:
            StartRoutine(CrowdBurst(true));
            break;
    }
}

// Send passes the same flag to its tweens, so the spacing of coins and their flight run on one
// clock.
engine::Routine CoinAnimator::Wait(float seconds) const {
    if (_ignoreTimeScale) {
        co_await engine::RealSeconds(seconds);
    } else {
        co_await engine::Seconds(seconds);
    }
}

// `_origin` is looked up for each coin, so a moving origin is followed. With the defaults (10
// coins, 0.2 s) coins appear at about 0, 0.2 and so on up to 1.8 s, each landing roughly as the
// next appears.
engine::Routine CoinAnimator::LinearBurst() {
    for (int i = 0; i < _amount; ++i) {
        if (engine::SceneObject* coin = NewCoin(CanvasPointOf(_origin))) Send(*coin, 0.f);
        co_await Wait(_delay);
    }
}

engine::Routine CoinAnimator::CrowdBurst(bool sendEach) {
    // Handles, not pointers: a waiting coin may be destroyed before the group leaves, and its
    // handle then yields null and is skipped.
    std::vector<engine::ObjectHandle> coins;
    for (int i = 0; i < _amount; ++i) {
        if (engine::SceneObject* coin = NewCoin(RandomAreaPoint())) {
            if (sendEach) {
                // The wait is handed to the tween as a start delay, so the loop can go on creating
                // coins meanwhile.
                Send(*coin, _delay);
            } else {
                coins.push_back(coin->handle());
            }
        }
        co_await Wait(_delay);
    }
    if (sendEach) co_return;
    // The loop has already waited `_delay` after the last coin. With the defaults the group leaves
    // at about 10 * 0.2 + 1 = 3 s and lands at 3.2 s, which is what Delay() returns.
    co_await Wait(kCrowdPause);
    for (const engine::ObjectHandle& h : coins)
        if (engine::SceneObject* coin = h.Get()) Send(*coin, 0.f);
}

engine::Vec2 CoinAnimator::RandomAreaPoint() const {
    return areaCentre_ + engine::Vec2(Helper::RandomFloat(-Width * 0.5f, Width * 0.5f),
                                      Helper::RandomFloat(-Height * 0.5f, Height * 0.5f));
}

// An unset origin, or one without a RectElement, makes coins start from the centre of the area.
engine::Vec2 CoinAnimator::CanvasPointOf(const engine::SceneObject* o) const {
    const auto* r = o ? o->GetComponent<engine::RectElement>() : nullptr;
    return r ? r->canvasPosition() : areaCentre_;
}

engine::SceneObject* CoinAnimator::NewCoin(const engine::Vec2& canvasPoint) {
    // Without a canvas the clones become siblings of the object they are copied from.
    engine::SceneObject* parent = _canvas ? _canvas : coin_->parent();
    engine::SceneObject& coin = world()->Instantiate(*coin_, parent);
    coin.SetActive(true);
    auto* rect = coin.GetComponent<engine::RectElement>();
    if (!rect) {
        engine::LogError(
            "CoinAnimator: the coin has no RectElement, so it cannot fly; give the "
            "coin template one");
        world()->Destroy(coin);
        return nullptr;
    }
    rect->SetCanvasPosition(canvasPoint);
    // Counted only after the RectElement check, so a rejected coin never enters the count; Arrived
    // takes it off again.
    ++inFlight_;
    return &coin;
}

// Expects a coin from NewCoin, which has already turned away those without a RectElement; `rect`
// is used unchecked here. The end point is read once, so a destination that moves during the
// flight is not followed.
void CoinAnimator::Send(engine::SceneObject& coin, float startDelay) {
    auto* rect = coin.GetComponent<engine::RectElement>();
    const engine::Vec2 end = CanvasPointOf(_destination);
    engine::ObjectHandle handle = coin.handle();
    engine::Tweens::Vector2([rect] { return rect->canvasPosition(); },
                            [rect](const engine::Vec2& p) { rect->SetCanvasPosition(p); }, end,
                            _timeToReachDestination)
        .SetEase(engine::Ease::Linear)
        .SetDelay(startDelay)
        .SetRealTime(_ignoreTimeScale)
        .SetTarget(coin)
        .OnComplete([this, handle] {
            if (engine::SceneObject* o = handle.Get()) Arrived(*o);
        });
}

// The count and the coin are dealt with before the destination is checked, so a coin is removed
// even if there is nothing left to shake.
void CoinAnimator::Arrived(engine::SceneObject& coin) {
    --inFlight_;
    world()->Destroy(coin);
    if (!_destination) return;
    engine::Transform& t = _destination->transform();
    // Shakes overlap on a busy burst: each starts from the resting scale.
    if (!restKnown_) {
        // Captured at the first arrival only; later arrivals may find the scale in the middle of a
        // punch.
        restScale_ = t.localScale();
        restKnown_ = true;
    }
    // The old punch is ended before the scale is reset, so it cannot write over the resting value.
    shake_.Kill();
    t.SetLocalScale(restScale_);
    // The shake shortens as the burst grows: 0.2 s over 10 coins gives 0.02 s. The test keeps an
    // amount of zero from dividing.
    const float seconds = _amount > 0 ? _delay / static_cast<float>(_amount) : _delay;
    shake_ = engine::Tweens::PunchScale(t, _shakeAmount, seconds)
                 .SetRealTime(_ignoreTimeScale)
                 .SetTarget(*_destination);
}

}  // namespace TAVRIN
