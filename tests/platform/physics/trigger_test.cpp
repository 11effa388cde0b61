#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace engine::test {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A player that walks along +x through a pad at x = 0; both sides record.
    void SetUp() override {
        Floor();
        pad = &Box("Pad", Vec3(0, 0.5f, 0), Vec3(2, 1, 2), true);
        padLog = &pad->object().AddComponent<PhysicsRecorder>();
        player = &Character(Vec3(-4, 0, 0));
        playerLog = &player->object().AddComponent<PhysicsRecorder>();
    }
    // One 0.1-unit stride then one physics step, `n` times.
    void Walk(int n) {
        for (int i = 0; i < n; ++i) {
            player->Move(Vec3(0.1f, -0.05f, 0));
            Steps(1);
        }
    }

    BoxCollider* pad = nullptr;
    PhysicsRecorder* padLog = nullptr;
    CharacterController* player = nullptr;
    PhysicsRecorder* playerLog = nullptr;
};

TEST_F(TriggerTest, WalkingThroughAPadEntersOnceStaysAndExitsOnce) {
    Walk(80);  // x from -4 to +4: in the pad from x = -1.5 to 1.5
    EXPECT_GT(player->transform().position().x, 3.5f);
    EXPECT_EQ(padLog->Transitions(), (std::vector<std::string>{"enter:Player", "exit:Player"}));
    EXPECT_EQ(playerLog->Transitions(), (std::vector<std::string>{"enter:Pad", "exit:Pad"}));
    // About 30 strides inside; stays come on every step after the enter.
    EXPECT_GE(padLog->Count("stay:Player"), 25);
    EXPECT_EQ(padLog->Count("stay:Player"), playerLog->Count("stay:Pad"));
    EXPECT_EQ(padLog->log.front(), "enter:Player");
    EXPECT_EQ(padLog->log.back(), "exit:Player");
    EXPECT_EQ(physics.triggerPairCount(), 0);
}

TEST_F(TriggerTest, PairsWithoutAMoverStaySilentUntilOneMoves) {
    // A plain box sitting in the pad: neither side moves.
    auto& crate = Box("Crate", Vec3(0, 0.5f, 0), Vec3(0.5f));
    auto& crateLog = crate.object().AddComponent<PhysicsRecorder>();
    Steps(3);
    EXPECT_TRUE(crateLog.log.empty());
    // A kinematic body makes the crate a mover: the pair enters.
    auto& body = crate.object().AddComponent<RigidBody>();
    body.isKinematic = true;
    Steps(1);
    EXPECT_EQ(crateLog.log, (std::vector<std::string>{"enter:Pad"}));
    // Once entered, the pair is followed even when nothing moves any more.
    body.SetEnabled(false);
    Steps(2);
    EXPECT_EQ(crateLog.Transitions(), (std::vector<std::string>{"enter:Pad"}));
    EXPECT_EQ(crateLog.Count("stay:Pad"), 2);
    crate.transform().SetPosition(Vec3(10, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(crateLog.Transitions(), (std::vector<std::string>{"enter:Pad", "exit:Pad"}));
}

TEST_F(TriggerTest, ChildOfAMoverCountsAsMoving) {
    SceneObject& cart = Object("Cart", Vec3(5, 0.5f, 0));
    cart.AddComponent<RigidBody>().isKinematic = true;
    SceneObject& load = world.CreateObject("Load", &cart);
    load.AddComponent<SphereCollider>().radius = 0.3f;
    auto& loadLog = load.AddComponent<PhysicsRecorder>();
    Steps(1);
    cart.transform().SetPosition(Vec3(0, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(loadLog.log, (std::vector<std::string>{"enter:Pad"}));
    EXPECT_EQ(padLog->Count("enter:Load"), 1);
}

TEST_F(TriggerTest, AMoverCreepingInAndOutNotifiesWhenTheShapesTouchAndQueriesSeeTheShape) {
    // A kinematic ball crossing the pad's west face (x = -1) two centimetres
    // a step to x = -1.1 and back: in from x = -1.3, out again past it.
    SceneObject& ball = Object("Ball", Vec3(-2.5f, 0.5f, 0));
    ball.AddComponent<RigidBody>().isKinematic = true;
    ball.AddComponent<SphereCollider>().radius = 0.3f;
    auto& ballLog = ball.AddComponent<PhysicsRecorder>();
    float enteredAt = 0, leftAt = 0;
    for (int i = 0; i <= 140; ++i) {
        const float x = -2.5f + 0.02f * float(std::min(i, 140 - i));
        ball.transform().SetPosition(Vec3(x, 0.5f, 0));
        const size_t before = ballLog.Transitions().size();
        Steps(1);
        if (ballLog.Transitions().size() == before) continue;
        (before == 0 ? enteredAt : leftAt) = x;
    }
    EXPECT_EQ(ballLog.Transitions(), (std::vector<std::string>{"enter:Pad", "exit:Pad"}));
    EXPECT_NEAR(enteredAt, -1.3f, 0.021f);
    EXPECT_NEAR(leftAt, -1.3f, 0.021f);
    EXPECT_LT(leftAt, -1.3f);
    // Rays a little beside the ball miss it; one through it hits its surface.
    ball.transform().SetPosition(Vec3(-3, 0.5f, 3));
    Steps(1);
    EXPECT_FALSE(physics.Raycast(Vec3(-3.35f, 0.5f, 0), Vec3(0, 0, 1), 10));
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(-3, 0.5f, 0), Vec3(0, 0, 1), 10, hit));
    EXPECT_EQ(&hit.collider->object(), &ball);
    EXPECT_NEAR(hit.distance, 2.7f, 1e-3f);
    EXPECT_TRUE(physics.OverlapSphere(Vec3(-3, 0.5f, 3.5f), 0.15f).empty());
}

// A touching pair where nothing moves is told it stays on every step, and
// leaves as soon as either shape changes, be it its size or an ancestor's
// pose, though their boxes still overlap: a ball at the pad's corner.
TEST_F(TriggerTest, ARestingPairStaysUntilAShapeOrAnAncestorChanges) {
    SceneObject& cart = Object("Cart", Vec3(1.2f, 0.5f, 1.2f));
    cart.AddComponent<RigidBody>().isKinematic = true;
    SceneObject& ball = world.CreateObject("Ball", &cart);
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.radius = 0.3f;  // reaches 0.017 past the corner at (1, 1)
    auto& ballLog = ball.AddComponent<PhysicsRecorder>();
    Steps(5);
    EXPECT_EQ(ballLog.Transitions(), (std::vector<std::string>{"enter:Pad"}));
    EXPECT_EQ(ballLog.Count("stay:Pad"), 4);
    sphere.radius = 0.25f;
    Steps(1);
    EXPECT_EQ(ballLog.Transitions(), (std::vector<std::string>{"enter:Pad", "exit:Pad"}));
    sphere.radius = 0.3f;
    Steps(2);
    EXPECT_EQ(ballLog.Count("enter:Pad"), 2);
    EXPECT_EQ(ballLog.Count("stay:Pad"), 5);
    cart.transform().SetPosition(Vec3(1.23f, 0.5f, 1.23f));
    Steps(1);
    EXPECT_EQ(ballLog.Count("exit:Pad"), 2);
}

TEST_F(TriggerTest, SolidPairsAndSameObjectPairsNeverNotify) {
    // The player walks into a solid crate: no trigger side, no notification.
    Box("Crate", Vec3(-3, 0.5f, 0), Vec3(1));
    // A trigger on the player's own object never pairs with the controller.
    auto& own = player->object().AddComponent<SphereCollider>();
    own.isTrigger = true;
    own.center = Vec3(0, 1, 0);
    for (int i = 0; i < 10; ++i) {
        player->Move(Vec3(0.1f, -0.05f, 0));
        Steps(1);
    }
    EXPECT_TRUE(playerLog->log.empty()) << playerLog->log.front();
}

TEST_F(TriggerTest, AColliderTurnedIntoATriggerInPlacePairsAtTheNextStep) {
    // A solid crate with the player standing in it pairs with nothing...
    auto& crate = Box("Crate", Vec3(-4, 0.5f, 0), Vec3(1));
    auto& crateLog = crate.object().AddComponent<PhysicsRecorder>();
    Steps(2);
    EXPECT_TRUE(crateLog.log.empty());
    // ...until it becomes a volume, though neither side moves in between.
    crate.isTrigger = true;
    Steps(1);
    EXPECT_EQ(crateLog.log, (std::vector<std::string>{"enter:Player"}));
    EXPECT_EQ(playerLog->log, (std::vector<std::string>{"enter:Crate"}));
    crate.isTrigger = false;
    Steps(1);
    EXPECT_EQ(crateLog.Transitions(), (std::vector<std::string>{"enter:Player", "exit:Player"}));
    EXPECT_EQ(physics.triggerPairCount(), 0);
}

TEST_F(TriggerTest, VolumesOfOnePairGroupPassThroughEachOtherButStillEnterOthers) {
    // Two walkers' volumes of one group cross the pad side by side; a third
    // of another group walks with them.
    player->transform().SetPosition(Vec3(0, 0, 20));
    auto walker = [&](const std::string& name, float z, int group) -> PhysicsRecorder& {
        SceneObject& o = Object(name, Vec3(-4, 0, z));
        o.AddComponent<RigidBody>().isKinematic = true;
        auto& c = o.AddComponent<CapsuleCollider>();
        c.isTrigger = true;
        c.radius = 0.4f;
        c.height = 1.8f;
        c.center = Vec3(0, 0.95f, 0);
        c.pairGroup = group;
        return o.AddComponent<PhysicsRecorder>();
    };
    PhysicsRecorder& a = walker("A", 0.2f, 1);
    PhysicsRecorder& b = walker("B", -0.2f, 1);
    PhysicsRecorder& c = walker("C", 0.5f, 2);
    for (int i = 0; i < 80; ++i) {
        for (PhysicsRecorder* r : {&a, &b, &c})
            r->transform().SetPosition(r->transform().position() + Vec3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(a.Transitions(), (std::vector<std::string>{"enter:C", "enter:Pad", "exit:Pad"}));
    EXPECT_EQ(b.Transitions(), (std::vector<std::string>{"enter:C", "enter:Pad", "exit:Pad"}));
    EXPECT_EQ(padLog->Count("enter:A") + padLog->Count("enter:B"), 2);
    // Leaving the group in place pairs the two at the next step.
    b.object().GetComponent<CapsuleCollider>()->pairGroup = 0;
    Steps(1);
    EXPECT_EQ(a.Transitions().back(), "enter:B");
}

// What each side hears when the pair ends because something stops
// existing for physics, rather than because the two separate.
struct EndCase {
    const char* name;
    void (*act)(World&, Collider& pad, Collider& player);
    std::vector<std::string> padHears;
    std::vector<std::string> playerHears;
};

class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, EndingAnEnteredPairBalancesTheCounters) {
    player->transform().SetPosition(Vec3(0, 0, 0));
    Steps(1);
    ASSERT_EQ(padLog->log, (std::vector<std::string>{"enter:Player"}));
    // Heard from here on, kept outside the recorders (one case destroys one).
    std::vector<std::string> padHeard, playerHeard;
    padLog->mirror = &padHeard;
    playerLog->mirror = &playerHeard;

    GetParam().act(world, *pad, *player);
    // Exits arrive at once, before the next step.
    EXPECT_EQ(TransitionsOf(padHeard), GetParam().padHears);
    EXPECT_EQ(TransitionsOf(playerHeard), GetParam().playerHears);
    Steps(2);
    EXPECT_EQ(TransitionsOf(padHeard), GetParam().padHears) << "nothing more while it is gone";
    EXPECT_EQ(TransitionsOf(playerHeard), GetParam().playerHears);
    EXPECT_EQ(physics.triggerPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerEndTest,
    ::testing::Values(
        // A hidden object runs no hooks: only the other side hears the exit.
        EndCase{"HidePlayer",
                [](World&, Collider&, Collider& p) { p.object().SetActive(false); },
                {"exit:Player"},
                {}},
        EndCase{"HidePad",
                [](World&, Collider& pad, Collider&) { pad.object().SetActive(false); },
                {},
                {"exit:Pad"}},
        // Only the collider is off: its object is still shown and hears it too.
        EndCase{"DisablePadCollider",
                [](World&, Collider& pad, Collider&) { pad.SetEnabled(false); },
                {"exit:Player"},
                {"exit:Pad"}},
        EndCase{"DisableController",
                [](World&, Collider&, Collider& p) { p.SetEnabled(false); },
                {"exit:Player"},
                {"exit:Pad"}},
        // Destruction at the frame's end: the dying object hears nothing.
        EndCase{"DestroyPad",
                [](World& w, Collider& pad, Collider&) {
                    w.Destroy(pad.object());
                    w.Frame(0);
                },
                {},
                {"exit:Pad"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ShowingAgainInsideEntersAtTheNextStep) {
    player->transform().SetPosition(Vec3(0, 0, 0));
    Steps(1);
    pad->object().SetActive(false);
    pad->object().SetActive(true);
    EXPECT_EQ(playerLog->Transitions(), (std::vector<std::string>{"enter:Pad", "exit:Pad"}));
    Steps(1);
    EXPECT_EQ(playerLog->Transitions(),
              (std::vector<std::string>{"enter:Pad", "exit:Pad", "enter:Pad"}));
}

// Hides the object of whatever enters, from inside the enter handler.
struct Bouncer : ComponentOf<Bouncer, Behaviour> {
    static constexpr std::string_view kTypeName = "Bouncer";
    void OnTriggerEnter(Collider& other) override { other.object().SetActive(false); }
};

TEST_F(TriggerTest, HandlersMayHideWhatTheyAreToldAbout) {
    pad->object().AddComponent<Bouncer>();
    auto& other = Character(Vec3(0, 0, 5), "Other");
    auto& otherLog = other.object().AddComponent<PhysicsRecorder>();
    player->transform().SetPosition(Vec3(0, 0, 0));
    other.transform().SetPosition(Vec3(0, 0, 0.5f));
    Steps(1);
    // The pad heard both enters and both exits; each player, hidden by the
    // pad's first handler of its pair, heard at most its own enter.
    EXPECT_EQ(padLog->Count("enter:Player"), padLog->Count("exit:Player"));
    EXPECT_EQ(padLog->Count("enter:Other"), padLog->Count("exit:Other"));
    EXPECT_EQ(padLog->Count("enter:Player") + padLog->Count("enter:Other"), 2);
    EXPECT_FALSE(player->object().activeSelf());
    EXPECT_FALSE(other.object().activeSelf());
    EXPECT_EQ(playerLog->Count("exit:Pad"), 0);
    EXPECT_EQ(otherLog.Count("exit:Pad"), 0);
    EXPECT_EQ(physics.triggerPairCount(), 0);
    Steps(2);
    EXPECT_EQ(padLog->Count("enter:Player"), 1);
}

TEST_F(TriggerTest, ExitsComeBeforeEntersInOneStep) {
    // Two pads side by side; one stride leaves the first and enters the second.
    pad->transform().SetPosition(Vec3(-3, 0.5f, 0));
    Box("Pad2", Vec3(-0.4f, 0.5f, 0), Vec3(2, 1, 2), true);
    player->transform().SetPosition(Vec3(-3, 0, 0));
    Steps(1);
    player->transform().SetPosition(Vec3(0.5f, 0, 0));
    Steps(1);
    EXPECT_EQ(playerLog->Transitions(),
              (std::vector<std::string>{"enter:Pad", "exit:Pad", "enter:Pad2"}));
}

// Notes which of its object's volumes each notification came through.
struct VolumeWitness : ComponentOf<VolumeWitness, Behaviour> {
    static constexpr std::string_view kTypeName = "VolumeWitness";
    std::vector<std::string> log;
    static std::string Side(const Collider& volume) {
        return static_cast<const BoxCollider&>(volume).center.x > 1.f ? "east" : "west";
    }
    void OnVolumeEnter(Collider& volume, Collider&) override {
        log.push_back("enter:" + Side(volume));
    }
    void OnVolumeExit(Collider& volume, Collider&) override {
        log.push_back("exit:" + Side(volume));
    }
};

TEST_F(TriggerTest, AnObjectWithTwoVolumesIsToldWhichOneFired) {
    // The pad's object gets a second volume east of the first; the player
    // walks west to east through both.
    auto& east = pad->object().AddComponent<BoxCollider>();
    east.isTrigger = true;
    east.size = Vec3(2, 1, 2);
    east.center = Vec3(2, 0, 0);
    auto& witness = pad->object().AddComponent<VolumeWitness>();
    Walk(80);
    EXPECT_EQ(witness.log,
              (std::vector<std::string>{"enter:west", "enter:east", "exit:west", "exit:east"}));
    // The one-argument form still hears every pair.
    EXPECT_EQ(padLog->Transitions(), (std::vector<std::string>{"enter:Player", "enter:Player",
                                                               "exit:Player", "exit:Player"}));
}

// Counts exits into a list that outlives the world.
struct ExitWitness : ComponentOf<ExitWitness, Behaviour> {
    static constexpr std::string_view kTypeName = "ExitWitness";
    std::vector<std::string>* heard = nullptr;
    void OnTriggerExit(Collider& other) override { heard->push_back(other.object().name()); }
};

TEST(TriggerTeardownTest, ClosingTheWorldSendsNothing) {
    std::vector<std::string> heard;
    {
        HeadlessHost host(1, Clock::kPhysicsStep);
        World& world = host.world();
        auto& pad = world.CreateObject("Pad").AddComponent<BoxCollider>();
        pad.isTrigger = true;
        pad.object().AddComponent<ExitWitness>().heard = &heard;
        auto& body = world.CreateObject("Body").AddComponent<SphereCollider>();
        body.object().AddComponent<RigidBody>().isKinematic = true;
        body.object().AddComponent<ExitWitness>().heard = &heard;
        host.StepFrames(1);
        ASSERT_EQ(PhysicsWorld::Of(world).triggerPairCount(), 1);
    }
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace engine::test
