#include "ads/ad_handler.h"

#include <functional>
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
    // The review prompt is up: no advert over it; the next attempt comes a
    // full interval later.
    if (_playReviewInfo) {
        StartTimer();
        return;
    }
    if (AdManager* manager = AdManager::Instance()) manager->ShowInterstitial();
}

namespace {

// The review service's answers arrive from the services' pump; they write
// into this state, shared with the callbacks, so a callback that comes after
// the handler is gone touches nothing of it. The callbacks are made outside
// the routine so that no lambda captures from the coroutine frame.
struct ReviewFlow {
    bool requested = false;
    std::optional<engine::ReviewTicket> ticket;
    bool launched = false;
};

std::function<void(std::optional<engine::ReviewTicket>)> OnRequested(
    std::shared_ptr<ReviewFlow> flow) {
    return [flow](std::optional<engine::ReviewTicket> ticket) {
        flow->ticket = ticket;
        flow->requested = true;
    };
}

std::function<void()> OnLaunched(std::shared_ptr<ReviewFlow> flow) {
    return [flow] { flow->launched = true; };
}

engine::WaitUntil Requested(std::shared_ptr<ReviewFlow> flow) {
    return engine::WaitUntil([flow] { return flow->requested; });
}

engine::WaitUntil Launched(std::shared_ptr<ReviewFlow> flow) {
    return engine::WaitUntil([flow] { return flow->launched; });
}

// One modal at a time: the review waits while an advert covers the screen.
engine::WaitUntil NoAdvertShowing() {
    return engine::WaitUntil([] {
        const AdManager* ads = AdManager::Instance();
        return !ads || !ads->isShowingFullScreen();
    });
}

}  // namespace

engine::Routine AdHandler::RequestReviews() {
    auto* services = world()->GetSubsystem<engine::Services>();
    if (!services) {
        engine::LogWarning(
            "AdHandler: the world has no Services subsystem, so no review can be asked for; add "
            "engine::Services to the world");
        co_return;
    }
    _reviewManager = &services->review();

    const std::shared_ptr<ReviewFlow> flow = std::make_shared<ReviewFlow>();
    co_await NoAdvertShowing();
    _reviewManager->RequestReviewFlow(OnRequested(flow));
    co_await Requested(flow);
    if (!flow->ticket) co_return;

    _playReviewInfo = flow->ticket;
    // An advert may have opened while the flow was being requested.
    co_await NoAdvertShowing();
    engine::LogInfo("Showing Reviews now");
    _reviewManager->LaunchReviewFlow(*_playReviewInfo, OnLaunched(flow));
    co_await Launched(flow);
    _playReviewInfo.reset();
}
