/*
 * Adds the five luggage component types to the registry passed in, one call for each; a further
 * type would need its own line here.
 */
#include "luggage/luggage_components.h"

#include "luggage/baggage.h"
#include "luggage/baggage_unlock.h"
#include "luggage/laggage_car.h"
#include "luggage/luggage_car_watcher.h"
#include "luggage/luggage_helper.h"
#include "platform/data/component_registry.h"

void RegisterLuggageComponents(engine::ComponentRegistry& registry) {
    registry.Register<LuggageHelper>();
    registry.Register<LaggageCar>();
    registry.Register<Baggage>();
    registry.Register<BaggageUnlock>();
    registry.Register<LuggageCarWatcher>();
}
