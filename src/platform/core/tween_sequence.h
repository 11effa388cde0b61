#pragma once
// A Sequence is a handle to a tween that plays other tweens, intervals and
// callbacks on one timeline:
//
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Move(t, a, 1))         // 0..1 s
//    .Join(Tweens::Scale(t, 2.f, 0.5f))     // 0..0.5 s, with the move
//    .AppendInterval(0.5f)                  // 1..1.5 s
//    .AppendCallback([] { ... })            // at 1.5 s
//    .Insert(0.25f, Tweens::DelayedCall(...));
//
// A tween put into a sequence leaves the engine's running list: the sequence
// drives it and it lives as long as the sequence does; killing it on its own
// only stops it applying. Build the sequence in the frame that makes it: once
// it has started, it takes nothing more. Tweens inside need a fixed length (no
// speed-based duration, no endless loop). The sequence itself takes every
// TweenHandle option (delay, loops, ease of its timeline, id, callbacks);
// its ease is linear unless set.

#include <functional>

#include "platform/core/tween.h"

namespace engine {

class SequenceCore;

class Sequence : public TweenHandle {
public:
    Sequence() = default;

    // At the end of the timeline so far.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the last tween appended, joined or inserted.
    Sequence& Join(const TweenHandle& tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const TweenHandle& tween);
    // Lengthens the timeline by a pause.
    Sequence& AppendInterval(float seconds);
    // Calls `fn` when the timeline reaches its current end / `seconds`.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

private:
    friend class Tweens;
    explicit Sequence(const TweenHandle& h) : TweenHandle(h) {}
    SequenceCore* Core() const;
};

}  // namespace engine
