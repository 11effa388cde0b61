/*
 * Registers each concrete station and manager class by type, one call apiece; the shared bases
 * UnlockPad and StaffedDesk do not appear, being abstract, so a new station class needs its own
 * line here as well as its header above.
 */
#include "stations/stations_components.h"

#include "platform/data/component_registry.h"
#include "stations/cafe.h"
#include "stations/cafe_manager.h"
#include "stations/check_in_counter.h"
#include "stations/duty_free_item.h"
#include "stations/duty_free_shopping.h"
#include "stations/immigration.h"
#include "stations/immigration_manager.h"
#include "stations/lounge.h"
#include "stations/security_scanner.h"

void RegisterStationsComponents(engine::ComponentRegistry& registry) {
    registry.Register<SecurityScanner>();
    registry.Register<CheckInCounter>();
    registry.Register<ImmigrationManager>();
    registry.Register<Immigration>();
    registry.Register<Lounge>();
    registry.Register<CafeManager>();
    registry.Register<Cafe>();
    registry.Register<DutyFreeItem>();
    registry.Register<DutyFreeShopping>();
}
