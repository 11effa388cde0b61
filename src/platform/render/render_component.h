#pragma once
// RenderComponent: base of the behaviours the Renderer draws (MeshRenderer,
// ParticleSystem, LineRenderer). While enabled and active it is listed with
// its world's Renderer, which asks it each frame to add itself to the
// DrawFrame. Subclasses overriding OnEnable / OnDisable must call these.
// The Renderer refers to its components; neither owns the other.

#include "platform/core/behaviour.h"

namespace engine {

class DrawFrame;
class Renderer;

class RenderComponent : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Adds what this component draws this frame.
    virtual void Collect(DrawFrame& frame) const = 0;

protected:
    RenderComponent() = default;
    // A copy is not listed anywhere until it is enabled itself.
    RenderComponent(const RenderComponent& other) : Behaviour(other) {}

private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace engine
