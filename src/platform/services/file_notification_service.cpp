/*
 * Keeps notification channels and pending notifications in two maps that mirror a JSON file. The
 * constructor loads the file once; after that the maps are the working copy, and the methods that
 * change them call Save, which writes the whole record again. Channels must be registered before
 * Schedule accepts a notification on them, though channels loaded from the file count as
 * registered.
 */
#include "platform/services/file_notification_service.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Fractions of a second are dropped, so a fire time 10.9 seconds after the epoch is stored as 10
// and comes back as 10 after a reload.
int64_t ToEpochSeconds(LocalNotification::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

FileNotificationService::FileNotificationService(std::filesystem::path file)
    : file_(std::move(file)) {
    Load();
}

void FileNotificationService::Load() {
    std::error_code ec;
    // A missing file is the normal first start: both maps stay empty and nothing is logged.
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_);
    // With exceptions turned off here, a syntax error yields a discarded value, which the next
    // check catches together with valid JSON that is not an object.
    const Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        LogWarning("Notifications: '" + file_.string() +
                   "' is not valid JSON; starting with no notifications (delete the file to "
                   "silence this)");
        return;
    }
    // The id of a channel, and the id and fireTime of a notification, are required: at() throws
    // without them, while the other members fall back to defaults. Entries read before the throw
    // stay loaded. Channels come first, so a bad channel also leaves every notification unread.
    try {
        for (const Json& c : j.value("channels", Json::array()))
            channels_[c.at("id").get<std::string>()] = {
                c.at("id").get<std::string>(), c.value("name", ""), c.value("description", ""),
                c.value("importance", 3)};
        for (const Json& n : j.value("notifications", Json::array())) {
            LocalNotification v;
            v.id = n.at("id").get<int>();
            v.title = n.value("title", "");
            v.text = n.value("text", "");
            v.fireTime = LocalNotification::Clock::time_point(
                std::chrono::seconds(n.at("fireTime").get<int64_t>()));
            v.repeatInterval = std::chrono::seconds(n.value("repeatSeconds", int64_t{0}));
            v.channel = n.value("channel", "");
            v.largeIcon = n.value("largeIcon", "");
            pending_[v.id] = v;
        }
    } catch (const Json::exception& e) {
        LogWarning("Notifications: '" + file_.string() + "' has a bad entry (" + e.what() +
                   "); entries after it are skipped");
    }
}

void FileNotificationService::Save() const {
    Json channels = Json::array(), notifications = Json::array();
    for (auto& [id, c] : channels_)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", c.importance}});
    for (auto& [id, n] : pending_)
        notifications.push_back({{"id", n.id},
                                 {"title", n.title},
                                 {"text", n.text},
                                 {"fireTime", ToEpochSeconds(n.fireTime)},
                                 {"repeatSeconds", n.repeatInterval.count()},
                                 {"channel", n.channel},
                                 {"largeIcon", n.largeIcon}});
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Write a sibling and rename it over the record, so a crash never leaves half a file.
    const auto temp = std::filesystem::path(file_.string() + ".tmp");
    {
        // The inner block closes the stream before the rename, so the data is handed over in full
        // and the file is no longer open when it is moved.
        std::ofstream out(temp, std::ios::trunc);
        out << Json{{"channels", channels}, {"notifications", notifications}}.dump(2) << '\n';
        if (!out) {
            LogError("Notifications: cannot write '" + temp.string() +
                     "'; check that the data folder is writable (--data-dir)");
            // Leaves before the rename, so the previous record stays in place when this write is
            // seen to fail.
            return;
        }
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec)
        LogError("Notifications: cannot replace '" + file_.string() + "' (" + ec.message() + ")");
}

void FileNotificationService::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        LogError("Notifications: a channel needs an id (e.g. \"channel_tavrin\")");
        return;
    }
    // Registering a known id again replaces its name, description and importance.
    channels_[channel.id] = channel;
    Save();
}

// Returns the id to use with Cancel, or 0 when the notification is refused; a refusal changes
// neither the map nor the file.
int FileNotificationService::Schedule(LocalNotification n) {
    if (!channels_.contains(n.channel)) {
        LogError("Notifications: channel '" + n.channel +
                 "' is not registered; call RegisterChannel before scheduling on it");
        return 0;
    }
    if (n.repeatInterval.count() < 0) {
        LogError("Notifications: the repeat interval of '" + n.title +
                 "' is negative; use 0 for a one-off notification");
        return 0;
    }
    // An id of 0 or less asks for a new one, one above the highest pending: with 1, 2 and 5
    // pending it becomes 6. If 5 is cancelled first, the next is 3, so ids can be used again. A
    // positive id is kept and replaces a pending notification that has it.
    if (n.id <= 0) n.id = pending_.empty() ? 1 : pending_.rbegin()->first + 1;
    const int id = n.id;
    pending_[id] = std::move(n);
    Save();
    return id;
}

void FileNotificationService::Cancel(int id) {
    // An unknown id erases nothing, so the file is not rewritten.
    if (pending_.erase(id)) Save();
}

void FileNotificationService::CancelAll() {
    pending_.clear();
    Save();
}

// Returns copies in rising id order, not by fire time; changing them does not affect the record.
std::vector<LocalNotification> FileNotificationService::Pending() const {
    std::vector<LocalNotification> out;
    for (auto& [id, n] : pending_) out.push_back(n);
    return out;
}

std::vector<NotificationChannel> FileNotificationService::Channels() const {
    std::vector<NotificationChannel> out;
    for (auto& [id, c] : channels_) out.push_back(c);
    return out;
}

}  // namespace engine
