// The autopilot playing headless, as the executable runs it: one level from
// a fresh save to its level-complete panel, and all four levels in a row
// through the loader. Each run is a child process of the airport executable
// of this build; the figures are its simulated seconds per wall second, the
// wall seconds per level and its peak resident memory.
// Run: build/release/bench/app/bench_autopilot

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Play {
    bool ok = false;
    std::string report;
    double wallSeconds = 0;
    long peakKiB = 0;
};

// Runs the executable with `args` and its report on standard output.
Play RunPlay(std::vector<std::string> args) {
    static int counter = 0;
    const fs::path dir = fs::temp_directory_path() / ("airport_bench_" + std::to_string(getpid()) +
                                                      "_" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    args.insert(args.begin(), AIRPORT_EXE);
    args.insert(args.end(), {"--report", "--data-dir", (dir / "save").string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (dir / "out").string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Play play;
    pid_t pid;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, AIRPORT_EXE, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        play.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        play.peakKiB = usage.ru_maxrss;
    }
    play.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    play.report = text.str();
    fs::remove_all(dir);
    return play;
}

// A number member of the flat report ("gameSeconds": 123.4).
double Member(const std::string& report, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const size_t at = report.find(key);
    return at == std::string::npos ? -1 : std::stod(report.substr(at + key.size()));
}

void Publish(benchmark::State& state, const Play& play, double levels) {
    const double game = Member(play.report, "gameSeconds");
    state.SetIterationTime(play.wallSeconds);
    state.counters["completed"] = play.ok ? 1 : 0;
    state.counters["game_s"] = game;
    state.counters["wall_s"] = play.wallSeconds;
    state.counters["sim_per_wall"] = play.wallSeconds > 0 ? game / play.wallSeconds : 0;
    state.counters["wall_s_per_level"] = levels > 0 ? play.wallSeconds / levels : 0;
    state.counters["peak_rss_MiB"] = static_cast<double>(play.peakKiB) / 1024.0;
    if (!play.ok) state.SkipWithError("the autopilot did not reach its goal within the bound");
}

// Game seconds a play may take: an hour for a departure level, six for an
// arrival level (four flights, each done only when its last arrival has left).
constexpr int kDepartureBound = 3600;
constexpr int kArrivalBound = 6 * 3600;

void BM_AutopilotLevel(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    const int bound = state.range(0) % 2 ? kArrivalBound : kDepartureBound;
    for (auto _ : state) {
        const Play play = RunPlay({"--headless", "--autopilot", "--level", level, "--until",
                                   "level-complete", "--seconds", std::to_string(bound)});
        Publish(state, play, 1);
    }
}
BENCHMARK(BM_AutopilotLevel)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_AutopilotAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        const Play play =
            RunPlay({"--headless", "--autopilot", "--until", "all-levels", "--seconds",
                     std::to_string(2 * (kDepartureBound + kArrivalBound))});
        Publish(state, play, Member(play.report, "levelsCompleted"));
    }
}
BENCHMARK(BM_AutopilotAllLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
