#include "ads/ad_handler.h"

#include <memory>

#include "ads/ad_manager.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "platform/core/log.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/services/services.h"

using engine::Tweens;

void AdHandler::OnStart() {
    StartTimer();
    isReviewShown = SaveStore::GetBool(PrefsKey::IsReviewShown, false);
    if (isReviewShown) return;
    Tweens::DelayedCall(kReviewDelay,
                        [this] {
                            isReviewShown = true;
                            SaveStore::SetBool(PrefsKey::IsReviewShown, true);
                            // Stored before asking, so the prompt is tried once per
                            // installation whatever its outcome.
                            SaveStore::Flush();
                            StartRoutine(RequestReviews());
                        })
        .SetRealTime(true)
        .SetTarget(object());
}

void AdHandler::ShowRewardedAd(const std::string& rvID, RVType _rvType) {
    AdManager* manager = AdManager::Instance();
    if (!manager) {
        engine::LogWarning(
            "AdHandler: no AdManager is alive, so the rewarded advert for '" + rvID +
            "' cannot be asked for; put an AdManager on a root object of the first scene");
        return;
    }
    manager->ShowRewardedAd(rvID, _rvType);
}

void AdHandler::OnRewardedAdReceivedRewardEvent(const std::string& rvID, RVType _rvType) {
    if (GameManager* game = GameManager::Instance()) game->RVEvents(_rvType);
    StartTimer();
    _RvCallback.Invoke(_rvType, rvID);
}

void AdHandler::StartTimer() {
    // One pending attempt at a time: a reward or a shown interstitial moves
    // the next attempt to 120 s from now instead of adding a second timer.
    Tweens::Kill(kIntertitialTimerId);
    Tweens::DelayedCall(resetTimer, [this] { ShowInterstitialAd(); })
        .SetId(std::string(kIntertitialTimerId))
        .SetTarget(object());
}

void AdHandler::ShowInterstitialAd() {
    if (AdManager* manager = AdManager::Instance()) manager->ShowInterstitial();
}

engine::Routine AdHandler::RequestReviews() {
    auto* services = world()->GetSubsystem<engine::Services>();
    if (!services) {
        engine::LogWarning(
            "AdHandler: the world has no Services subsystem, so no review can be asked for; add "
            "engine::Services to the world");
        co_return;
    }
    _reviewManager = &services->review();

    // The answers arrive from the services' pump; they write into state
    // shared with the callbacks, so a callback after this object is gone
    // touches nothing of it.
    struct Flow {
        bool requested = false;
        std::optional<engine::ReviewTicket> ticket;
        bool launched = false;
    };
    auto flow = std::make_shared<Flow>();
    _reviewManager->RequestReviewFlow([flow](std::optional<engine::ReviewTicket> ticket) {
        flow->ticket = ticket;
        flow->requested = true;
    });
    co_await engine::WaitUntil([flow] { return flow->requested; });
    if (!flow->ticket) co_return;

    _playReviewInfo = flow->ticket;
    engine::LogInfo("Showing Reviews now");
    _reviewManager->LaunchReviewFlow(*_playReviewInfo, [flow] { flow->launched = true; });
    co_await engine::WaitUntil([flow] { return flow->launched; });
    _playReviewInfo.reset();
}
