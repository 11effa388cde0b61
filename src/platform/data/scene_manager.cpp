/*
 * Keeps the list of scenes and carries out changes from one to another. A change runs in two
 * halves: the loader parses files into text data, then Activate builds objects from it and swaps
 * them into the World. LoadScene only records an index, and LoadSceneAsync starts a thread that
 * parses. OnFrameEnd finishes both on the main thread. Failures leave their message in error_,
 * which a later success does not clear.
 */
#include "platform/data/scene_manager.h"

#include <fstream>
#include <sstream>

#include "platform/core/free_memory.h"
#include "platform/core/log.h"
#include "platform/core/tween_engine.h"
#include "platform/core/world.h"
#include "platform/data/field_json.h"

namespace engine {

SceneManager::SceneManager(World& world, const ComponentRegistry& registry, std::string assetRoot)
    : world_(world), loader_(registry, std::move(assetRoot)) {}

// Workers use loader_ and their Background, so they are joined while both still exist. Destroying
// a std::thread that is still joinable would also end the process.
SceneManager::~SceneManager() {
    for (auto& b : background_)
        if (b->worker.joinable()) b->worker.join();
}

// Entries gather in a local list that replaces scenes_ only after the last one passes, so a bad
// file leaves the earlier list in use.
bool SceneManager::LoadSceneList(const std::string& file) {
    const std::string path = loader_.assetRoot() + "/" + file;
    auto fail = [&](const std::string& problem) {
        error_ = SceneError(file, "", "", problem).what();
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read '" + path + "': check the asset root (AIRPORT_ASSETS)");
    std::ostringstream ss;
    ss << in.rdbuf();
    Json json;
    try {
        json = Json::parse(ss.str());
    } catch (const Json::exception& e) {
        return fail(std::string("malformed JSON (") + e.what() + "): fix the syntax there");
    }
    // Calling find on JSON that is not an object is avoided; end() stands in for it and falls into
    // the same error as a missing "scenes".
    auto list = json.is_object() ? json.find("scenes") : json.end();
    if (list == json.end() || !list->is_array())
        return fail("expected {\"scenes\": [\"scenes/a.json\", ...]}");
    std::vector<Entry> scenes;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        Entry entry;
        if (e.is_string()) {
            entry.file = e.get<std::string>();
        } else if (e.is_object() && e.contains("file") && e["file"].is_string()) {
            entry.file = e["file"].get<std::string>();
            if (e.contains("name")) {
                if (!e["name"].is_string())
                    return fail("scenes[" + std::to_string(i) + "].name: expected a string");
                entry.name = e["name"].get<std::string>();
            }
        } else {
            return fail("scenes[" + std::to_string(i) +
                        "]: expected a file name or {\"name\", \"file\"}, got " + JsonKindName(e));
        }
        // An empty or absent name becomes the file's stem: "scenes/level.json" loses its folder to
        // give "level.json", then its extension to give "level". Only the last dot cuts, so
        // "a.b.json" gives "a.b".
        if (entry.name.empty()) {
            const size_t slash = entry.file.find_last_of('/');
            entry.name = entry.file.substr(slash == std::string::npos ? 0 : slash + 1);
            if (const size_t dot = entry.name.rfind('.'); dot != std::string::npos)
                entry.name.resize(dot);
        }
        scenes.push_back(std::move(entry));
    }
    scenes_ = std::move(scenes);
    return true;
}

// Names are not checked for duplicates when the list is read; the first match wins.
int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::CheckIndex(int index) {
    if (index >= 0 && index < sceneCount()) return true;
    error_ = "no scene " + std::to_string(index) + " in the scene list (it has " +
             std::to_string(sceneCount()) + "): add it to scene_list.json or use a smaller index";
    LogError(error_);
    return false;
}

// One slot holds the request, so a second call before the frame end replaces the first. A bad
// index leaves an earlier request standing.
void SceneManager::LoadScene(int index) {
    if (CheckIndex(index)) queued_ = index;
}

// A bad index still returns an operation, already finished with the error, so callers need no null
// check.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<SceneLoadOperation>(index);
    if (!CheckIndex(index)) {
        op->Finish(error_);
        return op;
    }
    auto bg = std::make_unique<Background>();
    bg->op = op;
    // The Background lives on the heap, so this pointer stays good when the unique_ptr moves into
    // background_ and when that vector grows.
    Background* raw = bg.get();
    // Copied for the thread, because LoadSceneList may replace scenes_ while it reads.
    const std::string file = scenes_[index].file;
    // The worker only reads files; objects are made on the main thread.
    bg->worker = std::thread([this, raw, file] {
        try {
            raw->parsed.emplace(
                loader_.Parse(file, [raw](float p) { raw->op->SetProgress(0.85f * p); }));
        } catch (const SceneError& e) {
            raw->readError = e.what();
        }
        // 0.9 only once the result is in place: a watcher that sees it can
        // allow activation and have it happen at the next frame end (which
        // joins this thread before touching the result).
        raw->ready.store(true);
        raw->op->SetProgress(0.9f);
    });
    background_.push_back(std::move(bg));
    return op;
}

bool SceneManager::LoadSceneNow(int index) {
    if (!CheckIndex(index)) return false;
    std::optional<ParsedSceneFiles> files;
    try {
        files.emplace(loader_.Parse(scenes_[index].file));
    } catch (const SceneError& e) {
        error_ = e.what();
        LogError(error_);
        return false;
    }
    const bool ok = Activate(index, *files);
    // The parsed data is dropped first, so that its memory is already free when ReturnFreeMemory
    // runs.
    files.reset();
    ReturnFreeMemory();
    return ok;
}

// Build comes before anything is torn down, so bad data returns false with the old scene
// untouched. activeIndex_ changes between the reset and AdoptAll: the old objects' destroy hooks
// still see the old index, the new objects' hooks the new one.
bool SceneManager::Activate(int index, const ParsedSceneFiles& files) {
    LoadedScene scene;
    try {
        scene = loader_.Build(files);
    } catch (const SceneError& e) {
        error_ = e.what();
        LogError(error_);
        return false;
    }
    TweenEngine::Instance().KillAll();
    world_.ResetActiveScene(scene.name, index);
    activeIndex_ = index;
    world_.AdoptAll(std::move(scene.roots));
    world_.NotifySceneLoaded();
    return true;
}

void SceneManager::OnFrameEnd(World&) {
    if (queued_) {
        const int index = *queued_;
        // Cleared before loading, so a LoadScene call made by a hook during the change is kept for
        // the next frame end.
        queued_.reset();
        LoadSceneNow(index);
    }
    // The index moves on only past entries that must wait; erasing brings the next one to the same
    // place. A hook may append to background_ during Activate, which is why the loop tests size()
    // afresh and refers to the Background itself, not to its vector slot.
    for (size_t i = 0; i < background_.size();) {
        Background& b = *background_[i];
        if (!b.op->allowSceneActivation()) {
            ++i;
            continue;
        }
        // Once activation is allowed the scene comes in at this frame end,
        // waiting for the reader if it is still busy: when a scene appears
        // must not depend on how fast a thread ran, or runs would not repeat.
        b.worker.join();
        // After the join the worker's results can be read without a lock. A failed read leaves
        // parsed empty, so readError must be tested before it is dereferenced.
        if (!b.readError.empty()) {
            error_ = b.readError;
            LogError(error_);
            b.op->Finish(b.readError);
        } else {
            const bool ok = Activate(b.op->sceneIndex(), *b.parsed);
            b.op->Finish(ok ? std::string() : error_);
        }
        background_.erase(background_.begin() + static_cast<std::ptrdiff_t>(i));
        // The reader's parsed files lived in its thread's own heap pool.
        ReturnFreeMemory();
    }
}

}  // namespace engine
