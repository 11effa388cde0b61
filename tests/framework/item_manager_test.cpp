// Reward items: progress per item in the store, capped, unlocking once and
// moving on; the display it fills; the coin bursts; and the level-complete
// card that uses both.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/all_components.h"
#include "core/level_reward.h"
#include "core/save_store.h"
#include "framework/coin_animator.h"
#include "framework/item_manager.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/component_registry.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"

namespace {

using TAVRIN::CoinAnimator;
using TAVRIN::CoinSimulationType;
using TAVRIN::Item;
using TAVRIN::ItemManager;

// The store lives as long as the test, while Build replaces the world. Calling Build twice
// therefore acts like a relaunch with the same saved progress. Two tests skip Build and set up a
// host of their own.
class ItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so different tests do not share a store. It is
        // emptied first in case an aborted run left something behind.
        dir = std::filesystem::temp_directory_path() / (std::string("item_test_") + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
        SaveStore::Install(store.get(), nullptr);
        RegisterAllComponents(registry);
        oldSink = engine::SetLogSink(
            [this](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    }
    void TearDown() override {
        // Tweens are process-wide and may still be moving objects of this world, so they are
        // stopped before the world goes. The store outlives the world, and the folder is deleted
        // last, once the database in it is closed.
        engine::Tweens::KillAll();
        host.reset();
        engine::SetLogSink(std::move(oldSink));
        SaveStore::Uninstall();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // The level-complete card from its template on a canvas, hidden as the
    // panel is until the level ends.
    void Build() {
        // On a second Build the old world is freed by the assignment below, so tweens still
        // running on its objects have to be stopped before that.
        engine::Tweens::KillAll();
        host = std::make_unique<engine::HeadlessHost>();
        world().AddSubsystem(std::make_unique<engine::Overlay>(world()));
        panel = &world().CreateObject("Panel");
        panel->AddComponent<engine::Canvas>();
        panel->AddComponent<engine::RectElement>().Stretch();
        // The panel is hidden before the card is attached. The card's components then wake only
        // when a test shows the panel, which leaves time to prepare the store.
        panel->SetActive(false);
        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        auto card = loader.LoadTemplate("templates/level_reward.json");
        world().Adopt(std::move(card), panel);
        reward = panel->FindChild("Reward");
        // Not woken yet: the panel is hidden until the level ends.
        items = reward->GetComponent<ItemManager>();
        coins = reward->GetComponent<CoinAnimator>();
        ASSERT_NE(items, nullptr);
        ASSERT_NE(coins, nullptr);
    }
    engine::World& world() { return host->world(); }
    float fill() const {
        return reward->FindChild("NewItem/FillImage")->GetComponent<engine::Image>()->fillAmount();
    }
    std::string progressText() const { return items->_progressText->text(); }
    // Looks at the title's own switch, so the answer does not change when the panel around it is
    // hidden.
    bool titleShown() const { return items->_titleText->object().activeSelf(); }
    // A level end: the panel shows, the burst flies, the share counts up.
    void CompleteLevel() {
        panel->SetActive(true);
        // Four seconds outlast the whole sequence: afterwards the tests find no coin in flight and
        // the share in the store.
        host->StepSeconds(4.f);
        panel->SetActive(false);
        host->StepFrames(1);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PrefStore> store;
    // Filled once in SetUp and used again by each Build.
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::LogSink oldSink;
    // One entry per message, so a test can check how many were written as well as what they said.
    std::vector<std::string> logged;
    // This pointer and the ones below belong to the current host's world and are valid only until
    // the next Build or TearDown.
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* reward = nullptr;
    ItemManager* items = nullptr;
    CoinAnimator* coins = nullptr;
};

TEST_F(ItemTest, FortyThreeTimesUnlocksTheFirstItemOnceAndTheNextCallMovesOn) {
    Build();
    std::vector<std::string> unlocked;
    // The handler stays subscribed for the rest of the process, so it may not capture the local
    // list. It reaches the list through the static pointer, and only while the flag is set.
    static bool listening = false;
    static std::vector<std::string>* sink = nullptr;
    static const bool subscribed = [] {
        ItemManager::OnItemUnlocked() += [](const Item& item) {
            if (listening && sink) sink->push_back(item._name);
        };
        return true;
    }();
    (void)subscribed;
    sink = &unlocked;
    listening = true;
    SaveStore::SetBool(LevelReward::kGivenKey, true);  // the card's own share is not part of this
    panel->SetActive(true);
    host->StepSeconds(2.f);

    const std::string first = items->_items[0]._name, second = items->_items[1]._name;
    for (int step = 1; step <= 3; ++step) {
        items->UnlockItem(40);
        // The display counts up over time, so it gets 1.5 s to arrive before the text and the fill
        // are compared.
        host->StepSeconds(1.5f);
        // The three steps give 40, 80 and then 120, which is capped at 100.
        const int expected = std::min(40 * step, 100);
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(SaveStore::GetInt(first), expected);
        EXPECT_EQ(progressText(), ItemManager::ProgressText(expected));
        EXPECT_NEAR(fill(), expected / 100.f, 1e-4f);
        EXPECT_EQ(titleShown(), expected == 100);
    }
    EXPECT_TRUE(items->_items[0]._isUnlocked);
    // Of the three calls only the last completes the item, so exactly one event is expected.
    EXPECT_THAT(unlocked, ::testing::ElementsAre(first));
    EXPECT_EQ(items->_titleText->text(), "NEW ITEM UNLOCKED");

    // The third call had 20 to spare, but the surplus is dropped: the second item starts at 40,
    // not at 60.
    items->UnlockItem(40);
    host->StepSeconds(1.5f);
    EXPECT_EQ(SaveStore::GetInt(second), 40) << "the next call goes on to the next item";
    EXPECT_EQ(SaveStore::GetInt(first), 100);
    EXPECT_FALSE(titleShown());
    EXPECT_THAT(unlocked, ::testing::ElementsAre(first));
    EXPECT_EQ(reward->FindChild("NewItem/FillImage")->GetComponent<engine::Image>()->sprite(),
              items->_items[1]._itemImage);
    // The list is about to go out of scope, so the handler must stop writing to it first.
    listening = false;
}

TEST_F(ItemTest, ProgressStoredFromAnOlderVersionAboveOneHundredCountsAsUnlocked) {
    Build();
    // Written straight to the store, past the cap that UnlockItem applies.
    SaveStore::SetInt(items->_items[0]._name, 120);
    EXPECT_EQ(items->NextItem(), &items->_items[1]);
    // The cap also applies on reading, so 120 is reported as 100 while the stored number stays as
    // it is.
    EXPECT_EQ(ItemManager::Progress(items->_items[0]), 100);
    // Messages from Build are dropped, so the count below covers just the one call.
    logged.clear();
    items->UnlockItem(items->_items[0]._name, 10);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], items->_items[0]._name + " is already unlocked.");
    EXPECT_EQ(SaveStore::GetInt(items->_items[0]._name), 120) << "left as it was";
}

TEST_F(ItemTest, AnUnknownNameIsReportedAndChangesNothing) {
    Build();
    logged.clear();
    items->UnlockItem("Nothing", 40);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "No item of name Nothing found. Please check your item list.");
    // Asks whether the key exists, because reading a number could not tell a missing key from a
    // stored zero.
    EXPECT_FALSE(SaveStore::HasKey("Nothing"));
    // An unknown name must not fall through to the next locked item either.
    for (const Item& item : items->_items) EXPECT_FALSE(SaveStore::HasKey(item._name));
}

TEST_F(ItemTest, WithEveryItemUnlockedNothingMoreIsStored) {
    Build();
    for (const Item& item : items->_items) SaveStore::SetInt(item._name, 100);
    // Verbose logging is on just for this call, to let the message through to the sink.
    engine::SetLogVerbose(true);
    items->UnlockItem(40);
    engine::SetLogVerbose(false);
    EXPECT_THAT(logged, ::testing::Contains("All items are unlocked."));
    // A further 40 must not take a finished item to 140.
    for (const Item& item : items->_items) EXPECT_EQ(SaveStore::GetInt(item._name), 100);
}

TEST_F(ItemTest, AnItemManagerWithoutADisplayBuildsOneUnderTheCanvas) {
    host = std::make_unique<engine::HeadlessHost>();
    auto& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The manager is not placed under the canvas, yet the display it builds is looked up among the
    // canvas's children.
    auto& o = world().CreateObject("Items");
    auto& manager = o.AddComponent<ItemManager>();
    manager._autoCreateItem = true;
    manager._useItemNameAsTitle = true;
    manager._items = {{"Cap", "Cap", "goldStar"}};
    manager.UnlockItem(100);
    host->StepSeconds(1.5f);
    engine::SceneObject* built = canvas.FindChild("NewItem");
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built->FindChild("Background"), nullptr);
    EXPECT_NEAR(built->FindChild("FillImage")->GetComponent<engine::Image>()->fillAmount(), 1.f,
                1e-4f);
    ASSERT_NE(canvas.FindChild("TitleText"), nullptr);
    // The title is made from the item's own name in capitals, so Cap gives CAP UNLOCKED instead of
    // the general text seen in the first test.
    EXPECT_EQ(canvas.FindChild("TitleText")->GetComponent<engine::Text>()->text(), "CAP UNLOCKED");
    EXPECT_TRUE(canvas.FindChild("TitleText")->activeSelf());
    EXPECT_EQ(canvas.FindChild("ProgressText")->GetComponent<engine::Text>()->text(),
              "PROGRESS : 100%");
}

TEST_F(ItemTest, BurstsPlayTheirCoinsInTheirOwnRhythm) {
    // Per simulation: coins on screen while the burst builds up, and when
    // the last has landed. Crowd: 10 coins over 2 s, 1 s pause, all fly in 0.2 s.
    struct Case {
        CoinSimulationType type;
        float at;
        int onScreenAt;
        float done;
    };
    // Crowd is looked at after 2.9 s, when all ten coins are out and still in their pause; they
    // leave at 3 s and land at 3.2 s, before the second look at 3.3 s. Linear is expected to have
    // one coin in the air at 1.05 s, and Both two.
    for (const Case c : {Case{CoinSimulationType::Crowd, 2.9f, 10, 3.3f},
                         Case{CoinSimulationType::Linear, 1.05f, 1, 2.3f},
                         Case{CoinSimulationType::Both, 1.05f, 2, 2.5f}}) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)));
        host = std::make_unique<engine::HeadlessHost>();
        auto& canvas = world().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& goal = world().CreateObject("Goal", &canvas);
        goal.AddComponent<engine::RectElement>().SetAnchoredPosition({300.f, 500.f});
        auto& start = world().CreateObject("Start", &canvas);
        start.AddComponent<engine::RectElement>();
        auto& o = world().CreateObject("Coins", &canvas);
        // The object stays inactive until the type, sprite, start and goal are set, so the
        // animator does not wake half configured.
        o.SetActive(false);
        auto& animator = o.AddComponent<CoinAnimator>();
        animator._coinSimulationType = c.type;
        animator._coinSprite = "coin";
        animator._destination = &goal;
        animator._origin = &start;
        o.SetActive(true);
        // 0.2 + 0.2 * 10 + 1 makes 3.2 s. The same figure is expected for each type, although
        // Linear finishes earlier.
        EXPECT_FLOAT_EQ(animator.Delay(), 0.2f + 0.2f * 10 + 1.f);
        animator.AnimateCoins();
        host->StepSeconds(c.at);
        EXPECT_EQ(animator.coinsInFlight(), c.onScreenAt);
        // Both times count from the start of the burst, so only the difference is stepped: 0.4 s
        // for Crowd.
        host->StepSeconds(c.done - c.at);
        EXPECT_EQ(animator.coinsInFlight(), 0);
        host->StepSeconds(0.5f);
        EXPECT_NEAR(goal.transform().localScale().x, 1.f, 1e-4f) << "the shakes settle back";
    }
}

TEST_F(ItemTest, ALevelGivesItsShareOnceAndTheNextLevelGivesAgain) {
    Build();
    const std::string first = items->_items[0]._name;
    CompleteLevel();
    EXPECT_EQ(SaveStore::GetInt(first), 40);
    EXPECT_EQ(coins->coinsInFlight(), 0);
    // The flag in the store is what stops a second share for the same level.
    EXPECT_TRUE(SaveStore::GetBool(LevelReward::kGivenKey, false));

    Build();  // the same level completed again after a relaunch
    CompleteLevel();
    // The flag survived the new world, so the amount stays at 40 instead of reaching 80.
    EXPECT_EQ(SaveStore::GetInt(first), 40);
    // The display shows the stored progress even though nothing was added this time.
    EXPECT_EQ(progressText(), "PROGRESS : 40%");

    SaveStore::DeleteKey(LevelReward::kGivenKey);  // what the loader does between levels
    Build();
    CompleteLevel();
    // With the flag gone, a second share of 40 goes on top of the first 40.
    EXPECT_EQ(SaveStore::GetInt(first), 80);
}

TEST_F(ItemTest, TheLoaderCarriesEveryRewardItemsProgressToTheNextLevel) {
    // This test needs no world, since it compares two shipped files. If one is missing, parsing
    // throws and the test fails instead of passing with nothing checked.
    std::ifstream hud(AIRPORT_SOURCE_DIR "/assets/templates/level_reward.json");
    std::ifstream loader(AIRPORT_SOURCE_DIR "/assets/scenes/loader.json");
    const auto card = nlohmann::json::parse(hud);
    const auto scene = nlohmann::json::parse(loader);
    std::vector<std::string> kept;
    // Objects without components count as having an empty list. If no Cutscene is found, the kept
    // keys stay empty and the checks below fail.
    for (const auto& o : scene["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "Cutscene") kept = c["carryOverKeys"].get<std::vector<std::string>>();
    // Progress is stored under the item's name, so each name on the card must be among the carried
    // keys. An item added to the card alone would start from nothing in the next level.
    for (const auto& c : card["components"]) {
        if (c["type"] != "ItemManager") continue;
        for (const auto& item : c["_items"]) {
            EXPECT_THAT(kept, ::testing::Contains(item["_name"].get<std::string>()));
        }
    }
    EXPECT_THAT(kept, ::testing::IsSupersetOf({"Sound", "Vibrate"}));
}

}  // namespace
