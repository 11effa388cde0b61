#pragma once
// NotificationService: the device's local notifications as the game sees
// them: channels, then notifications scheduled on a channel with a title,
// a text, a first fire time, an optional repeat interval and a large icon;
// cancelled one by one or all together.

#include <chrono>
#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 0 none .. 4 high, as phone platforms count
};

struct LocalNotification {
    using Clock = std::chrono::system_clock;
    int id = 0;  // 0: let the service choose
    std::string title;
    std::string text;
    Clock::time_point fireTime{};
    std::chrono::seconds repeatInterval{0};  // 0: fires once
    std::string channel;
    std::string largeIcon;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules (or, for an id already pending, replaces) a notification;
    // returns its id, or 0 when refused.
    virtual int Schedule(LocalNotification notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual std::vector<LocalNotification> Pending() const = 0;
};

}  // namespace engine
