#pragma once
// A TweenHandle refers to one tween of the process-wide TweenEngine and is
// how game code shapes and steers it:
//
//   TweenHandle h = Tweens::Move(transform, Vec3(1, 0, 0), 0.5f)
//                       .SetEase(Ease::OutBack)
//                       .SetId("MoneyTimer");
//   co_await h;  // inside a Routine: resumes once the tween has died
//
// Handles are generational: once the tween completes or is killed, every
// handle to it reads as inactive and every call on it does nothing, so a
// handle may be kept, copied and used long after its tween is gone. The
// engine owns the tween; a handle owns nothing.
//
// Options (ease, delay, loops, speed, clock, id, target) are read when the
// tween starts, after its delay: set them in the same frame that makes it.
// Callbacks: OnStart once when the delay is over (start values are read just
// before), OnUpdate after every advance, OnStepComplete at the end of every
// loop, OnComplete when the last loop ends, OnKill whenever the tween dies
// (completed or killed). A tween whose target or transform object has been
// destroyed dies silently: no callback runs.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/ease.h"
#include "platform/core/routine.h"

namespace engine {

class SceneObject;
class TweenCore;

enum class LoopType : uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // odd loops run back from the end value to the start value
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Alive: not yet completed or killed.
    bool IsActive() const;
    // Alive and not paused.
    bool IsPlaying() const;
    // Seconds played past the delay, over all loops.
    float elapsed() const;
    // Seconds of one loop (speed-based tweens: known once started); 0 when dead.
    float duration() const;
    int completedLoops() const;

    // Kills the tween; with `complete` it first jumps to its end (OnComplete runs).
    void Kill(bool complete = false) const;
    // Jumps to the end (an endless loop ends its current loop), then dies.
    void Complete() const;
    void Pause() const;
    void Play() const;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // `count` loops in all; -1 loops for ever. 0 counts as 1.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // The duration given at creation becomes a speed in units per second; the
    // duration is the distance from the start value to the end over it.
    TweenHandle& SetSpeedBased(bool speedBased = true);
    // Real time ignores the time scale; game time (the default) stops with it.
    TweenHandle& SetRealTime(bool realTime = true);
    TweenHandle& SetId(std::string id);
    // Kill-by-target key. An object target is also watched: once it is
    // destroyed the tween dies silently.
    TweenHandle& SetTarget(const SceneObject& target);
    TweenHandle& SetTarget(const void* key);
    // Pass the object itself (`*object`) to have it watched, not its address.
    TweenHandle& SetTarget(const SceneObject* object) = delete;

    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnStepComplete(std::function<void()> fn);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnKill(std::function<void()> fn);

    // `co_await handle` inside a Routine waits until the tween has died.
    WaitUntil operator co_await() const {
        return WaitUntil([h = *this] { return !h.IsActive(); });
    }

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

protected:
    TweenCore* Get() const;

private:
    friend class TweenEngine;
    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

}  // namespace engine
