/*
 * Hands the overlay's element types to the registry the caller passes in, one Register call per
 * type, and keeps no state of its own.
 */
#include "platform/ui/ui_components.h"

#include "platform/data/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "platform/ui/world_label.h"

namespace engine {

// The reference is used only during the call and is not stored.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<RectElement>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<InputField>();
    registry.Register<WorldLabel>();
}

}  // namespace engine
