/*
 * Checks rays, overlap queries and the bounding boxes of colliders, mostly in a world whose floor
 * has its own tag and layer. Queries are expected to reflect an object's current transform and
 * fields even when no physics step has run since they changed. Layer masks and a trigger option
 * narrow what a query returns. The later tests cover the arithmetic beneath this: a capsule's
 * world centre, and the box type's overlap, growth, clamping and random points.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"
#include "platform/core/random.h"

namespace engine::test {
namespace {

// Differs from layer 0, where the other test objects stay, so that a mask can select the floor or
// leave it out.
constexpr int kFloorLayer = 3;

class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        floor = &Floor();
        floor->object().SetTag("AdTrigger");
        floor->object().SetLayer(kFloorLayer);
    }
    BoxCollider* floor = nullptr;
};

TEST_F(QueryTest, ADownwardRayFindsTheTaggedFloor) {
    auto& player = Character(Vec3(2, 0, 1));
    // Half a unit up is within the character's capsule and 0.5 above the floor. The ray must
    // therefore leave the capsule without reporting it, and find the floor well inside its range
    // of 2.
    const Vec3 origin = player.transform().position() + Vec3(0, 0.5f, 0);  // inside the capsule
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(origin, -player.transform().up(), 2.f, hit));
    EXPECT_EQ(hit.collider, floor) << "the character the ray starts in is not hit";
    EXPECT_TRUE(hit.CompareTag("AdTrigger"));
    EXPECT_FALSE(hit.CompareTag("Player"));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
}

TEST_F(QueryTest, RaysRespectRangeLayersAndTriggers) {
    Box("Pad", Vec3(0, 0.05f, 0), Vec3(2, 0.1f, 2), true);
    const Vec3 above(0, 3, 0), down(0, -1, 0);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(above, down, 10, hit));
    EXPECT_EQ(hit.collider->object().name(), "Pad") << "triggers are hit by default";
    // With triggers ignored, the same ray passes through the pad, whose top is at 0.1, and reaches
    // the floor at 0.
    ASSERT_TRUE(physics.Raycast(above, down, 10, hit, PhysicsWorld::kAllLayers,
                                PhysicsWorld::Triggers::Ignore));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_FALSE(physics.Raycast(above, down, 2.5f)) << "the pad's top is 2.9 away";
    // The mask has each bit set except 3 and 0, so it still covers many layers, but none with an
    // object under the ray.
    EXPECT_FALSE(physics.Raycast(above, down, 10, ~(1u << kFloorLayer) & ~1u))
        << "neither the pad's layer 0 nor the floor's layer selected";
    // The pad is nearer but on layer 0, so the layer must be filtered before the closest hit is
    // chosen.
    ASSERT_TRUE(physics.Raycast(above, down, 10, hit, 1u << kFloorLayer));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_FALSE(physics.Raycast(above, Vec3(0, 1, 0), 10)) << "nothing above";
}

TEST_F(QueryTest, QueriesSeeMovesMadeSinceTheLastStep) {
    auto& crate = Box("Crate", Vec3(20, 0.5f, 0), Vec3(1));
    // One step lets the physics side take in the crate at x = 20. The move below is then a real
    // change, with no further step before the ray.
    Steps(1);
    crate.transform().SetPosition(Vec3(0, 0.5f, 0));
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.collider, &crate);
    // The crate's top is at 0.5 + 0.5 = 1, so a ray from 5 travels 4. With a height of 3 the top
    // is at 2 and the distance 3; doubling the y scale puts it at 3.5 and leaves 1.5.
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    // A field change re-shapes it too.
    crate.size = Vec3(1, 3, 1);
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
    // So does the object's scale.
    crate.transform().SetLocalScale(Vec3(1, 2, 1));
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(QueryTest, OverlapQueriesFindTheShapesTheyTouch) {
    auto& ball = Object("Ball", Vec3(5, 1, 0)).AddComponent<SphereCollider>();
    ball.radius = 0.5f;
    auto& pad = Box("Pad", Vec3(-5, 0.5f, 0), Vec3(2, 1, 2), true);
    // Sorts the names so that the checks do not depend on the order in which a query returns its
    // colliders.
    auto names = [](std::vector<Collider*> found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    // The centres are 0.8 apart and the radii sum to 0.9, so the spheres overlap. In the next line
    // they are 1.1 apart and do not.
    EXPECT_EQ(names(physics.OverlapSphere(Vec3(5, 1.8f, 0), 0.4f)), Names{"Ball"});
    EXPECT_EQ(names(physics.OverlapSphere(Vec3(5, 2.1f, 0), 0.4f)), Names{});
    EXPECT_EQ(names(physics.OverlapBox(Vec3(-5, 0.5f, 0), Vec3(0.1f))), Names{"Pad"});
    // The extra parentheses keep the macro from splitting its arguments at the comma between the
    // names.
    EXPECT_EQ(names(physics.OverlapBox(Vec3(-5, 0, 0), Vec3(0.1f))), (Names{"Floor", "Pad"}));
    EXPECT_EQ(names(physics.OverlapBox(Vec3(-5, 0, 0), Vec3(0.1f), kIdentityQuat,
                                       PhysicsWorld::kAllLayers, PhysicsWorld::Triggers::Ignore)),
              Names{"Floor"});
    // The pad's bounds start at y = 0, exactly the floor's top, so the floor is found by mere
    // touching.
    EXPECT_EQ(names(physics.OverlapBounds(pad.bounds())), (Names{"Floor", "Pad"}));
    EXPECT_EQ(names(physics.OverlapBounds(ball.bounds(), ~(1u << kFloorLayer))), Names{"Ball"});
}

TEST_F(QueryTest, ColliderBoundsFollowTheTransform) {
    auto& box = Box("Box", Vec3(1, 2, 3), Vec3(2, 1, 4));
    box.center = Vec3(0, 0.5f, 0);
    EXPECT_EQ(box.bounds().center, Vec3(1, 2.5f, 3));
    EXPECT_EQ(box.bounds().size(), Vec3(2, 1, 4));
    // Turned a quarter about y: x and z swap; scale doubles everything.
    box.transform().SetEulerAngles(Vec3(0, 90, 0));
    box.transform().SetLocalScale(Vec3(2));
    const Bounds b = box.bounds();
    // Scaling makes the box 4 by 2 by 8, and the quarter turn then swaps x and z to give 8 by 2 by
    // 4.
    EXPECT_NEAR(b.size().x, 8.f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.f, 1e-4f);
    EXPECT_NEAR(b.size().z, 4.f, 1e-4f);
    // The local offset of 0.5 doubles to 1 and is added to the position's y of 2.
    EXPECT_NEAR(b.center.y, 3.f, 1e-4f) << "the centre offset is scaled as well";
    // A child's collider follows its parent.
    SceneObject& child = world.CreateObject("Child", &box.object());
    auto& capsule = child.AddComponent<CapsuleCollider>();
    capsule.direction = CapsuleCollider::Direction::Z;
    capsule.radius = 0.25f;
    capsule.height = 2;
    // Local z turned to world x, scaled by 2: 4 long and 1 wide.
    const Bounds c = capsule.bounds();
    EXPECT_NEAR(c.size().x, 4.f, 1e-4f);
    EXPECT_NEAR(c.size().y, 1.f, 1e-4f);
    EXPECT_NEAR(c.size().z, 1.f, 1e-4f);
    // The rounded end is centred 1.5 along the axis with radius 0.5. A point at 1.9 is 0.4 from
    // that centre and inside; moved 0.45 sideways it is about 0.6 away and outside, yet still
    // within the box's half width of 0.5.
    EXPECT_TRUE(capsule.ContainsPoint(c.center + Vec3(1.9f, 0, 0)));
    EXPECT_FALSE(capsule.ContainsPoint(c.center + Vec3(1.9f, 0.45f, 0))) << "past the round cap";
    EXPECT_TRUE(c.Contains(c.center + Vec3(1.9f, 0.45f, 0))) << "but inside the bounds";
}

// A root collider's centre is worked out without its object's matrix; it
// must land exactly where the matrix puts it, or moved walkers would drift
// from where queries and drawing see them.
TEST_F(QueryTest, ARootCollidersCentreIsExactlyWhereItsMatrixPutsIt) {
    struct Pose {
        Vec3 position, euler, scale, center;
    };
    // The poses go from no transform through a plain turn to a general rotation with uneven scale,
    // a pitch close to straight down or up with mirrored axes, and a scale of zero on one axis.
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}},
        {{-12.37f, 0.02f, -31.9f}, {0, 137.3f, 0}, {1, 1, 1}, {0, 1, 0}},
        {{3.1f, -0.7f, 8.25f}, {21.f, -73.4f, 11.9f}, {1.3f, 0.8f, 2.2f}, {0.31f, -1.7f, 0.05f}},
        {{1e3f, 2e-3f, -7e2f}, {-89.9f, 45.f, 179.f}, {-1.f, 2.f, -0.5f}, {-2.5f, 0.3f, 4.f}},
        {{0.1f, 0.2f, 0.3f}, {0, -0.001f, 0}, {0, 1, 3}, {1, 1, 1}},
    };
    for (const Pose& pose : poses) {
        SceneObject& o = Object("Walker", pose.position);
        o.transform().SetEulerAngles(pose.euler);
        o.transform().SetLocalScale(pose.scale);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.center = pose.center;
        // Taken before the transform is marked dirty, because this is the reference value that
        // goes through the matrix.
        const Vec3 expected = o.transform().TransformPoint(pose.center);
        o.transform().MarkDirty();  // the collider reads a pose whose matrix nobody built
        const Vec3 at = capsule.WorldGeometry().position;
        // No tolerance is given, so both routes must round alike. Reordering the arithmetic in
        // either one can break this even when it is mathematically equal.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(at[i], expected[i]) << "axis " << i << " of the pose at " << pose.position.x;
    }
}

struct BoundsCase {
    Bounds a, b;
    bool overlap;
};

class BoundsOverlapTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsOverlapTest, OverlapIsSymmetricAndCountsTouching) {
    // Asked in both directions, since a test that only looked for one box's corners inside the
    // other would miss containment one way round.
    EXPECT_EQ(GetParam().a.Intersects(GetParam().b), GetParam().overlap);
    EXPECT_EQ(GetParam().b.Intersects(GetParam().a), GetParam().overlap);
}

// Boxes are given by centre and full size. The first spans -1 to 1 in x, so a neighbour starting
// at 0.5 overlaps, one starting at exactly 1 touches and counts, and one starting at 1.1 does not.
// The last pair has one box wholly inside the other, with no faces crossing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsOverlapTest,
    ::testing::Values(BoundsCase{Bounds(Vec3(0), Vec3(2)), Bounds(Vec3(1.5f, 0, 0), Vec3(2)), true},
                      BoundsCase{Bounds(Vec3(0), Vec3(2)), Bounds(Vec3(2, 0, 0), Vec3(2)), true},
                      BoundsCase{Bounds(Vec3(0), Vec3(2)), Bounds(Vec3(2.1f, 0, 0), Vec3(2)),
                                 false},
                      BoundsCase{Bounds(Vec3(0), Vec3(2)), Bounds(Vec3(0, 0, -3), Vec3(2)), false},
                      BoundsCase{Bounds(Vec3(0), Vec3(10)), Bounds(Vec3(1), Vec3(1)), true}));

TEST(BoundsTest, RandomPointsStayInsideAndRepeatWithTheSeed) {
    const Bounds area = Bounds::FromMinMax(Vec3(-1, 0, 2), Vec3(3, 0.5f, 8));
    GameRandom().Seed(7);
    // The points come from the shared game generator, so seeding it fixes the sequence. Nothing
    // else may draw from it between the seed and the loop, or the second run below would not
    // match.
    std::vector<Vec3> first;
    for (int i = 0; i < 200; ++i) {
        first.push_back(area.RandomPoint());
        ASSERT_TRUE(area.Contains(first.back())) << i;
    }
    // The spread covers the box, not a corner of it.
    const auto [minX, maxX] = std::minmax_element(
        first.begin(), first.end(), [](const Vec3& a, const Vec3& b) { return a.x < b.x; });
    // The box is 4 wide in x, so these limits ask for at least one point in the outer eighth at
    // either end.
    EXPECT_LT(minX->x, -0.5f);
    EXPECT_GT(maxX->x, 2.5f);
    GameRandom().Seed(7);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(area.RandomPoint(), first[i]);
}

TEST(BoundsTest, EncapsulateAndClosestPoint) {
    Bounds b(Vec3(0), Vec3(2));
    // Growing to take in a point moves only the sides that fall short: x goes from 1 to 3, and the
    // rest stays.
    b.Encapsulate(Vec3(3, 0, 0));
    EXPECT_EQ(b.min(), Vec3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vec3(3, 1, 1));
    // The added box spans y = 4 to 6, so the top rises to 6 and the space between is enclosed too.
    b.Encapsulate(Bounds(Vec3(0, 5, 0), Vec3(2)));
    EXPECT_EQ(b.max().y, 6.f);
    // Each axis is clamped separately: 10 comes down to 3, 0 is already inside, and -10 comes up
    // to -1. A point inside the box is returned unchanged.
    EXPECT_EQ(b.ClosestPoint(Vec3(10, 0, -10)), Vec3(3, 0, -1));
    EXPECT_EQ(b.ClosestPoint(Vec3(0.5f)), Vec3(0.5f));
}

}  // namespace
}  // namespace engine::test
