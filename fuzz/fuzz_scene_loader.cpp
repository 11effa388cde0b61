// Feeds arbitrary bytes to the scene loader as scene text, with every
// component type the game registers (so the game's own fields are read from
// fuzzed values) and a probe type with one field of each kind. Bad data must
// come back as SceneError and nothing else: no crash, no other exception, no
// undefined behaviour, however deep the objects nest.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/all_components.h"
#include "platform/core/behaviour.h"
#include "platform/data/scene_loader.h"

namespace {

using namespace engine;

enum class Kind { Plain, Fancy };

struct Part {
    int count = 0;
    SceneObject* target = nullptr;
    static void DeclareFields(Fields<Part>& f) {
        f.Field("count", &Part::count).Field("target", &Part::target);
    }
};

struct Probe : ComponentOf<Probe, Behaviour> {
    static constexpr std::string_view kTypeName = "Probe";
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Kind kind = Kind::Plain;
    Vec3 v{0};
    Quat q{1, 0, 0, 0};
    Color c;
    std::vector<Part> parts;
    std::array<float, 2> pair{};
    Probe* other = nullptr;
    Transform* spot = nullptr;
    static void DeclareFields(Fields<Probe>& fl) {
        fl.Field("i", &Probe::i)
            .Field("f", &Probe::f)
            .Field("b", &Probe::b)
            .Field("s", &Probe::s)
            .Enum("kind", &Probe::kind, {{"Plain", Kind::Plain}, {"Fancy", Kind::Fancy}})
            .Field("v", &Probe::v)
            .Field("q", &Probe::q)
            .Field("c", &Probe::c)
            .Field("parts", &Probe::parts)
            .Field("pair", &Probe::pair)
            .Field("other", &Probe::other)
            .Field("spot", &Probe::spot);
    }
};

const ComponentRegistry& Registry() {
    static const ComponentRegistry r = [] {
        ComponentRegistry reg;
        RegisterAllComponents(reg);
        reg.Register<Probe>();
        return reg;
    }();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SceneLoader loader(Registry(), AIRPORT_FUZZ_ASSETS);
    try {
        loader.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const SceneError&) {
        // Bad data is expected; only other failures are findings.
    }
    return 0;
}
