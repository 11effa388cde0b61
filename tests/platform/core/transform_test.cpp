/*
 * Checks the rotation math and the scene object tree against poses worked out by hand. The
 * MathConventions tests need no world: they fix the axis signs, the Euler order and the exact
 * contract of the RotateTowards functions. The TransformTest cases build small parent and child
 * trees in a headless world, move them, and read back poses, versions, lookups and cloned
 * references. No frame is stepped in these tests, so a change to a transform or a parent has to
 * show at the very next read.
 */
#include <gtest/gtest.h>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathConventions, YawPitchRollFollowTheEngineAxes) {
    // Positive yaw turns +z toward +x; positive pitch tips +z down; positive roll turns +x toward
    // +y.
    ExpectNear(QuatFromEuler({0, 90, 0}) * kForward, {1, 0, 0});
    ExpectNear(QuatFromEuler({90, 0, 0}) * kForward, {0, -1, 0});
    ExpectNear(QuatFromEuler({0, 0, 90}) * kRight, {0, 1, 0});
    // Roll applies first, then pitch, then yaw.
    const Quat q = QuatFromEuler({30, 45, 60});
    // The rightmost factor acts on a vector first, so this product rolls, then pitches, then yaws.
    const Quat manual =
        QuatFromEuler({0, 45, 0}) * QuatFromEuler({30, 0, 0}) * QuatFromEuler({0, 0, 60});
    EXPECT_LT(AngleBetween(q, manual), 1e-3f);
}

TEST(MathConventions, RotateTowardsTellsHowFarItTurned) {
    struct Case {
        Vec3 from, to;
        float maxDegrees;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 5, 0}, 10},       // reaches the target
        {{0, 0, 0}, {0, 90, 0}, 10},      // held to the step
        {{0, 30, 0}, {0, 30, 0}, 10},     // already there
        {{10, 200, 0}, {0, -60, 5}, 45},  // held, across the wrap
    };
    for (const Case& c : cases) {
        const Quat from = QuatFromEuler(c.from), to = QuatFromEuler(c.to);
        // An angle is not negative, so -1 exposes a call that leaves the output unwritten.
        float turned = -1;
        const Quat q = RotateTowards(from, to, c.maxDegrees, turned);
        const Quat plain = RotateTowards(from, to, c.maxDegrees);
        // Compared exactly, not within a tolerance: asking for the turned angle must not alter the
        // step by even one bit.
        EXPECT_TRUE(q == plain) << c.to.y;
        EXPECT_EQ(turned, AngleBetween(from, q)) << c.to.y;
        EXPECT_LE(turned, c.maxDegrees + 1e-3f) << c.to.y;
        // Beyond a least turn: the same step, or none when it turns less.
        for (float least : {0.f, 1e-3f, turned * 0.5f, turned, c.maxDegrees - 1e-3f}) {
            // The negated identity is the same rotation as the identity but has other components.
            // The exact comparison below can therefore tell a step left alone from one overwritten
            // with the identity.
            Quat step = kIdentityQuat * -1.f;
            const bool beyond = RotateTowardsBeyond(from, to, c.maxDegrees, least, step);
            // The limit is strict: when least equals turned, the answer is false and step must
            // stay as it was.
            EXPECT_EQ(beyond, turned > least) << c.to.y << " least " << least;
            EXPECT_TRUE(beyond ? step == q : step == kIdentityQuat * -1.f) << c.to.y;
        }
    }
}

TEST(MathConventions, EulerRoundTripsIntoZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-10, 350, 5}, {80, -90, 0}, {0, 180, 0}};
    for (const Vec3& e : cases) {
        const Vec3 back = EulerFromQuat(QuatFromEuler(e));
        // Several Euler triples can describe one rotation, so the angles that come back are
        // compared as rotations, not number by number.
        EXPECT_LT(AngleBetween(QuatFromEuler(back), QuatFromEuler(e)), 1e-2f) << e.x << "," << e.y;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            // The range is half open: a full turn has to come back as 0, not as 360.
            EXPECT_LT(back[i], 360.f);
        }
    }
    ExpectNear(EulerFromQuat(QuatFromEuler({-10, 350, 5})), {350, 350, 5}, 1e-2f);
}

TEST(MathConventions, JoystickHeadingIsAtan2OfHorizontalOverVertical) {
    const float h = 1, v = 0;  // stick pushed right
    // The horizontal axis goes first because yaw 0 faces +z and grows toward +x. Here atan2(1, 0)
    // gives 90 degrees, which faces +x.
    const float yaw = glm::degrees(std::atan2(h, v));
    ExpectNear(QuatFromEuler({0, yaw, 0}) * kForward, {1, 0, 0});
}

class TransformTest : public ::testing::Test {
protected:
    // The host must stay above world, since members are initialised in the order they are declared
    // and world is bound from it. Each test gets a fresh fixture and so an empty world of its own.
    HeadlessHost host;
    World& world = host.world();
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    SceneObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    SceneObject& child = world.CreateObject("Child", &parent);
    // The parent's scale acts first, then its rotation, then its position: (0,0,1) doubles to
    // (0,0,2), yaw 90 turns it to (2,0,0), and adding (10,0,0) gives (12,0,0).
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is only rotated and keeps its length, while a vector also takes the scale and
    // comes out as 2.
    ExpectNear(parent.transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.transform().TransformVector({0, 0, 1}), {2, 0, 0});

    // A world position is converted into the parent's space: the offset (0,5,0) is unaffected by
    // yaw and is halved by the scale of 2.
    child.transform().SetPosition({10, 5, 0});
    ExpectNear(child.transform().localPosition(), {0, 2.5f, 0});
}

// World poses are cached and marked stale lazily; whatever was or was not
// read in between, a read gives the pose of the moves so far, and a pose
// that moved (itself or by an ancestor) shows a new version.
TEST_F(TransformTest, CachedWorldPosesFollowEveryMoveWhateverWasReadBetween) {
    SceneObject& root = world.CreateObject("Root");
    SceneObject& joint = world.CreateObject("Joint", &root);
    SceneObject& hand = world.CreateObject("Hand", &joint);
    joint.transform().SetLocalPosition({0, 1, 0});
    hand.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(hand.transform().position(), {0, 1, 1});

    root.transform().SetLocalPosition({5, 0, 0});
    // Only the joint is read, so the hand stays stale below it...
    ExpectNear(joint.transform().position(), {5, 1, 0});
    // ...while the joint moves again and the root once more.
    joint.transform().SetLocalPosition({0, 2, 0});
    root.transform().SetLocalPosition({6, 0, 0});
    ExpectNear(hand.transform().position(), {6, 2, 1});
    ExpectNear(joint.transform().position(), {6, 2, 0});

    // Read all, then move a parent read only through its child.
    uint64_t seen = hand.transform().version();
    // The yaw swings the hand's offset from (0,0,1) to (1,0,0), which takes it from (6,2,1) to
    // (7,2,0).
    joint.transform().SetLocalEulerAngles({0, 90, 0});
    // The version is asked for before the position, so version() itself has to account for moves
    // that no one has read yet.
    EXPECT_NE(hand.transform().version(), seen);
    ExpectNear(hand.transform().position(), {7, 2, 0});
    seen = hand.transform().version();
    root.transform().SetLocalPosition({0, 0, 0});
    EXPECT_NE(hand.transform().version(), seen);
    ExpectNear(hand.transform().position(), {1, 2, 0});

    // A child taken over by a parent whose children were never read.
    SceneObject& other = world.CreateObject("Other");
    other.transform().SetLocalPosition({0, 0, 10});
    ExpectNear(other.transform().position(), {0, 0, 10});
    // With false the local position (0,0,1) is kept, so the hand jumps to one unit beyond its new
    // parent.
    hand.SetParent(&other, false);
    ExpectNear(hand.transform().position(), {0, 0, 11});
    other.transform().SetLocalPosition({0, 0, 20});
    ExpectNear(hand.transform().position(), {0, 0, 21});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    SceneObject& a = world.CreateObject("A");
    a.transform().SetLocalPosition({5, 0, 0});
    a.transform().SetLocalEulerAngles({0, 90, 0});
    SceneObject& item = world.CreateObject("Item");
    item.transform().SetLocalPosition({5, 1, 2});

    item.SetParent(&a, true);
    ExpectNear(item.transform().position(), {5, 1, 2});
    EXPECT_EQ(item.parent(), &a);
    EXPECT_EQ(&a.transform().GetChild(0), &item.transform());

    // The local position under A was (-2,1,0); with false it is kept and, with no parent, becomes
    // the world position.
    item.SetParent(nullptr, false);
    ExpectNear(item.transform().position(), item.transform().localPosition());
    EXPECT_EQ(world.activeScene().Find("Item"), &item);
}

TEST_F(TransformTest, LookAtTurnsForwardTowardTheTarget) {
    SceneObject& o = world.CreateObject("Eye");
    o.transform().SetPosition({1, 0, 1});
    // The argument is a point, not a direction: seen from (1,0,1) the target lies at (0,0,-5),
    // straight along -z.
    o.transform().LookAt({1, 0, -4});
    ExpectNear(o.transform().forward(), {0, 0, -1});
    ExpectNear(o.transform().up(), {0, 1, 0});
}

TEST_F(TransformTest, LookupsByNamePathAndTagSeeOnlyWhatTheyShould) {
    SceneObject& root = world.CreateObject("Terminal");
    SceneObject& desk = world.CreateObject("Desk", &root);
    SceneObject& tray = world.CreateObject("Tray", &desk);
    tray.SetTag("Money");
    EXPECT_EQ(world.FindByPath("Terminal/Desk/Tray"), &tray);
    // A path given to FindChild is relative and leaves out the object's own name, whereas
    // FindByPath starts at the root's name.
    EXPECT_EQ(root.FindChild("Desk/Tray"), &tray);
    EXPECT_EQ(tray.path(), "Terminal/Desk/Tray");
    EXPECT_EQ(world.FindWithTag("Money"), &tray);
    // Hiding the desk hides the tray through its ancestor only; the tray's own flag stays set, as
    // the last check shows.
    desk.SetActive(false);
    EXPECT_EQ(world.Find("Tray"), nullptr) << "name lookup sees active objects only";
    EXPECT_EQ(world.FindWithTag("Money"), nullptr);
    EXPECT_EQ(world.FindByPath("Terminal/Desk/Tray"), &tray) << "path lookup sees hidden ones";
    EXPECT_FALSE(tray.activeInHierarchy());
    EXPECT_TRUE(tray.activeSelf());
}

struct Follow : ComponentOf<Follow, Behaviour> {
    static constexpr std::string_view kTypeName = "Follow";
    SceneObject* target = nullptr;
    // Shows the pointer to a visitor, so code that knows nothing of Follow can reach it. The
    // cloning test below relies on this to have target repointed.
    void VisitReferences(ReferenceVisitor& v) override { v.Visit(target); }
};

TEST_F(TransformTest, ClonedTreesPointIntoThemselves) {
    // The template is built outside the world and owned by tpl; wheel and f are references into
    // that tree and are valid only as long as it lives.
    auto tpl = std::make_unique<SceneObject>("Car");
    SceneObject& wheel = tpl->AddChild(std::make_unique<SceneObject>("Wheel"));
    wheel.transform().SetLocalPosition({1, 0, 0});
    Follow& f = tpl->AddComponent<Follow>();
    f.target = &wheel;
    SceneObject outside("Outside");
    Follow& g = wheel.AddComponent<Follow>();
    g.target = &outside;

    SceneObject& car = world.Instantiate(*tpl, Vec3(0, 0, 10), kIdentityQuat);
    SceneObject* clonedWheel = car.FindChild("Wheel");
    ASSERT_NE(clonedWheel, nullptr);
    EXPECT_EQ(car.GetComponent<Follow>()->target, clonedWheel);
    EXPECT_EQ(clonedWheel->GetComponent<Follow>()->target, &outside) << "outside refs stay";
    // The clone's root is placed at (0,0,10) and the wheel keeps its local offset (1,0,0).
    ExpectNear(clonedWheel->transform().position(), {1, 0, 10});
}

}  // namespace
}  // namespace engine
