// The traveller agent on the departure fixture: what it does on arriving at
// each kind of stop, notes on a desk (columns, height, the 100-note cap),
// money stacks into a tray, a lounge seat and leaving it, the counting
// volumes, and the poses of the shipped traveller figure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "luggage/baggage.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_system.h"
#include "player/money.h"
#include "stations/lounge.h"
#include "travellers/departure_fixture.h"

namespace {

// One row of the arrival table. CheckIn appears twice because only the level 2 row expects the
// turn to the desk; on level 0 the traveller keeps its walking direction.
struct ArrivalCase {
    const char* name;
    StopPoints stop;
    int level;
    bool waits;      // the waiting effect plays 2.5 s after arriving
    bool facesDesk;  // turned to world rotation zero
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its name rather than as raw bytes.
void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

class Arrival : public DepartureFixture, public ::testing::WithParamInterface<ArrivalCase> {};

// Walks one traveller to the stop, then samples it at three moments: just after arrival, half a
// second later for its facing, and past 2.5 seconds for the waiting effect.
TEST_P(Arrival, HandlesItsStopOnce) {
    const ArrivalCase& c = GetParam();
    Load(c.level);
    NoSpawns();
    Traveller& t = Make();
    t.transform().SetPosition({8.f, 0.f, -5.f});
    Step();
    // Walking along +x leaves it facing +x (yaw 90).
    Walk(t, {14.f, 0.f, -5.f}, c.stop);
    // A plain Walking stop never raises isPlayingPs, so its arrival is judged by distance instead;
    // the station stops are judged by the flag alone.
    ASSERT_TRUE(StepUntil(
        [&] {
            return t.isPlayingPs || (c.stop == StopPoints::Walking &&
                                     Flat(t.transform().position(), {14, 0, -5}) < 0.1f);
        },
        6.f));
    // The distance test can pass while the traveller is still closing the last 0.1, so one more
    // frame runs before the stopped state is checked.
    Step();
    EXPECT_EQ(t.isPlayingPs, c.stop != StopPoints::Walking);
    EXPECT_FALSE(t.anim->GetBool("Walk"));
    EXPECT_TRUE(t.agent->isStopped);

    StepSeconds(0.5f);
    const float yaw = t.transform().eulerAngles().y;
    // Yaw wraps at 360, so a facing of 359.5 is folded to 0.5 before it is compared with zero.
    if (c.facesDesk)
        EXPECT_NEAR(std::min(yaw, 360.f - yaw), 0.f, 1.f);
    else
        EXPECT_NEAR(yaw, 90.f, 10.f);
    EXPECT_FALSE(t.waitingPs->isPlaying()) << "not before 2.5 s";
    // Together with the half second above this makes 2.7 seconds, just past the delay of the
    // effect.
    StepSeconds(2.2f);
    EXPECT_EQ(t.waitingPs->isPlaying(), c.waits);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, Arrival,
    ::testing::Values(ArrivalCase{"Walking", StopPoints::Walking, 0, false, false},
                      ArrivalCase{"CheckInLevel0", StopPoints::CheckIn, 0, true, false},
                      ArrivalCase{"CheckInLevel2", StopPoints::CheckIn, 2, true, true},
                      ArrivalCase{"Scanner", StopPoints::SecurityScanner, 0, true, false},
                      ArrivalCase{"BusStop", StopPoints::BusStop, 2, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Others pushing past can shove a traveller off the spot it stands at; it
// walks back (one left a metre from the carousel never got a suitcase). One
// a station halts short of its destination stays where it was halted.
TEST_F(DepartureFixture, AShovedTravellerWalksBackToItsSpotButAHaltedOneStays) {
    Load(0);
    NoSpawns();
    const engine::Vec3 spot{14.f, 0.f, -5.f};
    Traveller& shoved = Make();
    Traveller& halted = Make();
    shoved.transform().SetPosition({8.f, 0.f, -5.f});
    halted.transform().SetPosition({8.f, 0.f, -9.f});
    Step();
    Walk(shoved, spot, StopPoints::BusStop);
    ASSERT_TRUE(StepUntil([&] { return shoved.isPlayingPs; }, 6.f));
    Walk(halted, {14.f, 0.f, -9.f}, StopPoints::BusStop);
    StepSeconds(0.5f);
    // Stands in for a station's halt: the destination stays set, yet the traveller must not resume
    // the walk by itself.
    halted.AnimateAgent(false);

    // Warp moves the agent at once, one unit sideways, without a new destination. The walk back
    // must therefore come from the traveller noticing that it is off its spot.
    shoved.agent->Warp(spot + engine::Vec3(0.f, 0.f, 1.f));
    StepSeconds(3.f);
    EXPECT_LT(Flat(shoved.transform().position(), spot), 0.15f) << "back on its spot";
    EXPECT_TRUE(shoved.agent->isStopped);
    EXPECT_TRUE(shoved.isPlayingPs);
    EXPECT_GT(Flat(halted.transform().position(), {14.f, 0.f, -9.f}), 2.f)
        << "halted by a station, it waits where it is";
}

// In each row shown and overflow add up to the five notes of one payment: 98 lying leaves room for
// two, and the other three become extraMoney.
struct DeskCase {
    const char* name;
    int template_;  // 0 ordinary, 4 VIP
    int startCount;
    int shown;     // notes added to the pile
    int overflow;  // notes turned into extraMoney
};

void PrintTo(const DeskCase& c, std::ostream* os) {
    *os << c.name;
}

class DeskPayment : public DepartureFixture, public ::testing::WithParamInterface<DeskCase> {};

// Presets the desk's count, runs one payment and checks the count, the banked remainder and the
// exact place of each new note.
TEST_P(DeskPayment, FiveNotesOnTwoColumnsUpToOneHundred) {
    const DeskCase& c = GetParam();
    Load();
    NoSpawns();
    Traveller& t = Make(c.template_);
    t.transform().SetPosition(counter->QueuePlace(0));
    Step();
    // Only the number is preset, no notes are made for it. The pile list therefore holds just the
    // new notes, while their places still continue from startCount.
    counter->moneyCount = c.startCount;
    counter->StartRoutine(t.GiveCheckInMoney(counter->moneyStack, counter));
    StepSeconds(1.f);

    const bool gold = c.template_ >= 4;
    const int price = gold ? kGoldPrice : kMoneyPrice;
    EXPECT_EQ(counter->moneyCount, std::min(c.startCount + 5, 100));
    ASSERT_EQ(counter->moneyCountStack.size(), static_cast<size_t>(c.shown));
    EXPECT_EQ(counter->extraMoney, c.overflow * price * gm->moneyMultiplier);
    for (size_t i = 0; i < counter->moneyCountStack.size(); ++i) {
        const Money* note = counter->moneyCountStack[i];
        EXPECT_EQ(note->isGold, gold);
        // k is the note's place in the whole pile, i its place among the new ones. Even k goes on
        // the first column and odd k on the second, one level up per pair: k = 98 gives column 0
        // at level 49, a height of 10.878, and k = 99 lies beside it on column 1.
        const int k = c.startCount + static_cast<int>(i);
        const engine::Vec3 at =
            counter->moneyStack[static_cast<size_t>(k % 2)]->transform().position() +
            engine::kUp * (0.222f * static_cast<float>(k / 2));
        EXPECT_LT(glm::distance(note->transform().position(), at), 1e-3f) << "note " << k;
        EXPECT_NEAR(note->transform().eulerAngles().y, gold ? 90.f : 0.f, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Piles, DeskPayment,
    ::testing::Values(
        // The tenth note of the desk (k = 9) sits on the second column, fifth level.
        DeskCase{"TenthNote", 0, 5, 5, 0},
        // 98 lying: two more shown, three banked.
        DeskCase{"NearlyFull", 0, 98, 2, 3}, DeskCase{"VipGold", 4, 98, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Reaches ten notes through two real payments instead of a preset count, so the second must carry
// on where the first has got to. The last note has k = 9: 9 % 2 picks column 1 and 9 / 2 gives
// level 4.
TEST_F(DepartureFixture, TheTenthNoteLandsOnTheSecondColumnFourPairsUp) {
    Load();
    NoSpawns();
    Traveller& t = Make();
    Step();
    counter->StartRoutine(t.GiveCheckInMoney(counter->moneyStack, counter));
    StepSeconds(0.3f);
    counter->StartRoutine(t.GiveCheckInMoney(counter->moneyStack, counter));
    StepSeconds(1.f);
    ASSERT_EQ(counter->moneyCountStack.size(), 10u);
    const engine::Vec3 expected =
        counter->moneyStack[1]->transform().position() + engine::kUp * (4 * 0.222f);
    EXPECT_LT(glm::distance(counter->moneyCountStack[9]->transform().position(), expected), 1e-3f);
}

// The payment can learn its tray from the traveller's field or from the argument. Either one is
// enough for five stacks; with neither, nothing lands and no error may be raised.
struct StackCase {
    const char* name;
    bool setTray;     // `_MoneyStacker` is the tray
    bool passTray;    // the tray is passed as `ms`
    bool resetEarly;  // the traveller is reset while it pays
    int landed;
};

void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

class StackPayment : public DepartureFixture, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackPayment, FiveStacksLandInTheTrayThePaymentBeganWith) {
    const StackCase& c = GetParam();
    Load();
    NoSpawns();
    Traveller& t = Make();
    t.transform().SetPosition(tray->transform().position() + engine::Vec3(0, 0, -1));
    Step();
    t._MoneyStacker = c.setTray ? tray : nullptr;
    tray->StartRoutine(t.GiveMoneyStack(c.passTray ? tray : nullptr));
    // The reset clears the traveller's field 0.15 seconds into the payment. All five stacks must
    // still land, so the payment has to keep the tray it began with and not read the field again
    // for each stack.
    if (c.resetEarly) {
        StepSeconds(0.15f);
        t.ResetTraveller();
        EXPECT_EQ(t._MoneyStacker, nullptr);
    }
    StepSeconds(1.5f);
    EXPECT_EQ(tray->moneyCount, c.landed);
    EXPECT_EQ(tray->moneyStack.size(), static_cast<size_t>(c.landed));
    // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Trays, StackPayment,
                         ::testing::Values(StackCase{"Both", true, true, false, 5},
                                           StackCase{"OnlyPassed", false, true, false, 5},
                                           StackCase{"OnlySet", true, false, false, 5},
                                           StackCase{"Neither", false, false, false, 0},
                                           StackCase{"ResetWhilePaying", true, true, true, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets up by hand the links between traveller, seat and lounge, then holds the bus stop full and
// frees it, to show that the seat is given up on room and not on time alone.
TEST_F(DepartureFixture, ASeatedTravellerLeavesAfterFiveSecondsOnlyWhenTheBusStopHasRoom) {
    Load();
    NoSpawns();
    Lounge* lounge = Find<Lounge>("Lounge");
    ASSERT_NE(lounge, nullptr);
    engine::SceneObject& seat = world().CreateObject("Seat");
    seat.transform().SetPosition({12.f, 0.f, 18.f});
    // The seat faces against the walk: the traveller comes along +z with yaw 0, so a final yaw of
    // 180 can only come from taking the seat's rotation.
    seat.transform().SetEulerAngles({0.f, 180.f, 0.f});
    Traveller& t = Make();
    t.transform().SetPosition({12.f, 0.f, 14.f});
    Step();
    t.sittingDestination = &seat;
    // Index 3 has to come back in emptySits when the seat is freed, which is checked at the end.
    t.sittingIndex = 3;
    t._Lounge = lounge;
    t._MoneyStacker = tray;
    lounge->count = 1;
    lounge->currentTravellers = {&t};
    stop->count = stop->maxCount;  // the bus stop is full
    Walk(t, seat.transform().position(), StopPoints::Lounge);
    ASSERT_TRUE(StepUntil([&] { return t.isSit; }, 5.f));
    StepSeconds(1.f);
    EXPECT_TRUE(t.anim->GetBool("Sit"));
    EXPECT_FALSE(t.agent->enabled());
    EXPECT_LT(glm::distance(t.transform().position(), seat.transform().position()), 1e-3f);
    EXPECT_NEAR(t.transform().eulerAngles().y, 180.f, 1.f);

    // Twenty seconds is well beyond the five of a normal stay, so only the full bus stop can be
    // holding the traveller.
    StepSeconds(20.f);
    EXPECT_TRUE(t.anim->GetBool("Sit")) << "keeps its seat while the bus stop is full";
    // Two frames after room appears the traveller is up and already counted at the bus stop. The
    // lounge has dropped it from its count and its list, and has its seat index back.
    stop->count = 0;
    Step(2);
    EXPECT_FALSE(t.anim->GetBool("Sit"));
    EXPECT_TRUE(t.agent->enabled());
    EXPECT_EQ(t._StopPoints, StopPoints::BusStop);
    EXPECT_EQ(stop->count, 1);
    EXPECT_EQ(lounge->count, 0);
    EXPECT_EQ(lounge->emptySits, std::vector<int>{3});
    EXPECT_TRUE(lounge->currentTravellers.empty());
    StepSeconds(1.f);
    EXPECT_EQ(tray->moneyCount, 5) << "pays on getting up";
}

// Take-off needs both counts. Two travellers reach the limit but one suitcase is short, so the
// plane stays; with three of each aboard it leaves.
TEST_F(DepartureFixture, TheFlightLeavesOnceItsTravellersAndSuitcasesAreAboard) {
    Load();
    NoSpawns();
    ASSERT_EQ(gm->maxTravellerCounter, 2);
    const engine::Vec3 gate = world().FindByPath("Aeroplane/PlanePoint")->transform().position();
    // Starts a new traveller 4 short of the gate and waits until its object goes inactive, which
    // is the sign that the gate took it in.
    auto board = [&] {
        Traveller& t = Make();
        t.transform().SetPosition(gate + engine::Vec3(-4, 0, 0));
        Step();
        Walk(t, gate, StopPoints::Walking);
        EXPECT_TRUE(StepUntil([&] { return !t.object().activeSelf(); }, 5.f))
            << "boarded and hidden";
    };
    plane->lauggageCount = 1;
    board();
    board();
    EXPECT_EQ(gm->travellerCounter, 2);
    EXPECT_EQ(plane->travellerCount, 2);
    EXPECT_FALSE(plane->isTakeOff) << "a suitcase is still missing";
    plane->lauggageCount = 3;
    board();
    EXPECT_TRUE(plane->isTakeOff);
}

// Levels 1 and 3 add one to luggageTaken and free one bus stop place, 4 to 3. Levels 0 and 2
// change neither, and nor does a customer on the levels that do count.
struct ExitCase {
    int level;
    int luggageTaken;
    int busStopCount;
    // A car-park customer, not a passenger of the flight.
    bool customer = false;
};

class ExitVolume : public DepartureFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitVolume, CountsTheTravellerOnlyOnTheArrivalLayout) {
    Load(GetParam().level);
    NoSpawns();
    // Starting above zero makes a drop by one visible, and equally shows when the count was left
    // alone.
    stop->count = 4;
    const engine::Vec3 exit = world().FindByPath("Exit")->transform().position();
    Traveller& t = Make();
    t.notTraveller = GetParam().customer;
    t.transform().SetPosition(exit + engine::Vec3(4, 0, 0));
    Step();
    Walk(t, exit, StopPoints::Walking);
    // The exit hides the traveller on every layout, counted or not, so this wait suits all the
    // rows.
    ASSERT_TRUE(StepUntil([&] { return !t.object().activeSelf(); }, 5.f));
    EXPECT_EQ(Baggage::Instance()->luggageTaken, GetParam().luggageTaken);
    EXPECT_EQ(stop->count, GetParam().busStopCount);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExitVolume,
                         ::testing::Values(ExitCase{0, 0, 4}, ExitCase{1, 1, 3}, ExitCase{2, 0, 4},
                                           ExitCase{3, 1, 3}, ExitCase{1, 0, 4, true},
                                           ExitCase{3, 0, 4, true}));

// Counts the enters its object hears from another traveller's volume.
struct TravellerMeetings : engine::ComponentOf<TravellerMeetings, engine::Behaviour> {
    static constexpr std::string_view kTypeName = "TravellerMeetings";
    // Points at the test's own counter, shared by the whole bunch. It must be set before the next
    // step, since the first enter writes through it.
    int* met = nullptr;
    void OnTriggerEnter(engine::Collider& other) override {
        // Only an object that carries a Traveller counts, so entering the exit's volume leaves the
        // number alone.
        if (other.object().GetComponent<Traveller>()) ++*met;
    }
};

// A bunch of travellers walking out together never sense one another, and
// each of them is still counted by the exit's volume.
TEST_F(DepartureFixture, TravellersInABunchNeverPairButAllLeaveByTheExit) {
    Load(1);
    NoSpawns();
    const engine::Vec3 exit = world().FindByPath("Exit")->transform().position();
    int met = 0;
    std::vector<Traveller*> bunch{&Make(), &Make(), &Make()};
    for (size_t i = 0; i < bunch.size(); ++i) {
        bunch[i]->object().AddComponent<TravellerMeetings>().met = &met;
        // The three start side by side at z offsets -0.2, 0 and 0.2 and head for one point, close
        // enough that volumes able to sense one another would meet.
        bunch[i]->transform().SetPosition(
            exit + engine::Vec3(4.f, 0, 0.2f * static_cast<float>(i) - 0.2f));
    }
    Step();
    for (Traveller* t : bunch) Walk(*t, exit, StopPoints::Walking);
    ASSERT_TRUE(StepUntil(
        [&] {
            return std::none_of(bunch.begin(), bunch.end(),
                                [](Traveller* t) { return t->object().activeSelf(); });
        },
        8.f));
    EXPECT_EQ(met, 0);
    EXPECT_EQ(Baggage::Instance()->luggageTaken, 3);
}

// The flight's last arrival out of the exit starts the take-off, and a
// second one counted after it does not start another.
TEST_F(DepartureFixture, TheLastArrivalOutStartsOneTakeOff) {
    Load(3);
    NoSpawns();
    StepSeconds(3.f);  // the aeroplane has landed
    // Lowered after loading, so the first traveller out already completes the flight and the
    // second is one too many.
    tm->totalPassenger = 1;
    const engine::Vec3 exit = world().FindByPath("Exit")->transform().position();
    std::vector<Traveller*> out{&Make(), &Make()};
    for (size_t i = 0; i < out.size(); ++i) {
        // Starting at 4 and 5.5 from the exit makes the two leave one after the other, so the
        // second is counted with the take-off already under way.
        out[i]->transform().SetPosition(exit +
                                        engine::Vec3(4.f + 1.5f * static_cast<float>(i), 0, 0));
        Step();
        Walk(*out[i], exit, StopPoints::Walking);
    }
    ASSERT_TRUE(StepUntil([&] { return !out[1]->object().activeSelf(); }, 8.f));
    EXPECT_EQ(Baggage::Instance()->luggageTaken, 2);
    EXPECT_TRUE(plane->isTakeOff);
    // Read before the flight uses up its trip. The count must drop by one and then hold for ten
    // more seconds, time in which a second take-off would show as another drop.
    const int flights = plane->totalTrip;
    ASSERT_TRUE(StepUntil([&] { return plane->totalTrip < flights; }, 15.f));
    StepSeconds(10.f);
    EXPECT_EQ(plane->totalTrip, flights - 1) << "one take-off for the flight";
}

// apply puts the traveller in the pose; part is the path, below the traveller's object, of the
// limb that has to move.
struct PoseCase {
    const char* name;
    std::function<void(Traveller&)> apply;
    const char* part;
};

void PrintTo(const PoseCase& c, std::ostream* os) {
    *os << c.name;
}

class Poses : public DepartureFixture, public ::testing::WithParamInterface<PoseCase> {};

// Every pose the traveller's stations ask for shows on the shipped figure:
// the named part swings well away from its rest pose within 0.6 s. The
// figure is posed for pictures only, so each frame prepares one.
TEST_P(Poses, ShowOnTheFigure) {
    Load();
    NoSpawns();
    for (int index = 0; index < TravellerManager::kTemplates; ++index) {
        SCOPED_TRACE(tm->travellers[static_cast<size_t>(index)]->object().name());
        Traveller& t = Make(index);
        t.transform().SetPosition({10.f + 2.f * static_cast<float>(index), 0.f, -8.f});
        // The figure is stepped and prepared once before its rest pose is read, so that the bound
        // parts can be checked and the rotation is that of the drawn figure.
        Step(2);
        world().PrepareDraw();
        ASSERT_EQ(t.anim->boundPartCount(), 6);
        engine::SceneObject* part = t.object().FindChild(GetParam().part);
        ASSERT_NE(part, nullptr);
        // Held by value: the part's own rotation changes in the loop below, and a reference would
        // follow it and measure nothing.
        const engine::Quat rest = part->transform().localRotation();
        GetParam().apply(t);
        float widest = 0.f;
        for (int frame = 0; frame < 36; ++frame) {
            Step();
            world().PrepareDraw();
            // Keeps the widest swing over the 36 frames, not the last one, because a stride or a
            // single gesture may be passing back through rest when the loop ends.
            widest =
                std::max(widest, engine::AngleBetween(rest, part->transform().localRotation()));
        }
        EXPECT_GT(widest, 20.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Figure, Poses,
    ::testing::Values(
        PoseCase{"Walk",
                 [](Traveller& t) {
                     // The walk needs a destination as well as the animation switch; ten units
                     // ahead gives the agent somewhere to go while the legs are measured.
                     t.agent->SetDestination(t.transform().position() + engine::Vec3(0, 0, 10));
                     t.AnimateAgent(true);
                 },
                 "Model/LeftLeg"},
        PoseCase{"Sit", [](Traveller& t) { t.anim->SetBool("Sit", true); }, "Model/RightLeg"},
        PoseCase{"TakeItem", [](Traveller& t) { t.anim->SetTrigger("TakeItem"); },
                 "Model/Body/RightArm"},
        PoseCase{"Carry", [](Traveller& t) { t.SetCarryWeight(1.f); }, "Model/Body/LeftArm"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
