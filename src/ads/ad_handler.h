#pragma once
// AdHandler: the game's side of advertising. Game code asks it for a
// rewarded advert with a (type, id) pair and learns of earned rewards by
// subscribing to `_RvCallback`, which broadcasts the same pair to every
// subscriber. It also runs the interstitial timer (game time, tween id
// "IntertitialTimer") and asks once per installation for a store review,
// 120 s of real time after the scene starts.
//
// A scene singleton: one per level scene. It forwards to the process-wide
// AdManager and refers to the world's review service, which the Services
// subsystem owns.

#include <optional>
#include <string>
#include <string_view>

#include "ads/rv_callback.h"
#include "ads/rv_type.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/services/review_prompt.h"

class AdHandler : public engine::ComponentOf<AdHandler, Singleton<AdHandler>> {
public:
    static constexpr std::string_view kTypeName = "AdHandler";
    static constexpr std::string_view kIntertitialTimerId = "IntertitialTimer";
    // Seconds between two interstitial attempts, and before the review request.
    static constexpr float resetTimer = 120.f;
    static constexpr float kReviewDelay = 120.f;

    bool isReviewShown = false;
    // The review service, taken when the review is requested.
    engine::ReviewPrompt* _reviewManager = nullptr;
    // The ticket of a review flow that is being launched.
    std::optional<engine::ReviewTicket> _playReviewInfo;
    RvCallback _RvCallback;

    AdHandler() = default;
    // Copies start with no subscribers and no review state.
    AdHandler(const AdHandler& other) : ComponentOf(other) {}

    // Asks for a rewarded advert; the reward, if any, arrives later through _RvCallback.
    void ShowRewardedAd(const std::string& rvID, RVType _rvType);
    // From AdManager, on the game thread: analytics, re-arm the timer, broadcast.
    void OnRewardedAdReceivedRewardEvent(const std::string& rvID, RVType _rvType);
    // Arms the interstitial timer, replacing one still pending.
    void StartTimer();
    void ShowInterstitialAd();
    engine::Routine RequestReviews();

    void OnStart() override;

    static void DeclareFields(engine::Fields<AdHandler>& f) {
        Singleton<AdHandler>::DeclareFields(f);
    }
};
