// Cost of the physics step in an airport-sized scene: 500 static colliders
// (half solid walls and counters, half trigger pads) and a crowd of moving
// trigger bodies, as travellers with their volumes are. One frame of the
// world is one physics step here, so the time per iteration is the cost per
// physics step, notifications and their dispatch included.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/headless_host.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace engine {
namespace {

constexpr int kStatics = 500;
constexpr float kHalfWidth = 50, kHalfDepth = 40;

// Counts what a trigger hears, so dispatch has a receiver as in the game.
struct Counter : ComponentOf<Counter, Behaviour> {
    static constexpr std::string_view kTypeName = "Counter";
    int64_t* events = nullptr;
    void OnTriggerEnter(Collider&) override { ++*events; }
    void OnTriggerStay(Collider&) override { ++*events; }
    void OnTriggerExit(Collider&) override { ++*events; }
};

struct Airport {
    HeadlessHost host{1, Clock::kPhysicsStep};
    std::vector<RigidBody*> movers;
    int64_t events = 0;

    explicit Airport(int moving) {
        World& world = host.world();
        auto& floor = world.CreateObject("Floor").AddComponent<BoxCollider>();
        floor.size = Vec3(2 * kHalfWidth, 1, 2 * kHalfDepth);
        floor.transform().SetPosition(Vec3(0, -0.5f, 0));
        // A 25 x 20 grid of counters (solid) and pads (triggers).
        for (int i = 0; i < kStatics - 1; ++i) {
            const int gx = i % 25, gz = i / 25;
            SceneObject& o = world.CreateObject("Static");
            o.transform().SetPosition(
                Vec3(-kHalfWidth + 2 + gx * 4, 0.5f, -kHalfDepth + 2 + gz * 4));
            auto& box = o.AddComponent<BoxCollider>();
            box.size = Vec3(2, 1, 2);
            box.isTrigger = (i % 2) == 0;
            if (box.isTrigger) o.AddComponent<Counter>().events = &events;
        }
        for (int i = 0; i < moving; ++i) {
            SceneObject& o = world.CreateObject("Traveller");
            o.transform().SetPosition(Vec3(GameRandom().Range(-kHalfWidth, kHalfWidth), 1,
                                           GameRandom().Range(-kHalfDepth, kHalfDepth)));
            auto& volume = o.AddComponent<SphereCollider>();
            volume.radius = 0.4f;
            volume.isTrigger = true;
            auto& body = o.AddComponent<RigidBody>();
            body.isKinematic = true;
            const float a = GameRandom().Range(0.f, 6.2831853f);
            body.velocity = Vec3(std::cos(a), 0, std::sin(a)) * 2.f;
            o.AddComponent<Counter>().events = &events;
            movers.push_back(&body);
        }
    }

    // Keeps the crowd inside the hall by turning walkers back at its walls.
    void Bounce() {
        for (RigidBody* b : movers) {
            const Vec3 p = b->position();
            if (std::abs(p.x) > kHalfWidth)
                b->velocity.x = p.x > 0 ? -std::abs(b->velocity.x) : std::abs(b->velocity.x);
            if (std::abs(p.z) > kHalfDepth)
                b->velocity.z = p.z > 0 ? -std::abs(b->velocity.z) : std::abs(b->velocity.z);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Airport airport(static_cast<int>(state.range(0)));
    airport.host.StepFrames(5);  // settle the broadphase
    airport.events = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        airport.host.StepFrame();
        airport.Bounce();
        ++steps;
    }
    state.counters["colliders"] = PhysicsWorld::Of(airport.host.world()).colliderCount();
    state.counters["triggerPairs"] = PhysicsWorld::Of(airport.host.world()).triggerPairCount();
    state.counters["eventsPerStep"] = steps ? double(airport.events) / double(steps) : 0;
}
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One character controller stride among the same 500 statics.
void BM_CharacterMove(benchmark::State& state) {
    Airport airport(0);
    World& world = airport.host.world();
    SceneObject& player = world.CreateObject("Player");
    player.transform().SetPosition(Vec3(-kHalfWidth + 4, 0, -kHalfDepth + 4));
    auto& cc = player.AddComponent<CharacterController>();
    cc.radius = 0.4f;
    cc.height = 1.8f;
    cc.center = Vec3(0, 0.98f, 0);
    float dir = 1;
    for (auto _ : state) {
        cc.Move(Vec3(0.08f * dir, -0.2f, 0.03f * dir));
        if (std::abs(player.transform().position().x) > kHalfWidth - 4) dir = -dir;
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
