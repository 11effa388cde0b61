/*
 * Passes each builder call on to the SequenceCore behind the handle and returns the same Sequence
 * so that calls chain; when no core is found, a call changes nothing and the chain goes on.
 */
#include "platform/core/tween_sequence.h"

#include "platform/core/tween_sequence_core.h"

namespace engine {

SequenceCore* Sequence::Core() const {
    return static_cast<SequenceCore*>(Get());
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (SequenceCore* s = Core()) s->Insert(s->length(), tween);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    // Uses the start of the last tween put in. Intervals and callbacks do not move that mark, so a
    // Join after AppendInterval still starts beside the earlier tween.
    if (SequenceCore* s = Core()) s->Insert(s->lastInsertAt(), tween);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
    if (SequenceCore* s = Core()) s->Insert(seconds, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = Core(); s && seconds > 0) s->Extend(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (SequenceCore* s = Core()) s->InsertCallback(s->length(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (SequenceCore* s = Core()) s->InsertCallback(seconds, std::move(fn));
    return *this;
}

}  // namespace engine
