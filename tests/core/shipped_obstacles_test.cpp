// What stands in the shipped level scene stops the player: the player walks
// with the joystick straight at a terminal wall, a sign's post, a tree and
// the edge of the world, and must stop in front of it, its capsule outside
// the obstacle's collider; a sign's board hangs above the player's head.

#include <ostream>
#include <string>

#include "core/prefs_key.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/render/mesh_renderer.h"
#include "shipped_level.h"

namespace {

struct Obstacle {
    const char* name;
    // The object whose first BoxCollider blocks the way.
    const char* path;
    // Where the walk starts (x, z) and its direction on the floor.
    engine::Vec2 start;
    engine::Vec2 direction;
};

void PrintTo(const Obstacle& o, std::ostream* os) {
    *os << o.name;
}

class ShippedObstacleTest : public ShippedLevel, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(ShippedObstacleTest, ThePlayerWalkingAtItStopsInFrontOfIt) {
    const Obstacle& o = GetParam();
    Launch(0);
    engine::SceneObject* thing = world().FindByPath(o.path);
    ASSERT_NE(thing, nullptr) << o.path;
    const auto* box = thing->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr) << o.path << " has no collider";
    const engine::Bounds bounds = box->bounds();

    const float y = PlayerAt().y;
    player->transform().SetPosition({o.start.x, y + 0.2f, o.start.y});
    Step(10);
    const engine::Vec3 from = PlayerAt();
    Stick(o.direction.x, o.direction.y);
    StepSeconds(3.f);
    Stick(0.f, 0.f);
    Step();

    // Along the walk: the player got close, and no further than touching.
    const engine::Vec3 to = PlayerAt();
    const engine::Vec2 dir = glm::normalize(o.direction);
    const float walked = glm::dot(engine::Vec2(to.x - from.x, to.z - from.z), dir);
    const engine::Vec2 face = dir.x > 0.5f    ? engine::Vec2(bounds.min().x, 0)
                              : dir.x < -0.5f ? engine::Vec2(bounds.max().x, 0)
                              : dir.y > 0.5f  ? engine::Vec2(0, bounds.min().z)
                                              : engine::Vec2(0, bounds.max().z);
    const float gap = std::abs(dir.x) > 0.5f ? (face.x - to.x) * dir.x : (face.y - to.z) * dir.y;
    EXPECT_GT(walked, 0.5f) << "the player walked toward it";
    EXPECT_GT(gap, 0.3f) << "the capsule (radius 0.35) stays outside the collider";
    EXPECT_LT(gap, 0.6f) << "and stops against it";
}

TEST_F(ShippedLevel, ASignsBoardHangsAboveThePlayersHead) {
    Launch(0);
    const engine::SceneObject* board =
        world().FindByPath("DeparturesTerminal/CheckInArea_1/Sign/Board");
    ASSERT_NE(board, nullptr);
    const auto* controller = player->GetComponent<engine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    const float head = PlayerAt().y + controller->center.y + controller->height / 2.f;
    const auto* plate = board->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(plate, nullptr);
    ASSERT_FALSE(plate->parts.empty());
    const float bottom =
        board->transform().position().y + plate->parts[0].center.y - plate->parts[0].size.y / 2.f;
    EXPECT_GT(bottom, head + 0.05f)
        << "walking under a sign must not put the player's head into its board";
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ShippedObstacleTest,
    ::testing::Values(
        Obstacle{"TerminalWall", "DeparturesTerminal/WallSouthEast", {10, -33}, {0, -1}},
        Obstacle{"SignPost", "DeparturesTerminal/CheckInArea_1/Sign/Post", {-5.8f, -20.f}, {0, -1}},
        Obstacle{"Tree", "Trees/Tree_0", {-70, -26}, {0, -1}},
        Obstacle{"EdgeOfTheWorld", "Bounds/East", {122, 0}, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
