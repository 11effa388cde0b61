/*
 * Checks the ease curves, then drives the tween engine frame by frame through a headless host and
 * compares what the tweens write with values worked out by hand. Tweens are made through the
 * Tweens functions, which reach the engine without being handed the host, and they advance only
 * when a test steps frames. Most time spans go through Seconds, which turns them into whole
 * frames. Many setters and callbacks write to locals by reference, so tests that loop over cases
 * end a case's tween before its locals go out of scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ease.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween_engine.h"
#include "platform/core/tweens.h"

namespace engine {
namespace {

// The length of one host frame that the expected values rest on: 60 steps make one second.
constexpr float kFrame = 1.f / 60.f;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// ---- ease curves ----------------------------------------------------------------

TEST(Ease, KnownValues) {
    // Values follow from the curve formulas. For InOutBounce at 0.25 the first half mirrors
    // OutBounce at half scale: (1 - 0.765625) / 2 = 0.1171875. The Back and Elastic curves leave
    // the range 0 to 1 on purpose, as with -0.0876975 for InBack.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},   {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},  {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.75f, 0.984375f}, {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},  {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},    {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f},  {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.9f, 0.988125f},   {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    // The curve can also be called directly by name, and must give the same value as the table's
    // OutQuad entry reached through the enum.
    EXPECT_FLOAT_EQ(ease::OutQuad(0.5f), 0.75f);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on InOutBounce being the last enumerator and on the
    // values having no gaps. A curve declared after it would not be reached.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.f), 0.f, 1e-6f) << "ease " << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.f), 1.f, 1e-6f) << "ease " << e;
    }
}

// ---- the engine -----------------------------------------------------------------

class TweenTest : public ::testing::Test {
protected:
    float v = 0;  // before the host, which kills the tweens that write it
    HeadlessHost host;
    World& world = host.world();

    // Linear, so that expected values are simple: s seconds after the start, v is start + (end -
    // start) * s / duration. The start is whatever v holds when the ramp begins.
    TweenHandle Ramp(float end, float duration) {
        return Tweens::Float([this] { return v; }, [this](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Rounds rather than truncates, because the float division can land just below a whole number
    // and would then lose a frame.
    void Seconds(float s) { host.StepFrames(static_cast<int>(std::lround(s / kFrame))); }
};

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Ramp(10, 1).SetDelay(0.5f);
    Seconds(0.25f);
    EXPECT_EQ(v, 0) << "nothing is written during the delay";
    // Changed while 0.25 s of the delay remain. Halfway from 5 to 10 is 7.5; a start value read at
    // creation would give 5 instead.
    v = 5;
    Seconds(0.75f);  // 0.5 s into the ramp from 5
    EXPECT_NEAR(v, 7.5f, 1e-3f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(v, 10);
}

TEST_F(TweenTest, FirstAdvanceIsInTheNextTweenPhase) {
    TweenHandle inner;
    int innerWrites = 0;
    // The call comes due in the first frame, so inner is created while that frame's tweens are
    // being advanced.
    Tweens::DelayedCall(kFrame, [&] {
        inner = Tweens::Float([] { return 0.f; }, [&](float) { ++innerWrites; }, 1, 1);
    });
    host.StepFrame();
    ASSERT_TRUE(inner.IsActive());
    EXPECT_EQ(innerWrites, 0) << "made inside a tween callback: waits for the next frame";
    host.StepFrame();
    EXPECT_EQ(innerWrites, 1);
}

// Makes a delayed call and a routine wait of the same length in one update.
struct TimerPair : ComponentOf<TimerPair, Behaviour> {
    static constexpr std::string_view kTypeName = "TimerPair";
    uint64_t tweenFrame = 0, routineFrame = 0;
    uint64_t Now() const { return world()->clock().frameCount(); }
    Routine Wait() {
        // This is the routine wait, not the fixture's Seconds: TimerPair is not part of TweenTest.
        co_await Seconds(0.5f);
        routineFrame = Now();
    }
    // Both timers start in the same call, so any difference between the recorded frames comes from
    // how each one counts time.
    void OnStart() override {
        Tweens::DelayedCall(0.5f, [this] { tweenFrame = Now(); });
        StartRoutine(Wait());
    }
};

TEST_F(TweenTest, ATweenMadeInAnUpdateCountsFromThatFramesTime) {
    TimerPair& pair = world.CreateObject("Timers").AddComponent<TimerPair>();
    // 0.5 s is 30 frames; counted from frame 2 they end in frame 31, well inside the 40 stepped
    // here.
    host.StepFrames(40);
    EXPECT_EQ(pair.tweenFrame, 31u) << "made in frame 1: first advanced in frame 2";
    EXPECT_EQ(pair.tweenFrame, pair.routineFrame);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    // With Yoyo every second pass runs backward: at 1.25 s the value is 10 - 2.5 = 7.5. An even
    // number of loops therefore ends at the start value 0, and an odd number at 10.
    struct Case {
        LoopType type;
        int loops;
        float at, expected;
    } cases[] = {
        {LoopType::Restart, 2, 0.5f, 5},  {LoopType::Restart, 2, 1.25f, 2.5f},
        {LoopType::Restart, 2, 3.f, 10},  {LoopType::Yoyo, 4, 0.5f, 5},
        {LoopType::Yoyo, 4, 1.25f, 7.5f}, {LoopType::Yoyo, 4, 2.25f, 2.5f},
        {LoopType::Yoyo, 4, 3.75f, 2.5f}, {LoopType::Yoyo, 4, 5.f, 0},
        {LoopType::Yoyo, 3, 5.f, 10},
    };
    for (const Case& c : cases) {
        v = 0;
        int steps = 0, completes = 0;
        TweenHandle h =
            Ramp(10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
                ++completes;
            });
        Seconds(c.at);
        EXPECT_NEAR(v, c.expected, 1e-3f) << c.loops << " loops at " << c.at;
        // Past the last loop the step count stops at the number of loops. Before that it is the
        // number of whole seconds, since a pass lasts one second.
        const bool over = c.at >= c.loops;
        EXPECT_EQ(steps, over ? c.loops : static_cast<int>(c.at)) << c.loops << " at " << c.at;
        EXPECT_EQ(completes, over ? 1 : 0);
        EXPECT_EQ(h.IsActive(), !over);
        // An unfinished tween would go on writing v and the counters of this pass while the next
        // case runs.
        h.Kill();
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
    int steps = 0;
    TweenHandle h = Ramp(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    Seconds(10);
    EXPECT_TRUE(h.IsActive());
    // Each way of the yoyo counts as one loop: 10 s at 0.5 s per pass makes 20.
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(h.completedLoops(), 20);
}

TEST_F(TweenTest, KillByIdReachesEveryTargetWithThatId) {
    std::vector<SceneObject*> pads;
    int kills = 0, completes = 0;
    for (int i = 0; i < 3; ++i) {
        SceneObject& pad = world.CreateObject("Pad" + std::to_string(i));
        Tweens::Move(pad.transform(), Vec3(10, 0, 0), 1)
            .SetId("UnlockSpeed")
            .OnKill([&] { ++kills; })
            .OnComplete([&] { ++completes; });
        pads.push_back(&pad);
    }
    SceneObject& other = world.CreateObject("Other");
    TweenHandle keep = Tweens::Move(other.transform(), Vec3(10, 0, 0), 1).SetId("MoneyTimer");
    Seconds(0.5f);
    // Read from the object rather than computed, because these moves keep the default ease. The
    // three pads started together with the same move, so one x serves for them all.
    const float x = pads[0]->transform().position().x;
    EXPECT_EQ(Tweens::Kill("UnlockSpeed"), 3);
    EXPECT_EQ(kills, 3);
    EXPECT_FALSE(Tweens::IsTweening("UnlockSpeed"));
    Seconds(0.25f);
    for (SceneObject* p : pads) EXPECT_FLOAT_EQ(p->transform().position().x, x);
    EXPECT_TRUE(keep.IsActive());
    // Now 1.25 s have passed, longer than the one second moves. The pads' completes staying at 0
    // shows that a plain kill does not count as completion.
    Seconds(0.5f);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(other.transform().position().x, 10);
}

TEST_F(TweenTest, KillTargetTakesOnlyThatObjectsTweens) {
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    TweenHandle move = Tweens::Move(a.transform(), Vec3(1), 1);
    TweenHandle scale = Tweens::Scale(a.transform(), 2.f, 1);
    // The ramp writes only v; SetTarget is what ties it to object a, and so it is counted among
    // the three.
    TweenHandle ramp = Ramp(1, 1).SetTarget(a);
    TweenHandle other = Tweens::Move(b.transform(), Vec3(1), 1);
    EXPECT_EQ(Tweens::KillTarget(a), 3);
    EXPECT_FALSE(move.IsActive() || scale.IsActive() || ramp.IsActive());
    EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenTest, KillWithCompleteWritesTheEndValue) {
    int completes = 0, kills = 0;
    TweenHandle h = Ramp(10, 2).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Seconds(0.5f);
    // Without the flag v would stay at 2.5, a quarter of the way. With it the end value is written
    // and both callbacks run, once each.
    h.Kill(true);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(h.IsActive());
    h.Complete();  // a dead handle does nothing
    EXPECT_EQ(completes, 1);

    bool called = false;
    // No frame is stepped before the check, so the call has to happen inside Complete itself.
    Tweens::DelayedCall(5, [&] { called = true; }).SetId("Soon");
    EXPECT_EQ(Tweens::Complete("Soon"), 1);
    EXPECT_TRUE(called) << "completing a delayed call makes the call now";
}

TEST_F(TweenTest, HandlesStayDeadWhenTheirSlotIsReused) {
    TweenHandle old = Ramp(1, 1);
    old.Kill();
    // Needed for the test to mean anything: until the slot is free, the next tween could not take
    // it over.
    host.StepFrame();  // frees the slot
    TweenHandle fresh = Ramp(1, 1).SetId("Fresh");
    old.Kill();
    // The stale handle must not reach the new tween in its old slot. If it did, the rename would
    // make the lookup of Fresh below fail.
    old.SetId("Stolen");
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(Tweens::IsTweening("Fresh"));
}

TEST_F(TweenTest, SpeedBasedDurationIsMeasuredFromTheStartValue) {
    v = 2;
    // With SetSpeedBased the second argument of Ramp is a speed in units per second, not a time.
    TweenHandle h = Ramp(10, 4).SetSpeedBased().SetDelay(0.5f);
    Seconds(0.25f);
    EXPECT_EQ(h.duration(), 0) << "unknown before the start";
    v = 6;  // 4 units away at 4 units per second
    // The delay ends after 0.25 s of this, where v is 6, so the duration becomes (10 - 6) / 4 = 1
    // s. Measured from the 2 held at creation it would be 2 s.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(h.duration(), 1);
    Seconds(0.75f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(v, 10);

    SceneObject& o = world.CreateObject("Mover");
    TweenHandle m = Tweens::Move(o.transform(), Vec3(0, 0, 3), 1.5f).SetSpeedBased();
    // One frame is enough to start the move and fix its duration: 3 units at 1.5 per second take 2
    // s.
    host.StepFrame();
    EXPECT_FLOAT_EQ(m.duration(), 2);
}

TEST_F(TweenTest, JumpPeaksAtItsHeight) {
    SceneObject& o = world.CreateObject("Case");
    // The arguments after the end point are the height, the number of hops and the duration. The
    // arc is added to the straight path, so halfway the object is at x 2 and at the full height 2.
    Tweens::Jump(o.transform(), Vec3(4, 0, 0), 2, 1, 1).SetEase(Ease::Linear);
    Seconds(0.5f);
    ExpectNear(o.transform().position(), {2, 2, 0});
    Seconds(0.5f);
    ExpectNear(o.transform().position(), {4, 0, 0});

    // Two hops: tops at a quarter and three quarters, down between them.
    SceneObject& parent = world.CreateObject("Belt");
    parent.transform().SetPosition({0, 5, 0});
    SceneObject& item = world.CreateObject("Item", &parent);
    Tweens::LocalJump(item.transform(), Vec3(0, 1, 2), 1, 2, 1).SetEase(Ease::Linear);
    Seconds(0.25f);
    // The straight path has climbed 0.25 by now and the first hop is at its top of 1, which gives
    // 1.25. At half time the hop adds nothing and only the path's 0.5 is left.
    ExpectNear(item.transform().localPosition(), {0, 1.25f, 0.5f});
    Seconds(0.25f);
    ExpectNear(item.transform().localPosition(), {0, 0.5f, 1});
    Seconds(0.5f);
    // Read in world space: the local end (0,1,2) plus the belt's height of 5.
    ExpectNear(item.transform().position(), {0, 6, 2});
}

TEST_F(TweenTest, SingleAxisTweensDoNotFight) {
    SceneObject& o = world.CreateObject("Bus");
    Tweens::MoveX(o.transform(), 3, 1);
    // Two passes of 0.5 s bring y back to 0 just as the other two finish. A tween that wrote the
    // whole vector instead of its own axis would undo the others' progress.
    Tweens::LocalMoveY(o.transform(), -0.09f, 0.5f).SetLoops(2, LoopType::Yoyo);
    Tweens::ScaleZ(o.transform(), 2, 1);
    Seconds(1);
    ExpectNear(o.transform().position(), {3, 0, 0});
    ExpectNear(o.transform().localScale(), {1, 1, 2});
}

TEST_F(TweenTest, RotationModes) {
    struct Case {
        RotateMode mode;
        float startYaw;
        Vec3 angles;
        float at;
        float expectedYaw;
    } cases[] = {
        {RotateMode::FastBeyond360, 0, {0, 720, 0}, 0.1f, 72},
        {RotateMode::FastBeyond360, 0, {0, 720, 0}, 0.4f, 288},
        {RotateMode::FastBeyond360, 0, {0, 720, 0}, 0.75f, 180},
        {RotateMode::Shortest, 0, {0, 720, 0}, 0.5f, 0},
        {RotateMode::Shortest, 0, {0, 270, 0}, 0.5f, -45},
        {RotateMode::Additive, 45, {0, 90, 0}, 0.5f, 90},
        {RotateMode::Additive, 45, {0, 90, 0}, 1.f, 135},
        {RotateMode::Additive, 0, {0, 540, 0}, 0.5f, 270},
    };
    for (const Case& c : cases) {
        SceneObject& o = world.CreateObject("Globe");
        o.transform().SetEulerAngles({0, c.startYaw, 0});
        Tweens::LocalRotate(o.transform(), c.angles, 1, c.mode).SetEase(Ease::Linear);
        Seconds(c.at);
        // Facing directions are compared because yaws that differ by 360 degrees, such as 270 and
        // -90, are the same pose.
        const Vec3 expected = QuatFromEuler({0, c.expectedYaw, 0}) * kForward;
        ExpectNear(o.transform().forward(), expected);
        world.Destroy(o);
    }
}

TEST_F(TweenTest, LookAtTurnsOnlyAboutTheAllowedAxes) {
    SceneObject& cam = world.CreateObject("Camera");
    cam.transform().SetPosition({0, 0, 0});
    Tweens::LookAt(cam.transform(), {10, 10, 0}, 1);
    Seconds(1);
    ExpectNear(cam.transform().forward(), glm::normalize(Vec3(1, 1, 0)));

    // The first look left the camera already aimed at the target, so it is turned back before the
    // constrained one.
    cam.transform().SetRotation(kIdentityQuat);
    // With only Y allowed the height difference is ignored: the direction (10,10,0) flattens to
    // +x.
    Tweens::LookAt(cam.transform(), {10, 10, 0}, 1, AxisConstraint::Y);
    Seconds(1);
    ExpectNear(cam.transform().forward(), {1, 0, 0});
}

TEST_F(TweenTest, PunchScaleSwingsAndSettlesBack) {
    SceneObject& o = world.CreateObject("Label");
    // The punch is added to the start scale of 1, so a full swing would reach 2.1. The last
    // argument is the elasticity.
    Tweens::PunchScale(o.transform(), Vec3(1.1f), 1, 10, 0);
    float highest = 1, lowest = 1;
    // Stops one frame short of the end, so the last step alone has to bring the scale back to
    // exactly the start, within the tolerance.
    for (int i = 0; i < 59; ++i) {
        host.StepFrame();
        highest = std::max(highest, o.transform().localScale().x);
        lowest = std::min(lowest, o.transform().localScale().x);
    }
    EXPECT_GT(highest, 1.8f);
    EXPECT_GE(lowest, 1.f) << "no elasticity: never swings below the start";
    host.StepFrame();
    ExpectNear(o.transform().localScale(), {1, 1, 1});
}

TEST_F(TweenTest, ValueRampsOfOtherTypes) {
    int n = 0;
    Vec2 size{0, 100};
    engine::Color tint{0, 0, 0, 1};
    Tweens::Int([&] { return n; }, [&](int x) { n = x; }, 3, 1).SetEase(Ease::Linear);
    Tweens::Vector2([&] { return size; }, [&](const Vec2& s) { size = s; }, Vec2(650, 100), 1)
        .SetEase(Ease::Linear);
    Tweens::Color([&] { return tint; }, [&](const engine::Color& c) { tint = c; },
                  engine::Color(1, 0.5f, 0, 0), 1)
        .SetEase(Ease::Linear);
    // Halfway, every component has its own midpoint: the width goes from 0 to 650 and reads 325,
    // while alpha runs down from 1 to 0 and reads 0.5.
    Seconds(0.5f);
    EXPECT_EQ(n, 2) << "1.5 rounds to 2";
    EXPECT_NEAR(size.x, 325, 1e-2f);
    EXPECT_NEAR(tint.g, 0.25f, 1e-4f);
    EXPECT_NEAR(tint.a, 0.5f, 1e-4f);
}

TEST_F(TweenTest, SequencePlacesAppendJoinAndInsert) {
    float a = 0, b = 0, c = 0;
    std::vector<double> calls;
    // Captures the float by reference, so a, b and c must outlive the sequence that writes them.
    auto ramp = [](float& x, float d) {
        return Tweens::Float([&x] { return x; }, [&x](float y) { x = y; }, 1, d)
            .SetEase(Ease::Linear);
    };
    Sequence s = Tweens::NewSequence();
    TweenHandle first = ramp(a, 1);
    // Append puts a at 0 to 1 s, and Join starts b together with it. The interval fills 1 to 1.5
    // s, which puts the callback at 1.5. Insert takes an absolute time, so c runs from 0.25 to
    // 0.75 and does not lengthen the whole.
    s.Append(first)
        .Join(ramp(b, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back(world.clock().time()); })
        .Insert(0.25f, ramp(c, 0.5f));
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);
    c = 0.5f;  // read when the playhead reaches its slot, not before
    Seconds(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_NEAR(b, 1, 1e-3f);
    // c is halfway through its slot, between the late start value 0.5 and 1; started from 0 it
    // would read 0.5.
    EXPECT_NEAR(c, 0.75f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(a, 1, 1e-3f);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(first.IsActive()) << "a tween in a sequence lives as long as the sequence";
    Seconds(0.5f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 1.5, 1e-4);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenTest, SequenceLoopsReplayItsTweensAndCallbacks) {
    struct Case {
        LoopType type;
        float at;
        float expected;
        int calls;  // callbacks fire going forward only
    } cases[] = {
        {LoopType::Yoyo, 1.5f, 0.5f, 1},    {LoopType::Yoyo, 2.5f, 0.5f, 1},
        {LoopType::Yoyo, 3.5f, 1, 2},       {LoopType::Restart, 1.5f, 0.5f, 1},
        {LoopType::Restart, 2.5f, 0.5f, 2}, {LoopType::Restart, 3.5f, 1, 3},
    };
    for (const Case& c : cases) {
        float a = 0;
        int calls = 0;
        Sequence s = Tweens::NewSequence();
        s.Append(
             Tweens::Float([&] { return a; }, [&](float y) { a = y; }, 1, 1).SetEase(Ease::Linear))
            .AppendCallback([&] { ++calls; });
        s.SetLoops(3, c.type);
        Seconds(c.at);
        EXPECT_NEAR(a, c.expected, 1e-3f) << static_cast<int>(c.type) << " at " << c.at;
        EXPECT_EQ(calls, c.calls) << static_cast<int>(c.type) << " at " << c.at;
        // The setter and the callback hold references to locals of this loop body, so the sequence
        // must not outlive it.
        s.Kill();
    }
}

TEST_F(TweenTest, DelayedCallInRealTimeRunsWhileTimeIsStopped) {
    world.clock().SetTimeScale(0);
    bool real = false, game = false;
    Tweens::DelayedCall(1, [&] { real = true; }).SetRealTime();
    Tweens::DelayedCall(1, [&] { game = true; });
    // One frame less than a second, so the next step shows the exact frame in which the real time
    // call falls due.
    host.StepFrames(59);
    EXPECT_FALSE(real);
    host.StepFrame();
    EXPECT_TRUE(real);
    host.StepFrames(120);
    // After 180 frames the other call is still waiting, because no game time has passed.
    EXPECT_FALSE(game);
}

TEST_F(TweenTest, TweenOfADestroyedObjectDiesSilently) {
    SceneObject& o = world.CreateObject("Traveller");
    int updates = 0, completes = 0, kills = 0;
    float seen = 0;
    TweenHandle move = Tweens::Move(o.transform(), Vec3(5, 0, 0), 1)
                           .OnUpdate([&] { ++updates; })
                           .OnComplete([&] { ++completes; })
                           .OnKill([&] { ++kills; });
    SceneObject* raw = &o;
    TweenHandle ramp =
        Tweens::Float([&] { return 0.f; },
                      [&, raw](float x) { seen = x + raw->transform().position().x; }, 1, 1)
            .SetTarget(o);
    float other = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Move(o.transform(), Vec3(1), 1))
        .Join(Tweens::Float([] { return 0.f; }, [&](float x) { other = x; }, 1, 1)
                  .SetEase(Ease::Linear));
    Seconds(0.25f);
    world.Destroy(o);
    host.StepFrame();  // the object goes at the end of this frame
    // Counted after the object's last frame, since tweens may still have advanced in it before the
    // object went.
    const int updatesAtDeath = updates;
    Seconds(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(ramp.IsActive());
    EXPECT_EQ(updates, updatesAtDeath);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);
    // Shows that the ramp did write while the object lived, so its silence afterwards means
    // something.
    EXPECT_GT(seen, 0.f);
    EXPECT_NEAR(other, 1, 1e-4f) << "the sequence goes on without the dead object's tween";
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
    int victimWrites = 0, victimKills = 0, madeWrites = 0;
    TweenHandle victim;
    // victim is captured by reference and is assigned only below, before the first frame runs this
    // callback. The killer is made first and advances first, so the victim dies before it has
    // written anything.
    TweenHandle killer = Ramp(1, 1).OnUpdate([&] {
        victim.Kill();
        Tweens::KillAll();  // the killer too, mid-callback
        Tweens::Float([] { return 0.f; }, [&](float) { ++madeWrites; }, 1, 1);
    });
    victim = Tweens::Float([] { return 0.f; }, [&](float) { ++victimWrites; }, 1, 1).OnKill([&] {
        ++victimKills;
    });
    host.StepFrame();
    EXPECT_FALSE(killer.IsActive());
    EXPECT_EQ(victimWrites, 0);
    // The victim is hit twice, by its own handle and by KillAll, yet its callback may run only
    // once.
    EXPECT_EQ(victimKills, 1);
    EXPECT_EQ(madeWrites, 0);
    host.StepFrame();
    // The tween made after KillAll survives it and gets its first write one frame later. The
    // killer is dead by then, so no second one is made.
    EXPECT_EQ(madeWrites, 1);
}

}  // namespace
}  // namespace engine
