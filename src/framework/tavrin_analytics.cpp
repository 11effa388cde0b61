/*
 * Puts an event name before a detail text and sends it to the analytics service through the live
 * instance, or to the log when there is no instance or service. Waking claims `instance`, makes a
 * root object persistent and starts the social service; analytics is initialised later, in
 * OnStart. Both services are looked up in the world on each call of analytics() and social().
 */
#include "framework/tavrin_analytics.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/services.h"

namespace TAVRIN {

void TavrinAnalytics::LogUnlockItemEvent(std::string_view adType) {
    Send("ItemUnlocked : " + std::string(adType));
}

void TavrinAnalytics::LogTotalUnlockEvent(std::string_view adType) {
    Send("TotalItemUnlocked : " + std::string(adType));
}

void TavrinAnalytics::LogUpgradeEvent(std::string_view adType) {
    Send("Upgrades : " + std::string(adType));
}

void TavrinAnalytics::LogRewardType(std::string_view adType) {
    engine::LogInfo("Reward Type --> " + std::string(adType));
    Send("RewardType : " + std::string(adType));
}

void TavrinAnalytics::Send(std::string text) {
    engine::Analytics* service = instance ? instance->analytics() : nullptr;
    if (!service) {
        engine::LogInfo("analytics (no service): " + text);
        return;
    }
    service->DesignEvent(text);
}

void TavrinAnalytics::OnWake() {
    // A duplicate leaves before StartSocial, so it neither replaces the instance nor activates the
    // social service again.
    if (instance && instance != this) {
        world()->Destroy(object());
        return;
    }
    instance = this;
    if (object().parent()) {
        engine::LogWarning(
            "TavrinAnalytics on '" + object().path() +
            "' is not a root object, so it cannot outlive the scene: put it on a root object");
    } else {
        world()->MarkPersistent(object());
    }
    StartSocial();
}

void TavrinAnalytics::StartSocial() {
    engine::SocialService* sdk = social();
    if (!sdk) {
        engine::LogWarning(
            "TavrinAnalytics: the world has no Services subsystem; add engine::Services to the "
            "world before the scene loads so events reach the analytics service");
        return;
    }
    // A service that is already initialised only needs activating; Initialise is skipped.
    if (sdk->initialised()) {
        engine::LogInfo("App Activated");
        sdk->ActivateApp();
        return;
    }
    engine::LogInfo("Init Called");
    engine::World* w = world();
    // The callbacks capture the service and the world, not this component, so they do not depend
    // on it staying alive. The first one asks initialised() again, because being called does not
    // by itself mean success.
    sdk->Initialise(
        [sdk] {
            if (sdk->initialised()) {
                sdk->ActivateApp();
                engine::LogInfo("Init Called Successfully");
            } else {
                engine::LogWarning("Failed to Initialize the social service");
            }
        },
        // The platform covering the game pauses every scaled timer.
        [w](bool shown) { w->clock().SetTimeScale(shown ? 1.f : 0.f); });
}

void TavrinAnalytics::OnStart() {
    // Only the object that claimed `instance` initialises analytics, and only if that has not been
    // done yet.
    if (instance != this) return;
    if (engine::Analytics* service = analytics(); service && !service->initialised())
        service->Initialise();
}

void TavrinAnalytics::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the live instance.
    if (instance == this) instance = nullptr;
}

engine::Analytics* TavrinAnalytics::analytics() const {
    auto* services = world() ? world()->GetSubsystem<engine::Services>() : nullptr;
    return services ? &services->analytics() : nullptr;
}

engine::SocialService* TavrinAnalytics::social() const {
    auto* services = world() ? world()->GetSubsystem<engine::Services>() : nullptr;
    return services ? &services->social() : nullptr;
}

}  // namespace TAVRIN
