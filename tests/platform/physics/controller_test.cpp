/*
 * Drives a capsule character with explicit moves against boxes and checks where it stops, which
 * flags it returns and which contacts it reports. Each test starts from a character that has
 * already been settled on a floor, and most strides include a small downward part so that the
 * ground contact is renewed. Stopping distances allow for a thin skin kept between the capsule and
 * solids. Contacts reach a recorder on the same object during the move, so tests that count them
 * clear the record first.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::test {
namespace {

class ControllerTest : public PhysicsTest {
protected:
    // The recorder is attached before the settling move, so its hits may already contain the floor
    // when a test begins.
    void SetUp() override {
        floor = &Floor();
        player = &Character(Vec3(0, 0, 0));
        log = &player->object().AddComponent<PhysicsRecorder>();
        player->Move(Vec3(0, -0.1f, 0));  // settle onto the floor
    }
    Vec3 feet() const { return player->transform().position(); }

    BoxCollider* floor = nullptr;
    CharacterController* player = nullptr;
    PhysicsRecorder* log = nullptr;
};

TEST_F(ControllerTest, RestsOnTheFloorASkinAbove) {
    EXPECT_TRUE(player->isGrounded());
    // Equality, not a bit test: resting must not also report a side contact.
    EXPECT_EQ(player->collisionFlags(), CharacterController::kBelow);
    // The capsule's bottom stays a skin's width above the floor's top.
    const float bottom = player->bounds().min().y;
    EXPECT_NEAR(bottom, player->skinWidth, 0.02f);
    // Falling further changes nothing.
    const Vec3 before = feet();
    // The drop of 3 is more than the floor's thickness of 1, so a move that checked only its end
    // point would come out underneath.
    player->Move(Vec3(0, -3, 0));
    EXPECT_NEAR(feet().y, before.y, 1e-3f);
}

TEST_F(ControllerTest, AWallStopsTheMoveAndIsReported) {
    auto& wall = Box("Wall", Vec3(3, 1, 0), Vec3(1, 2, 10));  // face at x = 2.5
    log->hits.clear();
    int flags = 0;
    // The strides add up to 8 units, far beyond the wall. The flags are overwritten each time, so
    // they describe the last move, made while already pressed against it.
    for (int i = 0; i < 40; ++i) flags = player->Move(Vec3(0.2f, -0.1f, 0));
    // Stopped one radius and one skin short of the face, still on the floor.
    EXPECT_NEAR(player->bounds().max().x, 2.5f - player->skinWidth, 0.02f);
    EXPECT_TRUE(flags & CharacterController::kSides);
    EXPECT_TRUE(player->isGrounded());
    // The wall was reported (the floor too, from the downward legs).
    const ControllerHit* hit = nullptr;
    // The record spans 40 moves, and this keeps the latest wall contact. The pointer refers into
    // the record, so no further move may be made while it is in use.
    for (auto& h : log->hits)
        if (h.collider == &wall) hit = &h;
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->controller, player);
    EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 2.5f, 0.02f);
    // The stride slants down, and its own direction would have x of about 0.89. A value of 1 shows
    // that the sideways leg is swept apart from the downward one.
    EXPECT_NEAR(hit->moveDirection.x, 1.f, 1e-3f);
}

TEST_F(ControllerTest, SlidesAlongAWallItMeetsAtAnAngle) {
    Box("Wall", Vec3(3, 1, 0), Vec3(1, 2, 20));
    for (int i = 0; i < 40; ++i) player->Move(Vec3(0.2f, -0.1f, 0.1f));
    EXPECT_NEAR(player->bounds().max().x, 2.5f - player->skinWidth, 0.02f);
    // Forty strides of 0.1 give 4 along z, well within the wall, which reaches to z = 10.
    EXPECT_NEAR(feet().z, 4.f, 0.05f) << "the sideways part of each stride is kept";
}

TEST_F(ControllerTest, EachColliderIsReportedOncePerMove) {
    auto& wall = Box("Wall", Vec3(1.5f, 1, 0), Vec3(1, 2, 10));
    log->hits.clear();
    player->Move(Vec3(2, -0.1f, 0));  // several slide legs against the same wall
    int wallHits = 0, floorHits = 0;
    for (auto& h : log->hits) {
        // Each comparison adds 0 or 1, so the sums are contact counts.
        wallHits += h.collider == &wall;
        floorHits += h.collider == floor;
    }
    EXPECT_EQ(wallHits, 1);
    EXPECT_EQ(floorHits, 1);
}

TEST_F(ControllerTest, TriggersDoNotBlock) {
    Box("Area", Vec3(2, 1, 0), Vec3(1, 2, 10), true);
    for (int i = 0; i < 20; ++i) player->Move(Vec3(0.25f, -0.1f, 0));
    // The area covers x = 1.5 to 2.5, and 20 strides of 0.25 end at 5, beyond it. Any hindrance on
    // the way would leave the character short.
    EXPECT_NEAR(feet().x, 5.f, 1e-3f);
    for (auto& h : log->hits) EXPECT_EQ(h.collider, floor);
}

// A ledge height and whether the character should get onto it. The fixture leaves the step offset
// at the component's default, which these cases place from 0.25 up to below 0.45.
struct StepCase {
    float ledge;
    bool climbs;
};

class StepTest : public ControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, LedgesUpToTheStepOffsetAreClimbed) {
    const float h = GetParam().ledge;
    Box("Ledge", Vec3(3, h * 0.5f, 0), Vec3(2, h, 10));  // from x = 2
    // Three units of travel would end at x = 3, on top of a ledge that runs from 2 to 4. A blocked
    // capsule of radius 0.5 stops with its centre near 1.5, so the two outcomes are well apart.
    for (int i = 0; i < 30; ++i) player->Move(Vec3(0.1f, -0.1f, 0));
    if (GetParam().climbs) {
        EXPECT_GT(feet().x, 2.5f);
        EXPECT_NEAR(player->bounds().min().y, h + player->skinWidth, 0.03f);
    } else {
        EXPECT_LT(feet().x, 1.6f) << "held at the edge";
        EXPECT_NEAR(player->bounds().min().y, player->skinWidth, 0.03f);
    }
}

INSTANTIATE_TEST_SUITE_P(Ledges, StepTest,
                         ::testing::Values(StepCase{0.2f, true}, StepCase{0.25f, true},
                                           StepCase{0.45f, false}, StepCase{1.f, false}));

TEST_F(ControllerTest, ADisabledControllerMovesNothing) {
    player->SetEnabled(false);
    const Vec3 before = feet();
    EXPECT_EQ(player->Move(Vec3(5, 0, 0)), CharacterController::kNone);
    // Compared exactly, because a disabled controller must not write the position at all, not even
    // with a skin correction.
    EXPECT_EQ(feet(), before);
    player->SetEnabled(true);
    player->Move(Vec3(1, -0.1f, 0));
    EXPECT_NEAR(feet().x, before.x + 1, 1e-3f);
}

TEST_F(ControllerTest, StartingInsideASolidPushesOut) {
    // A crate appears overlapping the capsule's side.
    Box("Crate", Vec3(0.8f, 1, 0), Vec3(1, 2, 1));
    // The crate's face is at x = 0.3 and the capsule reaches 0.5, an overlap of 0.2. The move asks
    // only for downward motion, so the sideways shift comes from resolving the overlap.
    player->Move(Vec3(0, -0.1f, 0));
    EXPECT_LE(player->bounds().max().x, 0.3f + 1e-3f);
    EXPECT_TRUE(player->isGrounded());
}

TEST_F(ControllerTest, MoveAgainEndsAsASecondMoveDoes) {
    // A crate overlapping the start makes the first move push out.
    struct Case {
        Vec3 first, second;
        bool crate;
    };
    const Case cases[] = {
        {Vec3(0), Vec3(0, -0.5f, 0), false},           // standing: the first changes nothing
        {Vec3(0.2f, 0, 0), Vec3(0, -0.5f, 0), false},  // walking
        {Vec3(0), Vec3(0.3f, -0.2f, 0.1f), false},     // standing, then walking
        {Vec3(0), Vec3(0, -0.5f, 0), true},            // pushed out first
    };
    const Vec3 start = feet();
    for (const Case& c : cases) {
        struct End {
            Vec3 feet;
            int flags;
            size_t hits;
        } ends[2];
        // The first pass ends with an ordinary move and the second with the repeat call; nothing
        // else differs between them.
        for (int again = 0; again < 2; ++again) {
            player->transform().SetPosition(start);
            // Settling again after the jump back gives both passes the same ground state. It comes
            // before the crate is placed, so that the first move under test is the one that
            // resolves the overlap.
            player->Move(Vec3(0, -0.1f, 0));
            BoxCollider* crate = c.crate ? &Box("Crate", Vec3(0.8f, 1, 0), Vec3(1, 2, 1)) : nullptr;
            // Cleared after settling, so the count covers exactly the two moves under comparison.
            log->hits.clear();
            player->Move(c.first);
            const int flags = again ? player->MoveAgain(c.second) : player->Move(c.second);
            ends[again] = {feet(), flags, log->hits.size()};
            // Switched off so that it cannot block the next pass, which places a crate of its own.
            if (crate) crate->object().SetActive(false);
        }
        // Exact equality is intended: the repeat call must give the very same numbers, not merely
        // a close position.
        EXPECT_EQ(ends[1].feet, ends[0].feet) << c.first.x << " " << c.second.x;
        EXPECT_EQ(ends[1].flags, ends[0].flags) << c.first.x << " " << c.second.x;
        EXPECT_EQ(ends[1].hits, ends[0].hits) << c.first.x << " " << c.second.x;
    }
}

// Disables the controller from its own contact handler, as boarding does.
struct Boarder : ComponentOf<Boarder, Behaviour> {
    static constexpr std::string_view kTypeName = "Boarder";
    int seen = 0;
    void OnControllerHit(const ControllerHit& hit) override {
        // Without this filter the floor contact of the first stride would disable the controller
        // before it reached the vehicle.
        if (!hit.collider->object().CompareTag("Vehicle")) return;
        ++seen;
        // This runs while the move that found the contact is still in progress, so that move has
        // to cope with its controller being switched off.
        hit.controller->SetEnabled(false);
    }
};

TEST_F(ControllerTest, AContactHandlerMayDisableTheController) {
    auto& bus = Box("Bus", Vec3(2, 1, 0), Vec3(1, 2, 3));
    bus.object().SetTag("Vehicle");
    auto& boarder = player->object().AddComponent<Boarder>();
    // The bus face is 1 unit from the capsule, so contact comes after about five strides. The
    // remaining calls go to a disabled controller and must not report the bus again.
    for (int i = 0; i < 20; ++i) player->Move(Vec3(0.2f, -0.1f, 0));
    EXPECT_EQ(boarder.seen, 1);
    EXPECT_FALSE(player->registered()) << "the disabled controller left the physics world";
}

}  // namespace
}  // namespace engine::test
