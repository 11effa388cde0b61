/*
 * Runs one tween's clock and life cycle. GoTo is the centre: it starts the tween once the delay is
 * over, turns time into a loop number and a fraction, applies the eased value, then fires
 * callbacks. Any callback may kill the tween, so alive_ is tested again after each one. Callers
 * must hold a CallbackScope, or the tween could be freed while GoTo is still running.
 */
#include "platform/core/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween_engine.h"

namespace engine {

void TweenCore::SetTarget(const SceneObject& object) {
    hasTarget = true;
    target = object.handle();
}

void TweenCore::SetSubject(const SceneObject& object) {
    hasSubject_ = true;
    subject_ = object.handle();
}

double TweenCore::totalLength() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + static_cast<double>(duration) * std::max(loops, 1);
}

void TweenCore::Fire(const std::function<void()>& fn) {
    TweenEngine::CallbackScope scope;
    fn();
}

void TweenCore::Start() {
    started_ = true;
    Begin();
    if (speedBased) {
        const float speed = duration;
        if (speed <= 0) {
            LogError("tween '" + id +
                     "': a speed-based tween needs a speed above 0 units per "
                     "second; pass the speed as the duration");
            duration = 0;
        } else {
            // Begin must have read the start value before Distance is asked. A distance of 10 at
            // speed 4 gives 2.5 s.
            duration = static_cast<float>(Distance() / speed);
        }
    }
    if (onStart) Fire(onStart);
}

void TweenCore::GoTo(double time) {
    if (!alive_) return;
    const bool backward = time < elapsed_;
    elapsed_ = time;
    if (!started_) {
        if (time + kTimeEps < delay) return;
        if (!TargetAlive()) return Die(false);
        Start();
        if (!alive_) return;
    }
    if (!TargetAlive()) return Die(false);

    // After Rewind the tween counts as started while its clock is back inside the delay; time then
    // holds at 0, the start value.
    const double t = std::max(0.0, time - delay);
    const int total = std::max(loops, 1);
    int loop = 0;
    double fraction = 1;
    bool finished = false;
    int loopsDone = 0;
    if (duration <= 0) {
        // Every advance of an instant tween ends a loop.
        finished = loops >= 0;
        loop = finished ? total - 1 : completedLoops_;
        loopsDone = finished ? total : completedLoops_ + 1;
    } else {
        // With a duration of 1 s and 3 loops, t = 1.25 gives loop 1 and a fraction of 0.25; from t
        // = 3, less the leeway, the tween is finished.
        const double cycles = (t + kTimeEps) / duration;
        if (loops >= 0 && cycles >= total) {
            finished = true;
            loop = total - 1;
            loopsDone = total;
        } else {
            const double whole = std::floor(cycles);
            loop = static_cast<int>(std::min(whole, 2e9));
            // The leeway can round whole up just before a loop boundary, which makes the
            // difference slightly negative; the clamp turns that into 0.
            fraction = std::clamp(t / duration - whole, 0.0, 1.0);
            loopsDone = loop;
        }
    }
    if (loopType == LoopType::Yoyo && (loop & 1)) fraction = 1 - fraction;
    Apply(EaseValue(ease, static_cast<float>(fraction)), loop);
    if (!alive_) return;

    if (backward) {
        // Seeking back (a sequence playing in reverse) rewinds the counters
        // without firing anything.
        completedLoops_ = std::min(completedLoops_, loopsDone);
        if (!finished) completeFired_ = false;
        return;
    }
    if (onUpdate) {
        Fire(onUpdate);
        if (!alive_) return;
    }
    // One long advance can pass several loops, and each still gets its own OnStepComplete.
    while (completedLoops_ < loopsDone) {
        ++completedLoops_;
        if (onStepComplete) {
            Fire(onStepComplete);
            if (!alive_) return;
        }
    }
    // A nested tween can be driven past its end repeatedly; the flag keeps OnComplete to one call
    // until the clock is sought back or rewound.
    if (finished && !completeFired_) {
        completeFired_ = true;
        if (onComplete) {
            Fire(onComplete);
            if (!alive_) return;
        }
        if (!nested_) Die(true);
    }
}

void TweenCore::Complete() {
    if (!alive_ || completing_) return;
    if (!TargetAlive()) return Die(false);
    completing_ = true;
    if (!started_) {
        elapsed_ = std::max<double>(elapsed_, delay);
        Start();
    }
    if (alive_) {
        // An endless loop ends with the loop it is in.
        if (loops < 0) loops = completedLoops_ + 1;
        // Never below elapsed_, since GoTo would take that as seeking back and fire no callbacks.
        GoTo(std::max(elapsed_, totalLength()));
    }
    completing_ = false;
}

void TweenCore::Kill(bool complete) {
    if (!alive_) return;
    if (!TargetAlive()) return Die(false);
    if (complete) Complete();
    Die(true);
}

void TweenCore::Die(bool notify) {
    if (!alive_) return;
    // Cleared first so that a Kill from OnDie or OnKill returns at once. Release then makes
    // handles inactive before either runs.
    alive_ = false;
    TweenEngine::Instance().Release(*this);
    OnDie(notify);
    if (notify && onKill) Fire(onKill);
}

// started_ stays set, so the next pass neither reads the start value again nor repeats OnStart.
void TweenCore::Rewind() {
    elapsed_ = 0;
    completedLoops_ = 0;
    completeFired_ = false;
}

}  // namespace engine
