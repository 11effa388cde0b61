#include "app/game_host.h"

#include "app/autopilot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/all_components.h"
#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween_engine.h"
#include "platform/core/world.h"
#include "platform/data/data_asset.h"
#include "platform/data/data_folder_lock.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_manager.h"
#include "platform/data/secure_store.h"
#include "platform/data/store_data_folder.h"
#include "platform/data/store_key.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/services/services.h"
#include "platform/ui/overlay.h"
#include "platform/window/run_window.h"
#include "platform/window/system_diagnostics.h"
#include "travellers/air_plane.h"

namespace app {
namespace {

constexpr float kFixedFrame = 1.f / 60.f;
// How often --verbose prints the frame rate of a window run.
constexpr double kFrameStatsInterval = 5.0;
// What the HUD tells the player when the save itself is in trouble.
constexpr const char* kDamagedSaveNotice = "Save unreadable: copy kept";
constexpr const char* kUnsavedNotice = "Progress cannot be saved";

// The key that seals saved records lives in the settings asset, never in code.
bool ReadRecordKey(const std::string& assetRoot, std::optional<engine::StoreKey>& key,
                   std::string& error) {
    const std::string file = assetRoot + "/settings.json";
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read; the settings asset must exist";
        return false;
    }
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        error = file + ": not a JSON object; fix the file's syntax";
        return false;
    }
    auto it = settings.find("recordKey");
    if (it == settings.end() || !it->is_string()) {
        error = file +
                ": \"recordKey\" is missing; add 32 random bytes as base64 text (for example "
                "the output of: head -c 32 /dev/urandom | base64)";
        return false;
    }
    std::string why;
    key = engine::StoreKey::FromText(it->get<std::string>(), &why);
    if (!key) {
        error = file + ": \"recordKey\": " + why;
        return false;
    }
    return true;
}

// The folder must exist and take a new file, so that the picture asked for
// is not found missing only when the run ends.
bool CheckScreenshotPath(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error = "--screenshot " + path + " is a folder; give a file name such as " +
                (file / "shot.png").string();
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        error = "--screenshot " + path + ": the folder " + folder.string() +
                " does not exist; create it or choose another path";
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        error = "--screenshot " + path + ": the folder " + folder.string() +
                " cannot be written; choose a writable folder";
        return false;
    }
    return true;
}

// A fingerprint of the simulation: every object's name, active flag and
// world pose, in both scenes, in tree order. Two runs that simulated the
// same frames give the same digest, window or not. A figure's posed parts
// are drawing's alone (posed only when a picture is gathered), so they are
// left out, with all below them; the Animator's pose inputs, which decide
// the pose, go in instead.
class WorldDigest {
public:
    void Add(const void* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            hash_ ^= static_cast<const unsigned char*>(bytes)[i];
            hash_ *= 1099511628211ull;
        }
    }
    void Add(const engine::SceneObject& o) {
        if (posed_.count(&o)) return;
        Add(o.name().data(), o.name().size());
        const bool active = o.activeSelf();
        Add(&active, sizeof active);
        const engine::Mat4& m = o.transform().localToWorld();
        Add(&m[0][0], sizeof(float) * 16);
        if (const auto* animator = o.GetComponent<engine::Animator>()) {
            const engine::PoseInputs& in = animator->inputs();
            const float inputs[] = {in.time,       in.walkPhase,       in.walkAmount,
                                    in.sitWeight,  in.carryWeight,     in.danceWeight,
                                    in.waveWeight, in.takeItemProgress};
            Add(inputs, sizeof inputs);
            for (int p = 0; p < engine::kPosePartCount; ++p)
                if (const engine::SceneObject* part =
                        animator->part(static_cast<engine::PosePart>(p)))
                    posed_.insert(part);
        }
        for (int i = 0; i < o.childCount(); ++i) Add(o.child(i));
    }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    uint64_t hash_ = 14695981039346656037ull;
    std::unordered_set<const engine::SceneObject*> posed_;  // parts of the figures met so far
};

}  // namespace

std::string FindAssetRoot() {
    if (const char* env = std::getenv("AIRPORT_ASSETS"); env && *env) return env;
#ifdef AIRPORT_DEFAULT_ASSETS
    if (std::filesystem::is_directory(AIRPORT_DEFAULT_ASSETS)) return AIRPORT_DEFAULT_ASSETS;
#endif
    return "assets";
}

GameHost::GameHost(Options options) : options_(std::move(options)) {}

GameHost::~GameHost() {
    Close();
}

bool GameHost::Open(std::string& error) {
    assetRoot_ = FindAssetRoot();
    engine::DataAssetBase::SetAssetRoot(assetRoot_);
    // The overlay finds its bundled font through the same variable.
    setenv("AIRPORT_ASSETS", assetRoot_.c_str(), 0);
    engine::RouteSystemDiagnostics();

    if (!options_.screenshot.empty() && !CheckScreenshotPath(options_.screenshot, error))
        return false;
    if (!options_.inputScript.empty()) {
        script_ = InputScript::Read(options_.inputScript, error);
        if (!script_) return false;
    }
    if (std::string why; !options_.headless && !engine::WindowHost::DisplayAvailable(&why)) {
        error = "no display to open a window on (" + why +
                "); run it headless instead: airport --headless --seconds 60 (or --frames N)";
        return false;
    }
    std::filesystem::path folder;
    try {
        folder = engine::UserDataFolder(options_.dataDir);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // A folder that cannot be made is the store's to report: the game still runs.
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (!made && !TakeDataFolder(folder, error)) return false;
    std::optional<engine::StoreKey> key;
    if (!ReadRecordKey(assetRoot_, key, error)) return false;
    dataFolder_ = folder;
    prefs_ = std::make_unique<engine::PrefStore>(folder / engine::StoreDatabase::kFileName);
    secure_ = std::make_unique<engine::SecureStore>(prefs_->database(), *key);
    SaveStore::Install(prefs_.get(), secure_.get());
    if (prefs_->recoveredFromDamage())
        SaveStore::PostNotice(kDamagedSaveNotice);
    else if (!prefs_->persistent())
        SaveStore::PostNotice(kUnsavedNotice);

    if (options_.level) {
        // Starting a level means a fresh save: a player's progress is never
        // overwritten by a command line.
        if (!prefs_->database().empty() || prefs_->recoveredFromDamage()) {
            error = (folder / engine::StoreDatabase::kFileName).string() +
                    " already holds a save; --level starts a level only on a fresh save, so "
                    "that no progress is overwritten: give it an empty folder with --data-dir";
            return false;
        }
        SaveStore::SetInt(PrefsKey::Level, *options_.level);
        SaveStore::Flush();
    }

    world_ = std::make_unique<engine::World>();
    engine::GameRandom().Seed(options_.seed);
    engine::TweenEngine::Instance().KillAll();
    // Window runs step the same fixed frames as headless ones (the window
    // loop catches up with real time in whole frames), so a run repeats
    // frame for frame with or without a window.
    world_->clock().SetFixedFrameDelta(kFixedFrame);
    AddSubsystems(!options_.headless);

    RegisterAllComponents(registry_);
    auto& scenes = world_->AddSubsystem(
        std::make_unique<engine::SceneManager>(*world_, registry_, assetRoot_));
    if (!scenes.LoadSceneList() || !scenes.LoadSceneNow(0)) {
        error = scenes.error();
        return false;
    }
    if (options_.autopilot) {
        Autopilot::Settings settings;
        settings.tapLevelComplete = options_.until != Until::LevelComplete;
        autopilot_ = std::make_unique<Autopilot>(*world_, settings);
    }
    return true;
}

bool GameHost::TakeDataFolder(const std::filesystem::path& folder, std::string& error) {
    std::string why;
    switch (folderLock_.Acquire(folder, &why)) {
        case engine::DataFolderLock::Result::Held:
        case engine::DataFolderLock::Result::ReadOnly:
            return true;
        case engine::DataFolderLock::Result::InUse:
            error = "the data folder " + folder.string() +
                    " is in use by another running copy of the game; close that one first, or "
                    "pass --data-dir with another folder";
            return false;
        case engine::DataFolderLock::Result::Failed:
            engine::LogWarning("the data folder " + folder.string() + " cannot be locked (" + why +
                               "); do not start a second copy of the game on it");
            return true;
    }
    return true;
}

void GameHost::AddSubsystems(bool windowed) {
    // Frame order within a phase follows the order added: the 3D scene is
    // drawn before the overlay, and the overlay sees taps before the joystick.
    engine::World& w = *world_;
    w.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
    w.AddSubsystem(std::make_unique<engine::Navigation>());
    w.AddSubsystem(std::make_unique<engine::Renderer>());
    auto& overlay = w.AddSubsystem(std::make_unique<engine::Overlay>(w));
    w.AddSubsystem(std::make_unique<engine::Input>(w, &overlay));
    w.AddSubsystem(windowed ? engine::Audio::CreateForWindow() : engine::Audio::CreateSilent());
    w.AddSubsystem(std::make_unique<engine::Services>(dataFolder_, windowed));
}

bool GameHost::LimitReached() const {
    const engine::Clock& c = world_->clock();
    if (options_.frames && static_cast<int64_t>(c.frameCount()) >= *options_.frames) return true;
    if (options_.seconds && c.realtime() + 1e-9 >= *options_.seconds) return true;
    return false;
}

void GameHost::AfterFrame(int sceneBefore) {
    const GameManager* game = GameManager::Instance();
    const UIManager* hud = UIManager::Instance();
    const bool showing =
        game && hud && hud->levelCompleteUI && hud->levelCompleteUI->activeInHierarchy();
    if (showing && !panelShowing_) {
        ++levelsCompleted_;
        lastLevelCompleted_ = game->customLevel;
    }
    panelShowing_ = showing;
    // The loader has had a frame (its start clears the save for the next
    // level) since the last level's panel was tapped.
    const int scene = world_->GetSubsystem<engine::SceneManager>()->activeSceneIndex();
    if (lastLevelCompleted_ == 3 && sceneBefore == 0 && scene == 0) backOnFirstLevel_ = true;
    if (autopilot_) autopilot_->AfterFrame();
}

bool GameHost::GoalReached() const {
    switch (options_.until) {
        case Until::Limit:
            return LimitReached();
        case Until::LevelComplete:
            return panelShowing_;
        case Until::AllLevels:
            return backOnFirstLevel_;
    }
    return false;
}

int GameHost::EndStatus() const {
    if (GoalReached()) return kGoalReached;
    // Closing the window is the player's way of ending a run without a limit.
    if (options_.until == Until::Limit && !options_.frames && !options_.seconds)
        return kGoalReached;
    return kGoalNotReached;
}

int GameHost::RunHeadless() {
    auto& scenes = *world_->GetSubsystem<engine::SceneManager>();
    for (;;) {
        if (script_) script_->Drive(*world_);
        const int sceneBefore = scenes.activeSceneIndex();
        world_->Frame(kFixedFrame);
        if (!scenes.error().empty()) {
            std::fprintf(stderr, "airport: %s\n", scenes.error().c_str());
            return kBadInput;
        }
        AfterFrame(sceneBefore);
        if (GoalReached() || LimitReached()) return EndStatus();
        if (world_->quitRequested()) return kGoalNotReached;
    }
}

int GameHost::RunWindowed() {
    auto& scenes = *world_->GetSubsystem<engine::SceneManager>();
    auto* overlay = world_->GetSubsystem<engine::Overlay>();
    auto* input = world_->GetSubsystem<engine::Input>();
    engine::RunOptions run;
    run.screenshotPath = options_.screenshot;
    if (script_) run.beforeFrame = [this](engine::World& w) { script_->Drive(w); };
    run.fixedStep = kFixedFrame;
    run.onOpen = [&](engine::WindowHost& host) {
        host.AddSink(*overlay);
        host.AddSink(*input);
        overlay->EnableDrawing();
        // The service views are the window's, no part of the game's state.
        std::vector<const engine::SceneObject*> before = Roots();
        world_->GetSubsystem<engine::Services>()->CreateViews(*world_);
        for (const engine::SceneObject* root : Roots())
            if (std::find(before.begin(), before.end(), root) == before.end())
                windowViews_.push_back(root);
    };
    run.onClose = [&](engine::WindowHost& host) {
        // The overlay's GL objects must go while the context still exists.
        overlay->DisableDrawing();
        host.RemoveSink(*input);
        host.RemoveSink(*overlay);
    };
    run.frameStats = &frameStats_;
    int sceneBefore = scenes.activeSceneIndex();
    run.shouldStop = [&](engine::World&) {
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        if (auto s = frameStats_.TakeInterval(now, kFrameStatsInterval)) {
            const engine::RenderStats& r = world_->GetSubsystem<engine::Renderer>()->stats();
            char line[200];
            std::snprintf(line, sizeof line,
                          "frames: %.1f fps, %lld of %lld drawn, work p50 %.1f ms p95 %.1f ms "
                          "p99 %.1f ms; %d meshes in %d draws, %d culled",
                          s->fps, static_cast<long long>(s->drawn),
                          static_cast<long long>(s->turns), s->p50, s->p95, s->p99, r.instances,
                          r.batches, r.culled);
            engine::LogInfo(line);
        }
        if (!scenes.error().empty()) return true;
        AfterFrame(sceneBefore);
        sceneBefore = scenes.activeSceneIndex();
        return GoalReached() || LimitReached();
    };
    try {
        screenshotError_ = engine::RunWindow(*world_, run).screenshotError;
    } catch (const engine::NoDisplayError& e) {
        std::fprintf(stderr,
                     "airport: no display to open a window on (%s); run it headless instead: "
                     "airport --headless --seconds 60 (or --frames N)\n",
                     e.what());
        return kBadInput;
    }
    if (!scenes.error().empty()) {
        std::fprintf(stderr, "airport: %s\n", scenes.error().c_str());
        return kBadInput;
    }
    return EndStatus();
}

int GameHost::Run() {
    started_ = std::chrono::steady_clock::now();
    std::string error;
    if (!Open(error)) {
        std::fprintf(stderr, "airport: %s\n", error.c_str());
        failed_ = true;
        return kBadInput;
    }
    int status = options_.headless ? RunHeadless() : RunWindowed();
    if (status == kBadInput) {
        // Bad data mid-run: what the last save point kept stays as it is.
        failed_ = true;
        return status;
    }
    if (!world_->quitRequested()) world_->DispatchQuit();
    if (options_.report) PrintReport(status == kGoalReached);
    Close();
    if (!screenshotError_.empty()) {
        // Reported after the save, which a failed picture must not cost.
        std::fprintf(stderr, "airport: %s\n", screenshotError_.c_str());
        status = kBadInput;
    }
    return status;
}

void GameHost::Close() {
    if (closed_) return;
    closed_ = true;
    autopilot_.reset();
    engine::DataAssetBase::SetQuitting(true);
    if (world_) engine::TweenEngine::Instance().KillAll();
    world_.reset();
    // A run that failed on bad data leaves the file as its last save point
    // left it: half a start is not a save.
    if (prefs_ && !failed_) SaveStore::Flush();
    SaveStore::Uninstall();
    secure_.reset();
    prefs_.reset();
    folderLock_.Release();
}

std::vector<const engine::SceneObject*> GameHost::Roots() const {
    std::vector<const engine::SceneObject*> roots;
    for (engine::Scene* scene : {&world_->activeScene(), &world_->persistentScene()})
        for (int i = 0; i < scene->rootCount(); ++i) roots.push_back(&scene->root(i));
    return roots;
}

void GameHost::PrintReport(bool goalReached) const {
    const engine::Clock& c = world_->clock();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    nlohmann::ordered_json report;
    // The game's state from the live managers in a level scene, else (the
    // loader) from the save.
    const GameManager* game = GameManager::Instance();
    const UIManager* hud = UIManager::Instance();
    if (game) {
        report["level"] = game->customLevel;
        report["layout"] = game->level;
        const auto& layouts = game->_LevelUnlockObjects;
        report["unlockGroups"] = game->level >= 0 && game->level < static_cast<int>(layouts.size())
                                     ? layouts[game->level]._UnlockObjects.size()
                                     : 0;
        report["travellersBoarded"] = game->travellerCounter;
    } else {
        const int level = SaveStore::GetIntInRange(PrefsKey::Level, 0, 0, GameManager::kLevels - 1);
        report["level"] = level;
        report["layout"] = level % 2;
    }
    report["money"] = hud ? hud->money : SaveStore::GetInt(PrefsKey::Money, 0);
    report["totalUnlock"] =
        game ? GameManager::totalUnlock : SaveStore::GetInt(PrefsKey::TotalUnlock, 0);
    report["scene"] = world_->activeScene().buildIndex();
    report["frames"] = c.frameCount();
    report["gameSeconds"] = c.time();
    report["realSeconds"] = options_.headless ? c.realtime() : wall;
    report["wallSeconds"] = wall;
    report["seed"] = options_.seed;
    // The level running now is complete: its last take-off has happened (the
    // panel follows it 2 s later).
    const AirPlane* plane = game ? AirPlane::Instance() : nullptr;
    report["flightsLeft"] = plane ? plane->totalTrip : 0;
    report["completed"] = game != nullptr && (panelShowing_ || (plane && plane->levelCompleted));
    report["levelsCompleted"] = levelsCompleted_;
    WorldDigest digest;
    for (const engine::SceneObject* root : Roots())
        if (std::find(windowViews_.begin(), windowViews_.end(), root) == windowViews_.end())
            digest.Add(*root);
    report["worldDigest"] = digest.Hex();
    if (!options_.headless) {
        // Headless runs draw nothing, so they carry none of these.
        const engine::FrameStats::Summary s = frameStats_.Total();
        report["fps"] = s.fps;
        report["framesDrawn"] = s.drawn;
        report["frameMs"] = {{"p50", s.p50}, {"p95", s.p95}, {"p99", s.p99}};
    }
    report["goalReached"] = goalReached;
    std::printf("%s\n", report.dump(2).c_str());
}

}  // namespace app
