#pragma once
// KeyValueStore is what the game sees of a preference store: integer, float
// and string values under string keys, read with a default. The plain store
// (PrefStore) and the encrypting store (SecureStore) both implement it, so
// game code can be handed either one.
//
// A key holds one value of one kind; writing another kind replaces it.
// Reading a key that is absent, or that holds another kind, gives the default.
// Writes are visible at once; Flush() makes them survive the process. The
// typed getters and setters are written once here over Read/Write, so every
// store follows the same kind rules. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored value. Integers are kept 64 bits wide in memory and on disk;
// floats as doubles, so a float survives the round trip exactly.
using StoredValue = std::variant<std::int64_t, double, std::string>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The value under `key`, or nothing when absent (or, for the encrypting
    // store, when it does not open).
    virtual std::optional<StoredValue> Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, StoredValue value) = 0;

    virtual bool Has(std::string_view key) const = 0;
    virtual void Delete(std::string_view key) = 0;
    // Deletes every key of this store (not of another store sharing its file).
    virtual void DeleteAll() = 0;
    // Commits every change since the last flush in one transaction. False when
    // the file could not be written; the changes then stay in memory and the
    // next flush tries again. The cause is logged.
    virtual bool Flush() = 0;

    void SetInt(std::string_view key, int value) { Write(key, std::int64_t{value}); }
    void SetFloat(std::string_view key, float value) { Write(key, double{value}); }
    void SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

protected:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = default;
    KeyValueStore& operator=(const KeyValueStore&) = default;
};

}  // namespace engine
