#pragma once
// Critically damped smoothing toward a target: the value eases in without
// overshooting, at a pace set by the smoothing time. The caller keeps the
// velocity between calls (the player's turn keeps it in `smoothVelocity`).
// Angles are degrees; SmoothDamp::Angle turns the short way round.

#include <cmath>
#include <limits>

namespace TAVRIN {

class SmoothDamp {
public:
    // The shortest signed turn from `current` to `target`, in -180..180.
    static float DeltaAngle(float current, float target) {
        float delta = std::fmod(target - current, 360.f);
        if (delta > 180.f) delta -= 360.f;
        if (delta < -180.f) delta += 360.f;
        return delta;
    }

    // One step of `deltaTime` seconds from `current` toward `target`.
    // `smoothTime` is roughly the time to get there; `maxSpeed` caps the
    // rate of change (infinite by default).
    static float Value(float current, float target, float& velocity, float smoothTime,
                       float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity()) {
        if (deltaTime <= 0.f) return current;
        smoothTime = std::fmax(0.0001f, smoothTime);
        const float omega = 2.f / smoothTime;
        const float x = omega * deltaTime;
        // A close fit of exp(-x) that stays stable for large steps.
        const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float maxChange = maxSpeed * smoothTime;
        float change = current - target;
        if (std::isfinite(maxChange)) change = std::fmax(-maxChange, std::fmin(change, maxChange));
        const float goal = current - change;
        const float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * decay;
        float out = goal + (change + temp) * decay;
        // Never pass the target.
        if ((target - current > 0.f) == (out > target)) {
            out = target;
            velocity = 0.f;
        }
        return out;
    }

    // The same for an angle: heads for the target by the shortest turn.
    static float Angle(float current, float target, float& velocity, float smoothTime,
                       float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity()) {
        return Value(current, current + DeltaAngle(current, target), velocity, smoothTime,
                     deltaTime, maxSpeed);
    }
};

}  // namespace TAVRIN
