// The immigration desks in service on an arrival level: the manager hands
// the waiting arrivals out newest first to random desks holding at most
// maxCount (so maxCount + 1 each), nobody on a departure level; the 1 s ring
// runs while the player stands at an unstaffed desk (or staff works it) and
// starts again from nothing after the player steps out; a served traveller
// pays five notes and goes to the claim or, with room there, the cafe.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "stations/arrival_fixture.h"

namespace {

// Arrivals dropped in the waiting area, oldest first.
std::vector<Traveller*> Drop(ArrivalFixture& f, ImmigrationManager& manager, int n,
                             const engine::Vec3& at) {
    std::vector<Traveller*> out;
    for (int i = 0; i < n; ++i) {
        Traveller* t = &f.Arrival(at + engine::Vec3(static_cast<float>(i) * 0.7f - 3.f, 0, 0));
        manager.AddArrival(*t);
        out.push_back(t);
    }
    return out;
}

struct AssignCase {
    const char* name;
    int level;
    int desks;
    int maxCount;
    int arrivals;
    int perDesk;
};

class ImmigrationAssign : public ArrivalFixture,
                          public ::testing::WithParamInterface<AssignCase> {};

TEST_P(ImmigrationAssign, NewestFirstToDesksHoldingAtMostMaxCount) {
    const AssignCase& c = GetParam();
    Load(c.level);
    std::vector<Immigration*> desks = {desk1, desk2};
    desks.resize(static_cast<size_t>(c.desks));
    manager->_Immigration = desks;
    for (Immigration* d : desks) d->maxCount = c.maxCount;
    const std::vector<Traveller*> dropped =
        Drop(*this, *manager, c.arrivals, manager->transform().position());
    StepSeconds(1.f);

    const int assigned = c.perDesk * c.desks;
    for (Immigration* d : desks) {
        SCOPED_TRACE(d->prefsName);
        EXPECT_EQ(d->count, c.perDesk);
        ASSERT_EQ(d->_Traveller.size(), static_cast<size_t>(c.perDesk));
        for (size_t k = 0; k < d->_Traveller.size(); ++k) {
            Traveller* t = d->_Traveller[k];
            EXPECT_EQ(t->_StopPoints, StopPoints::CheckIn);
            EXPECT_LT(Flat(t->agent->destination(), d->QueuePlace(static_cast<int>(k))), 0.01f);
            EXPECT_LT(Flat(d->QueuePlace(static_cast<int>(k)),
                           d->checkInPos->position() + engine::kForward * static_cast<float>(k)),
                      1e-4f)
                << "the queue runs along world +z";
            // Within a desk's queue the newer arrival stands ahead.
            if (k > 0) {
                const auto ahead = std::find(dropped.begin(), dropped.end(), d->_Traveller[k - 1]);
                const auto behind = std::find(dropped.begin(), dropped.end(), t);
                EXPECT_GT(ahead, behind);
            }
        }
    }
    // The oldest wait on, in the order they came.
    const std::vector<Traveller*> left(dropped.begin(), dropped.end() - assigned);
    EXPECT_EQ(manager->_Travellers, left);
    EXPECT_EQ(manager->totalTraveller, c.arrivals - assigned);
}

INSTANTIATE_TEST_SUITE_P(Desks, ImmigrationAssign,
                         ::testing::Values(AssignCase{"TwoDesksOfTwoTakeThreeEach", 1, 2, 2, 7, 3},
                                           AssignCase{"MaxCountZeroStillTakesOne", 1, 1, 0, 3, 1},
                                           AssignCase{"DepartureLevelAssignsNobody", 0, 2, 2, 4,
                                                      0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RingCase {
    const char* name;
    bool staffed;
    bool playerAtDesk;
    // The player steps out this long after stepping in, and back 0.1 s later.
    float stepOutAt;
    // When the ring completes, seconds after the player stepped in.
    float servedFrom, servedTo;
};

class ImmigrationRing : public ArrivalFixture, public ::testing::WithParamInterface<RingCase> {};

TEST_P(ImmigrationRing, ServesWhenWorkedAndRestartsAfterAStepOut) {
    const RingCase& c = GetParam();
    Load();
    manager->_Immigration = {desk1};
    if (!c.staffed) desk1->isEmployeeLock = true;
    Traveller& t = *Drop(*this, *manager, 1, manager->transform().position()).front();
    ASSERT_TRUE(StepUntil([&] { return desk1->activeTraveller == &t; }, 15.f))
        << "the traveller never reached the desk";
    StepSeconds(2.f);
    EXPECT_EQ(desk1->moneyCount, 0) << "nobody works the desk yet";
    if (c.staffed) desk1->HireClerk();
    if (c.playerAtDesk) PlayerAtDesk(*desk1);

    int frames = 0;
    const int stepOutFrame = c.stepOutAt > 0.f ? static_cast<int>(c.stepOutAt * 60.f) : -1;
    while (desk1->activeTraveller == &t && frames < 5 * 60) {
        Step();
        ++frames;
        if (frames == stepOutFrame) {
            EXPECT_GT(desk1->timerImage->fillAmount(), 0.3f);
            PlayerAway();
            frames += 2;
            EXPECT_EQ(desk1->activeTraveller, &t) << "stepping out keeps the traveller at the desk";
            StepSeconds(0.1f);
            frames += 6;
            PlayerAtDesk(*desk1);
            frames += 2;
        }
    }
    const float served = static_cast<float>(frames) / 60.f;
    EXPECT_GE(served, c.servedFrom);
    EXPECT_LE(served, c.servedTo);
    StepSeconds(3.f);
    // Served once: five notes, on the desk or already in the player's pocket.
    const int note = gm->moneyPrice * gm->moneyMultiplier;
    EXPECT_EQ(desk1->moneyCount * note + ui->money, Traveller::kPayCount * note);
    EXPECT_EQ(desk1->count, 0);
    EXPECT_TRUE(desk1->_Traveller.empty());
    EXPECT_NE(t._StopPoints, StopPoints::CheckIn);
}

INSTANTIATE_TEST_SUITE_P(
    Desk, ImmigrationRing,
    ::testing::Values(RingCase{"PlayerStays", false, true, -1.f, 0.95f, 1.1f},
                      RingCase{"PlayerStepsOutMidRing", false, true, 0.5f, 2.15f, 2.45f},
                      RingCase{"StaffServesAlone", true, false, -1.f, 0.95f, 1.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrivalFixture, OnlyTheQueueHeadCountsAsArrivedAtTheDesk) {
    Load();
    manager->_Immigration = {desk1};
    Drop(*this, *manager, 2, manager->transform().position());
    ASSERT_TRUE(StepUntil([&] { return desk1->_Traveller.size() == 2; }, 1.f));
    Traveller& head = *desk1->_Traveller[0];
    Traveller& second = *desk1->_Traveller[1];
    // The second walks through the desk's volume before the head gets there.
    second.agent->Warp(desk1->checkInPos->position());
    Step(3);
    EXPECT_EQ(desk1->activeTraveller, nullptr);
    second.agent->SetDestination(desk1->QueuePlace(1));
    ASSERT_TRUE(StepUntil([&] { return desk1->activeTraveller == &head; }, 15.f));
    PlayerAtDesk(*desk1);
    ASSERT_TRUE(StepUntil([&] { return desk1->_Traveller.size() == 1; }, 3.f));
    EXPECT_EQ(desk1->_Traveller.front(), &second);
    ASSERT_TRUE(StepUntil([&] { return desk1->_Traveller.empty(); }, 8.f))
        << "the second, head now, is served in turn";
}

struct RouteCase {
    const char* name;
    // Travellers already in the cafe's queue; -1 fills it to maxCount.
    int inCafeQueue;
    float draw;
    bool toCafe;
};

class ImmigrationRoute : public ArrivalFixture, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(ImmigrationRoute, ClaimOrCafeQueue) {
    const RouteCase& c = GetParam();
    Load();
    const engine::Vec3 at = desk1->transform().position() + engine::Vec3(0, 0, 4);
    const int filled = c.inCafeQueue < 0 ? cafe->maxCount : c.inCafeQueue;
    for (int i = 0; i < filled; ++i) cafe->Join(Arrival(at));
    Traveller& t = Arrival(at);
    desk1->SendOn(t, c.draw);
    const bool inCafe = std::find(cafe->_Travellers.begin(), cafe->_Travellers.end(), &t) !=
                        cafe->_Travellers.end();
    const bool atClaim = std::find(claim->travellers.begin(), claim->travellers.end(), &t) !=
                         claim->travellers.end();
    EXPECT_EQ(inCafe, c.toCafe);
    EXPECT_EQ(atClaim, !c.toCafe) << "the claim is locked: its waiting area";
    if (c.toCafe) {
        EXPECT_EQ(t._StopPoints, StopPoints::Walking);
        EXPECT_LT(Flat(t.agent->destination(), cafe->QueuePlace(filled)), 0.01f);
        // Level 1's cafe queue runs along world -x.
        EXPECT_LT(Flat(cafe->QueuePlace(filled),
                       cafe->checkInPos->position() - engine::kRight * static_cast<float>(filled)),
                  1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Served, ImmigrationRoute,
                         ::testing::Values(RouteCase{"LowDrawToClaim", 0, 0.3f, false},
                                           RouteCase{"HighDrawToCafe", 2, 0.9f, true},
                                           RouteCase{"FullCafeToClaim", -1, 0.9f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrivalFixture, FullCafeQueueSendsEveryServedTravellerToTheClaim) {
    Load();
    const engine::Vec3 at = desk1->transform().position() + engine::Vec3(0, 0, 4);
    for (int i = 0; i < cafe->maxCount; ++i) cafe->Join(Arrival(at));
    const size_t queued = cafe->_Travellers.size();
    for (int i = 0; i < 20; ++i) desk1->SendOn(Arrival(at), static_cast<float>(i) / 20.f);
    EXPECT_EQ(cafe->_Travellers.size(), queued);
    EXPECT_EQ(claim->travellers.size(), 20u);
}

}  // namespace
