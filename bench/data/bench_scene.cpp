// Scene loading speed: a scene of 2 000 objects built from 50 templates
// (500 instances of a root, two children and a grandchild), each with overrides and
// references inside and across instances.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/world.h"
#include "platform/data/scene_loader.h"

namespace engine {
namespace {

// The type name and the field names declared below are the words the template JSON uses, so
// renaming one means changing MakeAssets too. `locked` is declared but no template sets it.
struct Counter : ComponentOf<Counter> {
    static constexpr std::string_view kTypeName = "Counter";
    int price = 0;
    float speed = 1;
    bool locked = true;
    Vec3 offset{0};
    std::string prefsName;
    std::vector<SceneObject*> stops;
    static void DeclareFields(Fields<Counter>& f) {
        f.Field("price", &Counter::price)
            .Field("speed", &Counter::speed)
            .Field("locked", &Counter::locked)
            .Field("offset", &Counter::offset)
            .Field("prefsName", &Counter::prefsName)
            .Field("stops", &Counter::stops);
    }
};

// `owner` and `spot` are pointers that the JSON gives as text paths. The paths fit a reading from
// the template's root: the Counter sits there, and Queue is a sibling of the Tray that holds this
// component.
struct Stack : ComponentOf<Stack> {
    static constexpr std::string_view kTypeName = "Stack";
    int capacity = 10;
    Color tint;
    Counter* owner = nullptr;
    Transform* spot = nullptr;
    static void DeclareFields(Fields<Stack>& f) {
        f.Field("capacity", &Stack::capacity)
            .Field("tint", &Stack::tint)
            .Field("owner", &Stack::owner)
            .Field("spot", &Stack::spot);
    }
};

constexpr int kTemplates = 50;
constexpr int kInstances = 500;

// Writes the templates and the scene that names them, and returns their folder, which the loader
// needs as its root because the scene's template paths are relative to it.
std::string MakeAssets() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(AIRPORT_BINARY_DIR) / "bench_assets" / "scene";
    fs::create_directories(root / "templates");
    for (int t = 0; t < kTemplates; ++t) {
        // The temporary stream closes at the end of the statement, so each template is complete
        // before the next begins. Template 7 gets price 107 and prefsName "s7".
        std::ofstream(root / "templates" / ("station_" + std::to_string(t) + ".json"))
            << R"({
  "name": "Station", "tag": "Station", "layer": 2,
  "components": [{"type": "Counter", "price": )"
            << 100 + t << R"(, "speed": 1.5,
                  "offset": [0, 1, 2], "prefsName": "s)"
            << t << R"(", "stops": ["Queue/A", "Tray"]}],
  "children": [
    {"name": "Tray", "position": [1, 0, 0], "rotation": [0, 90, 0],
     "components": [{"type": "Stack", "capacity": 20, "tint": "#FFCC00", "owner": ".", "spot": "Queue"}]},
    {"name": "Queue", "position": [0, 0, 3], "children": [{"name": "A"}]}
  ]
})";
    }
    std::ofstream scene(root / "scene.json");
    scene << R"({"name": "Bench", "objects": [)";
    for (int i = 0; i < kInstances; ++i) {
        if (i) scene << ",";
        // Instance 57 uses template 7, stands at (7, 0, 2), has capacity 57, an active Queue and
        // the owner "/S58". Owners thus point to an instance further on in the file, except that
        // the last one, S499, wraps to S0.
        scene << R"({"template": "templates/station_)" << i % kTemplates << R"(.json", "name": "S)"
              << i << R"(", "position": [)" << i % 25 << ", 0, " << i / 25 << R"(],
  "overrides": {"Tray": {"components": {"Stack": {"capacity": )"
              << i << R"(, "owner": "/S)" << (i + 1) % kInstances << R"("}}},
                "Queue": {"active": )"
              << (i % 2 ? "true" : "false") << R"(}}})";
    }
    scene << "]}";
    return root.string();
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    ComponentRegistry registry;
    registry.Register<Counter>();
    registry.Register<Stack>();
    // The files are written before the loop, so only reading them is timed.
    const std::string root = MakeAssets();
    SceneLoader loader(registry, root);
    size_t objects = 0;
    for (auto _ : state) {
        // The scene is local to the iteration, so its destruction is timed along with the load.
        LoadedScene scene = loader.Load("scene.json");
        objects = 0;
        for (auto& r : scene.roots) {
            objects += 1;
            // Counts three levels, enough for these templates: the root, Tray, and Queue with its
            // child A make 4, and 500 instances give 2000.
            for (int c = 0; c < r->childCount(); ++c) objects += 1 + r->child(c).childCount();
        }
        benchmark::DoNotOptimize(scene.roots.data());
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
