#include "platform/core/clock.h"

#include <algorithm>

namespace engine {

int Clock::BeginFrame(float measured) {
    const float real = fixedFrameDelta_ > 0 ? fixedFrameDelta_ : std::max(measured, 0.f);
    realtime_ += real;
    unscaledDeltaTime_ = std::min(real, maxDelta_);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
    accumulator_ += deltaTime_;
    // A small tolerance so 1/60 s frames give the expected step count
    // instead of losing one to rounding every few frames.
    constexpr double kEps = 1e-7;
    int steps = 0;
    while (accumulator_ + kEps >= kPhysicsStep) {
        accumulator_ -= kPhysicsStep;
        ++steps;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
}

void Clock::BeginPhysicsStep() { ++physicsSteps_; }

}  // namespace engine
