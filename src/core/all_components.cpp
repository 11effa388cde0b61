/*
 * Builds the full type list by handing one registry to each module's own registration function in
 * turn, the engine's modules first and then the game's folders. It names no component type itself.
 */
#include "core/all_components.h"

#include "ads/ads_components.h"
#include "core/core_components.h"
#include "framework/framework_components.h"
#include "luggage/luggage_components.h"
#include "platform/animation/animation_components.h"
#include "platform/audio/audio_components.h"
#include "platform/data/component_registry.h"
#include "platform/input/input_components.h"
#include "platform/navigation/navigation_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"
#include "player/player_components.h"
#include "stations/stations_components.h"
#include "travellers/travellers_components.h"

// A new module needs its call here, while a new type in an existing module belongs in that
// module's function. A type left out of both stays unknown to a registry filled this way.
void RegisterAllComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterNavigationComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterUiComponents(registry);
    engine::RegisterInputComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAnimationComponents(registry);
    RegisterFrameworkComponents(registry);
    RegisterCoreComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterStationsComponents(registry);
    RegisterTravellersComponents(registry);
    RegisterLuggageComponents(registry);
    RegisterAdsComponents(registry);
}

