#include "platform/core/headless_host.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/tween_engine.h"

namespace engine {

HeadlessHost::HeadlessHost(uint64_t seed, float frameDelta)
    : world_(std::make_unique<World>()), frameDelta_(frameDelta) {
    // Tweens are process-wide; a new run must not inherit the last one's.
    TweenEngine::Instance().KillAll();
    GameRandom().Seed(seed);
    world_->clock().SetFixedFrameDelta(frameDelta);
}

HeadlessHost::~HeadlessHost() {
    // Kill callbacks may reach into the run's objects, so they go first.
    TweenEngine::Instance().KillAll();
    world_.reset();
}

void HeadlessHost::StepFrames(int count) {
    for (int i = 0; i < count; ++i) StepFrame();
}

bool HeadlessHost::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        StepFrame();
        if (done()) return true;
    }
    return false;
}

void HeadlessHost::StepSeconds(float seconds) {
    StepFrames(static_cast<int>(std::lround(seconds / frameDelta_)));
}

}  // namespace engine
