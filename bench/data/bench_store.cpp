// Cost of a large save: 10 000 writes into memory, then the one flush that
// commits them (one transaction, one fsync of the write-ahead log). Each
// iteration writes new values to the same keys, so after the first run every
// flush replaces existing rows, as a game's save does.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/pref_store.h"
#include "platform/data/secure_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 10000;

fs::path BenchFile(const char* name) {
    const fs::path folder = fs::temp_directory_path() /
                            ("bench-store-" + std::string(name) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    return folder / engine::StoreDatabase::kFileName;
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    keys.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) keys.push_back("CheckInCounter" + std::to_string(i));
    return keys;
}

const std::string kRecord =
    R"({"Items": {"unlockMoney": 350, "isLock": true, "isEmployeeLock": true}})";

// Every third key gets a record text, the others integers.
void WriteAll(engine::KeyValueStore& store, const std::vector<std::string>& keys, int round) {
    for (int i = 0; i < kWrites; ++i) {
        if (i % 3 == 0)
            store.SetString(keys[i], kRecord);
        else
            store.SetInt(keys[i], round + i);
    }
}

void BM_PlainWritesThenFlush(benchmark::State& state) {
    const fs::path file = BenchFile("plain");
    const std::vector<std::string> keys = Keys();
    engine::PrefStore store(file);
    int round = 0;
    for (auto _ : state) {
        WriteAll(store, keys, ++round);
        if (!store.Flush()) state.SkipWithError("flush failed; see the log");
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PlainWritesThenFlush)->Unit(benchmark::kMillisecond);

void BM_SealedWritesThenFlush(benchmark::State& state) {
    const fs::path file = BenchFile("sealed");
    const std::vector<std::string> keys = Keys();
    engine::PrefStore plain(file);
    engine::SecureStore store(plain.database(), engine::StoreKey::Generate());
    int round = 0;
    for (auto _ : state) {
        WriteAll(store, keys, ++round);
        if (!store.Flush()) state.SkipWithError("flush failed; see the log");
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_SealedWritesThenFlush)->Unit(benchmark::kMillisecond);

// The writes alone, without the flush, to show where the time goes.
void BM_PlainWritesOnly(benchmark::State& state) {
    const fs::path file = BenchFile("memory");
    const std::vector<std::string> keys = Keys();
    engine::PrefStore store(file);
    int round = 0;
    for (auto _ : state) WriteAll(store, keys, ++round);
    state.SetItemsProcessed(state.iterations() * kWrites);
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_PlainWritesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
