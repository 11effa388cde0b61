/*
 * Hands both advert component types to the registry, one templated Register call each.
 */
#include "ads/ads_components.h"

#include "ads/ad_handler.h"
#include "ads/ad_manager.h"
#include "platform/data/component_registry.h"

void RegisterAdsComponents(engine::ComponentRegistry& registry) {
    registry.Register<AdManager>();
    registry.Register<AdHandler>();
}
