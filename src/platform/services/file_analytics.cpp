/*
 * Turns analytics events into JSON lines and appends them to a file. Both event methods number the
 * event and pass it to Write, which holds it in memory until Initialise has opened the file.
 */
#include "platform/services/file_analytics.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void FileAnalytics::Initialise() {
    // A failed open leaves initialised_ false, so Initialise can be called again and the held
    // lines are kept for that attempt.
    if (initialised_) return;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::app);
    if (!out_) {
        LogError("Analytics: cannot write '" + file_.string() +
                 "'; check that the data folder exists and is writable (--data-dir)");
        return;
    }
    initialised_ = true;
    // Held lines go out first, in the order they were sent, so seq keeps rising through the file.
    for (auto& line : held_) out_ << line << '\n';
    held_.clear();
    out_.flush();
}

void FileAnalytics::Write(std::string line) {
    if (!initialised_) {
        held_.push_back(std::move(line));
        return;
    }
    out_ << line << '\n';
    out_.flush();
}

void FileAnalytics::DesignEvent(std::string_view event, std::optional<double> value) {
    // The number is taken when the event is sent, even if its line is only held.
    nlohmann::json j = {{"seq", ++seq_}, {"kind", "design"}, {"event", event}};
    if (value) j["value"] = *value;
    Write(j.dump());
}

void FileAnalytics::AdEvent(std::string_view action, std::string_view adType,
                            std::string_view network, std::string_view placement) {
    nlohmann::json j = {{"seq", ++seq_},    {"kind", "ad"},       {"action", action},
                        {"adType", adType}, {"network", network}, {"placement", placement}};
    Write(j.dump());
}

}  // namespace engine
