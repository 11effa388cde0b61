/*
 * Drives the local advert network by hand, frame by frame, and checks which callbacks it raises,
 * in what order and when. A recorder registered as listener turns callbacks into strings, which
 * the tests search or compare as a whole list. The network has to be initialised and then pumped
 * with Update, because loading, countdowns and callbacks all move on only there. Most tests use
 * the fixture's network after Start; those with several cases make a new one for each case so that
 * no state carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/local_advert_network.h"

namespace engine {
namespace {

// Writes down each callback as "event format placement".
struct Recorder : AdvertListener {
    // Kept in order of arrival, so comparing the whole list also checks the order and that nothing
    // else came.
    std::vector<std::string> events;
    void Note(std::string s) { events.push_back(std::move(s)); }
    void OnInitialised() override { Note("initialised"); }
    void OnLoaded(AdFormat f) override { Note("loaded " + std::string(AdUnitName(f))); }
    // The error code is written as its number, so a test can tell one cause of failure from
    // another.
    void OnLoadFailed(AdFormat f, const AdError& e) override {
        Note("loadFailed " + std::string(AdUnitName(f)) + " " +
             std::to_string(static_cast<int>(e.code)));
    }
    void OnOpened(AdFormat f, const std::string& p) override {
        Note("opened " + std::string(AdUnitName(f)) + " " + p);
    }
    void OnClosed(AdFormat f, const std::string& p) override {
        Note("closed " + std::string(AdUnitName(f)) + " " + p);
    }
    void OnRewarded(const std::string& p) override { Note("rewarded " + p); }
    void OnShowFailed(AdFormat f, const std::string& p, const AdError&) override {
        Note("showFailed " + std::string(AdUnitName(f)) + " " + p);
    }
    // The whole entry must match, format and placement included; where it stands in the list does
    // not matter.
    bool Saw(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

constexpr float kFrame = 1.f / 60.f;

class LocalAdvertNetworkTest : public ::testing::Test {
protected:
    // The listener is added in the constructor body, when both members exist, so it is in place
    // before a test initialises the network.
    LocalAdvertNetworkTest() { ads.AddListener(&rec); }
    // One frame's pump; game time may be stopped while real time runs.
    void Frame(float game = kFrame, float real = kFrame) { ads.Update(game, real); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The half rounds to the nearest frame: 4.9 s is 294 frames, which plain truncation could turn
    // into 293.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Initialises and waits until the auto-loaded rewarded advert is ready.
    void Start() {
        ads.Initialise("app-key", {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner});
        // The initialised callback arrives in the second pump and the loaded one in the third.
        Frames(3);
        ASSERT_TRUE(ads.IsReady(AdFormat::Rewarded));
        // Tests that call Start see only the events they cause themselves.
        rec.events.clear();
    }
    LocalAdvertNetwork ads;
    Recorder rec;
};

TEST_F(LocalAdvertNetworkTest, CallbacksArriveOnALaterFrameNeverInsideTheCall) {
    ads.Initialise("app-key", {AdFormat::Rewarded});
    EXPECT_TRUE(rec.events.empty());
    Frame();
    EXPECT_TRUE(rec.events.empty()) << "raised in this frame: delivered in the next pump";
    Frame();
    EXPECT_TRUE(rec.Saw("initialised"));
    Frame();
    EXPECT_TRUE(rec.Saw("loaded rewardedvideo"));
    rec.events.clear();
    ads.Show(AdFormat::Rewarded, "RewardedVideo");
    EXPECT_TRUE(rec.events.empty()) << "Show must not call back synchronously";
    Frame();
    EXPECT_TRUE(rec.events.empty());
    Frame();
    EXPECT_EQ(rec.events, std::vector<std::string>{"opened rewardedvideo RewardedVideo"});
}

TEST_F(LocalAdvertNetworkTest, ARewardedAdvertRewardsOnlyWhenWatchedToTheEnd) {
    Start();
    ads.Show(AdFormat::Rewarded, "RewardedVideo");
    // The advert lasts 5 s, so this stops 0.1 s short. The tolerance of 0.02 below leaves room for
    // one frame of about 0.017.
    Seconds(4.9f);
    EXPECT_FALSE(rec.Saw("rewarded RewardedVideo"));
    ASSERT_TRUE(ads.showing());
    EXPECT_NEAR(ads.showing()->secondsLeft, 0.1f, 0.02f);
    // Twelve more frames pass the end by about 0.1 s, which leaves time for the queued callbacks
    // and for the automatic reload.
    Seconds(0.2f);
    // The reward comes before the close, so a listener already knows of it when the advert closes.
    EXPECT_EQ(rec.events, (std::vector<std::string>{
                              "opened rewardedvideo RewardedVideo", "rewarded RewardedVideo",
                              "closed rewardedvideo RewardedVideo", "loaded rewardedvideo"}));
    EXPECT_EQ(ads.rewardsEarned(), 1);
    EXPECT_FALSE(ads.showing());
}

TEST_F(LocalAdvertNetworkTest, ClosingEarlyEarnsNothing) {
    struct Case {
        const char* name;
        bool useHook;
    };
    for (Case c : {Case{"close button", false}, Case{"early-close hook", true}}) {
        SCOPED_TRACE(c.name);
        LocalAdvertNetwork fresh;
        Recorder r;
        fresh.AddListener(&r);
        fresh.Initialise("k", {AdFormat::Rewarded});
        for (int i = 0; i < 3; ++i) fresh.Update(kFrame, kFrame);
        // The hook is set before Show and ends the advert by itself; the other case needs
        // PressClose.
        fresh.SetEarlyClose(c.useHook);
        fresh.Show(AdFormat::Rewarded, "RewardedVideo");
        for (int i = 0; i < 60; ++i) fresh.Update(kFrame, kFrame);
        if (!c.useHook) fresh.PressClose();
        // Ten more seconds are well past the full 5, so a countdown that still ran after the close
        // would show up as a reward.
        for (int i = 0; i < 600; ++i) fresh.Update(kFrame, kFrame);
        EXPECT_TRUE(r.Saw("closed rewardedvideo RewardedVideo"));
        EXPECT_FALSE(r.Saw("rewarded RewardedVideo"));
        EXPECT_EQ(fresh.rewardsEarned(), 0);
    }
}

TEST_F(LocalAdvertNetworkTest, NoFillFailsTheLoadAndNothingCanBeShown) {
    // This comes before Initialise because a rewarded advert starts to load by itself.
    ads.SetNoFill(AdFormat::Rewarded, true);
    ads.Initialise("app-key", {AdFormat::Rewarded});
    Frames(3);
    EXPECT_TRUE(rec.Saw("loadFailed rewardedvideo " +
                        std::to_string(static_cast<int>(AdErrorCode::NoFill))));
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded));
    ads.Show(AdFormat::Rewarded, "RewardedVideo");
    Frames(2);
    EXPECT_TRUE(rec.Saw("showFailed rewardedvideo RewardedVideo"));
    EXPECT_FALSE(ads.showing());
}

TEST_F(LocalAdvertNetworkTest, AForcedShowFailureGivesNoRewardAndReloads) {
    Start();
    ads.SetShowFailure(AdFormat::Rewarded, true);
    ads.Show(AdFormat::Rewarded, "RewardedVideo");
    // Longer than a whole advert, so one that played after all would be seen. The exact list below
    // has neither an opened nor a closed entry.
    Seconds(6);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"showFailed rewardedvideo RewardedVideo",
                                                    "loaded rewardedvideo"}));
}

TEST_F(LocalAdvertNetworkTest, TheCountdownFollowsTheChosenClock) {
    struct Case {
        AdClock clock;
        bool rewardedWithGameTimeStopped;
    };
    for (Case c : {Case{AdClock::RealTime, true}, Case{AdClock::GameTime, false}}) {
        LocalAdvertNetwork fresh({.clock = c.clock});
        Recorder r;
        fresh.AddListener(&r);
        fresh.Initialise("k", {AdFormat::Rewarded});
        for (int i = 0; i < 3; ++i) fresh.Update(kFrame, kFrame);
        fresh.Show(AdFormat::Rewarded, "RewardedVideo");
        // 400 frames are about 6.7 s of real time, more than the advert's 5, while game time does
        // not move at all.
        for (int i = 0; i < 400; ++i) fresh.Update(0.f, kFrame);  // time scale 0
        EXPECT_EQ(r.Saw("rewarded RewardedVideo"), c.rewardedWithGameTimeStopped);
    }
}

TEST_F(LocalAdvertNetworkTest, InterstitialAndBannerLoadAndShow) {
    Start();
    // Unlike the rewarded advert, these two formats load only when asked.
    ads.Load(AdFormat::Interstitial);
    ads.Load(AdFormat::Banner);
    EXPECT_FALSE(ads.IsReady(AdFormat::Interstitial));
    EXPECT_FALSE(ads.bannerVisible());
    Frames(2);
    EXPECT_TRUE(ads.IsReady(AdFormat::Interstitial));
    EXPECT_TRUE(ads.bannerVisible()) << "a loaded banner shows itself";
    ads.Show(AdFormat::Interstitial, "Interstitial");
    // Long enough for the interstitial to run out and for its closed callback to be delivered.
    Seconds(3.1f);
    EXPECT_TRUE(rec.Saw("opened interstitial Interstitial"));
    EXPECT_TRUE(rec.Saw("closed interstitial Interstitial"));
    EXPECT_FALSE(ads.IsReady(AdFormat::Interstitial)) << "a shown interstitial must be reloaded";
    ads.HideBanner();
    EXPECT_FALSE(ads.bannerVisible());
}

TEST_F(LocalAdvertNetworkTest, LoadingBeforeInitialiseFailsWithAMessage) {
    ads.Load(AdFormat::Interstitial);
    // The failure too is queued and delivered by the pump, even though the network was never
    // initialised.
    Frames(2);
    EXPECT_TRUE(rec.Saw("loadFailed interstitial " +
                        std::to_string(static_cast<int>(AdErrorCode::NotInitialised))));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(LocalAdvertNetworkTest, ALoadAskedForDuringAShowStartsOnceItCloses) {
    Start();
    ads.Load(AdFormat::Interstitial);
    Frames(2);
    ads.Show(AdFormat::Interstitial, "Interstitial");
    // The first interstitial is on screen and used up, so this request has to wait for the close.
    ads.Load(AdFormat::Interstitial);
    EXPECT_FALSE(ads.IsReady(AdFormat::Interstitial));
    // Covers the rest of the show and the reload. Without the second Load the interstitial would
    // still not be ready here.
    Seconds(4.f);
    EXPECT_TRUE(ads.IsReady(AdFormat::Interstitial));
}

}  // namespace
}  // namespace engine
