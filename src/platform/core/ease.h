#pragma once
// Ease curves: how a tween's progress (0 at the start, 1 at the end) maps to
// the fraction of the way from its start value to its end value.
//
// Every curve is a pure function of t with f(0) = 0 and f(1) = 1; back and
// elastic curves overshoot in between. The named functions in `ease` are the
// curves themselves; EaseValue picks one by the Ease a tween carries.

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How far back curves pull back before they go (about a 10 % overshoot).
inline constexpr float kBackOvershoot = 1.70158f;

// The curve `ease` at progress t (normally 0..1).
float EaseValue(Ease ease, float t);

namespace ease {
float Linear(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);
float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);
float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);
}  // namespace ease

}  // namespace engine
