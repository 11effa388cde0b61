// The shipped scene list, scenes, templates and settings asset load cleanly.

#include <gtest/gtest.h>

#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/data_asset.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/box_collider.h"

namespace engine {
namespace {

// Points into the source tree, so the tests read the shipped files themselves.
const std::string kAssets = std::string(AIRPORT_SOURCE_DIR) + "/assets";

// The two bool defaults are the reverse of what the test expects from the file, so a file that was
// not read would fail the checks. Members of the file that are not declared here get logged, and
// the test allows no log lines, so a new setting in the file needs a field here too.
struct ShippedSettings : DataAsset<ShippedSettings> {
    static constexpr std::string_view kAssetName = "settings";
    static constexpr std::string_view kTypeName = "ShippedSettings";
    bool soundStatus = true;
    bool vibrateStatus = false;
    std::string url_Android_PrivacyPolicy, url_iOS_PrivacyPolicy, url_Android, url_iOS,
        url_Android_MoreGames, url_iOS_MoreGames;
    static void DeclareFields(Fields<ShippedSettings>& f) {
        f.Field("soundStatus", &ShippedSettings::soundStatus)
            .Field("vibrateStatus", &ShippedSettings::vibrateStatus)
            .Field("url_Android_PrivacyPolicy", &ShippedSettings::url_Android_PrivacyPolicy)
            .Field("url_iOS_PrivacyPolicy", &ShippedSettings::url_iOS_PrivacyPolicy)
            .Field("url_Android", &ShippedSettings::url_Android)
            .Field("url_iOS", &ShippedSettings::url_iOS)
            .Field("url_Android_MoreGames", &ShippedSettings::url_Android_MoreGames)
            .Field("url_iOS_MoreGames", &ShippedSettings::url_iOS_MoreGames);
    }
};

TEST(DemoAssets, EverySceneInTheListLoads) {
    ComponentRegistry registry;
    registry.Register<BoxCollider>();
    HeadlessHost host;
    auto& manager =
        host.world().AddSubsystem(std::make_unique<SceneManager>(host.world(), registry, kAssets));
    ASSERT_TRUE(manager.LoadSceneList()) << manager.error();
    // Guards the loop against passing on an empty list. Adding or removing a shipped scene means
    // changing this number.
    ASSERT_EQ(manager.sceneCount(), 4);
    for (int i = 0; i < manager.sceneCount(); ++i) {
        ASSERT_TRUE(manager.LoadSceneNow(i)) << manager.error();
        EXPECT_EQ(host.world().activeScene().name(), manager.scene(i).name);
        // Runs one frame with the scene active before the next one is loaded.
        host.StepFrame();
    }
}

TEST(DemoAssets, SettingsAssetReadsWithoutWarnings) {
    std::vector<std::string> lines;
    LogSink old = SetLogSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    DataAssetBase::SetAssetRoot(kAssets);
    ShippedSettings* s = ShippedSettings::Instance();
    // Root and sink are put back before the first assertion, because a failing ASSERT_NE returns
    // at once and would leave a sink that refers to the local vector.
    DataAssetBase::SetAssetRoot({});
    SetLogSink(std::move(old));
    ASSERT_NE(s, nullptr);
    // The message is evaluated only on failure, when lines has at least one entry, so front() is
    // valid there.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_FALSE(s->soundStatus);
    EXPECT_TRUE(s->vibrateStatus);
    EXPECT_FALSE(s->url_Android.empty());
}

}  // namespace
}  // namespace engine
