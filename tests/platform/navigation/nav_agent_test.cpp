/*
 * Walks agents over meshes built from floors and box obstacles, and checks paths, distances,
 * turning, stopping, teleporting and how agents get past each other. A test builds the mesh,
 * creates agents, sets destinations and steps the host, 60 frames to a second; a path asked for is
 * pending until the next frame, so distances mean something after that. NavAgentTest starts with a
 * built 30 x 30 floor, and tests that add obstacles build again. The last two fixtures begin with
 * an empty world, one to have agents before the mesh and one for a crowd of 200.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "nav_world.h"
#include "platform/core/random.h"

namespace engine::testing {
namespace {

class NavAgentTest : public NavWorld {
protected:
    void SetUp() override {
        Floor(Vec3(0), Vec2(30, 30));
        BuildOrFail();
    }
    // Steps until the agent has arrived (as the game tests it) or the time is up.
    bool WalkUntilArrived(NavAgent& a, float seconds = 20) {
        // An agent without a destination has 0 remaining and would count as arrived at once, so
        // set the destination first and check that it was accepted.
        return host.StepUntil([&] { return !a.pathPending() && a.remainingDistance() < 0.1f; },
                              static_cast<int>(seconds * 60));
    }
    // Measured from +z toward +x, which is why x comes first in atan2: facing +x gives 90.
    static float Yaw(const Transform& t) {
        const Vec3 f = t.forward();
        return WrapDegrees(glm::degrees(std::atan2(f.x, f.z)));
    }
};

TEST_F(NavAgentTest, PathIsPendingUntilTheNextNavigationUpdate) {
    NavAgent& a = Agent(Vec3(-10, 0, 0));
    EXPECT_EQ(a.remainingDistance(), 0.f) << "no destination";
    EXPECT_FALSE(a.hasPath());
    ASSERT_TRUE(a.SetDestination(Vec3(10, 0, 0)));
    EXPECT_TRUE(a.pathPending());
    // While the path is pending the distance reads as this marker, not as 0, so a walk that has
    // not begun is not taken for one that has ended.
    EXPECT_EQ(a.remainingDistance(), NavAgent::kUnknownDistance);
    host.StepFrame();
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(a.remainingDistance(), 20.f, 0.1f);
    ASSERT_TRUE(WalkUntilArrived(a));
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(10, 0, 0)), 0.1f);
}

TEST_F(NavAgentTest, RemainingDistanceFollowsThePathAroundCorners) {
    // Four walls with gaps at alternate ends: a serpentine with many more
    // corners than the crowd looks ahead.
    for (float z : {-8.f, 4.f}) Obstacle(Vec3(-2.5f, 0, z), Vec3(25, 2, 0.5f));
    // The first pair spans x -15 to 10 and leaves a gap at the right; this pair spans -10 to 15
    // and leaves one at the left. From z -12 to 13 the way thus crosses the floor again at each
    // wall.
    for (float z : {-2.f, 10.f}) Obstacle(Vec3(2.5f, 0, z), Vec3(25, 2, 0.5f));
    // SetUp built the mesh of the bare floor, so the walls count once it is built again.
    BuildOrFail();
    NavAgent& a = Agent(Vec3(0, 0, -12));
    ASSERT_TRUE(a.SetDestination(Vec3(0, 0, 13)));
    host.StepFrame();
    std::vector<Vec3> corners;
    // A separate query for the whole path gives the length to compare with. Summing just the
    // corners the crowd looks ahead to would come out too short.
    ASSERT_TRUE(nav.CalculatePath(a.transform().position(), Vec3(0, 0, 13), corners));
    ASSERT_GT(corners.size(), 6u);
    float expected = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        expected += glm::distance(corners[i - 1], corners[i]);
    EXPECT_GT(expected, 60.f);
    EXPECT_NEAR(a.remainingDistance(), expected, 0.5f);
    host.StepFrames(5 * 60);
    // Five seconds at full speed; the tolerance leaves room for getting up to speed.
    EXPECT_NEAR(a.remainingDistance(), expected - 5 * a.speed, 2.f) << "shrinks as it walks";
    ASSERT_TRUE(WalkUntilArrived(a, 60));
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(0, 0, 13)), 0.1f);
}

TEST_F(NavAgentTest, DisabledAgentLeavesTheCrowdAndKeepsItsTransform) {
    NavAgent& a = Agent(Vec3(-10, 0, 0));
    a.SetDestination(Vec3(10, 0, 0));
    host.StepFrames(60);
    const Vec3 at = a.transform().position();
    const Quat facing = a.transform().rotation();
    a.SetEnabled(false);
    // The agent leaves the crowd within SetEnabled, before the next frame.
    EXPECT_EQ(nav.crowdAgentCount(), 0);
    EXPECT_FALSE(a.SetDestination(Vec3(0, 0, 10))) << "a disabled agent takes no destination";
    host.StepFrames(60);
    // Compared exactly: a disabled agent must not write to its transform at all, not even a
    // rounded copy of the same place.
    EXPECT_EQ(a.transform().position(), at);
    EXPECT_EQ(a.transform().rotation(), facing);

    // Re-enabled somewhere else: it joins there and has forgotten its destination.
    a.transform().SetPosition(Vec3(0, 0, -10));
    a.SetEnabled(true);
    EXPECT_EQ(nav.crowdAgentCount(), 1);
    EXPECT_FALSE(a.hasDestination());
    // Half a second without moving shows that the old destination is really dropped and not just
    // hidden.
    host.StepFrames(30);
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(0, 0, -10)), 0.01f);
    ASSERT_TRUE(a.SetDestination(Vec3(0, 0, 10)));
    ASSERT_TRUE(WalkUntilArrived(a));
}

TEST_F(NavAgentTest, WalkerGetsPastSomeoneStandingInItsWay) {
    // Head-on at a standing agent, with the destination behind it.
    NavAgent& standing = Agent(Vec3(0, 0, 0), "Standing");
    // Its own place as the destination gives it somewhere to return to. With none, its remaining
    // distance would read 0 even after being pushed away, and the last check would prove nothing.
    standing.SetDestination(Vec3(0, 0, 0));
    NavAgent& walker = Agent(Vec3(-6, 0, 0), "Walker");
    walker.SetDestination(Vec3(4, 0, 0));
    ASSERT_TRUE(WalkUntilArrived(walker, 15));
    EXPECT_TRUE(host.StepUntil([&] { return standing.remainingDistance() < 0.1f; }, 10 * 60))
        << "the one pushed aside goes back to its place";
}

// The start distances are paired so that both reach the box's corner at x -3, z -2 at nearly the
// same time. In Near they have 3 and 2.5 units to go to it, in Farthest 6 and 5.5.
struct CornerCase {
    const char* name;
    // Where the one coming round from the north starts (x -4), and where the
    // one going north along the same side starts (z -3.2).
    float northZ;
    float southX;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << c.name;
}

class CornerTest : public NavAgentTest, public ::testing::WithParamInterface<CornerCase> {};

// Two rounding a box's corner toward each other meet there pressed together:
// both keep their full velocity, neither moves, and only what they really
// cover shows them stalled, so that they push on past each other.
TEST_P(CornerTest, TwoMeetingAtACornerBothGetThere) {
    Obstacle(Vec3(0), Vec3(6, 1, 4));
    BuildOrFail();
    NavAgent& round = Agent(Vec3(-4, 0, GetParam().northZ), "Round");
    NavAgent& north = Agent(Vec3(GetParam().southX, 0, -3.2f), "North");
    ASSERT_TRUE(round.SetDestination(Vec3(-1.1f, 0, -2.5f)));
    ASSERT_TRUE(north.SetDestination(Vec3(-4.5f, 0, 5)));
    // Both must be there in the same frame, so one that arrives first and is then pushed off its
    // goal has to come back.
    EXPECT_TRUE(host.StepUntil(
        [&] {
            return !round.pathPending() && !north.pathPending() &&
                   round.remainingDistance() < 0.1f && north.remainingDistance() < 0.1f;
        },
        40 * 60))
        << "held at " << round.transform().position().x << ", " << round.transform().position().z
        << " and " << north.transform().position().x << ", " << north.transform().position().z;
}

INSTANTIATE_TEST_SUITE_P(Meetings, CornerTest,
                         ::testing::Values(CornerCase{"Near", 1, -0.5f}, CornerCase{"Mid", 2, 0},
                                           CornerCase{"Far", 3, 1.5f},
                                           CornerCase{"Farthest", 4, 2.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, HiddenObjectsAgentLeavesTheCrowd) {
    NavAgent& a = Agent(Vec3(-10, 0, 0));
    a.SetDestination(Vec3(10, 0, 0));
    host.StepFrames(30);
    const Vec3 at = a.transform().position();
    // Hiding the object works on the crowd as disabling the component does, also at once.
    a.object().SetActive(false);
    EXPECT_EQ(nav.crowdAgentCount(), 0);
    host.StepFrames(30);
    EXPECT_EQ(a.transform().position(), at);
    a.object().SetActive(true);
    EXPECT_EQ(nav.crowdAgentCount(), 1);
}

TEST_F(NavAgentTest, StoppedAgentHaltsAtOnceAndWalksOnWhenResumed) {
    NavAgent& a = Agent(Vec3(-10, 0, 0));
    a.SetDestination(Vec3(10, 0, 0));
    host.StepFrames(60);
    ASSERT_GT(glm::length(a.velocity()), 1.f);
    a.isStopped = true;
    host.StepFrame();
    // Taken after the frame in which the stop is acted on, so the distance below measures drift
    // while stopped and not the last step.
    const Vec3 at = a.transform().position();
    EXPECT_EQ(glm::length(a.velocity()), 0.f);
    host.StepFrames(30);
    EXPECT_LT(glm::distance(a.transform().position(), at), 1e-4f);
    EXPECT_TRUE(a.hasPath()) << "stopping keeps the path";
    // No new SetDestination is needed, because the path was kept.
    a.isStopped = false;
    ASSERT_TRUE(WalkUntilArrived(a));
}

TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    NavAgent& a = Agent(Vec3(-10, 0, 0));
    a.stoppingDistance = 2;
    a.SetDestination(Vec3(10, 0, 0));
    // Steps a fixed ten seconds, since WalkUntilArrived waits for less than 0.1 remaining, which
    // this agent does not reach. Braking from 2 over about 0.8 units leaves it near 1.2.
    host.StepFrames(10 * 60);
    EXPECT_LE(a.remainingDistance(), 2.f);
    EXPECT_GT(a.remainingDistance(), 1.f) << "brakes from walking speed over about 0.8 units";
    EXPECT_LT(glm::length(a.velocity()), 0.01f);
}

TEST_F(NavAgentTest, TurnsTowardItsVelocityAtAngularSpeed) {
    NavAgent& a = Agent(Vec3(0, 0, 0));
    a.transform().SetEulerAngles(Vec3(0, 270, 0));  // facing -x
    a.angularSpeed = 90;
    // High acceleration turns the velocity to +x almost at once, so the turn measured is limited
    // by angularSpeed alone.
    a.acceleration = 100;
    a.SetDestination(Vec3(12, 0, 0));
    // Lets the path arrive and the agent start moving, as it turns toward its velocity and has
    // none before that.
    host.StepFrames(2);
    float previous = Yaw(a.transform());
    float turned = 0;
    for (int i = 0; i < 60; ++i) {
        host.StepFrame();
        const float yaw = Yaw(a.transform());
        // The remainder takes the short way round the circle: from 359.5 to 1 is a step of 1.5,
        // not -358.5. The limit per frame is 90 / 60 = 1.5.
        const float step = std::abs(std::remainder(yaw - previous, 360.f));
        EXPECT_LE(step, 90.f / 60.f + 0.01f) << "frame " << i;
        turned += step;
        previous = yaw;
    }
    EXPECT_NEAR(turned, 90.f, 1.f) << "a second at 90 degrees per second";
    // Half of the 180 degree turn is left, which takes 60 frames; 90 give some to spare.
    host.StepFrames(90);
    EXPECT_NEAR(std::remainder(Yaw(a.transform()) - 90.f, 360.f), 0.f, 0.5f) << "faces +x";
}

TEST_F(NavAgentTest, MovedTransformTeleportsAndKeepsTheDestination) {
    NavAgent& a = Agent(Vec3(-10, 0, 0));
    a.SetDestination(Vec3(10, 0, 5));
    host.StepFrames(30);
    a.transform().SetPosition(Vec3(5, 0, -10));
    host.StepFrame();
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(5, 0, -10)), 0.1f)
        << "no walk through the space between";
    // A straight line of about 15.8 from the new place, so the path was found afresh from there.
    EXPECT_NEAR(a.remainingDistance(), glm::distance(Vec3(5, 0, -10), Vec3(10, 0, 5)), 0.2f);
    ASSERT_TRUE(WalkUntilArrived(a));
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(10, 0, 5)), 0.1f);
}

TEST_F(NavAgentTest, WarpPutsTheAgentOnTheMeshNearestThePoint) {
    NavAgent& a = Agent(Vec3(0, 0, 0));
    // The point is 1 above the floor and is brought down to it. The move shows in the transform
    // without stepping a frame.
    EXPECT_TRUE(a.Warp(Vec3(3, 1, 3)));
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(3, 0, 3)), 0.05f);
    // A failed warp must leave the agent where it was, as the next check shows.
    EXPECT_FALSE(a.Warp(Vec3(100, 0, 0))) << "nothing near";
    EXPECT_LT(glm::distance(a.transform().position(), Vec3(3, 0, 3)), 0.05f);
}

TEST_F(NavAgentTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    // The island spans z 17 to 27 and the main floor ends at 15, so no path crosses the gap of 2.
    Floor(Vec3(0, 0, 22), Vec2(10, 10), "Island");
    BuildOrFail();
    NavAgent& a = Agent(Vec3(0, 0, 0));
    ASSERT_TRUE(a.SetDestination(Vec3(0, 0, 19.5f)));
    // A refused destination leaves the earlier one in force; were it cleared, the agent would stay
    // at z 0 and the last check would fail.
    EXPECT_FALSE(a.SetDestination(Vec3(0, 0, 60))) << "no mesh anywhere near";
    // The remaining distance is measured to the end of the reachable path, so it falls to 0 at the
    // edge and the agent counts as arrived.
    ASSERT_TRUE(WalkUntilArrived(a));
    // Waits at the edge of its own floor (the mesh edge rounds to voxels).
    EXPECT_LT(a.transform().position().z, 15 - nav.settings().agentRadius);
    EXPECT_GT(a.transform().position().z, 14.f);
}

TEST_F(NavAgentTest, RebuildKeepsAgentsWalking) {
    NavAgent& a = Agent(Vec3(-10, 0, 0));
    a.SetDestination(Vec3(10, 0, 0));
    host.StepFrames(60);
    const float speed = glm::length(a.velocity());
    // Spans x 4 to 6 and z -3 to 3, across the straight line to the goal, so the old path is
    // blocked and a new one is needed.
    Obstacle(Vec3(5, 0, 0), Vec3(2, 2, 6));
    BuildOrFail();
    // Read before any frame is stepped, so a rebuild that puts agents back into the crowd must
    // carry their velocity over.
    EXPECT_NEAR(glm::length(a.velocity()), speed, 1e-3f) << "no stop for the rebuild";
    ASSERT_TRUE(WalkUntilArrived(a));
}

TEST_F(NavAgentTest, ClonedAgentStartsAfreshWithTheSettings) {
    NavAgent& a = Agent(Vec3(-10, 0, 0));
    a.speed = 6;
    a.SetDestination(Vec3(10, 0, 0));
    host.StepFrames(30);
    // Settings such as speed are copied, but the destination is not. The copy joins the crowd as
    // an agent of its own.
    SceneObject& copy = world.Instantiate(a.object());
    NavAgent& b = *copy.GetComponent<NavAgent>();
    EXPECT_EQ(b.speed, 6.f);
    EXPECT_FALSE(b.hasDestination());
    EXPECT_EQ(nav.crowdAgentCount(), 2);
}

using NavBeforeMeshTest = NavWorld;

TEST_F(NavBeforeMeshTest, AgentsEnabledBeforeTheMeshJoinOnBuild) {
    Floor(Vec3(0), Vec2(20, 20));
    NavAgent& a = Agent(Vec3(-5, 0, 0));
    // True here means that the destination was stored, not that it can be reached, as there is no
    // mesh to ask yet.
    EXPECT_TRUE(a.SetDestination(Vec3(5, 0, 0))) << "kept until the mesh exists";
    host.StepFrames(10);
    EXPECT_EQ(a.transform().position(), Vec3(-5, 0, 0));
    BuildOrFail();
    EXPECT_TRUE(
        host.StepUntil([&] { return !a.pathPending() && a.remainingDistance() < 0.1f; }, 10 * 60));
}

using CrowdTest = NavWorld;

TEST_F(CrowdTest, TwoHundredAgentsCrossTheRoomAndStayOnTheMesh) {
    // A 60 x 40 room with a few desks; half the agents walk left to right,
    // half right to left, through each other. Goals lie 2 apart, so those
    // who arrive first leave room to pass between them.
    Floor(Vec3(0), Vec2(60, 40));
    const std::vector<std::pair<Vec3, Vec3>> boxes = {
        {{-6, 0, -10}, {3, 1, 4}}, {{6, 0, 0}, {3, 1, 4}}, {{-6, 0, 10}, {3, 1, 4}},
        {{0, 0, -5}, {1, 1, 6}},   {{0, 0, 8}, {1, 1, 4}},
    };
    for (auto& [base, size] : boxes) Obstacle(base, size);
    BuildOrFail();

    // This layout holds a jam that steering alone never clears.
    Random random(22);
    // Makes a grid of points 2 apart, both ends included: x from -28 to -14 gives 8 columns and z
    // from -18 to 18 gives 19 rows, 152 cells in all.
    auto cells = [](float x0, float x1) {
        std::vector<Vec3> out;
        for (float x = x0; x <= x1; x += 2)
            for (float z = -18; z <= 18; z += 2) out.push_back({x, 0, z});
        return out;
    };
    auto shuffled = [&](std::vector<Vec3> v) {
        // Swaps the last open place with a random one up to it and then closes it, so points
        // change order but none is repeated. Range must leave out its upper end: on the first pass
        // i is the size of the list.
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
        return v;
    };
    const std::vector<Vec3> left = cells(-28, -14), right = cells(14, 28);
    // The four shuffles draw from one seeded generator, so their order is part of the layout.
    // Adding, dropping or reordering a draw gives another crowd, perhaps without the jam.
    const std::vector<Vec3> leftStarts = shuffled(left), leftGoals = shuffled(left);
    const std::vector<Vec3> rightStarts = shuffled(right), rightGoals = shuffled(right);
    ASSERT_GE(left.size(), 100u);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        const bool fromLeft = i % 2 == 0;
        // Agents alternate sides, so i / 2 runs from 0 to 99 on each side. As the lists hold no
        // repeats, no two agents share a start or a goal.
        const size_t k = static_cast<size_t>(i / 2);
        NavAgent& a = Agent(fromLeft ? leftStarts[k] : rightStarts[k]);
        a.speed = 4;
        ASSERT_TRUE(a.SetDestination(fromLeft ? rightGoals[k] : leftGoals[k]));
        agents.push_back(&a);
    }
    EXPECT_EQ(nav.crowdAgentCount(), 200);
    EXPECT_GE(nav.crowdCapacity(), 200) << "the crowd grows past its first 64";

    // Tests the agent's centre against the box seen from above and ignores height. The box at x 6,
    // z 0 covers x 4.5 to 7.5 and z -2 to 2.
    auto insideBox = [&](const Vec3& p) {
        for (auto& [base, size] : boxes)
            if (std::abs(p.x - base.x) < size.x / 2 && std::abs(p.z - base.z) < size.z / 2)
                return true;
        return false;
    };
    int offMesh = 0, inBoxes = 0;
    const bool arrived = host.StepUntil(
        [&] {
            bool all = true;
            // Goes through the whole crowd even once someone is known to be late, because the two
            // counters must see each agent in each frame. One agent off the mesh for a single
            // frame is enough to fail the test.
            for (NavAgent* a : agents) {
                const Vec3 p = a->transform().position();
                const std::optional<Vec3> on = nav.SamplePosition(p, 0.05f);
                offMesh += !on;
                inBoxes += insideBox(p);
                all = all && !a->pathPending() && a->remainingDistance() < 0.1f;
            }
            return all;
        },
        90 * 60);
    EXPECT_EQ(offMesh, 0);
    EXPECT_EQ(inBoxes, 0);
    int late = 0;
    // Counted after the run so that a timeout tells how many were still on their way.
    for (NavAgent* a : agents) late += !(a->remainingDistance() < 0.1f);
    EXPECT_TRUE(arrived) << late << " agents did not arrive";
}

}  // namespace
}  // namespace engine::testing
