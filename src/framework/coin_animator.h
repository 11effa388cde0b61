#pragma once
// CoinAnimator: a burst of coin images flying to a point of the screen, such
// as a counter or a reward picture; every arrival gives the destination a
// small shake. Three ways to play it:
//   Linear  one coin every `_delay` from `_origin`, each sent off at once;
//   Crowd   one coin every `_delay` at a random point of the area, then,
//           1 s after the last, all of them together;
//   Both    as Crowd, but each coin leaves `_delay` after it appeared.
// The area is `_customArea` (with `_useCustomArea`) or the whole canvas,
// shrunk by half a coin on each side with `_shouldBeInsideTheArea`.
//
// A scene singleton. The coin is `_coinTemplate` when `_useTemplate` is set,
// else an image of `_coinSprite` it builds once (on the first burst), hidden,
// under the canvas;
// each coin of a burst is a clone of it, destroyed when it arrives. It refers
// to the canvas, the origin, the destination and the area (the scene's).

#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

namespace engine {
class RectElement;
class SceneObject;
}  // namespace engine

namespace TAVRIN {

enum class CoinSimulationType { Linear = 0, Crowd = 1, Both = 2 };

class CoinAnimator : public engine::ComponentOf<CoinAnimator, Singleton<CoinAnimator>> {
public:
    static constexpr std::string_view kTypeName = "CoinAnimator";
    // The pause of a crowd burst between the last coin and the flight.
    static constexpr float kCrowdPause = 1.f;

    CoinSimulationType _coinSimulationType = CoinSimulationType::Crowd;
    int _amount = 10;
    float _delay = 0.2f;
    float _timeToReachDestination = 0.2f;
    engine::Vec3 _shakeAmount{0.125f, 0.125f, 0.f};
    bool _ignoreTimeScale = false;
    bool _useTemplate = false;
    engine::SceneObject* _coinTemplate = nullptr;
    std::string _coinSprite;
    bool _useDefaultSize = true;
    engine::Vec2 _size{100.f, 100.f};
    engine::SceneObject* _canvas = nullptr;
    engine::SceneObject* _origin = nullptr;
    engine::SceneObject* _destination = nullptr;
    engine::RectElement* _customArea = nullptr;
    bool _useCustomArea = false;
    bool _shouldBeInsideTheArea = false;
    // The spawn area's size, canvas units (computed at set-up).
    float Width = 0.f;
    float Height = 0.f;

    void AnimateCoins();
    // The length of a crowd burst.
    float Delay() const { return _timeToReachDestination + _delay * _amount + kCrowdPause; }
    // How long the coins take to appear.
    float SpawnTimeDelay() const { return _delay * _amount; }
    // Coins of the running bursts still on the way.
    int coinsInFlight() const { return inFlight_; }

    static void DeclareFields(engine::Fields<CoinAnimator>& f);

protected:
    void OnAwake() override;

private:
    engine::Routine LinearBurst();
    engine::Routine CrowdBurst(bool sendEach);
    // The coin every burst clones: the template, or the image built once.
    engine::SceneObject* CoinImage();
    engine::SceneObject* NewCoin(const engine::Vec2& canvasPoint);
    void Send(engine::SceneObject& coin, float startDelay);
    void Arrived(engine::SceneObject& coin);
    engine::Vec2 RandomAreaPoint() const;
    engine::Vec2 CanvasPointOf(const engine::SceneObject* o) const;
    engine::Vec2 CoinSize() const;
    engine::Routine Wait(float seconds) const;

    engine::SceneObject* coin_ = nullptr;
    engine::Vec2 areaCentre_{0.f};
    engine::Vec3 restScale_{1.f};
    bool restKnown_ = false;
    engine::TweenHandle shake_;
    int inFlight_ = 0;
};

}  // namespace TAVRIN
