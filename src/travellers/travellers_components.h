#pragma once
// Registration of the travellers folder's components (traveller manager,
// travellers and their escorts, the helicopter, the bus stop, the taxi rank,
// the aeroplane, the bus driver) with the scene loader's registry; the app
// calls it once at start-up.

namespace engine {
class ComponentRegistry;
}

void RegisterTravellersComponents(engine::ComponentRegistry& registry);
