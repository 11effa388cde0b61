#pragma once
// SequenceCore is the engine side of a Sequence: a timeline of tweens and
// callbacks placed at fixed times. Its own clock (delay, loops, ease) gives
// a playhead; every tween placed on the timeline is moved to the playhead's
// time within its slot, and callbacks fire as the playhead passes them going
// forward. The engine owns the tweens inside; the sequence refers to them by
// handle and kills them when it dies.

#include <functional>
#include <vector>

#include "platform/core/tween.h"
#include "platform/core/tween_core.h"

namespace engine {

class SequenceCore : public TweenCore {
public:
    // Each returns false, having logged why, when the item cannot go in.
    bool Insert(double at, const TweenHandle& tween);
    void InsertCallback(double at, std::function<void()> fn);
    void Extend(double seconds) { SetLength(length_ + seconds); }
    double length() const { return length_; }
    double lastInsertAt() const { return lastInsertAt_; }
    void Rewind() override;

protected:
    void Begin() override;
    void Apply(float eased, int loop) override;
    void OnDie(bool notify) override;

private:
    struct Item {
        double at = 0;
        double length = 0;
        TweenHandle tween;  // empty for a callback
        std::function<void()> callback;
        bool reached = false;
        bool fired = false;
    };
    void SetLength(double seconds);
    // Moves every item to playhead `p`; callbacks only fire going forward.
    void Evaluate(double p, bool forward);
    bool Forward(int loop) const { return !(loopType == LoopType::Yoyo && (loop & 1)); }

    std::vector<Item> items_;
    double length_ = 0;
    double lastInsertAt_ = 0;
    int loop_ = 0;
};

}  // namespace engine
