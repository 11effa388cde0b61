#pragma once
// The game's way into the preference store. The executable opens the plain
// and the encrypting store and installs them here before the first scene;
// game code reads and writes through these statics and never opens files.
//
// Bools are kept as the integers 1 and 0: a bool reads true exactly when the
// stored integer is 1, and an absent key reads as the given default, so keys
// written as bools can be read back as integers and compared with 1.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/data/store_key_value.h"

class SaveStore {
public:
    // Both stores must outlive the scenes that use them; the encrypting one
    // may be null, and then records always go to the plain store.
    static void Install(engine::KeyValueStore* plain, engine::KeyValueStore* secure);
    static void Uninstall() { Install(nullptr, nullptr); }
    static bool installed() { return plain_ != nullptr; }

    static engine::KeyValueStore& Plain();
    static engine::KeyValueStore& Secure();

    static int GetInt(std::string_view key, int fallback = 0) { return Plain().GetInt(key, fallback); }
    // The integer under `key` brought into lo..hi, for values the game
    // indexes or counts with: absent gives `fallback`; a value outside the
    // range (an edited file, a save from another version) is clamped to the
    // nearer end, or a value of another kind reset to `fallback`, with one
    // warning naming the key. Nothing else in the save changes.
    static int GetIntInRange(std::string_view key, int fallback, int lo, int hi);
    // A number read from a saved record brought into lo..hi the same way;
    // `what` names it in the warning ("UpgradeDataCheckIn.level").
    static int InRange(std::string_view what, std::int64_t value, int lo, int hi);
    static void SetInt(std::string_view key, int value) { Plain().SetInt(key, value); }
    static float GetFloat(std::string_view key, float fallback = 0) {
        return Plain().GetFloat(key, fallback);
    }
    static void SetFloat(std::string_view key, float value) { Plain().SetFloat(key, value); }
    static std::string GetString(std::string_view key) { return Plain().GetString(key); }
    static void SetString(std::string_view key, std::string_view value) {
        Plain().SetString(key, value);
    }
    static bool GetBool(std::string_view key, bool fallback);
    static void SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
    static bool HasKey(std::string_view key) { return Plain().Has(key); }
    static void DeleteKey(std::string_view key) { Plain().Delete(key); }
    // Deletes every key of both stores.
    static void DeleteAll();
    // Commits what was written since the last save point.
    static bool Flush();

    // A line for the player about the save itself (it could not be read, it
    // cannot be kept), shown by the HUD once, at the next level start.
    static void PostNotice(std::string text) { notice_ = std::move(text); }
    static std::string TakeNotice() { return std::exchange(notice_, std::string()); }

private:
    static inline engine::KeyValueStore* plain_ = nullptr;
    static inline engine::KeyValueStore* secure_ = nullptr;
    static inline std::string notice_;
};
