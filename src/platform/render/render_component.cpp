/*
 * Lists a component with its world's Renderer on enable and unlists it on disable or destroy;
 * Untrack clears renderer_, so a second call does nothing.
 */
#include "platform/render/render_component.h"

#include "platform/core/world.h"
#include "platform/render/renderer.h"

namespace engine {

void RenderComponent::OnEnable() {
    if (World* w = world())
        if (Renderer* r = w->GetSubsystem<Renderer>()) r->Track(*this);
}

void RenderComponent::OnDisable() {
    if (renderer_) renderer_->Untrack(*this);
}

void RenderComponent::OnDestroy() {
    if (renderer_) renderer_->Untrack(*this);
}

}  // namespace engine
