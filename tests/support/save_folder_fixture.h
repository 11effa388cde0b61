#pragma once
// The common ground of the scenario fixtures: a save store in a folder of
// the test's own (named after the test and the process, so parallel runs and
// other checkouts never share one), every game component registered, the
// log kept, and the headless host the test's world runs in. A fixture
// derives, builds its world in its own Load() with NewHost() and
// AdoptFixture(), and keeps pointers to the objects its tests look at.
//
// The fixture owns the folder, the stores and the host; TearDown() drops the
// host before the stores, since a world may save while it is destroyed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/all_components.h"
#include "core/save_store.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/data/component_registry.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_loader.h"
#include "platform/data/secure_store.h"
#include "platform/data/store_key.h"

class SaveFolderFixture : public ::testing::Test {
protected:
    // `sealedStore`: the save also has the sealed half that purchases and
    // reward records go to.
    explicit SaveFolderFixture(bool sealedStore = false) : sealedStore_(sealedStore) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        OpenStore();
        RegisterAllComponents(registry);
        oldSink = engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
            lines.emplace_back(m);
            if (level != engine::LogLevel::Info) problems.emplace_back(m);
            if (level == engine::LogLevel::Error) errors.emplace_back(m);
        });
    }
    void TearDown() override {
        DropHost();
        engine::SetLogSink(std::move(oldSink));
        CloseStore();
        std::filesystem::remove_all(dir);
    }

    // Opens the save in `dir` and makes it the game's.
    void OpenStore() {
        store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
        if (sealedStore_)
            sealed = std::make_unique<engine::SecureStore>(store->database(),
                                                           engine::StoreKey::Generate());
        SaveStore::Install(store.get(), sealed.get());
    }
    // Closes the save without writing what is pending, as a crash would.
    void CloseStore() {
        SaveStore::Uninstall();
        sealed.reset();
        store.reset();
    }

    // Throws the world away, with the tweens that ran in it.
    void DropHost() {
        host.reset();
        engine::Tweens::KillAll();
    }
    // Throws the old world away and starts an empty one.
    void NewHost(uint64_t seed = 1) {
        DropHost();
        host = std::make_unique<engine::HeadlessHost>(seed);
        engine::GameRandom().Seed(seed);
    }
    // Loads tests/fixtures/`file` into the world. The fixture lies outside
    // the asset root, which scene names may not leave, so its text is read
    // here; its templates are the shipped ones.
    void AdoptFixture(const std::string& file) {
        std::ifstream in(std::string(AIRPORT_SOURCE_DIR "/tests/fixtures/") + file);
        ASSERT_TRUE(in) << "tests/fixtures/" << file << " is missing";
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        world().AdoptAll(loader.LoadText(text, file).roots);
    }

    template <class T>
    T* Find(const std::string& path) {
        engine::SceneObject* o = world().FindByPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    engine::World& world() { return host->world(); }
    void Step(int frames = 1) { host->StepFrames(frames); }
    void StepSeconds(float s) { host->StepSeconds(s); }
    // Steps until `done` holds; false after `seconds` without.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        return host->StepUntil(done, static_cast<int>(seconds * 60.f));
    }
    // The distance between two points on the floor plane.
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
        return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PrefStore> store;
    std::unique_ptr<engine::SecureStore> sealed;
    engine::ComponentRegistry registry;
    engine::LogSink oldSink;
    // Every log line; the warnings and errors; the errors alone.
    std::vector<std::string> lines, problems, errors;
    std::unique_ptr<engine::HeadlessHost> host;

private:
    bool sealedStore_;
};
