#pragma once
// Registration of the luggage folder's components with the scene loader's
// registry; the app calls it once at start-up.

namespace engine {
class ComponentRegistry;
}

void RegisterLuggageComponents(engine::ComponentRegistry& registry);
