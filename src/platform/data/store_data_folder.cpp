/*
 * Tries the sources in order and returns the first usable one; it only builds a path and does not
 * touch the disk.
 */
#include "platform/data/store_data_folder.h"

#include <cstdlib>
#include <stdexcept>

namespace engine {

std::filesystem::path UserDataFolder(const std::filesystem::path& chosen) {
    if (!chosen.empty()) return chosen;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // getenv gives null for an unset variable, so the pointer is tested before it is read.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "airport";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "airport";
    throw std::runtime_error(
        "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR to choose "
        "where the game saves");
}

}  // namespace engine
