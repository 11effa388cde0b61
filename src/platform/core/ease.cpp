/*
 * Computes the ease curves and maps an Ease value to its function. The power curves share three
 * helpers: the out form is the in form turned about the centre, and the in-out form joins a
 * half-size copy of each at t = 0.5. The curves keep no state. Progress is not clamped on entry:
 * some curves pin or guard values outside 0..1, the rest just evaluate their formula.
 */
#include "platform/core/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace ease {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// The in-out back curve pulls back as far as the in and out halves do.
constexpr float kBackInOut = kBackOvershoot * 1.525f;
// A factor in radians rather than a length of time: with 10 * t inside the sine, one full swing
// takes 3 / 10 of the tween.
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

float Pow(float base, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= base;
    return r;
}
float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1 - Pow(1 - t, n);
}
// The factor 2^(n-1) makes the halves meet at 0.5. With n = 3, t = 0.25 gives 4 * 0.015625 =
// 0.0625 and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
float InOutPow(float t, int n) {
    return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}
}  // namespace

float Linear(float t) {
    return t;
}
float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2);
}
float InOutSine(float t) {
    return -(std::cos(kPi * t) - 1) / 2;
}
float InQuad(float t) {
    return InPow(t, 2);
}
float OutQuad(float t) {
    return OutPow(t, 2);
}
float InOutQuad(float t) {
    return InOutPow(t, 2);
}
float InCubic(float t) {
    return InPow(t, 3);
}
float OutCubic(float t) {
    return OutPow(t, 3);
}
float InOutCubic(float t) {
    return InOutPow(t, 3);
}
float InQuart(float t) {
    return InPow(t, 4);
}
float OutQuart(float t) {
    return OutPow(t, 4);
}
float InOutQuart(float t) {
    return InOutPow(t, 4);
}
float InQuint(float t) {
    return InPow(t, 5);
}
float OutQuint(float t) {
    return OutPow(t, 5);
}
float InOutQuint(float t) {
    return InOutPow(t, 5);
}

// The exponential curves never quite reach their ends, so the ends are pinned.
float InExpo(float t) {
    // Unpinned, t = 0 would give 2^-10, about 0.001, so a tween would begin with a small jump.
    return t <= 0 ? 0 : std::exp2(10 * t - 10);
}
float OutExpo(float t) {
    return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
}
float InOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
}

float InCirc(float t) {
    // A t beyond 1 makes the difference negative; the max keeps sqrt from returning NaN.
    return 1 - std::sqrt(std::max(0.f, 1 - t * t));
}
float OutCirc(float t) {
    return std::sqrt(std::max(0.f, 1 - (t - 1) * (t - 1)));
}
float InOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(std::max(0.f, 1 - 4 * t * t))) / 2
                    : (std::sqrt(std::max(0.f, 1 - (-2 * t + 2) * (-2 * t + 2))) + 1) / 2;
}

float InBack(float t) {
    // The square term outweighs the cubic until t = 1.70158 / 2.70158, about 0.63, so the result
    // is negative up to there.
    return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
}
float OutBack(float t) {
    // u runs from -1 to 0; at t = 0 the terms give 1 - 2.70158 + 1.70158 = 0.
    const float u = t - 1;
    return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
}
float InOutBack(float t) {
    if (t < 0.5f) return (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
    const float u = 2 * t - 2;
    return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
}

float InElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The offset 10.75 sets the phase so the curve arrives at 1: close to t = 1 the sine's
    // argument nears -0.75 * 2π/3 = -π/2, and -1 * -1 = 1.
    return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
}
float OutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
}
float InOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Both halves share this sine. At t = 0.5 its argument is -1.125 * 2π/4.5 = -π/2, so s = -1
    // and either branch gives 0.5.
    const float s = std::sin((20 * t - 11.125f) * kElasticInOutPeriod);
    return t < 0.5f ? -(std::exp2(20 * t - 10) * s) / 2 : std::exp2(-20 * t + 10) * s / 2 + 1;
}

float OutBounce(float t) {
    // n is d squared, so the first arc reaches 1 exactly at t = 1 / d. Each later arc is the same
    // parabola moved to its own centre and lifted so that neighbours meet at 1: at t = 2 / d the
    // second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 0.25 + 0.75.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float InOutBounce(float t) {
    // Each half plays a whole bounce at double speed and half height, the first one reversed.
    return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

}  // namespace ease

float EaseValue(Ease e, float t) {
    using namespace ease;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return OutSine(t);
        case Ease::InOutSine:
            return InOutSine(t);
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return OutQuad(t);
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return OutCubic(t);
        case Ease::InOutCubic:
            return InOutCubic(t);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return OutQuart(t);
        case Ease::InOutQuart:
            return InOutQuart(t);
        case Ease::InQuint:
            return InQuint(t);
        case Ease::OutQuint:
            return OutQuint(t);
        case Ease::InOutQuint:
            return InOutQuint(t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

}  // namespace engine
