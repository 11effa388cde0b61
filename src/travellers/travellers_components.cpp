/*
 * Hands twelve component types to the registry, one call per type. A derived type needs a call of
 * its own, as VipTraveller has beside its base Traveller, and a new component in this folder needs
 * both its include and its line here.
 */
#include "travellers/travellers_components.h"

#include "platform/data/component_registry.h"
#include "travellers/air_plane.h"
#include "travellers/bodyguard.h"
#include "travellers/bus.h"
#include "travellers/bus_driver.h"
#include "travellers/bus_stop.h"
#include "travellers/helicopter.h"
#include "travellers/parking.h"
#include "travellers/taxi.h"
#include "travellers/taxi_manager.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"
#include "travellers/vip_traveller.h"

void RegisterTravellersComponents(engine::ComponentRegistry& registry) {
    registry.Register<TravellerManager>();
    registry.Register<Traveller>();
    registry.Register<VipTraveller>();
    registry.Register<Bodyguard>();
    registry.Register<Helicopter>();
    registry.Register<BusStop>();
    registry.Register<TaxiManager>();
    registry.Register<Taxi>();
    registry.Register<Parking>();
    registry.Register<AirPlane>();
    registry.Register<BusDriver>();
    registry.Register<Bus>();
}
