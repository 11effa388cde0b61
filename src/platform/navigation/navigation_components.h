#pragma once
// Registration of the navigation module's components (NavSurface,
// NavObstacle, NavAgent, PathFollower) with the scene loader's registry; the
// app calls it once at start-up.

namespace engine {

class ComponentRegistry;

void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace engine
