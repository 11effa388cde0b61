/*
 * Tests how money reaches the balance, from starter piles lying in the level and from a tray that
 * stacks deposits until the player stands in its trigger. Build must come first, because it makes
 * the world, pools and HUD that the helpers use and replaces the ones of an earlier call. A test
 * then places the player straight on a pile or tray, steps frames and reads the result from the
 * HUD balance, the tray's counters and the saved store. A second Build on the same store plays the
 * part of a restart.
 */
#include <vector>

#include "framework/pool.h"
#include "game_fixture.h"
#include "player/money_stacker.h"

namespace {

class CashTest : public GameFixture {
protected:
    bool Shown(int pile) const { return starters->child(pile).activeSelf(); }

    // A tray of three cells in a row; the player collects it.
    MoneyStacker& AddTray(const engine::Vec3& at) {
        // The tray stays hidden until its cells, rates and trigger are all in place, so its
        // components first wake with complete data.
        auto& tray = world().CreateObject("Tray");
        tray.SetActive(false);
        tray.transform().SetPosition(at);
        auto& cells = world().CreateObject("Cells", &tray);
        auto& stacker = tray.AddComponent<MoneyStacker>();
        for (int i = 0; i < 3; ++i) {
            auto& cell = world().CreateObject("C" + std::to_string(i), &cells);
            cell.transform().SetLocalPosition({0.6f * static_cast<float>(i), 0.f, 0.f});
            stacker.moneyGrid.push_back(&cell);
        }
        // Both are seconds per item: half a second yields about 2.5 items at 0.2 but 10 at 0.05.
        stacker.from = 0.2f;
        stacker.to = 0.05f;
        auto& box = tray.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {3.f, 2.f, 3.f};
        box.center = {0.f, 1.f, 0.f};
        tray.SetActive(true);
        return stacker;
    }
    void Deposit(MoneyStacker& tray, int count) {
        for (int i = 0; i < count; ++i) {
            Money* m = TAVRIN::Pool(poolManager->moneyStacks,
                                    static_cast<const Money*>(poolManager->moneyStacksTemplate),
                                    tray.transform().position(), engine::kIdentityQuat);
            // A fatal assertion needs a function returning void, and it leaves only this helper,
            // not the calling test.
            ASSERT_NE(m, nullptr);
            tray.Deposit(*m);
        }
    }
};

// The store keeps how many piles are left, not which ones. Taking pile 5 saves 9, so the second
// build shows piles 0 to 8: pile 5 is back and pile 9 is gone.
TEST_F(CashTest, CollectedStarterPilesStayGoneAfterARestartCountingFromTheFirst) {
    Build(0);
    for (int i = 0; i < kStarterPiles; ++i) EXPECT_TRUE(Shown(i)) << "fresh level: pile " << i;

    AddPlayer(starters->child(5).transform().position());
    Step(60);
    EXPECT_FALSE(Shown(5));
    EXPECT_EQ(ui->money, kMoneyPrice);
    // The default of -1 tells a key that was never written from a real count.
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::StarterMoney, -1), 9);

    Build(0);
    for (int i = 0; i < kStarterPiles; ++i)
        EXPECT_EQ(Shown(i), i < 9) << "after the restart the first nine show: pile " << i;
}

struct PileValueCase {
    int level;
    bool gold;
    int credited;
};

class PileValueTest : public CashTest, public ::testing::WithParamInterface<PileValueCase> {};

TEST_P(PileValueTest, APileIsWorthItsPriceTimesLevelPlusOne) {
    const PileValueCase c = GetParam();
    Build(c.level);
    // Set before a player exists, so the pile cannot be collected while it still has the ordinary
    // price.
    starters->child(0).GetComponent<Money>()->isGold = c.gold;
    AddPlayer(starters->child(0).transform().position());
    Step(60);
    EXPECT_EQ(ui->money, c.credited);
    EXPECT_EQ(ui->tempMoney, 0) << "the count-up starts from the balance before the credit";
}

// The credits come to 5 x 1 = 5, 5 x 3 = 15 and, for gold, 20 x 4 = 80.
INSTANTIATE_TEST_SUITE_P(Levels, PileValueTest,
                         ::testing::Values(PileValueCase{0, false, GameFixture::kMoneyPrice},
                                           PileValueCase{2, false, GameFixture::kMoneyPrice * 3},
                                           PileValueCase{3, true, GameFixture::kGoldPrice * 4}));

TEST_F(CashTest, TheHundredAndFirstDepositIsNotShownAndIsCreditedOnTheNextEntry) {
    Build(0);
    MoneyStacker& tray = AddTray({-20.f, 0.f, -20.f});
    Step();
    Deposit(tray, MoneyStacker::kMaxItems + 1);
    EXPECT_EQ(tray.moneyCount, MoneyStacker::kMaxItems);
    // Fatal, because item 4 is indexed further down.
    ASSERT_EQ(tray.moneyStack.size(), static_cast<size_t>(MoneyStacker::kMaxItems));
    EXPECT_EQ(tray.extraMoney, kMoneyPrice);
    // Taken right after the deposits, while the extra stack is the last entry of the pool.
    Money* overflow = poolManager->moneyStacks.back();
    StepSeconds(0.6f);
    EXPECT_FALSE(overflow->object().activeSelf()) << "hidden 0.25 s after the deposit";
    // Item 4 of a three-cell tray lies on the second layer of cell 1.
    const engine::Vec3 slot = tray.moneyGrid[1]->transform().localPosition() +
                              engine::Vec3(0.f, MoneyStacker::kLayerHeight, 0.f);
    // With three cells, item 4 gives 4 % 3 = cell 1 and 4 / 3 = layer 1. Both positions are local,
    // so items and cells have to share one frame.
    EXPECT_NEAR(glm::distance(tray.moneyStack[4]->transform().localPosition(), slot), 0.f, 1e-4f);

    AddPlayer(tray.transform().position());
    Step(2);
    EXPECT_TRUE(tray.isEnter);
    EXPECT_EQ(tray.extraMoney, 0);
    // The overflow at once, plus the first item the routine takes.
    EXPECT_EQ(ui->money, kMoneyPrice + kMoneyPrice);
    EXPECT_EQ(tray.moneyCount, MoneyStacker::kMaxItems - 1);
}

TEST_F(CashTest, LeavingTheTrayAndComingBackRestartsAtTheSlowRate) {
    Build(0);
    MoneyStacker& tray = AddTray({-20.f, 0.f, -20.f});
    Step();
    // Even at the fastest rate 2.6 s takes about 52 items, so 60 leave some in the tray for the
    // later checks.
    Deposit(tray, 60);
    Player& player = AddPlayer(tray.transform().position());
    Step(2);
    ASSERT_TRUE(tray.isEnter);
    StepSeconds(2.6f);
    EXPECT_NEAR(tray.speed, tray.to, 1e-4f) << "fully accelerated after 2.5 s";

    player.transform().SetPosition({-40.f, 0.f, -40.f});
    Step(2);
    EXPECT_FALSE(tray.isEnter);
    EXPECT_FLOAT_EQ(tray.speed, tray.from);
    const int left = tray.moneyCount;
    StepSeconds(0.5f);
    EXPECT_EQ(tray.moneyCount, left) << "nothing is collected while away";

    player.transform().SetPosition(tray.transform().position());
    Step(2);
    ASSERT_TRUE(tray.isEnter);
    // The bound lies just under 0.2 because the rate may already have begun to fall in the two
    // frames since entry.
    EXPECT_GT(tray.speed, 0.19f) << "collection starts again at the slow rate";
    const int atEntry = tray.moneyCount;
    StepSeconds(0.5f);
    // At the slow rate half a second takes about three items, not ten.
    EXPECT_LE(atEntry - tray.moneyCount, 4);
}

}  // namespace
