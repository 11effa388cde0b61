#pragma once
// Runs a World without a window: a fixed frame delta (1/60 s by default) and
// one seed, so the same inputs give the same run frame for frame. Tests build
// a scene in code (or load one) and step it; the executable's headless mode
// drives the same class.

#include <cstdint>
#include <functional>

#include "platform/core/world.h"

namespace engine {

class HeadlessHost {
public:
    explicit HeadlessHost(uint64_t seed = 1, float frameDelta = 1.f / 60.f);
    ~HeadlessHost();

    World& world() { return *world_; }
    float frameDelta() const { return frameDelta_; }

    void StepFrame() { world_->Frame(frameDelta_); }
    void StepFrames(int count);
    // Steps until `done()` holds (checked after each frame) or `maxFrames`
    // have run; true when the condition was met.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    // Steps whole frames until this much real time has passed.
    void StepSeconds(float seconds);

private:
    std::unique_ptr<World> world_;
    float frameDelta_;
};

}  // namespace engine
