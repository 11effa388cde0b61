#pragma once
// Fills a registry with every component type a scene file may name: the
// engine's modules and the game's folders. The executable and the tests that
// load shipped scenes use the same list.

namespace engine {
class ComponentRegistry;
}

void RegisterAllComponents(engine::ComponentRegistry& registry);
