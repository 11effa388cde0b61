// The game's headless frames on the shipped departure level (scene 1, level
// 0), built as the executable builds its world:
//
//   BM_IdleLevelFrame   one frame of the level with nothing happening, the
//                       cost under `airport --headless` (1/60 s of game time);
//   BM_CrowdGameFrame   a whole game frame with N agents (characters with a
//                       collider, an animator and a posed body) walking to
//                       random goals on the level's navigation mesh;
//   BM_CrowdBare        a bare DetourCrowd update of N agents, same mesh,
//                       same agent settings, same goals, steered alike.
//
// The crowd ratio is BM_CrowdGameFrame / BM_CrowdBare at the same N; the
// `ratio` counter of BM_CrowdGameFrame gives it, measured in the same run
// (each game-frame case times a bare crowd of its own right after).
// Run: ./bench_game (no display needed).

#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/all_components.h"
#include "core/save_store.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/headless_host.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween_engine.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_asset.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_manager.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/ui/overlay.h"

namespace {

using namespace engine;

constexpr int kLevelScene = 1;
// The departure terminal's floor (assets/README.md).
constexpr float kMinX = -21, kMaxX = 21, kMinZ = -35, kMaxZ = 5;

// The executable's world: every subsystem, every component, the level scene.
class Level {
public:
    Level() : folder_(std::filesystem::temp_directory_path() / "airport_bench_game") {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::string assets = AIRPORT_SOURCE_DIR "/assets";
        DataAssetBase::SetAssetRoot(assets);
        prefs_ = std::make_unique<PrefStore>(folder_ / "prefs.db");
        SaveStore::Install(prefs_.get(), nullptr);
        GameRandom().Seed(1);
        TweenEngine::Instance().KillAll();
        RegisterAllComponents(registry_);
        World& w = host_->world();
        w.AddSubsystem(std::make_unique<PhysicsWorld>());
        nav_ = &w.AddSubsystem(std::make_unique<Navigation>());
        w.AddSubsystem(std::make_unique<Renderer>());
        auto& overlay = w.AddSubsystem(std::make_unique<Overlay>(w));
        w.AddSubsystem(std::make_unique<Input>(w, &overlay));
        w.AddSubsystem(Audio::CreateSilent());
        w.AddSubsystem(std::make_unique<Services>(folder_, false));
        auto& scenes = w.AddSubsystem(std::make_unique<SceneManager>(w, registry_, assets));
        ok_ = scenes.LoadSceneList() && scenes.LoadSceneNow(kLevelScene);
        error_ = scenes.error();
        // Past the level's start-up (camera move, first routines).
        if (ok_) host_->StepFrames(120);
    }
    ~Level() {
        // The world goes while the store it saves into is still there.
        TweenEngine::Instance().KillAll();
        host_.reset();
        SaveStore::Uninstall();
        std::filesystem::remove_all(folder_);
    }

    bool ok() const { return ok_ && nav_->built(); }
    const std::string& error() const { return error_; }
    HeadlessHost& host() { return *host_; }
    Navigation& nav() { return *nav_; }

    Vec3 RandomPoint(Random& random) const {
        for (;;) {
            const Vec3 p(random.Range(kMinX, kMaxX), 0, random.Range(kMinZ, kMaxZ));
            if (std::optional<Vec3> on = nav_->SamplePosition(p, 0.5f)) return *on;
        }
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<PrefStore> prefs_;
    ComponentRegistry registry_;
    std::unique_ptr<HeadlessHost> host_ = std::make_unique<HeadlessHost>();
    Navigation* nav_ = nullptr;
    bool ok_ = false;
    std::string error_;
};

void BM_IdleLevelFrame(benchmark::State& state) {
    Level level;
    if (!level.ok()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    for (auto _ : state) level.host().StepFrame();
    state.counters["realTimeX"] =
        benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleLevelFrame)->Unit(benchmark::kMicrosecond);

// A character as the game's are made: capsule body, head, limbs, a posed
// animator, a collider for triggers and an agent.
NavAgent& AddWalker(World& w, const Vec3& at) {
    SceneObject& c = w.CreateObject("Walker");
    c.transform().SetPosition(at);
    const char* parts[] = {"Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};
    for (const char* name : parts) {
        SceneObject& part = w.CreateObject(name, &c);
        part.AddComponent<MeshRenderer>(PrimitiveShape::Capsule, Vec3(0.3f, 0.6f, 0.3f));
    }
    c.AddComponent<CapsuleCollider>().center = Vec3(0, 1, 0);
    c.AddComponent<Animator>().SetFloat("Locomotion", 1.f);
    return c.AddComponent<NavAgent>();
}

// N agents on the level's mesh with goals from one seed; arrivals get new ones.
class GameCrowd {
public:
    GameCrowd(Level& level, int n) : level_(level), random_(7) {
        for (int i = 0; i < n; ++i) {
            NavAgent& a = AddWalker(level.host().world(), level.RandomPoint(random_));
            a.SetDestination(level.RandomPoint(random_));
            agents_.push_back(&a);
        }
        for (int i = 0; i < 60; ++i) Frame();
    }
    void Frame() {
        for (NavAgent* a : agents_)
            if (!a->pathPending() && a->remainingDistance() < 0.5f)
                a->SetDestination(level_.RandomPoint(random_));
        level_.host().StepFrame();
    }

private:
    Level& level_;
    Random random_;
    std::vector<NavAgent*> agents_;
};

// DetourCrowd alone on the same mesh, set up as Navigation sets up its crowd
// (the same room, agent settings and avoidance quality) and steering as the
// game's crowd steers: an agent over its path's last four radii walks
// straight in, and one held far below its speed for a second walks straight,
// looking at nobody, for a moment. Only the game's own bookkeeping is left out.
class BareCrowd {
public:
    BareCrowd(Level& level, int n) : level_(level), random_(7), state_(size_t(n)) {
        const dtNavMesh* mesh = level.nav().detourMesh();
        query_.init(mesh, 4096);
        int capacity = 64;
        while (capacity < n) capacity *= 2;
        crowd_.init(capacity, 2.f, const_cast<dtNavMesh*>(mesh));
        crowd_.getEditableFilter(0)->setIncludeFlags(NavMeshBuilder::kWalkableFlag);
        dtObstacleAvoidanceParams p = *crowd_.getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = 5;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 2;
        crowd_.setObstacleAvoidanceParams(1, &p);
        params_.radius = defaults_.radius;
        params_.height = defaults_.height;
        params_.maxAcceleration = defaults_.acceleration;
        params_.maxSpeed = defaults_.speed;
        params_.collisionQueryRange = defaults_.radius * 8;
        params_.pathOptimizationRange = defaults_.radius * 20;
        params_.updateFlags = kSteer;
        params_.obstacleAvoidanceType = 1;
        for (int i = 0; i < n; ++i) {
            const Vec3 at = level.RandomPoint(random_);
            const int idx = crowd_.addAgent(&at.x, &params_);
            if (idx >= 0) {
                state_[size_t(idx)].at = at;
                Retarget(idx);
            }
        }
        for (int i = 0; i < 60; ++i) Frame();
    }
    void Frame() {
        constexpr float dt = 1.f / 60.f;
        for (int i = 0; i < crowd_.getAgentCount(); ++i) {
            const dtCrowdAgent* a = crowd_.getAgent(i);
            if (!a->active) continue;
            if (dtVdist(a->npos, a->targetPos) < 0.5f) Retarget(i);
            Steer(i, dt);
        }
        crowd_.update(dt, nullptr);
    }

private:
    static constexpr unsigned char kWalk =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    static constexpr unsigned char kSteer = kWalk | DT_CROWD_OBSTACLE_AVOIDANCE;
    static constexpr int kMaxPath = 255;  // the crowd's corridors hold 256

    struct Held {
        Vec3 at{0};
        float stalledFor = 0, pushFor = 0;
    };

    void Steer(int idx, float dt) {
        const dtCrowdAgent& a = *crowd_.getAgent(idx);
        Held& h = state_[size_t(idx)];
        const bool walking = a.targetState == DT_CROWDAGENT_TARGET_VALID;
        const bool arriving = NearPathEnd(a, defaults_.radius * 4);
        const Vec3 at(a.npos[0], a.npos[1], a.npos[2]);
        const float pace = std::min(dtVlen(a.vel), glm::distance(at, h.at) / dt);
        h.at = at;
        if (h.pushFor > 0) {
            h.pushFor -= dt;
        } else if (walking && !arriving && pace < 0.2f * defaults_.speed) {
            h.stalledFor += dt;
            if (h.stalledFor > 1.f) {
                h.stalledFor = 0;
                h.pushFor = 0.75f;
            }
        } else {
            h.stalledFor = 0;
        }
        const unsigned char flags = walking && !arriving && h.pushFor <= 0 ? kSteer : kWalk;
        const float range = h.pushFor > 0 ? 0.f : defaults_.radius * 8;
        if (flags == a.params.updateFlags && range == a.params.collisionQueryRange) return;
        dtCrowdAgentParams p = a.params;
        p.updateFlags = flags;
        p.collisionQueryRange = range;
        crowd_.updateAgentParameters(idx, &p);
    }

    // A new goal, planned at once as Navigation plans a destination: the
    // whole path found on the spot and handed to the agent's corridor.
    void Retarget(int idx) {
        const Vec3 goal = level_.RandomPoint(random_);
        const float extents[3] = {4, 4, 4};
        const dtQueryFilter* filter = crowd_.getFilter(0);
        dtCrowdAgent* a = crowd_.getEditableAgent(idx);
        dtPolyRef targetRef = 0;
        Vec3 target;
        query_.findNearestPoly(&goal.x, extents, filter, &targetRef, &target.x);
        dtPolyRef path[kMaxPath];
        int n = 0;
        if (!targetRef ||
            dtStatusFailed(query_.findPath(a->corridor.getFirstPoly(), targetRef, a->npos,
                                           &target.x, filter, path, &n, kMaxPath)) ||
            n == 0) {
            crowd_.resetMoveTarget(idx);
            return;
        }
        Vec3 end = target;
        if (path[n - 1] != targetRef) {
            query_.closestPointOnPoly(path[n - 1], &target.x, &end.x, nullptr);
            targetRef = path[n - 1];
            target = end;
        }
        a->corridor.setCorridor(&end.x, path, n);
        a->boundary.reset();
        a->partial = false;
        a->targetRef = targetRef;
        dtVcopy(a->targetPos, &target.x);
        a->targetPathqRef = DT_PATHQ_INVALID;
        a->targetReplan = false;
        a->targetReplanTime = 0;
        a->targetState = DT_CROWDAGENT_TARGET_VALID;
    }

    Level& level_;
    Random random_;
    const NavAgent defaults_;
    dtCrowdAgentParams params_{};
    std::vector<Held> state_;
    dtNavMeshQuery query_;
    dtCrowd crowd_;
};

double SecondsPerFrame(const std::function<void()>& frame, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_CrowdGameFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    Level level;
    if (!level.ok()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    GameCrowd game(level, n);
    for (auto _ : state) game.Frame();
    // The bare crowd of the same size, timed now, on the same machine state.
    const double gameFrame = SecondsPerFrame([&] { game.Frame(); }, 300);
    BareCrowd bare(level, n);
    const double bareFrame = SecondsPerFrame([&] { bare.Frame(); }, 300);
    state.counters["agents"] = n;
    state.counters["bareUs"] = bareFrame * 1e6;
    state.counters["ratio"] = gameFrame / bareFrame;
}
BENCHMARK(BM_CrowdGameFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CrowdBare(benchmark::State& state) {
    Level level;
    if (!level.ok()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    BareCrowd bare(level, int(state.range(0)));
    for (auto _ : state) bare.Frame();
}
BENCHMARK(BM_CrowdBare)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
