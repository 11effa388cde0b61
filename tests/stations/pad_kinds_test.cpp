// The kinds of pad: the table of what each kind's rules say about paying,
// confetti, the push and the guide line, and each kind's unlock sequence
// played once on a small station of that kind: when its own unlock step
// runs and when the unlock is reported (on which clock), what the pop
// leaves the unlocked model at, and where its state is saved; and on which
// road and level each kind hides the tutorial's guide line, and when.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/tutorial_manager.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "stations/pad_fixture.h"
#include "stations/pad_kinds.h"

namespace {

// One row of expected rules for a pad kind, kept apart from PadKinds so that a changed rule has to
// be changed here too. The rows of kColumns are positional, so a field moved or inserted here
// shifts the values of every row. A kind without an advert, a push or a guide rule still needs
// values in the columns that go with it, but the test doesn't compare those.
struct KindColumns {
    const char* name;
    // A reference to the function, not to its result: the rules are fetched while the test runs
    // and not while the static table is being initialised.
    const PadRules& (*rules)();
    bool advert;
    RVType rvType;
    PadPaymentRule payment;
    bool moneyGate;
    PadCorrection correction;
    bool correctionNeedsGate;
    PadEntryRamp entryRamp;
    PadConfetti confetti;
    PadRoads push;
    PadAxis pushAxis;
    PadPushTo pushTo;
    float pushOffset;
    PadRoads hideGuide;
    bool hideGuideOnLevel0Only;
    PadGuideAt hideGuideAt;
    // FirstScanner is the one row that expects false here.
    bool enableTriggerAtLoad;
};

// GoogleTest finds this overload through the type's namespace and uses it to name the row in its
// messages; without it the row would be printed as raw bytes.
void PrintTo(const KindColumns& k, std::ostream* os) {
    *os << k.name;
}

using P = PadPaymentRule;
using C = PadCorrection;
using E = PadEntryRamp;
using F = PadConfetti;
using R = PadRoads;
using A = PadAxis;
using T = PadPushTo;
using G = PadGuideAt;

// clang-format off
const KindColumns kColumns[] = {
    //  kind            rules                       ad     rvType                 payment     gate   correction    cGate  ramp     confetti      push     axis  to          off   guide    lvl0   at           trig
    {"CheckIn",       PadKinds::CheckIn,       true,  RVType::CheckInTable, P::Stepped, true,  C::Once,      true,  E::SmallAmount, F::AlignX,    R::Paid, A::Z, T::Station, -1.f, R::Paid, false, G::Report,   true},
    {"Scanner",       PadKinds::Scanner,       true,  RVType::Scanner,      P::Stepped, true,  C::EveryTick, true,  E::None,        F::AlignZ,    R::Both, A::X, T::Beside,   3.f, R::Paid, false, G::PopStart, true},
    {"FirstScanner",  PadKinds::FirstScanner,  true,  RVType::Scanner,      P::Stepped, true,  C::EveryTick, true,  E::SmallAmount, F::AlignZ,    R::Both, A::X, T::Beside,   3.f, R::None, false, G::Report,   false},
    {"Immigration",   PadKinds::Immigration,   true,  RVType::Immigration,  P::Stepped, true,  C::Once,      true,  E::None,        F::AlignX,    R::Paid, A::Z, T::Scene,    0.f, R::None, false, G::Report,   true},
    {"Lounge",        PadKinds::Lounge,        true,  RVType::Lounge,       P::Stepped, true,  C::EveryTick, true,  E::SmallAmount, F::AtStation, R::None, A::Z, T::Station,  0.f, R::None, false, G::Report,   true},
    {"DutyFree",      PadKinds::DutyFree,      true,  RVType::DutyFreeShop, P::Ramp,    true,  C::Once,      true,  E::LargeAmount, F::AtStation, R::None, A::Z, T::Station,  0.f, R::None, false, G::Report,   true},
    {"Cafe",          PadKinds::Cafe,          true,  RVType::Cafe,         P::Stepped, false, C::None,      true,  E::None,        F::AtStation, R::None, A::Z, T::Station,  0.f, R::None, false, G::Report,   true},
    {"Taxi",          PadKinds::Taxi,          true,  RVType::Taxi,         P::Stepped, false, C::None,      true,  E::LargeAmount, F::AtStation, R::None, A::Z, T::Station,  0.f, R::None, false, G::Report,   true},
    {"Parking",       PadKinds::Parking,       true,  RVType::Parking,      P::Stepped, true,  C::EveryTick, false, E::LargeAmount, F::AtStation, R::None, A::Z, T::Station,  0.f, R::None, false, G::Report,   true},
    {"BusDepartures", PadKinds::BusDepartures, false, RVType::CheckInTable, P::Stepped, false, C::Once,      true,  E::LargeAmount, F::InPlace,   R::None, A::Z, T::Station,  0.f, R::Both, true,  G::PopStart, true},
    {"BusArrivals",   PadKinds::BusArrivals,   false, RVType::CheckInTable, P::Stepped, false, C::Once,      true,  E::LargeAmount, F::InPlace,   R::None, A::Z, T::Station,  0.f, R::Both, true,  G::PopStart, true},
    {"LuggageCar",    PadKinds::LuggageCar,    false, RVType::CheckInTable, P::Stepped, false, C::Once,      true,  E::LargeAmount, F::InPlace,   R::None, A::Z, T::Station,  0.f, R::Both, true,  G::PopStart, true},
    {"Baggage",       PadKinds::Baggage,       false, RVType::CheckInTable, P::Stepped, false, C::None,      true,  E::None,        F::AlignX,    R::None, A::Z, T::Station,  0.f, R::None, false, G::Report,   true},
};
// clang-format on

class PadKindColumns : public ::testing::TestWithParam<KindColumns> {};

// Fetches the rules of one kind and compares them column by column. The checks are all EXPECT, so
// a single run shows each column that differs.
TEST_P(PadKindColumns, PayingConfettiPushAndGuideAreTheKinds) {
    const KindColumns& k = GetParam();
    const PadRules& r = k.rules();
    EXPECT_EQ(r.advert, k.advert);
    // BusDepartures, for example, has RVType::CheckInTable in its row just to fill the column.
    if (k.advert) {
        EXPECT_EQ(r.rvType, k.rvType);
    }
    EXPECT_EQ(r.payment, k.payment);
    EXPECT_EQ(r.moneyGate, k.moneyGate);
    EXPECT_EQ(r.correction, k.correction);
    EXPECT_EQ(r.correctionNeedsGate, k.correctionNeedsGate);
    EXPECT_EQ(r.entryRamp, k.entryRamp);
    EXPECT_EQ(r.confetti, k.confetti);
    EXPECT_EQ(r.push, k.push);
    // For a kind that pushes nobody, such as Lounge, the axis, target and offset in the row are
    // fillers.
    if (k.push != R::None) {
        EXPECT_EQ(r.pushAxis, k.pushAxis);
        EXPECT_EQ(r.pushTo, k.pushTo);
        EXPECT_FLOAT_EQ(r.pushOffset, k.pushOffset);
    }
    EXPECT_EQ(r.hideGuide, k.hideGuide);
    // The level and moment count just for kinds that hide the line: CheckIn expects any level and
    // the report, while Cafe has R::None and its two values are skipped.
    if (k.hideGuide != R::None) {
        EXPECT_EQ(r.hideGuideOnLevel0Only, k.hideGuideOnLevel0Only);
        EXPECT_EQ(r.hideGuideAt, k.hideGuideAt);
    }
    EXPECT_EQ(r.enableTriggerAtLoad, k.enableTriggerAtLoad);
    // The vehicles' and the claim's pads have no adverts and tell a player
    // without money so on every entry.
    EXPECT_EQ(r.noticeOnEveryEntry, !k.advert);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PadKindColumns, ::testing::ValuesIn(kColumns),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers UpgradeHire, which has no row in kColumns, by its ring rules, which have no column there.
// Two ordinary kinds are read at the end for contrast.
TEST(PadKindColumns, TheUpgradeBoxRingDrainsInOneSecondAndStaysEmptyOnceRound) {
    const PadRules& r = PadKinds::UpgradeHire();
    EXPECT_FALSE(r.advert);
    EXPECT_EQ(r.rings, PadRings::PerImage);
    EXPECT_FLOAT_EQ(r.ringSeconds, 1.f);
    EXPECT_TRUE(r.ringDrains);
    EXPECT_FALSE(r.ringBackWhenRound);
    // Every pad's rings take 1.5 s and fill.
    EXPECT_FLOAT_EQ(PadKinds::Lounge().ringSeconds, 1.5f);
    EXPECT_FALSE(PadKinds::CheckIn().ringDrains);
}

// ---- the sequence of each kind ---------------------------------------------------

enum class Clock { Game, Real };

// What one kind's unlock should look like in time and in the save. Times count from the start of
// the pop, and each carries its own clock, because the test runs game time at half speed.
struct Sequence {
    TestKind kind;
    const char* name;
    // The unlocked model's scale once the pop is over; (2, 2, 2) is its scene scale.
    engine::Vec3 popped;
    // Seconds from the pop's start to the report, and on which clock.
    double report;
    // Immigration is the one row whose report is due on the real clock.
    Clock reportClock;
    // Whether the station's own step waits for the pop's end (0.7 s of game
    // time), the seconds it waits then, and on which clock.
    bool afterPop;
    // Added to the pop's length if afterPop is set, otherwise counted from the pop's start.
    // Scanner: 0.7 + 0.25 = 0.95 s of game time.
    double stepDelay;
    Clock stepClock;
    PadStorage storage;
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

// Must match the scale AddStation writes for the Unlocked child. Being 2 and not 1, it tells a pop
// that returns to the scene's scale from one that ends at unit scale.
const engine::Vec3 kScene{2.f};
const engine::Vec3 kUnit{1.f};
// The end scale of Taxi and Parking, which neither the scene's scale nor unit scale could pass
// for.
const engine::Vec3 kFlat{20.f, 1.f, 20.f};

// clang-format off
const Sequence kSequences[] = {
    {TestKind::CheckIn,       "CheckIn",       kScene, 1.0, Clock::Game, false, 0.0,  Clock::Game, PadStorage::SealedRecord},
    {TestKind::Scanner,       "Scanner",       kScene, 0.0, Clock::Game, true,  0.25, Clock::Game, PadStorage::SealedRecord},
    {TestKind::FirstScanner,  "FirstScanner",  kScene, 0.0, Clock::Game, true,  0.25, Clock::Game, PadStorage::SealedRecord},
    {TestKind::Immigration,   "Immigration",   kUnit,  1.0, Clock::Real, false, 0.0,  Clock::Game, PadStorage::SealedRecord},
    {TestKind::Lounge,        "Lounge",        kUnit,  0.0, Clock::Game, true,  0.25, Clock::Real, PadStorage::SealedRecord},
    {TestKind::DutyFree,      "DutyFree",      kScene, 0.0, Clock::Game, false, 0.0,  Clock::Game, PadStorage::PlainRecord},
    {TestKind::Cafe,          "Cafe",          kUnit,  0.0, Clock::Game, true,  0.25, Clock::Real, PadStorage::SealedRecord},
    {TestKind::Taxi,          "Taxi",          kFlat,  3.0, Clock::Game, true,  0.25, Clock::Game, PadStorage::SealedRecord},
    {TestKind::Parking,       "Parking",       kFlat,  0.0, Clock::Game, true,  0.25, Clock::Game, PadStorage::SealedRecord},
    {TestKind::BusDepartures, "BusDepartures", kScene, 3.0, Clock::Game, false, 0.0,  Clock::Game, PadStorage::SealedRecord},
    {TestKind::BusArrivals,   "BusArrivals",   kScene, 0.5, Clock::Game, false, 0.0,  Clock::Game, PadStorage::SealedRecord},
    {TestKind::LuggageCar,    "LuggageCar",    kScene, 0.0, Clock::Game, false, 0.0,  Clock::Game, PadStorage::SealedRecord},
    {TestKind::Baggage,       "Baggage",       kScene, 1.0, Clock::Game, false, 0.0,  Clock::Game, PadStorage::LockKey},
};
// clang-format on

class PadSequenceTest : public PadFixture, public ::testing::WithParamInterface<Sequence> {
protected:
    // The kind varies but the object name doesn't, so a second Build after a restart looks up the
    // state the first one saved.
    TestStation& Build() { return AddStation("Station", GetParam().name, "[0, 0, 80]"); }
    // Picks one of the two readings a Moment took at the same instant.
    static double On(const TestStation::Moment& m, Clock clock) {
        return clock == Clock::Game ? m.game : m.real;
    }
};

// Buys one station of the kind, then compares the moments it recorded, the pop's final scale and
// the saved state with the row, and last builds the station again on the same save. The moments
// are compared as differences, so how long paying took doesn't matter.
TEST_P(PadSequenceTest, StepReportPopAndStorageComeAsTheKindSays) {
    const Sequence& s = GetParam();
    // Half speed, so the two clocks part: each delay must be on its own clock.
    world().clock().SetTimeScale(0.5f);
    // Set before the station is built and saved; with it on, the test still expects DutyFree's
    // record in the plain store and Baggage's state in a plain lock key.
    gm->encryptMode = true;
    TestStation& station = Build();
    // The price is 30, so a payment in exact steps leaves 70.
    ui->money = 100;
    PlaceOn(station);
    // Has to cover the payment and the longest wait, Taxi's and BusDepartures' 3 s of game time,
    // which take 6 s of real time at half speed.
    StepSeconds(12.f);

    // These three stop the test on failure, since the delays below mean nothing if one of the
    // moments was never recorded.
    ASSERT_TRUE(station.popStarted.seen()) << "the station never unlocked";
    ASSERT_TRUE(station.reported.seen());
    ASSERT_TRUE(station.stepRan.seen());
    EXPECT_FALSE(station.isLock);
    // DutyFree is the one row on the ramp; for it the test allows a balance below 70 but not
    // above.
    if (RulesOf(s.kind).payment == PadPaymentRule::Stepped)
        EXPECT_EQ(ui->money, 70) << "paid in full from the balance";
    else
        EXPECT_LE(ui->money, 70) << "the ramp's last tick may overshoot the price";
    EXPECT_EQ(station.unlockSteps, 1);
    // One report counts one unlock; a second report would make this 2.
    EXPECT_EQ(GameManager::totalUnlock, 1);
    // One frame's slack on the clock that counts; the other clock is off by
    // half the delay.
    constexpr double kFrame = 1.0 / 60.0 + 1e-6;
    // Both readings come from the same clock, so the result is a duration on that clock.
    const auto delay = [&](const TestStation::Moment& m, Clock c) {
        return On(m, c) - On(station.popStarted, c);
    };
    EXPECT_NEAR(delay(station.reported, s.reportClock), s.report, kFrame) << "report";
    // The pop runs on game time, at half speed here.
    const double pop =
        s.afterPop ? UnlockPad::kPopSeconds / (s.stepClock == Clock::Real ? 0.5 : 1.0) : 0.0;
    // For Lounge the pop's 0.7 s of game time last 0.7 / 0.5 = 1.4 s of real time, so its step is
    // due at 1.4 + 0.25 = 1.65 s on the real clock. The slack is two frames because the step can
    // follow two waits in a row, the pop and the delay.
    EXPECT_NEAR(delay(station.stepRan, s.stepClock), pop + s.stepDelay, 2 * kFrame) << "own step";
    // Proves the delay isn't also right on the wrong clock. CheckIn's 1 s of game time is 2 s of
    // real time, off by 1; BusArrivals' 0.5 s is off by 0.5. A report due at once reads zero on
    // both clocks, so it can't be told apart and is skipped.
    if (s.report > 0) {
        const Clock other = s.reportClock == Clock::Game ? Clock::Real : Clock::Game;
        EXPECT_GT(std::abs(delay(station.reported, other) - s.report), 0.2) << "report clock";
    }
    EXPECT_TRUE(station.unlockedModel->activeSelf());
    EXPECT_FALSE(station.lockedModel->activeSelf());
    // Read well after the pop's end, so this is the scale it leaves behind and not one on the way.
    const engine::Vec3 scale = station.unlockedModel->transform().localScale();
    EXPECT_NEAR(scale.x, s.popped.x, 1e-3f);
    EXPECT_NEAR(scale.y, s.popped.y, 1e-3f);
    EXPECT_NEAR(scale.z, s.popped.z, 1e-3f);

    // Writes the current state out first; the stores are read straight after.
    gm->SaveData();
    // TestStation followed by the prefsName, which Build makes "Station".
    const std::string key = "TestStationStation";
    const std::string plain = SaveStore::Plain().GetString(key);
    const std::string sealed = SaveStore::Secure().GetString(key);
    // Each branch also checks that the state is absent from the other store, or for a lock key
    // that no sealed record exists, so a kind saving in two places fails.
    switch (s.storage) {
        case PadStorage::SealedRecord:
            EXPECT_TRUE(plain.empty());
            EXPECT_NE(sealed.find("\"isLock\": false"), std::string::npos) << sealed;
            break;
        case PadStorage::PlainRecord:
            EXPECT_TRUE(sealed.empty());
            EXPECT_NE(plain.find("\"isLock\": false"), std::string::npos) << plain;
            break;
        case PadStorage::LockKey:
            EXPECT_TRUE(sealed.empty());
            // The default of -1 tells a missing key from a stored 0.
            EXPECT_EQ(SaveStore::Plain().GetInt(key, -1), 0) << "the lock key reads open";
            break;
    }

    // Started again: open at once, without a pop or a second report.
    Restart();
    // Restart has loaded a new GameManager into gm, so the flag must be set again before the
    // station is built.
    gm->encryptMode = true;
    // A new object in a new world; the earlier reference belongs to the world that Restart dropped
    // and must not be used from here on.
    TestStation& again = Build();
    Step();
    EXPECT_FALSE(again.isLock);
    // The count starts afresh with the new object: the station's own step runs once at load too,
    // though no pop starts.
    EXPECT_EQ(again.unlockSteps, 1);
    EXPECT_FALSE(again.popStarted.seen());
    EXPECT_EQ(GameManager::totalUnlock, 1);
}

// The name serves twice, as the test's suffix and as the kind written into the scene, so it must
// be unique, alphanumeric and a kind TestStation accepts.
INSTANTIATE_TEST_SUITE_P(Kinds, PadSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the guide line ------------------------------------------------------------

struct GuideCase {
    // Goes into the scene text as the station's kind.
    const char* kind;
    int level;
    // True for buying with money on the pad, false for the advert's reward, which leaves the
    // balance alone.
    bool paid;
    // The line is down when the unlock is reported, and already a frame
    // after the pop started.
    bool hiddenAtReport;
    // Set for the kinds that hide the line at PopStart; CheckIn hides it at its report, 1 s later,
    // and so has false here and true above.
    bool hiddenAtPopStart;
};

void PrintTo(const GuideCase& c, std::ostream* os) {
    *os << c.kind << (c.paid ? "_paid" : "_rewarded") << "_level" << c.level;
}

class PadGuideTest : public PadFixture, public ::testing::WithParamInterface<GuideCase> {};

// Puts up a guide line, unlocks a station by the road the case names, and looks at the line twice:
// a frame after the pop starts and at the report.
TEST_P(PadGuideTest, TheKindHidesTheGuideLineOnItsRoadAndLevel) {
    const GuideCase& c = GetParam();
    // SetUp has already loaded a level, so the number is saved first and the level loaded again to
    // start from it.
    SaveStore::SetInt(PrefsKey::Level, c.level);
    Load();
    // The guide, showing its line toward a target that costs nothing.
    auto& guideObject = world().CreateObject("Guide");
    // Kept inactive until its line, targets and prices are filled in, then activated as a complete
    // guide.
    guideObject.SetActive(false);
    auto& target = world().CreateObject("Target");
    auto& guide = guideObject.AddComponent<TutorialManager>();
    guide._Line = &guideObject.AddComponent<engine::LineRenderer>();
    // The cases use levels 0 and 1; four equal entries give either one a target.
    guide._TutorialLevels.resize(4);
    for (TutorialLevels& l : guide._TutorialLevels) {
        l.destinations = {&target, &target};
        l.price = {0, 0};
    }
    guideObject.SetActive(true);
    Step();
    // Without this check, a line that never came up would pass as hidden.
    ASSERT_TRUE(guide.lineShown());

    TestStation& station = AddStation("Station", c.kind, "[0, 0, 80]");
    if (c.paid) {
        ui->money = 100;
        PlaceOn(station);
    } else {
        // Takes the reward road directly: the callback gets the station's advert type and its
        // name, and no player stands on the pad.
        handler->_RvCallback.Invoke(station.rules().rvType, "Station");
    }
    ASSERT_TRUE(host->StepUntil([&] { return station.popStarted.seen(); }, 300));
    // One more frame, so that a kind hiding the line at the pop's start has done it.
    Step();
    EXPECT_EQ(!guide.lineShown(), c.hiddenAtPopStart) << "a frame after the pop started";
    // Long enough for BusDepartures, whose report comes 3 s after the pop starts.
    StepSeconds(5.f);
    ASSERT_TRUE(station.reported.seen());
    // Uses what the station noted at the moment of its report; the line's state now, seconds
    // later, could differ.
    EXPECT_EQ(!station.guideShownAtReport, c.hiddenAtReport) << "at the report";
}

// CheckIn and Scanner appear on both roads because they hide the line for a paid unlock but not
// for a rewarded one. BusArrivals on level 1 shows the level 0 limit, and FirstScanner and Lounge
// stand for kinds that leave the line alone.
INSTANTIATE_TEST_SUITE_P(Kinds, PadGuideTest,
                         ::testing::Values(GuideCase{"CheckIn", 0, true, true, false},
                                           GuideCase{"CheckIn", 0, false, false, false},
                                           GuideCase{"Scanner", 0, true, true, true},
                                           GuideCase{"Scanner", 0, false, false, false},
                                           GuideCase{"FirstScanner", 0, true, false, false},
                                           GuideCase{"BusDepartures", 0, true, true, true},
                                           GuideCase{"BusArrivals", 1, true, false, false},
                                           GuideCase{"LuggageCar", 0, true, true, true},
                                           GuideCase{"Lounge", 0, true, false, false}),
                         [](const auto& info) {
                             // Gives names such as CheckInPaidOnLevel0; two cases with the same
                             // kind, road and level would clash.
                             const GuideCase& c = info.param;
                             return std::string(c.kind) + (c.paid ? "Paid" : "Rewarded") +
                                    "OnLevel" + std::to_string(c.level);
                         });

}  // namespace
