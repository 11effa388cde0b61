// Per-frame cost of the engine's timing machinery over a headless world:
// 10 000 running routines (waiting game seconds or the next frame) and
// 10 000 running tweens (value ramps, transform moves). One iteration is one
// whole frame, so the figure is what those routines or tweens add to a frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween_engine.h"
#include "platform/core/tweens.h"

namespace engine {
namespace {

constexpr int kCount = 10000;

struct Owner : ComponentOf<Owner, Behaviour> {
    static constexpr std::string_view kTypeName = "Owner";
};

Routine TenthSecondLoop(int* resumes) {
    for (;;) {
        co_await Seconds(0.1f);
        ++*resumes;
    }
}

Routine EveryFrameLoop(int* resumes) {
    for (;;) {
        co_await NextFrame();
        ++*resumes;
    }
}

template <Routine (*Loop)(int*)>
void BM_Routines(benchmark::State& state) {
    HeadlessHost host;
    Owner& owner = host.world().CreateObject("Owner").AddComponent<Owner>();
    int resumes = 0;
    for (int i = 0; i < kCount; ++i) owner.StartRoutine(Loop(&resumes));
    host.StepFrame();
    for (auto _ : state) host.StepFrame();
    benchmark::DoNotOptimize(resumes);
    state.counters["routines"] = static_cast<double>(host.world().routines().count());
}
BENCHMARK(BM_Routines<TenthSecondLoop>)
    ->Name("BM_Routines/Seconds(0.1)")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Routines<EveryFrameLoop>)
    ->Name("BM_Routines/NextFrame")
    ->Unit(benchmark::kMicrosecond);

void BM_TweensFloatRamps(benchmark::State& state) {
    HeadlessHost host;
    std::vector<float> values(kCount, 0.f);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[i];
        Tweens::Float([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f + 0.0001f * i)
            .SetLoops(-1, LoopType::Yoyo);
    }
    host.StepFrame();
    for (auto _ : state) host.StepFrame();
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = TweenEngine::Instance().activeCount();
}
BENCHMARK(BM_TweensFloatRamps)->Unit(benchmark::kMicrosecond);

void BM_TweensMoves(benchmark::State& state) {
    HeadlessHost host;
    for (int i = 0; i < kCount; ++i) {
        SceneObject& o = host.world().CreateObject("Mover");
        Tweens::Move(o.transform(), Vec3(1, 0, i * 0.001f), 0.5f + 0.0001f * i)
            .SetLoops(-1, LoopType::Yoyo);
    }
    host.StepFrame();
    for (auto _ : state) host.StepFrame();
    state.counters["tweens"] = TweenEngine::Instance().activeCount();
}
BENCHMARK(BM_TweensMoves)->Unit(benchmark::kMicrosecond);

// The frame without any routine or tween, to subtract.
void BM_EmptyFrame(benchmark::State& state) {
    HeadlessHost host;
    host.world().CreateObject("Owner").AddComponent<Owner>();
    for (auto _ : state) host.StepFrame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
