#pragma once
// FileAnalytics: the analytics stand-in. Every event becomes one JSON
// object on its own line, appended to a file (analytics.jsonl in the data
// folder), and flushed at once so a crash loses nothing already sent
// (members in name order):
//   {"event":"ItemUnlocked : 1_CheckIn","kind":"design","seq":1}
//   {"event":"Score","kind":"design","seq":2,"value":12.5}
//   {"action":"show","adType":"rewardedvideo","kind":"ad","network":"local",
//    "placement":"RewardedVideo","seq":3}
// Like a real SDK, events sent before Initialise are held and written when
// it runs. The file accumulates across runs; seq counts within one run.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/analytics.h"

namespace engine {

class FileAnalytics : public Analytics {
public:
    explicit FileAnalytics(std::filesystem::path file);

    void Initialise() override;
    bool initialised() const override { return initialised_; }
    void DesignEvent(std::string_view event, std::optional<double> value = {}) override;
    void AdEvent(std::string_view action, std::string_view adType, std::string_view network,
                 std::string_view placement) override;

    const std::filesystem::path& file() const { return file_; }
    int eventCount() const { return seq_; }

private:
    void Write(std::string line);

    std::filesystem::path file_;
    std::ofstream out_;
    bool initialised_ = false;
    int seq_ = 0;
    std::vector<std::string> held_;
};

}  // namespace engine
