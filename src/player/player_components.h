#pragma once
// Registration of the player folder's components (Player, Money,
// MoneyStacker, PoolManager, TipBox, Vehical) with the scene
// loader's registry; the app calls it once at start-up.

namespace engine {
class ComponentRegistry;
}

void RegisterPlayerComponents(engine::ComponentRegistry& registry);
