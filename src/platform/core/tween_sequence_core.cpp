/*
 * Places tweens and callbacks on one timeline and plays them all from a single playhead. Insert
 * and InsertCallback fill the item list and stretch the length until the sequence starts; after
 * that, Apply turns eased progress into timeline seconds and Evaluate hands each tween its own
 * local time. Items are walked in the order they were added, not by time. Tweens are looked up by
 * handle at each use, so one that has died is skipped.
 */
#include "platform/core/tween_sequence_core.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/tween_engine.h"

namespace engine {

// The timeline only grows: a 1 s tween put at 0.25 s into a 3 s timeline gives max(3, 1.25), which
// leaves 3. The float `duration` is kept in step with the double here.
void SequenceCore::SetLength(double seconds) {
    length_ = std::max(length_, seconds);
    duration = static_cast<float>(length_);
}

bool SequenceCore::Insert(double at, const TweenHandle& handle) {
    TweenEngine& engine = TweenEngine::Instance();
    TweenCore* t = engine.Find(handle);
    if (started()) {
        LogError("sequence '" + id +
                 "' has started and takes no more tweens: build it in the "
                 "frame that makes it");
        return false;
    }
    if (!t) {
        LogWarning("sequence '" + id +
                   "': the tween to add has already died; add tweens "
                   "right after making them");
        return false;
    }
    if (t == this || t->nested() || t->started()) {
        LogError("sequence '" + id + "': tween '" + t->id +
                 "' is running on its own or in "
                 "another sequence; a sequence takes fresh tweens only");
        return false;
    }
    if (t->speedBased || t->loops < 0) {
        LogError("sequence '" + id + "': tween '" + t->id +
                 "' has no fixed length; give it "
                 "a duration and a loop count before adding it");
        return false;
    }
    // Marked only after every check has passed, so a refused tween is left as it was.
    engine.MarkNested(*t);
    Item item;
    item.at = std::max(0.0, at);
    item.length = t->totalLength();
    item.tween = handle;
    items_.push_back(std::move(item));
    lastInsertAt_ = items_.back().at;
    SetLength(items_.back().at + items_.back().length);
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
    if (started()) {
        LogError("sequence '" + id +
                 "' has started and takes no more callbacks: build it in "
                 "the frame that makes it");
        return;
    }
    Item item;
    item.at = std::max(0.0, at);
    item.callback = std::move(fn);
    items_.push_back(std::move(item));
    SetLength(items_.back().at);
}

void SequenceCore::Begin() {
    if (speedBased) {
        LogError("sequence '" + id +
                 "' cannot be speed-based; its length comes from what it "
                 "holds, so it plays at that length");
        speedBased = false;
    }
    loop_ = 0;
}

void SequenceCore::Evaluate(double p, bool forward) {
    TweenEngine& engine = TweenEngine::Instance();
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.callback) {
            // kTimeEps lets a callback fire when rounding leaves the playhead a hair short of it;
            // `fired` holds it to one call per loop.
            if (forward && !item.fired && p + kTimeEps >= item.at) {
                item.fired = true;
                Fire(item.callback);
                // The callback may have killed this sequence, so look before going on to the next
                // item.
                if (!alive()) return;
            }
            continue;
        }
        // A tween stays untouched until the playhead first reaches it. After that it is driven on
        // both sides of its slot: placed at 1 s with length 0.5, it gets 0.2 at playhead 1.2, 0.5
        // at 3 and 0 at 0.4.
        if (!item.reached && p + kTimeEps < item.at) continue;
        TweenCore* t = engine.Find(item.tween);
        if (!t) continue;
        item.reached = true;
        t->GoTo(std::clamp(p - item.at, 0.0, item.length));
        if (!alive()) return;
    }
}

void SequenceCore::Apply(float eased, int loop) {
    const double p = static_cast<double>(eased) * length_;
    if (loop != loop_) {
        // Finish the loop just left where its playhead ran out, then set up
        // the next: a restart replays everything from scratch.
        const bool wasForward = Forward(loop_);
        // Odd Yoyo loops run backward and so end at 0; the others end at the full length.
        Evaluate(wasForward ? length_ : 0.0, wasForward);
        if (!alive()) return;
        TweenEngine& engine = TweenEngine::Instance();
        for (Item& item : items_) {
            item.fired = false;
            // Callbacks are rearmed for every new loop, but tweens are rewound only for Restart;
            // otherwise they go on from where the last loop left them.
            if (loopType == LoopType::Restart && !item.callback) {
                item.reached = false;
                if (TweenCore* t = engine.Find(item.tween)) t->Rewind();
            }
        }
        loop_ = loop;
    }
    Evaluate(p, Forward(loop));
}

void SequenceCore::Rewind() {
    TweenCore::Rewind();
    loop_ = 0;
    TweenEngine& engine = TweenEngine::Instance();
    for (Item& item : items_) {
        item.fired = false;
        item.reached = false;
        if (TweenCore* t = engine.Find(item.tween)) t->Rewind();
    }
}

// Takes the tweens it holds down with it, passing the notification on only to those whose target
// is still alive.
void SequenceCore::OnDie(bool notify) {
    TweenEngine& engine = TweenEngine::Instance();
    for (Item& item : items_)
        if (TweenCore* t = engine.Find(item.tween)) t->Die(notify && t->TargetAlive());
}

}  // namespace engine
