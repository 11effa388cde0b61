#pragma once
// FileNotificationService: the local notifications' stand-in. Channels and
// pending notifications are kept in a JSON file (notifications.json in the
// data folder), rewritten after every change and read back on start, so a
// relaunched game sees what the last run scheduled, as a phone would:
//   {"channels":[{"id":"channel_tavrin","name":...,"importance":4}],
//    "notifications":[{"id":1,"title":...,"text":...,"fireTime":1767000000,
//                      "repeatSeconds":7200,"channel":"channel_tavrin",
//                      "largeIcon":"ic_large"}]}
// Times are seconds since the Unix epoch. Nothing is shown on the desktop;
// the file is the record. A notification on a channel that was never
// registered is refused, as the phone would drop it.

#include <filesystem>
#include <map>
#include <vector>

#include "platform/services/notification_service.h"

namespace engine {

class FileNotificationService : public NotificationService {
public:
    explicit FileNotificationService(std::filesystem::path file);

    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(LocalNotification notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::vector<LocalNotification> Pending() const override;
    std::vector<NotificationChannel> Channels() const;

    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, LocalNotification> pending_;
};

}  // namespace engine
