#pragma once
// TavrinAnalytics: the game's one doorway to the analytics and social
// services. It is a behaviour kept alive across scene loads; the first one
// to wake is `instance` and a later one destroys its own object. The design
// events are static so any class can send them; without a live instance (or
// without the world's Services subsystem) they only reach the diagnostic log.
// It refers to the services, which the world's Services subsystem owns.

#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"

namespace engine {
class Analytics;
class SocialService;
}  // namespace engine

namespace TAVRIN {

class TavrinAnalytics : public engine::ComponentOf<TavrinAnalytics, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TavrinAnalytics";
    static inline TavrinAnalytics* instance = nullptr;

    // Design events: "ItemUnlocked : ", "TotalItemUnlocked : ", "Upgrades : "
    // and "RewardType : ", each followed by the detail.
    static void LogUnlockItemEvent(std::string_view adType);
    static void LogTotalUnlockEvent(std::string_view adType);
    static void LogUpgradeEvent(std::string_view adType);
    static void LogRewardType(std::string_view adType);

    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

    static void DeclareFields(engine::Fields<TavrinAnalytics>&) {}

private:
    static void Send(std::string text);
    void StartSocial();
    engine::Analytics* analytics() const;
    engine::SocialService* social() const;
};

}  // namespace TAVRIN
