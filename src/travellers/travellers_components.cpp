#include "travellers/travellers_components.h"

#include "platform/data/component_registry.h"
#include "travellers/air_plane.h"
#include "travellers/bus.h"
#include "travellers/bus_driver.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

void RegisterTravellersComponents(engine::ComponentRegistry& registry) {
    registry.Register<TravellerManager>();
    registry.Register<Traveller>();
    registry.Register<AirPlane>();
    registry.Register<BusDriver>();
    registry.Register<Bus>();
}
