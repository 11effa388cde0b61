#pragma once
// Interim: the process-wide tween engine's frame entry points.
namespace engine {
class TweenEngine {
public:
    static TweenEngine& Instance();
    void Update(float deltaTime, float unscaledDeltaTime);
    void KillAll(bool complete = false);
};
}  // namespace engine
