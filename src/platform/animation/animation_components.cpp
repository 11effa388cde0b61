/*
 * Adds Animator to the given registry; another component type would need its own line.
 */
#include "platform/animation/animation_components.h"

#include "platform/animation/animator.h"
#include "platform/data/component_registry.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
}

}  // namespace engine
