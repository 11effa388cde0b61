#pragma once
// Registration of the stations folder's components with the scene loader's
// registry; the app calls it once at start-up.

namespace engine {
class ComponentRegistry;
}

void RegisterStationsComponents(engine::ComponentRegistry& registry);
