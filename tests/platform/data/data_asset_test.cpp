/*
 * Checks how a DataAsset type turns a JSON file under the asset root into one shared instance,
 * which Instance() keeps handing out until Unload(). The fixture points the static asset root at a
 * scratch folder, drops any cached instance and captures log lines, so a test writes settings.json
 * first and then examines both the loaded values and the number of messages. Asset root, quitting
 * flag and log sink outlive a single test, so the destructor resets them.
 */
#include "platform/data/data_asset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "asset_dir.h"
#include "platform/core/log.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

struct TestSettings : DataAsset<TestSettings> {
    static constexpr std::string_view kAssetName = "settings";
    static constexpr std::string_view kTypeName = "TestSettings";
    bool soundStatus = false;
    bool vibrateStatus = true;
    std::string url_Android;
    static void DeclareFields(Fields<TestSettings>& f) {
        f.Field("soundStatus", &TestSettings::soundStatus)
            .Field("vibrateStatus", &TestSettings::vibrateStatus)
            .Field("url_Android", &TestSettings::url_Android);
    }
};

class DataAssetTest : public ::testing::Test {
protected:
    DataAssetTest() {
        DataAssetBase::SetAssetRoot(dir.root());
        // Without this, an instance cached by an earlier test would be returned and this test's
        // file would not be read.
        TestSettings::Unload();
        old = SetLogSink([this](LogLevel level, std::string_view m) {
            lines.push_back({level, std::string(m)});
        });
    }
    ~DataAssetTest() override {
        // The installed sink captures this fixture, so it has to go before the lines vector is
        // destroyed.
        SetLogSink(std::move(old));
        DataAssetBase::SetQuitting(false);
        DataAssetBase::SetAssetRoot({});
        TestSettings::Unload();
    }
    testing::AssetDir dir;
    std::vector<std::pair<LogLevel, std::string>> lines;
    LogSink old;
};

TEST_F(DataAssetTest, LoadsTheFileOnceAndKeepsIt) {
    dir.Write("settings.json", R"({"soundStatus": true, "url_Android": "market://x", "later": 1})");
    TestSettings* s = TestSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->soundStatus);
    EXPECT_TRUE(s->vibrateStatus);
    EXPECT_EQ(s->url_Android, "market://x");
    // The file now says false, but the same pointer and the value true below show that it is not
    // read again.
    dir.Write("settings.json", R"({"soundStatus": false})");
    EXPECT_EQ(TestSettings::Instance(), s);
    EXPECT_TRUE(TestSettings::Instance()->soundStatus);
    ASSERT_EQ(lines.size(), 1u);  // the unknown member, once
    EXPECT_THAT(lines[0].second, HasSubstr("\"later\""));
}

TEST_F(DataAssetTest, MissingFileGivesDefaultsAndOneWarning) {
    TestSettings* s = TestSettings::Instance();
    ASSERT_NE(s, nullptr);
    // The second call must not add another warning to the one counted below.
    TestSettings::Instance();
    EXPECT_FALSE(s->soundStatus);
    EXPECT_TRUE(s->vibrateStatus);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::Warning);
    EXPECT_THAT(lines[0].second, HasSubstr("settings.json"));
}

TEST_F(DataAssetTest, BadValueGivesAllDefaultsAndNamesTheField) {
    dir.Write("settings.json", R"({"soundStatus": true, "vibrateStatus": "yes"})");
    TestSettings* s = TestSettings::Instance();
    ASSERT_NE(s, nullptr);
    // The file's soundStatus is valid and comes before the bad field, yet it is dropped too: one
    // wrong kind rejects the whole file.
    EXPECT_FALSE(s->soundStatus);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogLevel::Error);
    EXPECT_THAT(lines[0].second, HasSubstr("vibrateStatus"));
}

TEST_F(DataAssetTest, QuittingReturnsNullWithAWarning) {
    DataAssetBase::SetQuitting(true);
    EXPECT_EQ(TestSettings::Instance(), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].second, HasSubstr("quitting"));
}

}  // namespace
}  // namespace engine
