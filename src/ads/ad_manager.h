#pragma once
// AdManager: the only code that talks to the advert network. It starts the
// network once per process, loads and shows the rewarded, interstitial and
// banner adverts and receives the network's callbacks. A reward callback
// only sets `isRewarded`; the per-frame step hands the reward to AdHandler
// on the game thread. Only the latest rewarded request is remembered.
//
// One per process: the first one to wake is `Instance` and moves to the
// persistent scene; a later one destroys its own object. It listens to the
// world's advert network, which the Services subsystem owns, and stops
// listening when it is destroyed.

#include <string>
#include <string_view>

#include "ads/rv_type.h"
#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/object_handle.h"
#include "platform/services/advert_network.h"

namespace engine {
class Analytics;
}

class AdManager : public engine::ComponentOf<AdManager, engine::Behaviour>,
                  public engine::AdvertListener {
public:
    static constexpr std::string_view kTypeName = "AdManager";
    static constexpr std::string_view kRewardedPlacement = "RewardedVideo";
    static constexpr std::string_view kInterstitialPlacement = "Interstitial";
    static constexpr const char* kTryAgainText = "PLEASE TRY AGAIN!";

    // The live instance, or null.
    static AdManager* Instance() { return handle_.Alive() ? instance_ : nullptr; }

    // The game's key with the advert service; set per build in the scene.
    std::string appKey;
    RVType currentRv = RVType::LuggageHelper;
    std::string rvID;
    bool isRewarded = false;

    AdManager() = default;
    // Copies carry the key only; they subscribe on their own when they wake.
    AdManager(const AdManager& other)
        : ComponentOf(other), engine::AdvertListener(other), appKey(other.appKey) {}

    void ShowRewardedAd(const std::string& _rvID, RVType _rvType);
    // A rewarded or interstitial advert covers the screen, from its show
    // until it closes or fails: no other modal may open over it.
    bool isShowingFullScreen() const { return fullScreen_; }
    void ShowInterstitial();
    void LoadInterstitial();
    void LoadBanner();

    // The callback groups: each switches on the network's callbacks of one format.
    void Intertitial() { interstitialCallbacks_ = true; }
    void RewardedVideo() { rewardedCallbacks_ = true; }
    void Banner() { bannerCallbacks_ = true; }
    bool interstitialCallbacks() const { return interstitialCallbacks_; }
    bool rewardedCallbacks() const { return rewardedCallbacks_; }
    bool bannerCallbacks() const { return bannerCallbacks_; }

    // The network callbacks that do something.
    void SdkInitializationCompletedEvent();
    void RewardedVideoAdRewardedEvent(const std::string& placement);
    void RewardedVideoAdShowFailedEvent(const engine::AdError& error);
    void InterstitialAdShowSucceededEvent();

    void OnWake() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    static void DeclareFields(engine::Fields<AdManager>& f) {
        f.Field("appKey", &AdManager::appKey);
    }

    // engine::AdvertListener: routes the network's callbacks by format group.
    void OnInitialised() override;
    void OnRewarded(const std::string& placement) override;
    void OnShowFailed(engine::AdFormat format, const std::string& placement,
                      const engine::AdError& error) override;
    void OnOpened(engine::AdFormat format, const std::string& placement) override;
    void OnClosed(engine::AdFormat format, const std::string& placement) override;

private:
    engine::AdvertNetwork* network() const;
    engine::Analytics* analytics() const;

    static inline AdManager* instance_ = nullptr;
    static inline engine::ObjectHandle handle_;
    // The network this instance listens to; the Services subsystem owns it.
    engine::AdvertNetwork* listening_ = nullptr;
    bool interstitialCallbacks_ = false;
    bool rewardedCallbacks_ = false;
    bool bannerCallbacks_ = false;
    bool fullScreen_ = false;
};
