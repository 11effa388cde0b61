#pragma once
// AdHandler: the game's facade over rewarded and interstitial adverts. The
// stations take it at start (InstanceMono) to ask for rewarded unlocks; the
// requests and the reward event arrive with the advert code. A scene
// singleton; it owns nothing of the scene.

#include <string_view>

#include "framework/singleton.h"
#include "platform/core/component.h"

class AdHandler : public engine::ComponentOf<AdHandler, Singleton<AdHandler>> {
public:
    static constexpr std::string_view kTypeName = "AdHandler";

    static void DeclareFields(engine::Fields<AdHandler>& f) {
        Singleton<AdHandler>::DeclareFields(f);
    }
};
