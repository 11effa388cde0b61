#pragma once
// TweenCore is one tween as the TweenEngine stores it: its clock (delay,
// duration, loops, ease), its options and callbacks, and, in subclasses, the
// value it drives (value ramps, transform tweens, delayed calls, sequences).
//
// The TweenEngine owns every TweenCore and frees it only between passes, so a
// tween may kill itself or others from inside its callbacks. Game code never
// holds one: it builds tweens through Tweens and steers them by TweenHandle.
// A tween inside a sequence ("nested") is driven by its sequence's clock and
// lives until the sequence dies.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/ease.h"
#include "platform/core/object_handle.h"
#include "platform/core/tween.h"

namespace engine {

class TweenCore {
public:
    // Leeway on time comparisons, so 60 frames of 1/60 s end a 1 s tween.
    static constexpr double kTimeEps = 1e-6;

    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Moves the clock on by `dt` seconds.
    void Advance(double dt) { GoTo(elapsed_ + dt); }
    // Puts the clock at `time` seconds since the first advance (delay
    // included): starts the tween once the delay is over, applies the value,
    // and, going forward, fires the callbacks passed on the way.
    void GoTo(double time);
    // Jumps to the end and dies (a nested tween stays for its sequence).
    void Complete();
    // Dies; OnKill runs unless the target is gone.
    void Kill(bool complete);
    // Dies; OnKill runs when `notify`.
    void Die(bool notify);
    // Back to the start of the clock, keeping the start values (sequence loops).
    virtual void Rewind();

    bool alive() const { return alive_; }
    bool started() const { return started_; }
    bool nested() const { return nested_; }
    void SetNested() { nested_ = true; }
    double elapsed() const { return elapsed_; }
    int completedLoops() const { return completedLoops_; }
    // Delay plus every loop; infinite when the tween loops for ever.
    double totalLength() const;
    // False once a watched object is gone.
    bool TargetAlive() const {
        return (!hasTarget || target.Alive()) && (!hasSubject_ || subject_.Alive());
    }
    bool HasTarget(const ObjectHandle& object) const { return hasTarget && target == object; }
    void SetTarget(const SceneObject& object);

    // Options, set through handles before the tween starts.
    float delay = 0;
    float duration = 0;  // speed-based tweens: units per second until started
    int loops = 1;       // -1: for ever
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool speedBased = false;
    bool realTime = false;
    bool paused = false;
    bool hasTarget = false;
    ObjectHandle target;
    const void* targetKey = nullptr;
    std::string id;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Position in the engine's table, for its handles, and the engine frame
    // it was made in.
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint64_t bornFrame = 0;

protected:
    // Reads the start value.
    virtual void Begin() {}
    // Sets the value `eased` of the way from start to end; `loop` counts from 0.
    virtual void Apply(float eased, int loop) = 0;
    // Distance from the start value to the end, for speed-based tweens.
    virtual double Distance() const { return 0; }
    // Called once when the tween dies, before OnKill.
    virtual void OnDie(bool /*notify*/) {}
    // The object a transform tween writes to; watched like the target.
    void SetSubject(const SceneObject& object);
    // Runs a callback with the engine told that user code is running.
    void Fire(const std::function<void()>& fn);

private:
    void Start();

    double elapsed_ = 0;
    int completedLoops_ = 0;
    bool alive_ = true;
    bool started_ = false;
    bool nested_ = false;
    bool completeFired_ = false;
    bool completing_ = false;
    bool hasSubject_ = false;
    ObjectHandle subject_;
};

}  // namespace engine
