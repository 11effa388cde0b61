#pragma once
// Fills a registry with every component type a scene file may name: the
// engine's modules and the game's folders.

namespace engine {
class ComponentRegistry;
}

namespace app {

void RegisterAllComponents(engine::ComponentRegistry& registry);

}  // namespace app
