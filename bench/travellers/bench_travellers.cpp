// The departure terminal full of travellers: one whole game frame (physics
// steps with every traveller's capsule among the stations' volumes, the
// travellers' own steps, the stations' routines, tweens, the crowd, the
// figures' poses) with N travellers, half of them walking between random
// points of the terminal and half standing in lines waiting, on the shipped
// level scene (layout 0, first counter and scanner open). Beside it, a bare
// DetourCrowd with the same N agents on the same mesh, half walking to the
// same kind of goals, updated for the same frame time: the part of the frame
// no game code can save.

#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/all_components.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "platform/audio/audio.h"
#include "platform/core/headless_host.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/component_registry.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_manager.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/ui/overlay.h"
#include "stations/check_in_counter.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// The hall's walkable part, clear of its walls.
constexpr engine::Vec3 kHallMin{-20.f, 0.1f, -34.f};
constexpr engine::Vec3 kHallMax{20.f, 0.1f, 4.f};

engine::Vec3 HallPoint(engine::Random& r) {
    return {r.Range(kHallMin.x, kHallMax.x), kHallMin.y, r.Range(kHallMin.z, kHallMax.z)};
}

// Standing place `i` of the waiting lines: rows one unit apart.
engine::Vec3 LinePlace(int i) {
    const int perRow = 36;
    return {-18.f + static_cast<float>(i % perRow), 0.1f,
            -33.f + 1.5f * static_cast<float>(i / perRow)};
}

// A fresh save with the first counter and scanner open and the upgrade
// tutorial behind us, so the level runs as it does mid-game.
class Save {
public:
    Save() {
        dir_ = std::filesystem::temp_directory_path() /
               ("bench_travellers_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        store_ = std::make_unique<engine::PrefStore>(dir_ / "prefs.db");
        SaveStore::Install(store_.get(), nullptr);
        SaveStore::SetInt(PrefsKey::Level, 0);
        SaveStore::SetInt(PrefsKey::TotalUnlock, 2);
        SaveStore::SetBool(PrefsKey::TutorialComplete, true);
        SaveStore::SetBool(PrefsKey::FirstScannerUnlock, true);
        SaveStore::SetString(
            "CheckInCounterCheckIn_1",
            R"({"Items": {"unlockMoney": 0, "isLock": false, "isEmployeeLock": true}})");
        SaveStore::SetString("SecurityScannerScanner_1",
                             R"({"Items": {"unlockMoney": 0, "isLock": false}})");
    }
    ~Save() {
        SaveStore::Uninstall();
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::PrefStore> store_;
};

class Departures {
public:
    // `drawing`: the renderer and the overlay gather their frame as the
    // executable's do (headless too); without them, the simulation alone.
    Departures(int travellers, bool drawing) : random_(23) {
        RegisterAllComponents(registry_);
        engine::World& w = host_.world();
        w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
        nav_ = &w.AddSubsystem(std::make_unique<engine::Navigation>());
        engine::Overlay* overlay = nullptr;
        if (drawing) {
            w.AddSubsystem(std::make_unique<engine::Renderer>());
            overlay = &w.AddSubsystem(std::make_unique<engine::Overlay>(w));
        }
        w.AddSubsystem(std::make_unique<engine::Input>(w, overlay));
        w.AddSubsystem(engine::Audio::CreateSilent());
        w.AddSubsystem(std::make_unique<engine::Services>(save_.dir(), false));
        auto& scenes = w.AddSubsystem(
            std::make_unique<engine::SceneManager>(w, registry_, AIRPORT_SOURCE_DIR "/assets"));
        if (!scenes.LoadSceneList() || !scenes.LoadSceneNow(1)) {
            std::fprintf(stderr, "bench_travellers: %s\n", scenes.error().c_str());
            return;
        }
        host_.StepFrames(2);
        TravellerManager* tm = TravellerManager::Instance();
        if (!tm) return;
        // Exactly N: the counters spawn no more.
        tm->totalPassenger = 0;
        for (int i = 0; i < travellers; ++i) {
            Traveller* t = tm->CreateTraveller(tm->travellers[static_cast<size_t>(i % 6)]);
            if (!t) return;
            tm->GiveLauggage(*t);
            t->transform().SetPosition(i % 2 ? HallPoint(random_) : LinePlace(i / 2));
            if (i % 2)
                walkers_.push_back(t);
            else
                standers_.push_back(t);
        }
        host_.StepFrame();
        for (Traveller* t : walkers_) Send(*t, StopPoints::Walking);
        for (size_t i = 0; i < standers_.size(); ++i) {
            standers_[i]->agent->SetDestination(LinePlace(static_cast<int>(i)));
            standers_[i]->AnimateAgent(true);
            standers_[i]->_StopPoints = StopPoints::CheckIn;
        }
        // Past the first plans and the start-up acceleration.
        for (int i = 0; i < 120; ++i) Frame();
        ready_ = true;
    }
    ~Departures() { engine::Tweens::KillAll(); }

    bool ready() const { return ready_; }
    int agents() const { return nav_->crowdAgentCount(); }
    const engine::Navigation& navigation() const { return *nav_; }

    void Frame() {
        // Walkers that arrive get a new goal, as stations keep sending travellers on.
        for (Traveller* t : walkers_)
            if (!t->agent->pathPending() && t->agent->remainingDistance() < 0.5f)
                Send(*t, StopPoints::Walking);
        host_.StepFrame();
    }

private:
    void Send(Traveller& t, StopPoints stop) {
        t.agent->SetDestination(HallPoint(random_));
        t.AnimateAgent(true);
        t._StopPoints = stop;
        t.isPlayingPs = false;
    }

    Save save_;
    engine::ComponentRegistry registry_;
    engine::HeadlessHost host_;
    engine::Navigation* nav_ = nullptr;
    engine::Random random_;
    std::vector<Traveller*> walkers_, standers_;
    bool ready_ = false;
};

// The same agents on the same mesh, moved by DetourCrowd alone with the
// settings the engine gives travellers.
class BareCrowd {
public:
    BareCrowd(const dtNavMesh& mesh, int agents) : random_(23) {
        crowd_ = dtAllocCrowd();
        query_ = dtAllocNavMeshQuery();
        query_->init(&mesh, 4096);
        // Detour asks for a mutable mesh but only reads it here.
        crowd_->init(agents, 2.f, const_cast<dtNavMesh*>(&mesh));
        crowd_->getEditableFilter(0)->setIncludeFlags(engine::NavMeshBuilder::kWalkableFlag);
        dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(1);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 2;
        crowd_->setObstacleAvoidanceParams(1, &avoid);
        dtCrowdAgentParams p{};
        p.radius = 0.3f;
        p.height = 1.9f;
        p.maxAcceleration = 20.f;
        p.maxSpeed = 3.4f;
        p.collisionQueryRange = p.radius * 8;
        p.pathOptimizationRange = p.radius * 20;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 1;
        for (int i = 0; i < agents; ++i) {
            const engine::Vec3 at = i % 2 ? HallPoint(random_) : LinePlace(i / 2);
            const int idx = crowd_->addAgent(&at.x, &p);
            if (idx >= 0 && i % 2) {
                walkers_.push_back(idx);
                Send(idx);
            }
        }
        for (int i = 0; i < 120; ++i) Frame();
    }
    ~BareCrowd() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
    }
    int agents() const { return crowd_->getAgentCount(); }

    void Frame() {
        for (int idx : walkers_) {
            const dtCrowdAgent* ag = crowd_->getAgent(idx);
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
                (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) < 0.5f)
                Send(idx);
        }
        crowd_->update(kFrame, nullptr);
    }

private:
    void Send(int idx) {
        const engine::Vec3 goal = HallPoint(random_);
        const float extents[3] = {2.f, 4.f, 2.f};
        dtPolyRef ref = 0;
        float nearest[3];
        query_->findNearestPoly(&goal.x, extents, crowd_->getFilter(0), &ref, nearest);
        if (ref) crowd_->requestMoveTarget(idx, ref, nearest);
    }

    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    engine::Random random_;
    std::vector<int> walkers_;
};

void BM_GameFrame(benchmark::State& state) {
    Departures departures(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!departures.ready()) {
        state.SkipWithError("the level scene did not load");
        return;
    }
    for (auto _ : state) departures.Frame();
    state.counters["agents"] = departures.agents();
}
// Second argument 1: with the renderer and overlay, as the executable runs;
// 0: the simulation alone.
BENCHMARK(BM_GameFrame)
    ->ArgsProduct({{50, 200, 1000}, {1, 0}})
    ->ArgNames({"travellers", "drawing"})
    ->Unit(benchmark::kMicrosecond);

void BM_BareCrowd(benchmark::State& state) {
    // The mesh of the same level scene, built by the same engine.
    Departures level(0, false);
    const dtNavMesh* mesh = level.ready() ? level.navigation().detourMesh() : nullptr;
    if (!mesh) {
        state.SkipWithError("the level scene did not load");
        return;
    }
    BareCrowd crowd(*mesh, static_cast<int>(state.range(0)));
    for (auto _ : state) crowd.Frame();
    state.counters["agents"] = crowd.agents();
}
BENCHMARK(BM_BareCrowd)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->ArgName("agents")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
