#pragma once
// SceneManager: the scene list (assets/scene_list.json) and scene changes by
// index. It is a World subsystem: add it once with World::AddSubsystem and
// reach it with World::GetSubsystem<SceneManager>().
//
// Scene changes never happen inside a frame phase. LoadScene and
// LoadSceneAsync queue the change; it happens at the end of the frame, after
// end-of-frame destruction (Subsystem::OnFrameEnd), so the next frame runs
// the new scene from its start phase. LoadSceneNow is for hosts between
// frames (the first scene at start-up).
//
// A change: every tween is killed (TweenEngine::KillAll), the active scene
// is replaced (World::ResetActiveScene: the old objects' disable and destroy
// hooks run), then the new scene's roots are attached together
// (World::AdoptAll). Objects moved to the persistent scene
// (World::MarkPersistent) are untouched. Application focus, pause and quit
// keep reaching every live behaviour of both scenes, as the World registers
// each attached behaviour.
//
// Bad scene data never replaces the running scene: the load fails, error()
// holds the message (file, object path, field) and the old scene goes on.
// The app checks error() and exits with status 2.
//
// The manager owns its loader and the worker threads of background loads;
// it refers to the World and the registry, which outlive it.

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/data/scene_load_operation.h"
#include "platform/data/scene_loader.h"

namespace engine {

class World;

class SceneManager final : public Subsystem {
public:
    struct Entry {
        std::string name;  // the file's stem unless the list names it
        std::string file;  // relative to the asset root
    };

    SceneManager(World& world, const ComponentRegistry& registry, std::string assetRoot);
    ~SceneManager() override;

    // Reads the scene list: {"scenes": ["scenes/loader.json", {"name": "Level",
    // "file": "scenes/level.json"}, ...]}. False, with error() set, on bad data.
    bool LoadSceneList(const std::string& file = "scene_list.json");
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const Entry& scene(int index) const { return scenes_.at(index); }
    // Index of the scene called `name`, or -1.
    int IndexOf(std::string_view name) const;
    // Index of the scene running now, -1 before the first load.
    int activeSceneIndex() const { return activeIndex_; }

    // Queues a change to scene `index` at the end of this frame.
    void LoadScene(int index);
    // Starts reading scene `index` in the background; it activates at the
    // first frame end after the operation allows activation (waiting for the
    // reader then if it is not done, so runs repeat frame for frame).
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int index);
    // Loads and activates now; call only between frames. False, with
    // error() set, when the data is bad.
    bool LoadSceneNow(int index);

    // The last failure's message (scene list or scene data); empty if none.
    const std::string& error() const { return error_; }
    const SceneLoader& loader() const { return loader_; }

    void OnFrameEnd(World& world) override;

private:
    struct Background {
        std::shared_ptr<SceneLoadOperation> op;
        std::thread worker;
        std::optional<ParsedSceneFiles> parsed;  // written by the worker before `ready`
        std::string readError;
        std::atomic<bool> ready{false};
    };

    bool CheckIndex(int index);
    // Builds and attaches a parsed scene; false with error_ set on bad data.
    bool Activate(int index, const ParsedSceneFiles& files);

    World& world_;
    SceneLoader loader_;
    std::vector<Entry> scenes_;
    std::optional<int> queued_;
    std::vector<std::unique_ptr<Background>> background_;
    int activeIndex_ = -1;
    std::string error_;
};

}  // namespace engine
