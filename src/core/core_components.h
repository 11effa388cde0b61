#pragma once
// Registration of the core folder's components (game manager, camera,
// loader cutscene, tutorial, upgrades, HUD) with the scene loader's
// registry; the app calls it once at start-up.

namespace engine {
class ComponentRegistry;
}

void RegisterCoreComponents(engine::ComponentRegistry& registry);
