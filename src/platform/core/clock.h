#pragma once
// Game time, real time and the fixed physics step.
//
// Each frame the host hands the World the real seconds since the last frame
// (or the fixed headless delta). The delta is clamped to maxDelta so a stall
// does not become one giant step; game time advances by the clamped delta
// times the time scale, real time by the unclamped delta. Physics steps of
// exactly kPhysicsStep game seconds are taken from an accumulator, so time
// scale 0 stops them along with game time.

#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr float kPhysicsStep = 0.02f;

    // Game seconds since start, and of this frame.
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    // Unscaled (real) seconds since start, and of this frame (clamped).
    double realtime() const { return realtime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    uint64_t frameCount() const { return frameCount_; }
    // Physics steps taken since start.
    uint64_t physicsStepCount() const { return physicsSteps_; }

    float timeScale() const { return timeScale_; }
    // Negative values are treated as 0.
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
    float maxDelta() const { return maxDelta_; }
    void SetMaxDelta(float seconds) { maxDelta_ = seconds; }
    // When above 0, every frame lasts exactly this long whatever the host
    // measured: headless runs use 1/60 so runs repeat frame for frame.
    float fixedFrameDelta() const { return fixedFrameDelta_; }
    void SetFixedFrameDelta(float seconds) { fixedFrameDelta_ = seconds; }

    // Starts a frame; returns how many physics steps it takes.
    int BeginFrame(float measuredRealDelta);
    // Physics time: advanced by each step so hooks see the step's time.
    void BeginPhysicsStep();

private:
    double time_ = 0, realtime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    float timeScale_ = 1, maxDelta_ = 1.f / 3.f, fixedFrameDelta_ = 0;
    uint64_t frameCount_ = 0, physicsSteps_ = 0;
};

}  // namespace engine
