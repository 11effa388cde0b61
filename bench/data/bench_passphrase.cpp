// Cost of one developer login: checking a typed phrase against a hash made at
// the shipped (interactive) cost. The check runs on the game thread, so this
// is the frame the login button stalls.

#include <benchmark/benchmark.h>

#include "platform/data/passphrase.h"

namespace {

void BM_PassphraseCheck(benchmark::State& state) {
    const std::string hash = engine::Passphrase::Hash("bench-phrase-15");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Passphrase::Matches("wrong-phrase-15", hash));
}
BENCHMARK(BM_PassphraseCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
