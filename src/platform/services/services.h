#pragma once
// Services: the one holder of the platform service stand-ins, added to the
// world as a subsystem by the app (no other globals). It owns each service
// and, once a frame after the late steps, pumps the ones that answer
// later (adverts, social start-up, the review prompt). Game code reaches it
// with world.GetSubsystem<Services>().
//
// Files go into the data folder the app passes in: analytics.jsonl and
// notifications.json. In a window the link opener launches the browser,
// the haptics rumble a gamepad, adverts count down in real time and the
// advert and review views are drawn on the overlay (CreateViews); headless,
// the same state is kept with nothing shown.

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/subsystem.h"
#include "platform/services/device_haptics.h"
#include "platform/services/file_analytics.h"
#include "platform/services/file_notification_service.h"
#include "platform/services/local_advert_network.h"
#include "platform/services/local_review_prompt.h"
#include "platform/services/local_social_service.h"
#include "platform/services/system_link_opener.h"

namespace engine {

class World;

struct ServicesOptions {
    std::filesystem::path dataFolder;
    bool windowed = false;
    // Clock and durations of the stand-in adverts; the clock follows
    // `windowed` unless set here.
    std::optional<LocalAdvertSettings> adverts;
};

class Services : public Subsystem {
public:
    static constexpr std::string_view kAnalyticsFile = "analytics.jsonl";
    static constexpr std::string_view kNotificationsFile = "notifications.json";

    explicit Services(const ServicesOptions& options);
    Services(std::filesystem::path dataFolder, bool windowed)
        : Services(ServicesOptions{std::move(dataFolder), windowed, std::nullopt}) {}

    // The interfaces game code uses.
    AdvertNetwork& adverts() { return adverts_; }
    Analytics& analytics() { return analytics_; }
    SocialService& social() { return social_; }
    ReviewPrompt& review() { return review_; }
    NotificationService& notifications() { return notifications_; }
    Haptics& haptics() { return haptics_; }
    LinkOpener& links() { return links_; }

    // The stand-ins themselves, for views, test hooks and reports.
    LocalAdvertNetwork& localAdverts() { return adverts_; }
    FileAnalytics& fileAnalytics() { return analytics_; }
    LocalSocialService& localSocial() { return social_; }
    LocalReviewPrompt& localReview() { return review_; }
    FileNotificationService& fileNotifications() { return notifications_; }
    DeviceHaptics& deviceHaptics() { return haptics_; }
    SystemLinkOpener& systemLinks() { return links_; }

    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    bool windowed() const { return windowed_; }

    // Puts the advert screen and the review dialog on the overlay (window
    // runs; headless tests may too). Call once, after adding the Overlay.
    void CreateViews(World& world);

    // Pumps the services with the frame's game and real seconds.
    void Update(float gameSeconds, float realSeconds);
    void OnDraw(World& world) override;

private:
    std::filesystem::path dataFolder_;
    bool windowed_;
    SystemLinkOpener links_;
    LocalAdvertNetwork adverts_;
    FileAnalytics analytics_;
    LocalSocialService social_;
    LocalReviewPrompt review_;
    FileNotificationService notifications_;
    DeviceHaptics haptics_;
};

}  // namespace engine
