/*
 * Makes one Register call per component class, VehicalUnlock among them; no call uses the result
 * of another, and each class's header is included above.
 */
#include "player/player_components.h"

#include "platform/data/component_registry.h"
#include "player/money.h"
#include "player/money_stacker.h"
#include "player/player.h"
#include "player/pool_manager.h"
#include "player/tip_box.h"
#include "player/vehical.h"
#include "player/vehical_unlock.h"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    registry.Register<Player>();
    registry.Register<Money>();
    registry.Register<MoneyStacker>();
    registry.Register<PoolManager>();
    registry.Register<TipBox>();
    registry.Register<Vehical>();
    registry.Register<VehicalUnlock>();
}
