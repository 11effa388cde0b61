/*
 * Drives unlock pads by moving the player in a headless world, stepping simulated time, then
 * reading price, balance, lock state and advert requests. The first cases use the fixture scene's
 * counter and advertPad; later ones add a TestStation of a chosen kind or load scene text of their
 * own. Several waits are bracketed by a check just before and just after the expected moment, so
 * the order and length of the steps matter. The parameterised suites repeat one scenario over
 * station kinds, faulty scenes, ways of saving, and pairs of price and balance. Where the end
 * state is not enough, PriceRecorder supplies the history of the payment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/prefs_key.h"
#include "platform/core/behaviour.h"
#include "platform/data/scene_error.h"
#include "platform/data/scene_loader.h"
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
    // Both pointers must be set before the world next steps, since OnPhysicsStep reads through
    // them unchecked. Neither object is owned here.
    UnlockPad* pad = nullptr;
    UIManager* ui = nullptr;
    std::vector<std::pair<int, int>> seen;
    void OnPhysicsStep() override {
        const std::pair<int, int> now{pad->unlockMoney, ui->money};
        // Unchanged samples are dropped, so the whole entry delay becomes one entry: seen[0] is
        // the untouched start and seen[i] the state after the i-th payment. A payment shows up in
        // the physics step after the one that took it.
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

    // The drops between these prices are 1, 1, 1, 2, 2, 2, 3, 3, 3, 4: the amount grows by one
    // after three ticks.
    const std::vector<int> start = {100, 99, 98, 97, 95, 93, 91, 88, 85, 82, 78};
    // Needs more entries than the table has, so the loop cannot index past the end and the payment
    // is known to go on after 78.
    ASSERT_GT(recorder.seen.size(), start.size());
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(recorder.seen[i].first, start[i]) << "tick " << i;
        // The balance starts 900 above the price and both fall by the same amount, so the gap
        // stays: at price 95 the balance is 995.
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
    // 30 of the 100 is paid and the remaining 70 becomes the price still due.
    EXPECT_EQ(counter->unlockMoney, 70);
    EXPECT_EQ(ui->money, 0);
    EXPECT_TRUE(counter->isLock);

    Restart();
    EXPECT_EQ(counter->unlockMoney, 70);
    EXPECT_TRUE(counter->isLock);
    // The label is checked apart from the number, since a correctly loaded price does not by
    // itself prove that the text was refreshed.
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
    // Searches the record's text, so the open lock must have reached the save data and not just
    // the live object. The match includes the single space after the colon, so it depends on how
    // the record is formatted.
    EXPECT_NE(GameManager::Instance()->GetJson("CheckInCounterCheckIn_1").find("\"isLock\": false"),
              std::string::npos);

    Restart();
    // The report of an unlock comes about a second after it, so two seconds are enough for a
    // wrongly repeated one to raise the count to 2.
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
    // 0.75 s have now passed since the first entry, but only 0.35 s since the second. A wait that
    // survived stepping off would have started the payment by now; the fresh one needs part of the
    // next 0.3 s.
    StepSeconds(0.35f);
    EXPECT_EQ(counter->unlockMoney, 100) << "the first wait must not carry over";
    StepSeconds(0.3f);
    EXPECT_LT(counter->unlockMoney, 100);
}

TEST_F(UnlockPadTest, NegativeBalanceMovesOntoThePriceOnce) {
    ui->money = -40;
    PlaceOn(*counter);
    StepSeconds(1.f);
    // The debt is added to the price, 100 + 40 = 140, and the balance starts again from 0. A
    // second correction, for the -10 set below, would make the price 150.
    EXPECT_EQ(counter->unlockMoney, 140);
    EXPECT_EQ(ui->money, 0);
    ui->money = -10;
    StepSeconds(0.5f);
    EXPECT_EQ(counter->unlockMoney, 140) << "the check-in counter corrects once in its life";
}

TEST_F(UnlockPadTest, AHiredClerkTakesOverWithTheCounterStillInSight) {
    ui->money = 100;
    PlaceOn(*counter);
    StepSeconds(3.f);
    ASSERT_FALSE(counter->isLock);
    // The player leaves before the hire, so the trigger states checked below do not depend on
    // someone standing on the service spot.
    StepOff();
    Step();
    counter->HireClerk();
    Step();
    EXPECT_TRUE(counter->object().activeInHierarchy()) << "the counter stays in the scene";
    EXPECT_TRUE(counter->collectTrigger->enabled());
    EXPECT_FALSE(counter->trigger->enabled()) << "the clerk serves; the player only collects";
    EXPECT_TRUE(counter->counterEmployee->activeSelf());

    // Loaded staffed, the counter opens the same way.
    Restart();
    StepSeconds(1.f);
    EXPECT_TRUE(counter->object().activeInHierarchy());
    EXPECT_TRUE(counter->collectTrigger->enabled());
    EXPECT_FALSE(counter->trigger->enabled());
}

// `name` must be an object directly under AdvertPad that carries an Image; neither lookup is
// checked before it is dereferenced.
engine::Image& Ring(engine::World& w, const char* name) {
    return *w.FindByPath(std::string("AdvertPad/") + name)->GetComponent<engine::Image>();
}

TEST_F(UnlockPadTest, AdvertSideRequestsAfterItsRingAndPaysNothing) {
    ui->money = 1000;
    PlaceOn(*advertPad, {1.f, 0.f, 0.f});
    // The checks at 1.4 s and 1.6 s bracket the moment the advert ring fills, so both an early
    // request and a missing one fail.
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
    // About half of the ring's time: enough for the fill to show, too short for the request.
    StepSeconds(0.7f);
    EXPECT_GT(Ring(world(), "AdRing").fillAmount(), 0.f);
    PlaceOn(*advertPad, {-1.f, 0.f, 0.f});
    StepSeconds(0.1f);
    EXPECT_EQ(Ring(world(), "AdRing").fillAmount(), 0.f);
    StepSeconds(1.5f);
    EXPECT_EQ(Ring(world(), "MoneyRing").fillAmount(), 1.f) << "a shared-tag ring stays full";
    // Long enough for the money side to pay all 60, which leaves 1000 - 60 = 940. An advert ring
    // still counting unseen would also have made its request by now.
    StepSeconds(2.f);
    EXPECT_EQ(services->localAdverts().showsStarted(engine::AdFormat::Rewarded), 0);
    EXPECT_FALSE(advertPad->isLock) << "the money side paid the pad";
    EXPECT_EQ(ui->money, 940);
}

TEST_F(UnlockPadTest, OutsideBothHalvesTheDirectionCubePicksAndCrossingFlips) {
    ui->money = 1000;
    // Behind the cube (its forward points at the money half), touching only the advert half.
    PlaceOn(*advertPad, {1.f, 0.f, 1.2f});
    // A tenth of a second lets the pad notice the new contacts and decide on a side before the
    // result is read, and is too short for a ring to fill.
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

// ---- rewards, layouts and the advert halves ------------------------------------

struct RewardCase {
    // `kind` is the string TestStation's scene field accepts, `type` the reward passed to the
    // callback. They do not pair off one to one: Scanner and FirstScanner share RVType::Scanner.
    const char* kind;
    RVType type;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.kind;
}

class RewardAfterUnlockTest : public PadFixture,
                              public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardAfterUnlockTest, ASecondRewardNeitherReopensNorCountsAgain) {
    TestStation& station = AddStation("Kind_1", GetParam().kind, "[0, 0, 80]");
    const RVType type = GetParam().type;
    // The callback carries a station name beside the type, so it must match the name given to
    // AddStation above.
    handler->_RvCallback.Invoke(type, "Kind_1");
    // In the middle of the pop, while some kinds are still locked...
    StepSeconds(0.1f);
    handler->_RvCallback.Invoke(type, "Kind_1");
    StepSeconds(5.f);
    // ...and once the station is open.
    handler->_RvCallback.Invoke(type, "Kind_1");
    StepSeconds(5.f);
    EXPECT_FALSE(station.isLock);
    // Three rewards are sent in all; a pad that acted on a repeat would show 2 or more here or in
    // totalUnlock.
    EXPECT_EQ(station.unlockSteps, 1);
    EXPECT_EQ(GameManager::totalUnlock, 1);
    EXPECT_EQ(station.unlockMoney, 30) << "a reward pays nothing";
}

// The kind doubles as the test's name suffix, which GoogleTest requires to be unique, so two cases
// may share a reward type but not a kind.
INSTANTIATE_TEST_SUITE_P(Kinds, RewardAfterUnlockTest,
                         ::testing::Values(RewardCase{"CheckIn", RVType::CheckInTable},
                                           RewardCase{"Scanner", RVType::Scanner},
                                           RewardCase{"FirstScanner", RVType::Scanner},
                                           RewardCase{"Immigration", RVType::Immigration},
                                           RewardCase{"Lounge", RVType::Lounge},
                                           RewardCase{"DutyFree", RVType::DutyFreeShop},
                                           RewardCase{"Cafe", RVType::Cafe},
                                           RewardCase{"Taxi", RVType::Taxi},
                                           RewardCase{"Parking", RVType::Parking}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(UnlockPadTest, APadOfTheLayoutThatIsNotRunningTakesNothing) {
    ASSERT_EQ(gm->level, 0) << "the fixture runs the departures layout";
    // The last argument is a piece of the component's JSON, hence its leading comma. The two pads
    // stand 20 apart on x, so standing on one does not touch the other.
    TestStation& arrivals = AddStation("Arrivals_1", "CheckIn", "[0, 0, 80]", R"(, "layout": 1)");
    TestStation& departures =
        AddStation("Departures_1", "CheckIn", "[20, 0, 80]", R"(, "layout": 0)");
    ui->money = 100;
    PlaceOn(arrivals);
    StepSeconds(3.f);
    EXPECT_TRUE(arrivals.isLock);
    EXPECT_EQ(arrivals.unlockMoney, 30);
    EXPECT_EQ(arrivals.entries, 0);
    EXPECT_EQ(ui->money, 100);
    // The control case: a pad of the same kind and price takes its 30 here, so the first pad's
    // silence comes from its layout and not from how the player was placed.
    PlaceOn(departures);
    StepSeconds(3.f);
    EXPECT_FALSE(departures.isLock) << "the running layout's pad pays";
    EXPECT_EQ(ui->money, 70);
}

// An advert pad made of the shipped template, walked across from the money
// half to the advert half and back at walking speed.
class AdvertPadWalkTest : public PadFixture {
protected:
    void SetUp() override {
        PadFixture::SetUp();
        const std::string scene = R"({"name": "T", "objects": [
            {"template": "templates/unlock_pad.json", "name": "Pad", "position": [0, 0, 80],
             "components": [{"type": "TestStation", "kind": "Lounge", "prefsName": "Lounge_9",
                 "isAlsoRv": true, "trigger": "/Pad", "adTrigger": "/Pad#1",
                 "directionCube": "/Pad/DirectionCube",
                 "moneyTimer": "/Pad/Locked/PadCanvas/MoneyRing",
                 "adTimer": "/Pad/Locked/PadCanvas/AdRing",
                 "unlockMoneyText": "/Pad/Locked/PadCanvas/PriceLabel/PriceText",
                 "lockedModel": "/Pad/Locked", "unlockedModel": "/Pad/Open",
                 "record": {"unlockMoney": 40, "isLock": true}}],
             "children": [{"name": "Open", "active": false}]}]})";
        engine::SceneLoader loader(registry, std::string(AIRPORT_SOURCE_DIR) + "/assets");
        // The loader is not given the world, so the pad joins it when AdoptAll takes the roots.
        // The Step after that lets the new objects run a frame before they are looked up.
        world().AdoptAll(loader.LoadText(scene, "inline").roots);
        Step();
        pad = Station<TestStation>("Pad");
        // A fatal failure in SetUp also skips the test body, so neither the lines below nor a test
        // reads through a null pad.
        ASSERT_NE(pad, nullptr);
        moneyRing = pad->moneyTimer;
        adRing = pad->adTimer;
    }
    int AdvertsAsked() const {
        return services->localAdverts().showsStarted(engine::AdFormat::Rewarded);
    }
    // Walks along x to `toX` at 4 m/s; fails when for more than a few frames
    // on end neither ring moves nor stands full (a full ring has done its
    // step: the payment gate opened, or the advert was asked for).
    void WalkTo(float toX) {
        // At 60 frames a second, 4 m/s is about 0.067 m a frame; the 3.5 m from -0.5 to 3 take 53
        // frames.
        const float stride = 4.f / 60.f;
        while (std::abs(toX - player->transform().position().x) > 1e-4f) {
            engine::Vec3 at = player->transform().position();
            // The clamp shortens the last stride to the distance left. A fixed stride would step
            // over the target and swing around it without ending the loop.
            at.x += std::clamp(toX - at.x, -stride, stride);
            player->transform().SetPosition(at);
            StepWatchingRings(1);
        }
    }
    void StepWatchingRings(int frames) {
        for (int i = 0; i < frames; ++i) {
            const float money = moneyRing->fillAmount(), advert = adRing->fillAmount();
            Step();
            // Any change counts, also a drop back to 0, so the frame in which one ring resets and
            // hands over to the other is not a stall.
            const bool moved = moneyRing->fillAmount() != money || adRing->fillAmount() != advert;
            const bool round = moneyRing->fillAmount() == 1.f || adRing->fillAmount() == 1.f;
            // The count lives in the fixture, so still frames add up across calls, for instance
            // from the end of a walk into the wait after it. Three in a row pass and the fourth
            // fails.
            stalled = moved || round ? 0 : stalled + 1;
            EXPECT_LT(stalled, 4) << "both rings stood still at x "
                                  << player->transform().position().x;
        }
    }

    TestStation* pad = nullptr;
    engine::Image* moneyRing = nullptr;
    engine::Image* adRing = nullptr;
    int stalled = 0;
};

TEST_F(AdvertPadWalkTest, CrossingTheHalvesBothWaysKeepsARingRunning) {
    ui->money = 1000;
    const float z = pad->transform().position().z;
    // The pad stands at x 0, so negative x is its money half and positive x its advert half.
    player->transform().SetPosition({-0.5f, 0.f, z});
    StepWatchingRings(30);
    EXPECT_GT(moneyRing->fillAmount(), 0.f) << "the money half's ring runs first";
    WalkTo(3.f);
    // The wait on the advert half is split: after the first second the ring must have started,
    // after the next it must have filled and made its one request.
    StepWatchingRings(60);
    EXPECT_EQ(moneyRing->fillAmount(), 0.f) << "the money ring gave way";
    EXPECT_GT(adRing->fillAmount(), 0.f);
    StepWatchingRings(60);
    EXPECT_EQ(AdvertsAsked(), 1) << "standing on the advert half asks for an advert";
    // The half second on the money half at the start was too short to open the payment, so the
    // full 40 is still due.
    EXPECT_EQ(pad->unlockMoney, 40);

    WalkTo(-0.5f);
    StepWatchingRings(30);
    EXPECT_GT(moneyRing->fillAmount(), 0.f) << "back on the money half its ring runs again";
    StepSeconds(3.f);
    EXPECT_EQ(pad->unlockMoney, 0);
    EXPECT_EQ(ui->money, 960);
    EXPECT_EQ(AdvertsAsked(), 1);
}

// ---- what a scene must give a pad ------------------------------------------------

struct SceneProblem {
    const char* name;
    // Spliced in right after prefsName, so a text that is not empty starts with a comma.
    // `expected` lists pieces of the message that must all appear, in any order.
    const char* fields;
    std::vector<std::string> expected;
};

void PrintTo(const SceneProblem& p, std::ostream* os) {
    *os << p.name;
}

class PadSceneProblemTest : public PadFixture,
                            public ::testing::WithParamInterface<SceneProblem> {};

TEST_P(PadSceneProblemTest, TheSceneDoesNotLoadAndTheMessageNamesThePad) {
    const std::string scene = R"({"name": "Bad", "objects": [
        {"name": "Area", "children": [{"name": "Pad", "components": [
            {"type": "BoxCollider", "isTrigger": true},
            {"type": "TestStation", "kind": "Lounge", "prefsName": "Bad_1")" +
                              std::string(GetParam().fields) + R"(}],
            "children": [{"name": "Ring", "components": [{"type": "RectElement"},
                                                         {"type": "Image"}]}]},
        {"name": "Elsewhere", "components": [{"type": "BoxCollider", "isTrigger": true}]}]}]})";
    engine::SceneLoader loader(registry, std::string(AIRPORT_SOURCE_DIR) + "/assets");
    try {
        loader.LoadText(scene, "bad.json");
        // Reached when nothing was thrown. An exception of another type passes the catch below and
        // GoogleTest reports it as a failure.
        FAIL() << "the scene loaded";
    } catch (const engine::SceneError& e) {
        EXPECT_EQ(e.objectPath(), "/Area/Pad");
        // The field reported is the component's type and not one of its keys, so the message text
        // has to tell which setting is wrong.
        EXPECT_EQ(e.field(), "TestStation");
        for (const std::string& part : GetParam().expected)
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
}

// The Baggage case writes a second "kind" after the scene's "Lounge" and relies on the later one
// winning; as a Lounge the pad would be refused for its missing adTrigger instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadSceneProblemTest,
    ::testing::Values(
        SceneProblem{"AdvertWithoutAdvertHalf",
                     R"(, "trigger": "/Area/Pad", "isAlsoRv": true,
                       "moneyTimer": "/Area/Pad/Ring", "adTimer": "/Area/Pad/Ring")",
                     {"isAlsoRv is set but adTrigger is not", "advert half"}},
        SceneProblem{"NoTrigger", "", {"trigger is not set"}},
        SceneProblem{"TriggerOfAnotherObject",
                     R"(, "trigger": "/Area/Elsewhere")",
                     {"'/Area/Elsewhere'", "station's own object"}},
        SceneProblem{"AdvertOnAKindWithoutAdverts",
                     R"(, "kind": "Baggage", "trigger": "/Area/Pad", "isAlsoRv": true)",
                     {"offers no adverts", "clear isAlsoRv"}},
        SceneProblem{"AdvertWithoutRings",
                     R"(, "trigger": "/Area/Pad", "adTrigger": "/Area/Pad", "isAlsoRv": true)",
                     {"moneyTimer and adTimer"}},
        SceneProblem{"UnknownLayout", R"(, "trigger": "/Area/Pad", "layout": 2)", {"layout is 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    // Waits for the saved lock to open, for at most 300 frames, instead of a fixed time. That
    // stops the test inside the short span between unlock and report, and two more frames stay
    // well within it.
    ASSERT_TRUE(host->StepUntil([&] { return !counter->savedLock(); }, 5 * 60));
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
    // The host is already gone, so nothing of the old world can write through the store being
    // replaced. Install must follow, because the pointer it was given before no longer names a
    // live store.
    store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
    SaveStore::Install(store.get(), nullptr);
    Load();
    EXPECT_FALSE(counter->isLock);
    EXPECT_EQ(GameManager::totalUnlock, 1);
    // totalUnlock is a static that outlives the world, so the stored value is checked as well. The
    // default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::TotalUnlock, -1), 1);
}

INSTANTIATE_TEST_SUITE_P(Saves, EarlySaveTest,
                         ::testing::Values(EarlySave{"Quit", true}, EarlySave{"FocusLost", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct RampCase {
    const char* name;
    int price;
    int balance;
    // Where price and balance end once the player has stood long enough.
    int endPrice;
    int endBalance;
};

void PrintTo(const RampCase& c, std::ostream* os) {
    *os << c.name;
}

class RampPaymentTest : public PadFixture, public ::testing::WithParamInterface<RampCase> {};

}  // namespace

// The shared ramp grows past the remaining price and past the balance; a
// tick takes no more than either, so the player pays the price exactly.
TEST_P(RampPaymentTest, NeverChargesAboveThePriceOrTheBalance) {
    const RampCase& c = GetParam();
    TestStation& shop = AddStation("Shop_1", "DutyFree", "[0, 0, 80]");
    // Replaces the price the station was created with, and must come before the player steps on,
    // since the checks below count from c.price.
    shop.unlockMoney = c.price;
    ui->money = c.balance;
    auto& recorder = world().CreateObject("Recorder").AddComponent<PriceRecorder>();
    recorder.pad = &shop;
    recorder.ui = ui;
    PlaceOn(shop);
    StepSeconds(12.f);

    EXPECT_EQ(shop.unlockMoney, c.endPrice);
    EXPECT_EQ(ui->money, c.endBalance);
    EXPECT_EQ(shop.isLock, c.endPrice > 0);
    // The start and at least two payments, so the loop below cannot pass merely because nothing
    // was recorded.
    ASSERT_GT(recorder.seen.size(), 2u);
    for (size_t i = 1; i < recorder.seen.size(); ++i) {
        const auto [price, balance] = recorder.seen[i];
        EXPECT_GE(price, 0) << "tick " << i;
        EXPECT_GE(balance, 0) << "tick " << i;
        // What left the price must equal what left the balance in every sample; for 500 and 123
        // the last one reads 500 - 377 = 123 - 0. A tick cut short on one side alone would break
        // this.
        EXPECT_EQ(c.price - price, c.balance - balance) << "tick " << i << ": paid = taken";
    }
}

// The balance lies above the price twice, below it once and equal to it once. In the equal case
// both limits are met together: 640 and 640 reach 0 in the same tick, and the station must still
// open.
INSTANTIATE_TEST_SUITE_P(Visits, RampPaymentTest,
                         ::testing::Values(RampCase{"RichPlayer", 1001, 5000, 0, 3999},
                                           RampCase{"SmallPrice", 97, 5000, 0, 4903},
                                           RampCase{"PriceAboveBalance", 500, 123, 377, 0},
                                           RampCase{"BalanceEqualsPrice", 640, 640, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
