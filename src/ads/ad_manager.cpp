/*
 * Connects the game to the advert network: it asks for adverts, listens for what becomes of them
 * and passes rewards on to the scene's AdHandler. One instance registers itself on waking and, if
 * it sits on a root object, outlives the scenes. Network callbacks come in through the On...
 * methods, which update the full-screen state and forward to the event methods. A reward takes a
 * detour: the callback sets a flag, and the next OnUpdate delivers it with the id and type stored
 * by ShowRewardedAd. Calls to the network go through listening_, which is null until the
 * subscription is made.
 */
#include "ads/ad_manager.h"

#include "ads/ad_handler.h"
#include "core/ui_manager.h"
#include "framework/tavrin_analytics.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/services.h"

using engine::AdFormat;

void AdManager::OnWake() {
    // A second manager, such as one in a reloaded scene, removes itself before it registers or
    // subscribes, so the live one keeps its state.
    if (AdManager* live = Instance(); live && live != this) {
        world()->Destroy(object());
        return;
    }
    instance_ = this;
    handle_ = object().handle();
    if (object().parent()) {
        engine::LogWarning("AdManager on '" + object().path() +
                           "' is not a root object, so it cannot outlive the scene: put it on a "
                           "root object");
    } else {
        world()->MarkPersistent(object());
    }

    engine::AdvertNetwork* sdk = network();
    if (!sdk) {
        engine::LogWarning(
            "AdManager: the world has no Services subsystem, so no advert can be shown; add "
            "engine::Services to the world before the first scene loads");
        return;
    }
    // Subscribing first means the initialisation-completed event cannot be missed.
    sdk->AddListener(this);
    // Must be set before the completion step below, which returns at once while this is null.
    listening_ = sdk;
    // A network that is already running gets the completion step directly, without a second
    // Initialise.
    if (sdk->initialised()) {
        SdkInitializationCompletedEvent();
        return;
    }
    sdk->Initialise(appKey, {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner});
}

void AdManager::OnEnable() {
    // The check keeps out a duplicate that OnWake has marked for destruction.
    if (Instance() == this) Intertitial();
}

void AdManager::OnDestroy() {
    // Without this the network would go on calling a destroyed object.
    if (listening_) listening_->RemoveListener(this);
    listening_ = nullptr;
    // A duplicate being destroyed must not clear the live manager's registration.
    if (instance_ == this) {
        instance_ = nullptr;
        handle_ = {};
    }
}

// Reached from OnWake when the network is already up, otherwise from OnInitialised.
void AdManager::SdkInitializationCompletedEvent() {
    if (!listening_) return;
    listening_->ValidateIntegration();
    RewardedVideo();
    Banner();
    LoadInterstitial();
    LoadBanner();
}

void AdManager::ShowRewardedAd(const std::string& _rvID, RVType _rvType) {
    // Kept before anything else because the reward callback brings just a placement name; OnUpdate
    // reads this pair to tell the game what was earned.
    rvID = _rvID;
    currentRv = _rvType;
    if (!listening_) return;
    if (listening_->IsReady(AdFormat::Rewarded)) {
        // Set before Show, so that a failure or close reported from inside the call clears it and
        // is not overwritten afterwards.
        fullScreen_ = true;
        listening_->Show(AdFormat::Rewarded, std::string(kRewardedPlacement));
    } else
        listening_->Load(AdFormat::Rewarded);
}

void AdManager::ShowInterstitial() {
    if (!listening_) return;
    if (listening_->IsReady(AdFormat::Interstitial)) {
        fullScreen_ = true;
        listening_->Show(AdFormat::Interstitial, std::string(kInterstitialPlacement));
    }
    // Runs whether or not an advert was shown, to have one for the next attempt.
    LoadInterstitial();
}

void AdManager::LoadInterstitial() {
    if (listening_) listening_->Load(AdFormat::Interstitial);
}

void AdManager::LoadBanner() {
    if (listening_) listening_->Load(AdFormat::Banner);
}

void AdManager::RewardedVideoAdRewardedEvent(const std::string&) {
    // No game work here: the reward reaches the game from the per-frame step.
    isRewarded = true;
    if (listening_) listening_->Load(AdFormat::Rewarded);
}

void AdManager::RewardedVideoAdShowFailedEvent(const engine::AdError& error) {
    engine::LogInfo("AdManager: rewarded advert failed to show: " + error.message);
    if (UIManager* ui = UIManager::Instance()) ui->ShowNotification(kTryAgainText);
    if (listening_) listening_->Load(AdFormat::Rewarded);
}

// Restarting the handler's timer here counts the next interval from the moment the advert opens.
void AdManager::InterstitialAdShowSucceededEvent() {
    if (engine::Analytics* events = analytics(); events && listening_)
        events->AdEvent("show", engine::AdUnitName(AdFormat::Interstitial),
                        listening_->networkName(), kInterstitialPlacement);
    TAVRIN::TavrinAnalytics::LogRewardType(kInterstitialPlacement);
    if (AdHandler* handler = AdHandler::Instance()) handler->StartTimer();
}

void AdManager::OnUpdate() {
    if (!isRewarded) return;
    // Cleared before the handler runs, so a reward that arrives during its work is kept for the
    // next frame.
    isRewarded = false;
    if (AdHandler* handler = AdHandler::Instance())
        handler->OnRewardedAdReceivedRewardEvent(rvID, currentRv);
    else
        engine::LogWarning("AdManager: a reward for '" + rvID +
                           "' arrived with no AdHandler in the scene; put an AdHandler in every "
                           "level scene");
    // The rewarded advert is reported when its reward is handled, not when it opens, and also when
    // no handler was found.
    if (engine::Analytics* events = analytics(); events && listening_)
        events->AdEvent("show", engine::AdUnitName(AdFormat::Rewarded), listening_->networkName(),
                        kRewardedPlacement);
}

void AdManager::OnInitialised() {
    SdkInitializationCompletedEvent();
}

void AdManager::OnRewarded(const std::string& placement) {
    if (rewardedCallbacks_) RewardedVideoAdRewardedEvent(placement);
}

void AdManager::OnShowFailed(AdFormat format, const std::string&, const engine::AdError& error) {
    // A failed show must end the full-screen state as closing does; banners do not cover the
    // screen, so they leave it alone.
    if (format != AdFormat::Banner) fullScreen_ = false;
    if (format == AdFormat::Rewarded && rewardedCallbacks_) RewardedVideoAdShowFailedEvent(error);
}

void AdManager::OnClosed(AdFormat format, const std::string&) {
    if (format != AdFormat::Banner) fullScreen_ = false;
}

void AdManager::OnOpened(AdFormat format, const std::string&) {
    if (format == AdFormat::Interstitial && interstitialCallbacks_)
        InterstitialAdShowSucceededEvent();
}

// Gives null when there is no world or no Services subsystem, so callers must check the result.
engine::AdvertNetwork* AdManager::network() const {
    auto* services = world() ? world()->GetSubsystem<engine::Services>() : nullptr;
    return services ? &services->adverts() : nullptr;
}

engine::Analytics* AdManager::analytics() const {
    auto* services = world() ? world()->GetSubsystem<engine::Services>() : nullptr;
    return services ? &services->analytics() : nullptr;
}
