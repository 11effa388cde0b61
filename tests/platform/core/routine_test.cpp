/*
 * Starts coroutines on a behaviour and checks in which frame each wait resumes and when the
 * coroutine frames are torn down. Starting a routine runs it at once up to its first wait; after
 * that it moves only when the host steps, at 1/60 s per frame, so half a second is 30 frames. The
 * routines report through pointers into the fixture or the test, which must outlive them. Hiding
 * the owner or stopping by handle ends a routine early, and guards inside the coroutine frames
 * count that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"

namespace engine {
namespace {

// Adds nothing of its own; routines need a behaviour as their owner.
struct Runner : ComponentOf<Runner, Behaviour> {
    static constexpr std::string_view kTypeName = "Runner";
};

// Counts coroutine frames torn down: its destructor runs only when the frame
// holding it is destroyed.
struct FrameGuard {
    // Points outside the coroutine frame, since the count has to be read after that frame is gone.
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

class RoutineTest : public ::testing::Test {
public:
    // Public, like Note, because the coroutines are free functions that reach the fixture through
    // a pointer.
    uint64_t frame() { return world.clock().frameCount(); }
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(frame())); }

protected:
    // Counters outlive the host: routines still running at the end are torn
    // down with it and their guards count.
    int destroyed = 0, ticks = 0, otherTicks = 0;
    HeadlessHost host;
    World& world = host.world();
    // Members are built in declaration order, and each of these references needs the one above it.
    SceneObject& object = world.CreateObject("Owner");
    Runner& runner = object.AddComponent<Runner>();
    std::vector<std::string> log;
};

Routine SetAfter(bool* done, float seconds, bool real) {
    if (real)
        co_await RealSeconds(seconds);
    else
        co_await Seconds(seconds);
    *done = true;
}

TEST_F(RoutineTest, GameTimeWaitsStopWithTheTimeScaleRealTimeWaitsDoNot) {
    bool game = false, real = false;
    world.clock().SetTimeScale(0);
    runner.StartRoutine(SetAfter(&game, 1, false));
    runner.StartRoutine(SetAfter(&real, 1, true));
    // 59 frames make 0.983 s, just short of the one second waited for; the next frame completes
    // it.
    host.StepFrames(59);
    EXPECT_FALSE(real);
    host.StepFrame();
    EXPECT_TRUE(real);
    host.StepFrames(240);
    EXPECT_FALSE(game);
    // At scale 2 each frame adds 1/30 s of game time, so the wait takes 30 frames, and the four
    // seconds at scale 0 count for nothing.
    world.clock().SetTimeScale(2);
    host.StepFrames(29);
    EXPECT_FALSE(game);
    host.StepFrame();
    EXPECT_TRUE(game);
}

Routine Child(RoutineTest* t, float seconds) {
    t->Note("child");
    // With zero seconds nothing is awaited, so the child ends without suspending and the parent
    // goes on in the same frame, as the entries at frame 30 show.
    if (seconds > 0) co_await Seconds(seconds);
    t->Note("child done");
}

Routine Parent(RoutineTest* t) {
    t->Note("parent");
    co_await Child(t, 0.5f);
    t->Note("after waiting child");
    co_await Child(t, 0);
    t->Note("after instant child");
    co_await Tweens::DelayedCall(0.5f, [t] { t->Note("tween done"); });
    t->Note("after tween");
}

TEST_F(RoutineTest, NestedRoutinesAndTweensResumeTheCaller) {
    runner.StartRoutine(Parent(this));
    host.StepFrames(62);
    // The delayed call ends in frame 60's tween phase, after routines ran, so
    // the caller sees it in the next routine phase.
    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "parent@0", "child@0", "child done@30", "after waiting child@30", "child@30",
                  "child done@30", "after instant child@30", "tween done@60", "after tween@61"}));
    // Finished routines, nested ones included, leave the count by themselves.
    EXPECT_EQ(world.routines().count(), 0);
}

Routine GuardedLoop(int* destroyed, int* ticks) {
    // Lives in the coroutine frame, and since the loop never ends, only tearing the routine down
    // can destroy it.
    FrameGuard guard{destroyed};
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}

Routine GuardedParent(int* destroyed, int* ticks) {
    FrameGuard guard{destroyed};
    co_await GuardedLoop(destroyed, ticks);
    ++*ticks;  // never: the child never ends and hiding ends both
}

TEST_F(RoutineTest, HidingTheOwnerDestroysItsRoutinesForGood) {
    runner.StartRoutine(GuardedLoop(&destroyed, &ticks));
    runner.StartRoutine(GuardedParent(&destroyed, &ticks));
    host.StepFrames(3);
    // Two loops tick in each of three frames, one started directly and one nested in the parent.
    EXPECT_EQ(ticks, 6);
    object.SetActive(false);
    EXPECT_EQ(destroyed, 3) << "both routines and the nested one are gone at once";
    EXPECT_EQ(world.routines().count(), 0);
    // Showing the owner again must not revive the routines, so the ticks stay at 6.
    object.SetActive(true);
    host.StepFrames(3);
    EXPECT_EQ(ticks, 6);
}

Routine HideSelfThenWait(SceneObject* self, int* destroyed, int* ticks) {
    FrameGuard guard{destroyed};
    co_await NextFrame();
    // The routine is running its own code here, so its frame can't be destroyed under it; teardown
    // waits until it next suspends.
    self->SetActive(false);
    ++*ticks;  // the routine runs on to its next wait, then ends
    co_await NextFrame();
    ++*ticks;
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnerEndsAtItsNextWait) {
    runner.StartRoutine(HideSelfThenWait(&object, &destroyed, &ticks));
    host.StepFrame();
    EXPECT_EQ(ticks, 1);
    // Ended within the same frame: the second wait is reached but never resumed.
    EXPECT_EQ(destroyed, 1);
    object.SetActive(true);
    host.StepFrames(2);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineTest, StopByHandleEndsOnlyThatRoutine) {
    RoutineHandle h = runner.StartRoutine(GuardedLoop(&destroyed, &ticks));
    // Shares the guard counter but has ticks of its own, so the two loops can be told apart.
    RoutineHandle other = runner.StartRoutine(GuardedLoop(&destroyed, &otherTicks));
    host.StepFrames(2);
    runner.StopRoutine(h);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(world.routines().IsRunning(h));
    EXPECT_TRUE(world.routines().IsRunning(other));
    host.StepFrames(2);
    EXPECT_EQ(ticks, 2);
    // Two ticks before the stop and two after it; the stopped loop keeps its 2.
    EXPECT_EQ(otherTicks, 4);
    runner.StopRoutine(h);  // stopping again is harmless
    EXPECT_TRUE(world.routines().IsRunning(other));
}

Routine HalfSecondTicks(int* ticks) {
    // One object serves every pass, so awaiting it must not use it up or change it: each wait has
    // to count its half second afresh.
    static const Seconds kHalf{0.5f};
    for (;;) {
        co_await kHalf;
        ++*ticks;
    }
}

TEST_F(RoutineTest, ASharedConstWaitCanBeAwaitedOverAndOver) {
    runner.StartRoutine(HalfSecondTicks(&ticks));
    host.StepFrames(29);
    EXPECT_EQ(ticks, 0);
    host.StepFrame();
    EXPECT_EQ(ticks, 1);
    host.StepFrames(90);  // 2 s in all
    EXPECT_EQ(ticks, 4);
}

Routine CountPhysicsSteps(const World* world, std::vector<uint64_t>* seen) {
    for (;;) {
        co_await NextPhysicsStep();
        seen->push_back(world->clock().physicsStepCount());
    }
}

TEST_F(RoutineTest, NextPhysicsStepResumesOncePerStep) {
    std::vector<uint64_t> seen;
    runner.StartRoutine(CountPhysicsSteps(&world, &seen));
    host.StepFrames(60);
    const uint64_t steps = world.clock().physicsStepCount();
    // 60 frames of 1/60 s make one second, which holds 50 steps of 0.02 s.
    EXPECT_EQ(steps, 50u);
    ASSERT_EQ(seen.size(), steps);
    // The first resume sees a count of 1, so a step is counted before its waiters run, and none is
    // skipped or seen twice.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i + 1);

    // Three steps in one long frame: three resumes.
    world.clock().SetFixedFrameDelta(0.06f);
    host.StepFrame();
    EXPECT_EQ(seen.size(), steps + 3);
}

// The stage reads 1 while waiting and 2 once past the wait. The lambdas copy the pointer, not the
// value, so each poll sees the current condition.
Routine UntilThen(const bool* condition, int* stage, bool waitWhile) {
    *stage = 1;
    if (waitWhile)
        co_await WaitWhile([condition] { return *condition; });
    else
        co_await WaitUntil([condition] { return *condition; });
    *stage = 2;
}

TEST_F(RoutineTest, ConditionWaits) {
    struct Case {
        bool waitWhile, initially;
        int stageAtStart;
    } cases[] = {{false, true, 2}, {false, false, 1}, {true, false, 2}, {true, true, 1}};
    for (const Case& c : cases) {
        bool condition = c.initially;
        int stage = 0;
        runner.StartRoutine(UntilThen(&condition, &stage, c.waitWhile));
        EXPECT_EQ(stage, c.stageAtStart) << "a condition already met does not wait";
        // Already finished at the start, so there is no wait left to test.
        if (stage == 2) continue;
        // The condition has not changed, so one more frame must leave the routine waiting.
        host.StepFrame();
        EXPECT_EQ(stage, 1);
        // The flip is noticed at the next frame's poll. Running each case to its end also matters
        // because the routine points at locals of this loop pass.
        condition = !condition;
        host.StepFrame();
        EXPECT_EQ(stage, 2);
    }
}

}  // namespace
}  // namespace engine
