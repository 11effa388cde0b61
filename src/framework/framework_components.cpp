/*
 * Registers the framework's component types with the registry it is given, one templated call for
 * each type. The registry is only borrowed for the duration of the call, and another framework
 * component would need its own line here.
 */
#include "framework/framework_components.h"

#include "framework/audio_manager.h"
#include "framework/coin_animator.h"
#include "framework/developer_options.h"
#include "framework/item_manager.h"
#include "framework/notification_manager.h"
#include "framework/settings_manager.h"
#include "framework/tavrin_analytics.h"
#include "platform/data/component_registry.h"

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
    registry.Register<TAVRIN::TavrinAnalytics>();
    registry.Register<AudioManager>();
    registry.Register<TAVRIN::SettingsManager>();
    registry.Register<TAVRIN::NotificationManager>();
    registry.Register<TAVRIN::DeveloperOptions>();
    registry.Register<TAVRIN::ItemManager>();
    registry.Register<TAVRIN::CoinAnimator>();
}
