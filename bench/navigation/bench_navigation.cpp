// One frame of a terminal full of travellers: the physics step (agents'
// capsules against 500 static box colliders and a few trigger pads) and the
// crowd update, for 50, 200 and 1000 agents walking to random goals on a
// 100 x 150 floor. Agents that arrive get a new goal, so the crowd keeps
// planning paths as the game's stations keep sending travellers on.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/headless_host.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_obstacle.h"
#include "platform/navigation/nav_surface.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"

namespace {

using namespace engine;

constexpr Vec2 kFloor{100, 150};
constexpr int kColliders = 500;

class Terminal {
public:
    explicit Terminal(int agents) : random_(11) {
        World& world = host_.world();
        nav_ = &world.AddSubsystem(std::make_unique<Navigation>());
        world.CreateObject("Floor").AddComponent<NavSurface>(Vec3(0), Vec3(kFloor.x, 0, kFloor.y));
        // Desks and pillars on a jittered grid, solid for physics and carved
        // out of the mesh; every tenth is a trigger pad instead.
        for (int i = 0; i < kColliders; ++i) {
            const int col = i % 20, row = i / 20;
            SceneObject& o = world.CreateObject("Desk");
            o.transform().SetPosition(Vec3(-47.5f + col * 5 + random_.Range(-1.f, 1.f), 0.5f,
                                           -72.f + row * 6 + random_.Range(-1.f, 1.f)));
            BoxCollider& box = o.AddComponent<BoxCollider>();
            if (i % 10 == 0) {
                box.isTrigger = true;
            } else {
                o.AddComponent<NavObstacle>(Vec3(0), Vec3(1.2f, 1, 1.2f));
                box.size = Vec3(1.2f, 1, 1.2f);
            }
        }
        if (!nav_->Build(world)) return;
        for (int i = 0; i < agents; ++i) {
            SceneObject& o = world.CreateObject("Traveller");
            o.transform().SetPosition(RandomPoint());
            o.AddComponent<CapsuleCollider>().center = Vec3(0, 1, 0);
            NavAgent& a = o.AddComponent<NavAgent>();
            a.SetDestination(RandomPoint());
            agents_.push_back(&a);
        }
        // Past the first plans and the start-up acceleration.
        for (int i = 0; i < 120; ++i) Frame();
    }

    bool ready() const { return nav_->built(); }
    const std::string& error() const { return nav_->lastError(); }

    void Frame() {
        for (NavAgent* a : agents_)
            if (!a->pathPending() && a->remainingDistance() < 0.5f)
                a->SetDestination(RandomPoint());
        host_.StepFrame();
    }

private:
    Vec3 RandomPoint() {
        for (;;) {
            const Vec3 p(random_.Range(-kFloor.x / 2, kFloor.x / 2), 0,
                         random_.Range(-kFloor.y / 2, kFloor.y / 2));
            if (std::optional<Vec3> on = nav_->SamplePosition(p, 0.5f)) return *on;
        }
    }

    HeadlessHost host_;
    Random random_;
    Navigation* nav_ = nullptr;
    std::vector<NavAgent*> agents_;
};

void BM_PhysicsAndCrowdFrame(benchmark::State& state) {
    Terminal terminal(static_cast<int>(state.range(0)));
    if (!terminal.ready()) {
        state.SkipWithError(terminal.error().c_str());
        return;
    }
    for (auto _ : state) terminal.Frame();
    state.counters["agents"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PhysicsAndCrowdFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BuildTerminalMesh(benchmark::State& state) {
    HeadlessHost host;
    World& world = host.world();
    Navigation& nav = world.AddSubsystem(std::make_unique<Navigation>());
    world.CreateObject("Floor").AddComponent<NavSurface>(Vec3(0), Vec3(kFloor.x, 0, kFloor.y));
    Random random(11);
    for (int i = 0; i < kColliders; ++i) {
        SceneObject& o = world.CreateObject("Desk");
        o.transform().SetPosition(Vec3(random.Range(-48.f, 48.f), 0, random.Range(-73.f, 73.f)));
        o.AddComponent<NavObstacle>(Vec3(0, 0.5f, 0), Vec3(1.2f, 1, 1.2f));
    }
    for (auto _ : state)
        if (!nav.Build(world)) state.SkipWithError(nav.lastError().c_str());
}
BENCHMARK(BM_BuildTerminalMesh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
