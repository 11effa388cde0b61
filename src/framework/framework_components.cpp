#include "framework/framework_components.h"

#include "framework/tavrin_analytics.h"
#include "platform/data/component_registry.h"

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
    registry.Register<TAVRIN::TavrinAnalytics>();
}
