#pragma once
// PrefStore is the game's preference store: integer, float and string values
// under string keys, kept in one SQLite file in the data folder. It owns the
// StoreDatabase behind that file; an encrypting SecureStore may share it
// (SecureStore(prefs.database(), key)), in which case one Flush() on either
// commits the changes of both together.
//
// Writes are visible at once and reach the file only at Flush(): the game
// flushes at its save points and at exit. Changes not flushed when the store
// is destroyed are dropped, as a crash would drop them. A damaged file at
// start is moved aside and reported once (see StoreDatabase); the game can
// read recoveredFromDamage() to tell the player. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/data/store_database.h"
#include "platform/data/store_key_value.h"

namespace engine {

class PrefStore final : public KeyValueStore {
public:
    // Opens or creates the store file `file`; for the game's own file pass
    // UserDataFolder(...) / StoreDatabase::kFileName.
    explicit PrefStore(const std::filesystem::path& file);
    ~PrefStore() override;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    std::optional<StoredValue> Read(std::string_view key) const override;
    void Write(std::string_view key, StoredValue value) override;
    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;

    StoreDatabase& database() { return *database_; }
    const StoreDatabase& database() const { return *database_; }
    bool recoveredFromDamage() const { return database_->recoveredFromDamage(); }
    const std::filesystem::path& damagedCopy() const { return database_->damagedCopy(); }
    bool persistent() const { return database_->persistent(); }

private:
    std::unique_ptr<StoreDatabase> database_;
};

}  // namespace engine
