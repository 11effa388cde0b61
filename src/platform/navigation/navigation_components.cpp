/*
 * Registers the four navigation component types by template argument, so a further component type
 * in this module needs its own Register line here and its header included above.
 */
#include "platform/navigation/navigation_components.h"

#include "platform/data/component_registry.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_obstacle.h"
#include "platform/navigation/nav_surface.h"
#include "platform/navigation/path_follower.h"

namespace engine {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Register<NavSurface>();
    registry.Register<NavObstacle>();
    registry.Register<NavAgent>();
    registry.Register<PathFollower>();
}

}  // namespace engine
