#pragma once
// GameHost is the executable's composition root: it locks the data folder
// (one running copy per folder), opens the preference stores, builds the
// World with every engine subsystem in frame order, registers the component
// types, loads the scene list and the first scene, then runs the frames in a
// window or headless until the goal of the command line is reached. At the
// end it sends the quit event (the game saves), flushes the stores and
// prints the report.
//
// With --level the fresh save is told which level to open before the loader
// reads it; a folder that already holds a save is refused. With --autopilot
// the bot sets the next frame's input after every frame. The host watches
// the level-complete panel for --until and the report.
//
// The host owns everything it builds; the world refers to the stores and the
// services through the game's own access points.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "app/options.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_folder_lock.h"
#include "platform/window/frame_stats.h"

namespace engine {
class PrefStore;
class SceneObject;
class SecureStore;
class World;
}  // namespace engine

namespace app {

class Autopilot;

// Exit statuses of the executable.
enum ExitStatus { kGoalReached = 0, kGoalNotReached = 1, kBadInput = 2 };

class GameHost {
public:
    explicit GameHost(Options options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Runs the game; the exit status.
    int Run();

    engine::World* world() const { return world_.get(); }

private:
    bool Open(std::string& error);
    // Locks the data folder for this run; false (with the message) when
    // another copy of the game holds it.
    bool TakeDataFolder(const std::filesystem::path& folder, std::string& error);
    void AddSubsystems(bool windowed);
    int RunHeadless();
    int RunWindowed();
    bool LimitReached() const;
    // After a frame that began in scene `sceneBefore`: notes what the goals
    // of --until and the report look at, and lets the autopilot choose the
    // next frame's input.
    void AfterFrame(int sceneBefore);
    bool GoalReached() const;
    // The status of a run that ended on its limit or its goal.
    int EndStatus() const;
    void Close();
    void PrintReport(bool goalReached) const;
    // Root objects of both scenes, in order.
    std::vector<const engine::SceneObject*> Roots() const;

    Options options_;
    std::string assetRoot_;
    std::filesystem::path dataFolder_;
    engine::DataFolderLock folderLock_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::PrefStore> prefs_;
    std::unique_ptr<engine::SecureStore> secure_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Autopilot> autopilot_;
    std::chrono::steady_clock::time_point started_;
    std::optional<InputScript> script_;
    std::string screenshotError_;
    // Window runs only: the report's frame rate and frame times.
    engine::FrameStats frameStats_;
    // Roots the window made for its service views (left out of the digest).
    std::vector<const engine::SceneObject*> windowViews_;
    // The level-complete panel shows now; the levels whose panel showed in
    // this run; whether the loader has run after the last level's panel.
    bool panelShowing_ = false;
    int levelsCompleted_ = 0;
    int lastLevelCompleted_ = -1;
    bool backOnFirstLevel_ = false;
    bool closed_ = false;
    bool failed_ = false;
};

// Where scenes and templates live: $AIRPORT_ASSETS, else the source tree's
// assets folder the build knows, else ./assets.
std::string FindAssetRoot();

}  // namespace app
