#pragma once
// Registration of the framework folder's components (analytics, audio,
// settings, notifications, developer options, item progress, coin bursts)
// with the scene loader's registry; the app calls it once at start-up.

namespace engine {
class ComponentRegistry;
}

void RegisterFrameworkComponents(engine::ComponentRegistry& registry);
