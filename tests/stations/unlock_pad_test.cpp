#include <gtest/gtest.h>

#include <ostream>

#include <utility>
#include <vector>

#include "core/prefs_key.h"
#include "platform/core/behaviour.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "stations/pad_fixture.h"
#include "travellers/traveller_manager.h"

namespace {

// Records the pad's price and the balance whenever they change, sampled
// at the start of every physics step (before that step's payment tick).
class PriceRecorder : public engine::ComponentOf<PriceRecorder, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "PriceRecorder";
    UnlockPad* pad = nullptr;
    UIManager* ui = nullptr;
    std::vector<std::pair<int, int>> seen;
    void OnPhysicsStep() override {
        const std::pair<int, int> now{pad->unlockMoney, ui->money};
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
};

using UnlockPadTest = PadFixture;

TEST_F(UnlockPadTest, PaysInGrowingStepsAndEndsOnTheExactBalance) {
    ui->money = 1000;
    auto& recorder = world().CreateObject("Recorder").AddComponent<PriceRecorder>();
    recorder.pad = counter;
    recorder.ui = ui;
    PlaceOn(*counter);
    StepSeconds(0.45f);
    EXPECT_EQ(counter->unlockMoney, 100) << "nothing is paid during the entry delay";
    StepSeconds(3.f);

    const std::vector<int> start = {100, 99, 98, 97, 95, 93, 91, 88, 85, 82, 78};
    ASSERT_GT(recorder.seen.size(), start.size());
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(recorder.seen[i].first, start[i]) << "tick " << i;
        EXPECT_EQ(recorder.seen[i].second, 900 + start[i]) << "tick " << i;
    }
    EXPECT_EQ(counter->unlockMoney, 0);
    EXPECT_EQ(ui->money, 900);
    EXPECT_FALSE(counter->isLock);
}

TEST_F(UnlockPadTest, PartialPaymentStopsAtTheUncoveredPartAndSurvivesARestart) {
    ui->money = 30;
    PlaceOn(*counter);
    StepSeconds(3.f);
    EXPECT_EQ(counter->unlockMoney, 70);
    EXPECT_EQ(ui->money, 0);
    EXPECT_TRUE(counter->isLock);

    Restart();
    EXPECT_EQ(counter->unlockMoney, 70);
    EXPECT_TRUE(counter->isLock);
    EXPECT_EQ(counter->unlockMoneyText->text(), "70");
}

TEST_F(UnlockPadTest, BalanceEqualToPriceUnlocksAtZeroReportsOnceAndLoadsUnlocked) {
    ui->money = 100;
    PlaceOn(*counter);
    StepSeconds(3.f);
    EXPECT_FALSE(counter->isLock);
    EXPECT_EQ(ui->money, 0);
    EXPECT_EQ(GameManager::totalUnlock, 1);
    EXPECT_TRUE(world().FindByPath("CheckInCounter_1/Unlocked")->activeSelf());
    EXPECT_FALSE(world().FindByPath("CheckInCounter_1/Locked")->activeSelf());
    EXPECT_EQ(counter->trigger->size, engine::Vec3(2.96f, 2.f, 3.88f)) << "the service spot";
    EXPECT_EQ(TravellerManager::Instance()->_CheckInCounter.size(), 1u);
    EXPECT_NE(GameManager::Instance()->GetJson("CheckInCounterCheckIn_1").find("\"isLock\": false"),
              std::string::npos);

    Restart();
    StepSeconds(2.f);
    EXPECT_FALSE(counter->isLock);
    EXPECT_TRUE(world().FindByPath("CheckInCounter_1/Unlocked")->activeSelf());
    EXPECT_EQ(GameManager::totalUnlock, 1) << "a station loaded unlocked is not counted again";
    EXPECT_EQ(TravellerManager::Instance()->_CheckInCounter.size(), 1u);
}

TEST_F(UnlockPadTest, LeavingDuringTheWaitCancelsTheReadyStep) {
    ui->money = 1000;
    PlaceOn(*counter);
    StepSeconds(0.3f);
    StepOff();
    StepSeconds(0.1f);
    PlaceOn(*counter);
    StepSeconds(0.35f);
    EXPECT_EQ(counter->unlockMoney, 100) << "the first wait must not carry over";
    StepSeconds(0.3f);
    EXPECT_LT(counter->unlockMoney, 100);
}

TEST_F(UnlockPadTest, NegativeBalanceMovesOntoThePriceOnce) {
    ui->money = -40;
    PlaceOn(*counter);
    StepSeconds(1.f);
    EXPECT_EQ(counter->unlockMoney, 140);
    EXPECT_EQ(ui->money, 0);
    ui->money = -10;
    StepSeconds(0.5f);
    EXPECT_EQ(counter->unlockMoney, 140) << "the check-in counter corrects once in its life";
}

engine::Image& Ring(engine::World& w, const char* name) {
    return *w.FindByPath(std::string("AdvertPad/") + name)->GetComponent<engine::Image>();
}

TEST_F(UnlockPadTest, AdvertSideRequestsAfterItsRingAndPaysNothing) {
    ui->money = 1000;
    PlaceOn(*advertPad, {1.f, 0.f, 0.f});
    StepSeconds(1.4f);
    EXPECT_EQ(services->localAdverts().showsStarted(engine::AdFormat::Rewarded), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(services->localAdverts().showsStarted(engine::AdFormat::Rewarded), 1);
    EXPECT_EQ(advertPad->unlockMoney, 60);
    EXPECT_EQ(ui->money, 1000);
}

TEST_F(UnlockPadTest, CrossingToTheMoneySideSwitchesRings) {
    ui->money = 1000;
    PlaceOn(*advertPad, {1.f, 0.f, 0.f});
    StepSeconds(0.7f);
    EXPECT_GT(Ring(world(), "AdRing").fillAmount(), 0.f);
    PlaceOn(*advertPad, {-1.f, 0.f, 0.f});
    StepSeconds(0.1f);
    EXPECT_EQ(Ring(world(), "AdRing").fillAmount(), 0.f);
    StepSeconds(1.5f);
    EXPECT_EQ(Ring(world(), "MoneyRing").fillAmount(), 1.f) << "a shared-tag ring stays full";
    StepSeconds(2.f);
    EXPECT_EQ(services->localAdverts().showsStarted(engine::AdFormat::Rewarded), 0);
    EXPECT_FALSE(advertPad->isLock) << "the money side paid the pad";
    EXPECT_EQ(ui->money, 940);
}

TEST_F(UnlockPadTest, OutsideBothHalvesTheDirectionCubePicksAndCrossingFlips) {
    ui->money = 1000;
    // Behind the cube (its forward points at the money half), touching only the advert half.
    PlaceOn(*advertPad, {1.f, 0.f, 1.2f});
    StepSeconds(0.1f);
    EXPECT_EQ(advertPad->col, UnlockPad::Side::Advert);
    EXPECT_EQ(advertPad->triggerCount, 1);
    // Touching both halves now: the second decision flips to the money side.
    PlaceOn(*advertPad, {0.1f, 0.f, 1.2f});
    StepSeconds(0.1f);
    EXPECT_EQ(advertPad->col, UnlockPad::Side::Money);
    EXPECT_EQ(Ring(world(), "AdRing").fillAmount(), 0.f);
    // Leaving the advert half while on the money half keeps the money ring.
    PlaceOn(*advertPad, {-0.5f, 0.f, 0.5f});
    StepSeconds(1.5f);
    EXPECT_EQ(Ring(world(), "MoneyRing").fillAmount(), 1.f);
}

// A save between the unlock and its report (a second later) must not keep
// the station open with the old count: the save makes the owed report first.
struct EarlySave {
    const char* name;
    bool quit;  // else the focus goes
};

void PrintTo(const EarlySave& c, std::ostream* os) {
    *os << c.name;
}

class EarlySaveTest : public PadFixture, public ::testing::WithParamInterface<EarlySave> {};

TEST_P(EarlySaveTest, CountsTheUnlockOnceAndKeepsItAcrossAKill) {
    ui->money = 100;
    PlaceOn(*counter);
    ASSERT_TRUE(host->StepUntil([&] { return !counter->isLock; }, 5 * 60));
    Step(2);
    ASSERT_EQ(GameManager::totalUnlock, 0) << "the report is still a second away";
    if (GetParam().quit)
        world().DispatchQuit();
    else
        world().DispatchFocus(false);
    EXPECT_EQ(GameManager::totalUnlock, 1);
    // Play on: the delayed report finds it already made.
    StepSeconds(2.f);
    EXPECT_EQ(GameManager::totalUnlock, 1);

    // Killed after that save: the next launch reads the file afresh.
    host.reset();
    store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
    SaveStore::Install(store.get(), nullptr);
    Load();
    EXPECT_FALSE(counter->isLock);
    EXPECT_EQ(GameManager::totalUnlock, 1);
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::TotalUnlock, -1), 1);
}

INSTANTIATE_TEST_SUITE_P(Saves, EarlySaveTest,
                         ::testing::Values(EarlySave{"Quit", true}, EarlySave{"FocusLost", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
