/*
 * Keeps preferences by passing each keyed call to the Plain table of one StoreDatabase, so this
 * layer holds no values of its own.
 */
#include "platform/data/pref_store.h"

#include <utility>

namespace engine {

PrefStore::PrefStore(const std::filesystem::path& file)
    : database_(std::make_unique<StoreDatabase>(file)) {}

PrefStore::~PrefStore() = default;

std::optional<StoredValue> PrefStore::Read(std::string_view key) const {
    const StoredValue* value = database_->Find(StoreTable::Plain, key);
    // A missing key gives nullopt. A found value is copied out, so the caller's result does not
    // hang on the table's entry staying put.
    if (!value) return std::nullopt;
    return *value;
}

void PrefStore::Write(std::string_view key, StoredValue value) {
    database_->Put(StoreTable::Plain, key, std::move(value));
}

bool PrefStore::Has(std::string_view key) const {
    return database_->Find(StoreTable::Plain, key) != nullptr;
}

void PrefStore::Delete(std::string_view key) {
    database_->Erase(StoreTable::Plain, key);
}

void PrefStore::DeleteAll() {
    database_->EraseAll(StoreTable::Plain);
}

bool PrefStore::Flush() {
    return database_->Flush();
}

}  // namespace engine
