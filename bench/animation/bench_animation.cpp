// Per-frame cost of posing a crowd: N walking characters with all six
// parts, each advanced and posed (as for a picture) once per iteration.

#include <benchmark/benchmark.h>

#include "platform/animation/animator.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"

namespace {

void BM_AnimatorCrowd(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::World& world = host.world();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto& root = world.CreateObject("Traveller");
        auto& body = world.CreateObject("Body", &root);
        for (const char* part : {"Head", "LeftArm", "RightArm"}) world.CreateObject(part, &body);
        for (const char* part : {"LeftLeg", "RightLeg"}) world.CreateObject(part, &root);
        auto& a = root.AddComponent<engine::Animator>();
        a.SetBool("Walk", true);
        a.SetLayerWeight(1, static_cast<float>(i % 2));
        animators.push_back(&a);
    }
    host.StepFrame();  // binds the parts
    for (auto _ : state)
        for (engine::Animator* a : animators) {
            a->Advance(1.f / 60.f);
            a->Pose();
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorCrowd)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
