/*
 * Loads a scene from JSON text, moves its objects into the test world and checks that the
 * component fields and collider shapes match the data. It then walks the loaded character into the
 * loaded trigger, which shows that the parts also work together in the simulation. Component types
 * have to be registered before loading, and objects adopted before they are looked up by name.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/physics_components.h"

namespace engine::test {
namespace {

// A scene written as data configures every physics component, and the
// result behaves: the loaded player walks into the loaded pad.
TEST_F(PhysicsTest, ScenesConfigurePhysicsComponents) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
    LoadedScene scene = loader.LoadText(R"({"name": "Physics", "objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Pad", "components": [{"type": "BoxCollider", "isTrigger": true,
                                         "center": [0, 0.5, 0], "size": [2, 1, 2]}]},
        {"name": "Ball", "position": [9, 1, 0],
         "components": [{"type": "SphereCollider", "radius": 0.25}]},
        {"name": "Post", "position": [-9, 1, 0],
         "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 3,
                         "direction": "X"}]},
        {"name": "Bus", "position": [5, 1, 5],
         "components": [{"type": "BoxCollider", "size": [2, 2, 4]},
                        {"type": "RigidBody", "isKinematic": true, "constraints": 116,
                         "collisionDetectionMode": "ContinuousSpeculative"}]},
        {"name": "Player", "tag": "Player", "position": [-3, 0, 0],
         "components": [{"type": "CharacterController", "radius": 0.4, "height": 1.8,
                         "center": [0, 0.98, 0], "stepOffset": 0.2, "skinWidth": 0.05,
                         "slopeLimit": 50}]}
    ]})",
                                        "physics_scene.json");
    // Ownership of the root objects passes to the world here, so everything below finds them
    // through the world, not through the scene.
    for (auto& root : scene.roots) world.Adopt(std::move(root));

    auto* player = world.Find("Player")->GetComponent<CharacterController>();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->radius, 0.4f);
    EXPECT_FLOAT_EQ(player->stepOffset, 0.2f);
    EXPECT_FLOAT_EQ(player->slopeLimit, 50.f);
    auto* bus = world.Find("Bus")->GetComponent<RigidBody>();
    EXPECT_EQ(bus->constraints, 116);
    EXPECT_EQ(bus->collisionDetectionMode, RigidBody::CollisionDetection::ContinuousSpeculative);
    auto* post = world.Find("Post")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(post->direction, CapsuleCollider::Direction::X);
    // The height includes the rounded ends: 3 along X in total, where adding the 0.2 radius at
    // both ends would give 3.4.
    EXPECT_NEAR(post->bounds().size().x, 3.f, 1e-4f);
    EXPECT_NEAR(world.Find("Ball")->GetComponent<SphereCollider>()->bounds().size().y, 0.5f, 1e-4f);
    // One collider for each of the six objects; the player's CharacterController counts as one.
    EXPECT_EQ(physics.colliderCount(), 6);

    auto& padLog = world.Find("Pad")->AddComponent<PhysicsRecorder>();
    // Thirty strides of 0.1 take the player from x = -3 to the pad's centre at 0. With a radius of
    // 0.4 it enters near x = -1.4 and never reaches the far side, hence no exit.
    for (int i = 0; i < 30; ++i) {
        player->Move(Vec3(0.1f, -0.1f, 0));
        Steps(1);
    }
    EXPECT_EQ(padLog.Transitions(), (std::vector<std::string>{"enter:Player"}));
}

}  // namespace
}  // namespace engine::test
