// Cost of the audio callback's work: mixing one 1024-frame buffer with a
// number of looping voices at mixed pitches (the callback must stay far
// below the buffer's 21 ms).

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/clip_library.h"
#include "platform/audio/mixer.h"

namespace {

void BM_MixerRender(benchmark::State& state) {
    engine::Mixer mixer(48000);
    auto clip = engine::ClipLibrary::SynthesizeStandard("Engine");
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i)
        mixer.Play(mixer.CreateVoice(), clip.get(), 0.5f, 0.8f + 0.05f * static_cast<float>(i % 8),
                   true);
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixerRender)->Arg(1)->Arg(8)->Arg(32);

void BM_SynthesizeTheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::ClipLibrary::SynthesizeStandard("Theme"));
}
BENCHMARK(BM_SynthesizeTheme)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
