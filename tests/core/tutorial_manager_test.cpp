// The tutorial guide line: which target it points at, when it shows, and
// how it ends, on the level built in code.

#include "core/arrow.h"
#include "level_fixture.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "player/player.h"

namespace {

using engine::Vec3;

class TutorialManagerTest : public LevelFixture {
protected:
    static constexpr int kTargets = 3;
    static constexpr int kPrices[kTargets] = {0, 150, 300};

    // A level start with three targets (and `more` of 500 each) on every
    // level's list, a line and a player.
    void Start(int level, int money = 0, int more = 0) {
        SaveStore::SetInt(PrefsKey::Money, money);
        Build(level);
        for (int l = 0; l < 4; ++l) {
            TutorialLevels levels;
            for (int i = 0; i < kTargets; ++i) {
                auto& pad = world().CreateObject("Pad" + std::to_string(l) + std::to_string(i));
                pad.transform().SetPosition(TargetSpot(i));
                levels.destinations.push_back(&pad);
                levels.price.push_back(kPrices[i]);
            }
            for (int i = 0; i < more; ++i) {
                levels.destinations.push_back(levels.destinations[0]);
                levels.price.push_back(500);
            }
            tutorial->_TutorialLevels.push_back(levels);
        }
        line = &tutorial->object().AddComponent<engine::LineRenderer>();
        auto& o = world().CreateObject("Player");
        o.SetActive(false);
        auto& animator = o.AddComponent<engine::Animator>();
        player = &o.AddComponent<Player>();
        player->anim = &animator;
        o.SetActive(true);
        player->transform().SetPosition({1.f, 0.f, -18.f});
        tutorial->_Line = line;
        Step();
    }
    static Vec3 TargetSpot(int i) { return {-8.f + 8.f * static_cast<float>(i), 0.13f, -25.f}; }
    bool shown() const { return line->enabled(); }

    engine::LineRenderer* line = nullptr;
    Player* player = nullptr;
};

TEST_F(TutorialManagerTest, TheLineRunsFromUnderThePlayerToTheCurrentTarget) {
    Start(0);
    ASSERT_TRUE(shown());
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), Vec3(1.f, -TutorialManager::kFootDrop, -18.f));
    EXPECT_EQ(line->GetPosition(1), TargetSpot(0));

    player->transform().SetPosition({3.f, 0.f, -10.f});
    Step();
    EXPECT_EQ(line->GetPosition(0), Vec3(3.f, -TutorialManager::kFootDrop, -10.f));

    // The texture scrolls from 0 toward -1 and starts over.
    float lowest = 0.f;
    for (int i = 0; i < 40; ++i) {
        Step();
        lowest = std::min(lowest, line->material().GetTextureOffset("_MainTex").x);
    }
    EXPECT_LT(lowest, -0.9f);
    EXPECT_GT(line->material().GetTextureOffset("_MainTex").x, -1.f);
}

TEST_F(TutorialManagerTest, ACompletedTutorialNeverShowsTheLine) {
    SaveStore::SetBool(PrefsKey::IsTutorialComplete, true);
    Start(0, 1000);
    EXPECT_FALSE(shown());
    // Unlocks advance the guide on level 0 from the third on; none may bring it back.
    for (int i = 0; i < 4; ++i) {
        gm->UnlockingObjects("CheckIn_" + std::to_string(i + 1));
        StepSeconds(0.5f);
        EXPECT_FALSE(shown()) << "after unlock " << i + 1;
    }
    tutorial->ShowLine();
    player->isDriving = false;
    Step();
    EXPECT_FALSE(shown());
    EXPECT_EQ(tutorial->destination, nullptr);
}

TEST_F(TutorialManagerTest, TheNextTargetStaysHiddenUntilItsPriceIsCovered) {
    Start(1, 100);
    ASSERT_TRUE(shown());
    tutorial->ChangeDestination();
    EXPECT_EQ(tutorial->destination->transform().position(), TargetSpot(1));
    EXPECT_EQ(tutorial->currentUnlockPrice, 150);
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::DestinationCount), 1);
    StepSeconds(1.f);
    EXPECT_TRUE(tutorial->isHide);
    EXPECT_FALSE(shown()) << "100 does not cover 150";

    ui->money = 149;
    Step(2);
    EXPECT_FALSE(shown());
    ui->money = 150;
    Step(2);
    EXPECT_FALSE(tutorial->isHide);
    EXPECT_TRUE(shown());
}

TEST_F(TutorialManagerTest, ATargetCoveredWhileDrivingWaitsForThePlayerToGetOut) {
    Start(1, 100);
    tutorial->ChangeDestination();
    player->isDriving = true;
    ui->money = 500;
    Step(2);
    EXPECT_FALSE(tutorial->isHide);
    EXPECT_FALSE(shown()) << "no line while driving";
    tutorial->ShowLine();  // what getting out does when the guide is not waiting
    EXPECT_TRUE(shown());
}

TEST_F(TutorialManagerTest, AFinishedGuideStaysOffOnEveryLevel) {
    // The end of the list on level 0 as on level 1: once every target is
    // passed, nothing brings the line back to a target already done.
    for (int level : {0, 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        store.values.clear();
        SaveStore::SetInt(PrefsKey::DestinationCount, kTargets - 1);
        Start(level, 1000);
        ASSERT_TRUE(shown());
        tutorial->ChangeDestination();
        EXPECT_EQ(tutorial->destinationCount, kTargets);
        Step(2);
        EXPECT_FALSE(shown());
        tutorial->ShowLine();
        Step(2);
        EXPECT_FALSE(shown());
        EXPECT_EQ(tutorial->destination, nullptr);
    }
}

TEST_F(TutorialManagerTest, ACountSavedPastTheListRelaunchesDoneAndWithoutAWarning) {
    // Every unlock counts a step, so a played level saves counts well past
    // its list; that is the game's own save, not damage to report.
    std::vector<std::string> warnings;
    engine::LogSink old = engine::SetLogSink([&](engine::LogLevel level, std::string_view m) {
        // Only lines about the save: the small level has other things to say.
        if (level != engine::LogLevel::Info && m.find("saved") != std::string_view::npos)
            warnings.emplace_back(m);
    });
    SaveStore::SetInt(PrefsKey::DestinationCount, kTargets + 15);
    Start(1, 1000);
    engine::SetLogSink(std::move(old));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(tutorial->destinationCount, kTargets + 15);
    EXPECT_EQ(tutorial->destination, nullptr);
    EXPECT_FALSE(shown());
    tutorial->ChangeDestination();
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::DestinationCount), kTargets + 16);
}

TEST_F(TutorialManagerTest, LevelZeroWatchesTheBalanceEveryFrameOnlyPastItsFourthStep) {
    // Level 0 with a longer list: at step 4 the per-frame check leaves the
    // line alone; at step 5 it follows the balance and the driving player.
    auto build = [&](int step) {
        store.values.clear();
        SaveStore::SetInt(PrefsKey::DestinationCount, step);
        Start(0, 1000, 4);
    };
    build(4);
    tutorial->HideLine();
    Step(2);
    EXPECT_FALSE(shown()) << "step 4: not brought back by the frame step";

    build(5);
    tutorial->HideLine();
    Step(2);
    EXPECT_TRUE(shown()) << "step 5, 1000 covers 500";
    ui->money = 499;
    Step();
    EXPECT_FALSE(shown());
    ui->money = 500;
    player->isDriving = true;
    Step();
    EXPECT_FALSE(shown());
    player->isDriving = false;
    Step();
    EXPECT_TRUE(shown());
}

TEST_F(TutorialManagerTest, LevelsTwoAndThreeTakeNoTargetAndNeverSetThePoints) {
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        store.values.clear();
        Start(level, 1000);
        line->SetPositionCount(2);
        line->SetPosition(1, Vec3(7.f));
        tutorial->ChangeDestination();
        Step(3);
        EXPECT_EQ(tutorial->destination, nullptr);
        EXPECT_FALSE(shown());
        EXPECT_EQ(line->GetPosition(1), Vec3(7.f));
    }
}

TEST_F(TutorialManagerTest, ARelaunchResumesTheSavedTargetAndWaitsForItsPrice) {
    SaveStore::SetInt(PrefsKey::DestinationCount, 2);
    Start(1, 100);
    EXPECT_EQ(tutorial->destination->transform().position(), TargetSpot(2));
    EXPECT_EQ(tutorial->currentUnlockPrice, 300);
    EXPECT_FALSE(shown());
    ui->money = 300;
    Step(2);
    EXPECT_TRUE(shown());
}

TEST_F(TutorialManagerTest, TheArrowKeepsTurningTowardItsTarget) {
    Build();
    auto& arrowObject = world().CreateObject("Arrow");
    arrowObject.transform().SetPosition({0.f, 2.f, 0.f});
    auto& arrow = arrowObject.AddComponent<Arrow>();
    auto& box = world().CreateObject("Box");
    box.transform().SetPosition({5.f, 2.f, 0.f});
    arrow.lookPoint = &box;
    Step();
    EXPECT_NEAR(arrowObject.transform().forward().x, 1.f, 1e-4f);
    box.transform().SetPosition({0.f, 2.f, -5.f});
    Step();
    EXPECT_NEAR(arrowObject.transform().forward().z, -1.f, 1e-4f);
}

}  // namespace
