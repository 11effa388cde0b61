/*
 * Adds the Joystick component type to the registry the caller passes in.
 */
#include "platform/input/input_components.h"

#include "platform/data/component_registry.h"
#include "platform/input/joystick.h"

namespace engine {

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.Register<Joystick>();
}

}  // namespace engine
