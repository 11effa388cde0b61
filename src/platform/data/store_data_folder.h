#pragma once
// Where the game keeps what it writes (the preference file, analytics lines,
// notification records): the folder the command line chose with --data-dir,
// else $XDG_DATA_HOME/airport, else ~/.local/share/airport. The folder is
// created by whoever first writes into it.

#include <filesystem>

namespace engine {

// `chosen` is the --data-dir value, empty when not given. A relative
// XDG_DATA_HOME is ignored, as the XDG rules say. Throws std::runtime_error,
// naming the fix, when neither the option nor XDG_DATA_HOME nor HOME gives a
// folder.
std::filesystem::path UserDataFolder(const std::filesystem::path& chosen = {});

}  // namespace engine
