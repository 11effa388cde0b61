#pragma once
// GameHost is the executable's composition root: it locks the data folder
// (one running copy per folder), opens the preference stores, builds the
// World with every engine subsystem in frame order, registers the component
// types, loads the scene list and the first scene, then runs the frames in a
// window or headless until the goal of the command line is reached. At the
// end it sends the quit event (the game saves), flushes the stores and
// prints the report.
//
// The host owns everything it builds; the world refers to the stores and the
// services through the game's own access points.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/input_script.h"
#include "app/options.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_folder_lock.h"

namespace engine {
class PrefStore;
class SecureStore;
class World;
}  // namespace engine

namespace app {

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
    void Close();
    void PrintReport(bool goalReached) const;

    Options options_;
    std::string assetRoot_;
    std::filesystem::path dataFolder_;
    engine::DataFolderLock folderLock_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::PrefStore> prefs_;
    std::unique_ptr<engine::SecureStore> secure_;
    std::unique_ptr<engine::World> world_;
    std::chrono::steady_clock::time_point started_;
    std::optional<InputScript> script_;
    std::string screenshotError_;
    bool closed_ = false;
    bool failed_ = false;
};

// Where scenes and templates live: $AIRPORT_ASSETS, else the source tree's
// assets folder the build knows, else ./assets.
std::string FindAssetRoot();

}  // namespace app
