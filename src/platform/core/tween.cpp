/*
 * Resolves a handle to its live tween through the engine on each call, then reads or changes that
 * tween's fields. A dead tween resolves to null, so queries answer false or 0 and setters just
 * return the handle for chaining. Kill and Complete go through TweenCore and may run callbacks.
 */
#include "platform/core/tween.h"

#include <algorithm>

#include "platform/core/tween_core.h"
#include "platform/core/tween_engine.h"

namespace engine {

TweenCore* TweenHandle::Get() const {
    return TweenEngine::Instance().Find(*this);
}

bool TweenHandle::IsActive() const {
    return Get() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenCore* t = Get();
    return t && !t->paused;
}

float TweenHandle::elapsed() const {
    const TweenCore* t = Get();
    // The core's clock includes the delay: with a delay of 0.5 s and the clock at 0.8 s this gives
    // 0.3. During the delay the difference is negative and reads as 0.
    return t ? static_cast<float>(std::max(0.0, t->elapsed() - t->delay)) : 0.f;
}

float TweenHandle::duration() const {
    const TweenCore* t = Get();
    // Until a speed-based tween starts, its duration field still holds units per second, so 0 is
    // returned instead.
    return t && (!t->speedBased || t->started()) ? t->duration : 0.f;
}

int TweenHandle::completedLoops() const {
    const TweenCore* t = Get();
    return t ? t->completedLoops() : 0;
}

void TweenHandle::Kill(bool complete) const {
    // Opened before the lookup so that t stays allocated until the method ends, even when a
    // callback kills it.
    TweenEngine::CallbackScope scope;
    if (TweenCore* t = Get()) t->Kill(complete);
}

void TweenHandle::Complete() const {
    TweenEngine::CallbackScope scope;
    if (TweenCore* t = Get()) {
        t->Complete();
        // If the jump already killed the tween, Die returns at once. A nested one is left alive
        // for its sequence.
        if (!t->nested()) t->Die(true);
    }
}

void TweenHandle::Pause() const {
    if (TweenCore* t = Get()) t->paused = true;
}

void TweenHandle::Play() const {
    if (TweenCore* t = Get()) t->paused = false;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenCore* t = Get()) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenCore* t = Get()) t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (TweenCore* t = Get()) {
        t->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    // Start reads this once to turn the speed into a duration; setting it later converts nothing.
    if (TweenCore* t = Get()) t->speedBased = speedBased;
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    if (TweenCore* t = Get()) t->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (TweenCore* t = Get()) t->id = std::move(id);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const SceneObject& target) {
    if (TweenCore* t = Get()) t->SetTarget(target);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* key) {
    if (TweenCore* t = Get()) t->targetKey = key;
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    if (TweenCore* t = Get()) t->onStart = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (TweenCore* t = Get()) t->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
    if (TweenCore* t = Get()) t->onStepComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenCore* t = Get()) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
    if (TweenCore* t = Get()) t->onKill = std::move(fn);
    return *this;
}

}  // namespace engine
