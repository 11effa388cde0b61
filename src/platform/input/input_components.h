#pragma once
// Registration of the input module's components (Joystick) with the scene
// loader's registry; the app calls it once at start-up.

namespace engine {

class ComponentRegistry;

void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace engine
