#pragma once
// The process-wide tween engine: it owns every tween, advances the running
// ones once per frame (the World calls Update in its tween phase, after
// routines) and finds them by handle, id or target.
//
// It survives scene loads; the game kills all tweens before loading a scene
// and the headless host does so around each run. Tweens made during a frame
// get their first advance in the next frame's tween phase, those made
// between frames in the coming one. Tweens are freed only between passes,
// so making, killing and completing tweens inside callbacks is safe.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/ease.h"
#include "platform/core/tween.h"

namespace engine {

class SceneObject;
class TweenCore;

class TweenEngine {
public:
    static TweenEngine& Instance();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Marks the start of a frame (the World calls it first thing). A tween
    // made during a frame, before or inside its tween phase, was made at
    // that frame's time and first advances in the next frame, just as a
    // routine wait started then would count from there.
    void BeginFrame();
    // Advances every running tween by the frame's game or real seconds.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Each returns how many tweens it killed or completed. With `complete`,
    // a tween jumps to its end (OnComplete runs) before it dies.
    int KillAll(bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const SceneObject& target, bool complete = false);
    int KillTarget(const void* key, bool complete = false);
    int KillTarget(const SceneObject* object, bool complete = false) = delete;
    int Complete(std::string_view id);
    // Some live tween carries this id.
    bool IsTweening(std::string_view id) const;
    // Live tweens, nested ones included.
    int activeCount() const { return live_; }

    // The ease new tweens get (out-quad unless changed).
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    // Makes room for this many tweens so that making them does not grow
    // tables, up to kMaxReserve: a larger ask (a "capacity" of a million) is
    // a ceiling rather than a need, and the tables grow past it on demand.
    static constexpr int kMaxReserve = 4096;
    void Reserve(int tweens);

    // Used by the tween API: takes ownership and returns the handle.
    TweenHandle Add(std::unique_ptr<TweenCore> tween);
    // The live tween of a handle, or null.
    TweenCore* Find(const TweenHandle& handle) const;
    // A dying tween gives its slot back (its handles go dead at once).
    void Release(TweenCore& tween);
    // The tween left the running list to be driven by a sequence.
    void MarkNested(TweenCore& tween);

    // While one exists, user code is running and nothing is freed.
    class CallbackScope {
    public:
        CallbackScope() { ++Instance().depth_; }
        ~CallbackScope() {
            if (--Instance().depth_ == 0) Instance().Collect();
        }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
    };

private:
    TweenEngine() = default;
    ~TweenEngine();

    struct Slot {
        std::unique_ptr<TweenCore> tween;
        uint32_t generation = 1;
    };
    template <class Match>
    int KillWhere(Match&& match, bool complete);
    void Collect();

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;       // slots whose tween is freed
    std::vector<uint32_t> dead_;       // slots whose tween died but is not yet freed
    std::vector<TweenCore*> running_;  // top-level tweens in the order they were made
    uint64_t frame_ = 0;
    bool frameBegun_ = false;
    int live_ = 0;
    int depth_ = 0;
    bool runningHoles_ = false;
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace engine
