#pragma once
// A scratch asset folder under the build tree, one per test, for scene,
// template and settings files the test writes.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace engine::testing {

class AssetDir {
public:
    AssetDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(AIRPORT_BINARY_DIR) / "test_assets" /
                (std::string(info->test_suite_name()) + "." + info->name());
        for (char& c : name_ = root_.string())
            if (c == '*') c = '_';
        root_ = name_;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    const std::string& root() const { return name_; }
    void Write(const std::string& file, const std::string& text) const {
        const auto path = root_ / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
    std::string name_;
};

}  // namespace engine::testing
