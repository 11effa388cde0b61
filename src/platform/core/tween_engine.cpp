/*
 * Stores tweens in reusable slots and advances the top-level ones in the order they were made. A
 * dying tween loses its handles at once through the slot's generation, but its memory stays until
 * the outermost CallbackScope closes and Collect runs. That delay keeps the raw pointers in
 * running_ valid while callbacks make and kill tweens.
 */
#include "platform/core/tween_engine.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/tween_core.h"

namespace engine {

TweenEngine& TweenEngine::Instance() {
    static TweenEngine engine;
    return engine;
}

// Tweens left at exit are freed without callbacks: the objects they would
// touch may be gone already.
TweenEngine::~TweenEngine() = default;

void TweenEngine::Reserve(int tweens) {
    if (tweens <= 0) return;
    tweens = std::min(tweens, kMaxReserve);
    slots_.reserve(tweens);
    free_.reserve(tweens);
    dead_.reserve(tweens);
    running_.reserve(tweens);
}

TweenHandle TweenEngine::Add(std::unique_ptr<TweenCore> tween) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken only after the table has grown, because emplace_back may move the slots.
    Slot& s = slots_[index];
    tween->slot = index;
    tween->generation = s.generation;
    tween->bornFrame = frame_;
    running_.push_back(tween.get());
    s.tween = std::move(tween);
    ++live_;
    TweenHandle h;
    h.slot_ = index;
    h.generation_ = s.generation;
    return h;
}

TweenCore* TweenEngine::Find(const TweenHandle& h) const {
    if (h.slot_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.slot_];
    // A dead tween can still sit in its slot until Collect; the generation raised by Release
    // already hides it. A handle with generation 3 stops matching once the slot is at 4.
    return s.generation == h.generation_ ? s.tween.get() : nullptr;
}

// Must run once per tween, which the alive_ test in Die ensures; a second call would put the slot
// on the free list twice.
void TweenEngine::Release(TweenCore& tween) {
    Slot& s = slots_[tween.slot];
    ++s.generation;
    dead_.push_back(tween.slot);
    runningHoles_ = true;
    --live_;
}

// The tween keeps its slot, its handles and its place in the live count; only running_ drops it,
// at the next Collect.
void TweenEngine::MarkNested(TweenCore& tween) {
    tween.SetNested();
    runningHoles_ = true;
}

void TweenEngine::Collect() {
    // The running list is swept before anything is freed, because the test reads through its
    // pointers.
    if (runningHoles_) {
        std::erase_if(running_, [](TweenCore* t) { return !t->alive() || t->nested(); });
        runningHoles_ = false;
    }
    // Freeing runs destructors of captured state only, never callbacks.
    while (!dead_.empty()) {
        const uint32_t index = dead_.back();
        dead_.pop_back();
        slots_[index].tween.reset();
        free_.push_back(index);
    }
}

void TweenEngine::BeginFrame() {
    ++frame_;
    frameBegun_ = true;
}

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime) {
    // Driven without BeginFrame (a bare loop), each update is a frame.
    if (!frameBegun_) ++frame_;
    frameBegun_ = false;
    CallbackScope pass;
    // Tweens made during the pass sit past `n` and wait for the next one.
    const size_t n = running_.size();
    // Indexed rather than iterated, since a callback that adds a tween may reallocate running_.
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = running_[i];
        // A tween made in frame 10 is skipped by that frame's update and first advances in frame
        // 11. Tweens killed earlier in this pass are still listed, hence the alive test.
        if (!t->alive() || t->nested() || t->paused || t->bornFrame == frame_) continue;
        t->Advance(t->realTime ? unscaledDeltaTime : deltaTime);
    }
}

// Kills matching tweens by walking the slots, so nested ones are reached too unless the match
// excludes them. A tween that another's callback kills before its turn is not counted.
template <class Match>
int TweenEngine::KillWhere(Match&& match, bool complete) {
    int count = 0;
    CallbackScope scope;
    // Slots may be added by callbacks; those tweens are new and not matched.
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = slots_[i].tween.get();
        if (!t || !t->alive() || !match(*t)) continue;
        ++count;
        t->Kill(complete);
    }
    return count;
}

// Nested tweens are left to their sequences and not counted. The limit of 8 rounds ends the loop
// even if a callback starts a new tween each time it is killed.
int TweenEngine::KillAll(bool complete) {
    int count = 0;
    // Callbacks of dying tweens may start new ones; those die too, within reason.
    for (int round = 0; round < 8 && live_ > 0; ++round)
        count += KillWhere([](const TweenCore& t) { return !t.nested(); }, complete);
    return count;
}

int TweenEngine::Kill(std::string_view id, bool complete) {
    return KillWhere([id](const TweenCore& t) { return t.id == id; }, complete);
}

int TweenEngine::KillTarget(const SceneObject& target, bool complete) {
    const ObjectHandle h = target.handle();
    return KillWhere([&h](const TweenCore& t) { return t.HasTarget(h); }, complete);
}

int TweenEngine::KillTarget(const void* key, bool complete) {
    // Tweens without a key hold null, so a null key would otherwise match all of them.
    if (!key) return 0;
    return KillWhere([key](const TweenCore& t) { return t.targetKey == key; }, complete);
}

int TweenEngine::Complete(std::string_view id) {
    int count = 0;
    CallbackScope scope;
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = slots_[i].tween.get();
        if (!t || !t->alive() || t->id != id) continue;
        ++count;
        // A nested tween jumps to its end and is counted, yet stays alive for its sequence.
        t->Complete();
    }
    return count;
}

bool TweenEngine::IsTweening(std::string_view id) const {
    for (const Slot& s : slots_)
        if (s.tween && s.tween->alive() && s.tween->id == id) return true;
    return false;
}

}  // namespace engine
