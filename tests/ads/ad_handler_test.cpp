/*
 * Checks which lounge a rewarded advert unlocks, what is written to analytics, when interstitials
 * and the review request fall due, and how a callback list treats handlers added or removed. Most
 * tests use the pad fixture: they set switches on the local services, trigger the handler, step
 * time forward and then read lock states, counters or the analytics file. The last test needs no
 * scene and works on RvCallback alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/prefs_key.h"
#include "platform/ui/text.h"
#include "stations/pad_fixture.h"

namespace {

using AdHandlerTest = PadFixture;

constexpr float kAdvertSeconds = 6.f;  // the stand-in's 5 s advert and its callbacks

TEST_F(AdHandlerTest, RewardReachesOnlyTheLoungeWithTheMatchingName) {
    handler->ShowRewardedAd("Lounge_2", RVType::Lounge);
    StepSeconds(kAdvertSeconds);
    EXPECT_FALSE(lounge2->isLock);
    EXPECT_TRUE(lounge1->isLock);
    EXPECT_EQ(lounge2->unlockSteps, 1);

    handler->OnRewardedAdReceivedRewardEvent("Lounge_1", RVType::Cafe);
    EXPECT_TRUE(lounge1->isLock) << "another type with the same id is not this lounge's";
}

// Both requests are made before any time passes, so the reward goes to the pair named last.
TEST_F(AdHandlerTest, TwoRequestsInARowRewardTheSecondPair) {
    handler->ShowRewardedAd("Lounge_1", RVType::Lounge);
    handler->ShowRewardedAd("Lounge_2", RVType::Lounge);
    StepSeconds(kAdvertSeconds);
    EXPECT_TRUE(lounge1->isLock);
    EXPECT_FALSE(lounge2->isLock);
}

TEST_F(AdHandlerTest, EarlyCloseEarnsNothingAndAFailedShowAsksToTryAgain) {
    services->localAdverts().SetEarlyClose(true);
    handler->ShowRewardedAd("Lounge_1", RVType::Lounge);
    StepSeconds(kAdvertSeconds);
    EXPECT_TRUE(lounge1->isLock);

    // Early close is switched off again so that the failed show is the only cause of the second
    // result.
    services->localAdverts().SetEarlyClose(false);
    services->localAdverts().SetShowFailure(engine::AdFormat::Rewarded, true);
    handler->ShowRewardedAd("Lounge_1", RVType::Lounge);
    StepSeconds(0.2f);
    EXPECT_TRUE(lounge1->isLock);
    EXPECT_EQ(ui->notificationText->text(), "PLEASE TRY AGAIN!");
}

// Reads the whole file; one that cannot be opened gives an empty string.
std::string AnalyticsText(const std::filesystem::path& dir) {
    std::ifstream in(dir / engine::Services::kAnalyticsFile);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(AdHandlerTest, RewardLabelsFoldOlderNames) {
    const struct {
        RVType type;
        const char* label;
    } cases[] = {
        {RVType::Immigration, "CheckInTable"},
        {RVType::Parking, "Taxi"},
        {RVType::ImmigrationUpgrade, "CheckInUpgrade"},
        {RVType::Lounge, "Lounge"},
        {RVType::TipBox, "TipBox"},
    };
    for (const auto& c : cases) {
        handler->OnRewardedAdReceivedRewardEvent("x", c.type);
        Step();
        EXPECT_NE(AnalyticsText(dir).find(std::string("\"RewardType : ") + c.label + "\""),
                  std::string::npos)
            << c.label;
    }
    // These absence checks would also pass on an empty file; the loop above has already shown that
    // labels are being written.
    EXPECT_EQ(AnalyticsText(dir).find("RewardType : Immigration\""), std::string::npos);
    EXPECT_EQ(AnalyticsText(dir).find("RewardType : Parking"), std::string::npos);
}

TEST_F(AdHandlerTest, InterstitialTimerRunsOnGameTime) {
    auto& adverts = services->localAdverts();
    // 200 s at time scale 0 must not bring the advert closer: it still starts only between 119 and
    // 121 s of running time.
    world().clock().SetTimeScale(0.f);
    StepSeconds(200.f);
    EXPECT_EQ(adverts.showsStarted(engine::AdFormat::Interstitial), 0);
    world().clock().SetTimeScale(1.f);
    StepSeconds(119.f);
    EXPECT_EQ(adverts.showsStarted(engine::AdFormat::Interstitial), 0);
    StepSeconds(2.f);
    EXPECT_EQ(adverts.showsStarted(engine::AdFormat::Interstitial), 1);
    StepSeconds(1.f);
    EXPECT_NE(AnalyticsText(dir).find("\"RewardType : Interstitial\""), std::string::npos);
    // A shown interstitial re-arms the timer.
    StepSeconds(120.f);
    // 119 + 2 + 1 + 120 = 242 s of running time, at most 123 s after the first show.
    EXPECT_EQ(adverts.showsStarted(engine::AdFormat::Interstitial), 2);
}

// The reward at 60 s restarts the wait: at 160 s, well past the usual 120 s, nothing has shown,
// and the advert has come by 181 s, which is 121 s after the reward.
TEST_F(AdHandlerTest, ARewardMovesTheNextInterstitialInsteadOfAddingOne) {
    auto& adverts = services->localAdverts();
    StepSeconds(60.f);
    handler->OnRewardedAdReceivedRewardEvent("x", RVType::TipBox);
    StepSeconds(100.f);
    EXPECT_EQ(adverts.showsStarted(engine::AdFormat::Interstitial), 0);
    StepSeconds(21.f);
    EXPECT_EQ(adverts.showsStarted(engine::AdFormat::Interstitial), 1);
}

TEST_F(AdHandlerTest, ReviewIsRequestedOncePerInstallationOnRealTime) {
    // Game time stands still here, so only a timer on real time can reach the request.
    world().clock().SetTimeScale(0.f);
    StepSeconds(119.f);
    EXPECT_EQ(services->localReview().requests(), 0);
    StepSeconds(2.f);
    EXPECT_EQ(services->localReview().requests(), 1);
    EXPECT_TRUE(SaveStore::GetBool(PrefsKey::IsReviewShown, false));
    StepSeconds(1.f);
    EXPECT_EQ(services->localReview().launches(), 1);

    // The saved flag outlives the restart, so 130 s more bring no second request.
    Restart();
    EXPECT_TRUE(handler->isReviewShown);
    StepSeconds(130.f);
    EXPECT_EQ(services->localReview().requests(), 0);
}

TEST_F(AdHandlerTest, TheReviewWaitsForAFullScreenAdvertToClose) {
    // At 120 s both the first interstitial and the review are due.
    auto& adverts = services->localAdverts();
    auto& review = services->localReview();
    StepSeconds(120.5f);
    ASSERT_EQ(adverts.showsStarted(engine::AdFormat::Interstitial), 1);
    ASSERT_TRUE(adverts.showing().has_value());
    EXPECT_EQ(review.launches(), 0) << "no review over the advert";
    ASSERT_TRUE(host->StepUntil([&] { return !adverts.showing().has_value(); }, 10 * 60));
    // Closing the advert does not launch the review in the same step; it follows within the next
    // half second.
    EXPECT_EQ(review.launches(), 0);
    StepSeconds(0.5f);
    EXPECT_EQ(review.launches(), 1) << "the review comes once the advert has closed";
    EXPECT_FALSE(adverts.showing().has_value());
}

// The second handler adds another one while the broadcast is running. That one misses the first
// round, giving "a1b1", and is heard in the next, giving "b2c"; the copy added during round two
// stays silent in turn. Removing the same token twice succeeds only once.
TEST(RvCallbackTest, RemovedHandlersHearNothingAndAddedOnesHearTheNextBroadcast) {
    RvCallback event;
    std::string heard;
    const RvCallback::Token first =
        event.Add([&](RVType, const std::string& id) { heard += "a" + id; });
    event += [&](RVType, const std::string& id) {
        heard += "b" + id;
        event += [&](RVType, const std::string&) { heard += "c"; };
    };
    event.Invoke(RVType::TipBox, "1");
    EXPECT_EQ(heard, "a1b1");
    EXPECT_TRUE(event.Remove(first));
    EXPECT_FALSE(event.Remove(first));
    heard.clear();
    event.Invoke(RVType::TipBox, "2");
    EXPECT_EQ(heard, "b2c");
}

}  // namespace
