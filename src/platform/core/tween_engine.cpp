#include "platform/core/tween_engine.h"
namespace engine {
TweenEngine& TweenEngine::Instance() {
    static TweenEngine e;
    return e;
}
void TweenEngine::Update(float, float) {}
void TweenEngine::KillAll(bool) {}
}  // namespace engine
