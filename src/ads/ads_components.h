#pragma once
// Registration of the advertising folder's components (AdManager,
// AdHandler) with the scene loader's registry; the app calls it once at
// start-up.

namespace engine {
class ComponentRegistry;
}

void RegisterAdsComponents(engine::ComponentRegistry& registry);
