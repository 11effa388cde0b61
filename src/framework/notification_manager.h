#pragma once
// NotificationManager: reminds the player while they are away. When the
// application goes to the background or loses the focus it schedules one
// repeating local notification per entry of `notificationFireTimes`, each
// with a text chosen at random from `notifications`, on the game's channel;
// at the first sign of its return (back in the foreground, or focused again)
// it cancels them all. At creation it also cancels whatever an earlier run left
// pending and registers the channel.
//
// One lives for the whole process: it sits in the loader scene, marks its
// object to survive scene loads, and a second one (a reloaded loader)
// removes itself. It reaches the notification service through the world's
// Services; the texts and delays are its scene settings.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace TAVRIN {

// One notification text.
struct Notification {
    static constexpr std::string_view kTypeName = "Notification";
    std::string title;
    std::string message;

    static void DeclareFields(engine::Fields<Notification>& f) {
        f.Field("title", &Notification::title).Field("message", &Notification::message);
    }
};

// When a notification first fires after leaving, and how often it repeats:
// the sum of the three delays, both times.
struct FireTime {
    using Clock = std::chrono::system_clock;
    static constexpr std::string_view kTypeName = "FireTime";
    double delaySeconds = 0;
    double delayMinutes = 0;
    double delayHours = 0;

    Clock::time_point GetFireTime(Clock::time_point now = Clock::now()) const {
        return now + std::chrono::duration_cast<Clock::duration>(total());
    }
    std::chrono::seconds GetRepeatInterval() const {
        return std::chrono::round<std::chrono::seconds>(total());
    }

    static void DeclareFields(engine::Fields<FireTime>& f) {
        f.Field("delaySeconds", &FireTime::delaySeconds)
            .Field("delayMinutes", &FireTime::delayMinutes)
            .Field("delayHours", &FireTime::delayHours);
    }

private:
    std::chrono::duration<double> total() const {
        return std::chrono::duration<double>(delaySeconds + delayMinutes * 60 + delayHours * 3600);
    }
};

class NotificationManager : public engine::ComponentOf<NotificationManager, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "NotificationManager";
    static constexpr const char* CHANNEL_ID = "channel_tavrin";
    static constexpr const char* CHANNEL_NAME = "Default Channel";
    static constexpr const char* CHANNEL_DESCRIPTION = "Generic Notifications";
    static constexpr const char* LARGE_ICON_ID = "ic_large";
    // Declared for the app's resources; notifications keep the platform's
    // default small icon.
    static constexpr const char* SMALL_ICON_ID = "ic_small";
    static constexpr int kImportanceHigh = 4;

    // The live manager, or null.
    static NotificationManager* Instance() { return instance_; }

    std::vector<Notification> notifications;
    std::vector<FireTime> notificationFireTimes;

    // One of `notifications`, uniformly at random (from the game's random source).
    const Notification& GetRandomNotification() const;

    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

    static void DeclareFields(engine::Fields<NotificationManager>& f) {
        f.Field("notifications", &NotificationManager::notifications)
            .Field("notificationFireTimes", &NotificationManager::notificationFireTimes);
    }

private:
    // Schedules on the first sign of leaving, cancels on the first of returning.
    void Update(bool paused, bool focused);
    void Send();
    void Cancel();

    static inline NotificationManager* instance_ = nullptr;
    bool paused_ = false;
    bool focused_ = true;
    bool away_ = false;
};

}  // namespace TAVRIN
