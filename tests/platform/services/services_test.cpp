#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/headless_host.h"
#include "platform/services/services.h"

namespace engine {
namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests running at the same time don't touch each
        // other's files.
        folder = std::filesystem::path(AIRPORT_BINARY_DIR) / "services_test" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted run may have left; a folder that isn't there is no error. The
        // folder is not made here.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

LocalNotification Reminder(std::string title, int hours) {
    LocalNotification n;
    n.title = std::move(title);
    n.text = "Your airport misses you";
    // A fixed moment instead of the current time, so the same hours give the same fire time
    // whenever this is called. The reopen test builds a second reminder to compare with.
    n.fireTime = LocalNotification::Clock::time_point(std::chrono::seconds(1'800'000'000)) +
                 std::chrono::hours(hours);
    n.repeatInterval = std::chrono::hours(hours);
    n.channel = "channel_tavrin";
    n.largeIcon = "ic_large";
    return n;
}

TEST_F(ServicesTest, NotificationsSurviveAReopenAndCancel) {
    int second = 0;
    {
        FileNotificationService first(folder / "notifications.json");
        // A refused notification returns 0 and takes up no id, so the next one still gets 1, and
        // only three are pending later.
        EXPECT_EQ(first.Schedule(Reminder("Early", 2)), 0) << "no channel registered yet";
        first.RegisterChannel({"channel_tavrin", "Default Channel", "Generic Notifications", 4});
        EXPECT_EQ(first.Schedule(Reminder("Two hours", 2)), 1);
        second = first.Schedule(Reminder("Eight hours", 8));
        first.Schedule(Reminder("A day", 24));
    }
    // The first service is gone by now, so what this one knows was read from the file.
    FileNotificationService reopened(folder / "notifications.json");
    auto pending = reopened.Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[1].title, "Eight hours");
    EXPECT_EQ(pending[1].repeatInterval, std::chrono::hours(8));
    EXPECT_EQ(pending[1].fireTime, Reminder("x", 8).fireTime);
    EXPECT_EQ(pending[1].channel, "channel_tavrin");
    EXPECT_EQ(pending[1].largeIcon, "ic_large");
    ASSERT_EQ(reopened.Channels().size(), 1u);
    EXPECT_EQ(reopened.Channels()[0].importance, 4);

    // The id was given out by the first service and still names the same notification after the
    // reopen.
    reopened.Cancel(second);
    // A third service reads the file while the second is still alive, so the cancel must have been
    // written at once and not on destruction.
    EXPECT_EQ(FileNotificationService(folder / "notifications.json").Pending().size(), 2u);
    reopened.CancelAll();
    EXPECT_TRUE(FileNotificationService(folder / "notifications.json").Pending().empty());
}

TEST_F(ServicesTest, ADamagedNotificationFileStartsEmpty) {
    // Writing a file does not create its folder, so it is made first.
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, before the service reads the
    // file.
    std::ofstream(folder / "notifications.json") << "{ not json";
    FileNotificationService service(folder / "notifications.json");
    EXPECT_TRUE(service.Pending().empty());
}

TEST(LinkOpenerTest, OnlyWebAndStoreLinksAreAccepted) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme is matched without regard to case. Refused are other schemes, spaces and line
    // breaks within the link, a scheme with nothing after it, and text with no scheme at all.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.example.airport", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"file:///etc/passwd", false},
        {"javascript://alert(1)", false},
        {"sh://rm -rf /", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://", false},
        {"example.com", false},
        {"", false},
        {"://example.com", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(LinkOpener::IsAcceptable(c.url, &why), c.accepted) << c.url;
        // The reason is filled in exactly when the link is refused.
        EXPECT_EQ(why.empty(), c.accepted) << c.url << ": a refusal says why";
    }
    SystemLinkOpener opener(false);
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(opener.Open("https://example.com"));
    // Only the accepted link is listed; the refused one leaves no trace.
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://example.com"});
}

TEST_F(ServicesTest, AnalyticsWritesOneJsonLinePerEventIncludingThoseBeforeInitialise) {
    {
        FileAnalytics analytics(folder / "analytics.jsonl");
        analytics.DesignEvent("ItemUnlocked : 1_CheckIn");
        // Before Initialise the event is held back and no file is made, yet it is written first
        // afterwards and has sequence number 1.
        EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl"));
        analytics.Initialise();
        analytics.DesignEvent("Score", 12.5);
        analytics.AdEvent("show", "rewardedvideo", "local", "RewardedVideo");
    }
    std::ifstream in(folder / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The lines are compared as text, so the alphabetical order of the keys matters too. Design
    // and advert events share one sequence, and an event without a value has no value key.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"event":"ItemUnlocked : 1_CheckIn","kind":"design","seq":1})",
                         R"({"event":"Score","kind":"design","seq":2,"value":12.5})",
                         R"({"action":"show","adType":"rewardedvideo","kind":"ad",)"
                         R"("network":"local","placement":"RewardedVideo","seq":3})"}));
}

TEST(HapticsTest, TheGlobalSwitchSilencesAndCountsStop) {
    DeviceHaptics haptics(false);
    haptics.Play(HapticKind::Selection);
    haptics.SetActive(false);
    haptics.Play(HapticKind::Selection);
    haptics.SetActive(true);
    haptics.Play(HapticKind::HeavyImpact);
    // The play while switched off is not counted, so one selection and one heavy impact make a
    // total of 2.
    EXPECT_EQ(haptics.count(HapticKind::Selection), 1);
    EXPECT_EQ(haptics.total(), 2);
}

TEST_F(ServicesTest, TheWorldPumpsTheServicesEveryFrame) {
    HeadlessHost host;
    auto& services = host.world().AddSubsystem(std::make_unique<Services>(
        ServicesOptions{.dataFolder = folder, .windowed = false, .adverts = {}}));
    struct Rewards : AdvertListener {
        int count = 0;
        void OnRewarded(const std::string&) override { ++count; }
    } rewards;
    services.adverts().AddListener(&rewards);
    services.adverts().Initialise("key", {AdFormat::Rewarded});
    bool socialReady = false;
    services.social().Initialise([&] { socialReady = true; }, nullptr);
    // Three frames are enough for the network to initialise and load its rewarded advert.
    host.StepFrames(3);
    EXPECT_TRUE(socialReady);
    ASSERT_TRUE(services.adverts().IsReady(AdFormat::Rewarded));
    services.adverts().Show(AdFormat::Rewarded, "RewardedVideo");
    // Just over the advert's 5 s, so the reward has been delivered.
    host.StepSeconds(5.1f);
    EXPECT_EQ(rewards.count, 1);

    std::optional<ReviewTicket> ticket;
    services.review().RequestReviewFlow([&](std::optional<ReviewTicket> t) { ticket = t; });
    // The ticket arrives in a later frame, not inside the request. It is checked again before it
    // is read below, since reading an empty optional is undefined.
    EXPECT_FALSE(ticket);
    host.StepFrame();
    ASSERT_TRUE(ticket);
    bool reviewed = false;
    services.review().LaunchReviewFlow(*ticket, [&] { reviewed = true; });
    host.StepFrame();
    EXPECT_TRUE(reviewed) << "headless: the launch is recorded and completes";
    EXPECT_EQ(services.localReview().launches(), 1);
    // The listener is a local declared after the host, so it is destroyed first. Removing it keeps
    // the network from holding a pointer to a dead object.
    services.adverts().RemoveListener(&rewards);
}

}  // namespace
}  // namespace engine
