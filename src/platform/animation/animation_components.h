#pragma once
// Registration of the animation module's components with the scene
// loader's registry; the app calls it once at start-up.

namespace engine {

class ComponentRegistry;

void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
