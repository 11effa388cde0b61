#pragma once
// SceneLoadOperation: one background scene load, shared between the scene
// manager (which runs it) and the game (which watches it). Reading and
// parsing may run on a worker thread and moves progress from 0 to 0.9; the
// load then waits at 0.9 until activation is allowed. Activation builds the
// objects and replaces the active scene on the main thread at the end of a
// frame; progress becomes 1 and isDone() true. A load that fails is done,
// with error() set, and leaves the active scene as it was.

#include <atomic>
#include <mutex>
#include <string>

namespace engine {

class SceneLoadOperation {
public:
    explicit SceneLoadOperation(int sceneIndex) : sceneIndex_(sceneIndex) {}

    int sceneIndex() const { return sceneIndex_; }
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    std::string error() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }
    // While false the load stops at 0.9, holding the old scene.
    bool allowSceneActivation() const { return allowActivation_.load(); }
    void SetAllowSceneActivation(bool allow) { allowActivation_.store(allow); }

private:
    friend class SceneManager;
    void SetProgress(float p) { progress_.store(p); }
    void Finish(std::string error) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            error_ = std::move(error);
            failed_.store(!error_.empty());
        }
        if (!failed_.load()) progress_.store(1.f);
        done_.store(true);
    }

    const int sceneIndex_;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> allowActivation_{true};
    mutable std::mutex mutex_;
    std::string error_;
};

}  // namespace engine
