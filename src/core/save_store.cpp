/*
 * Sends typed reads and writes to the two stores held in static pointers, which Install must set
 * before any access. Secure falls back to the plain store, while DeleteAll and Flush test secure_
 * directly, so a missing second store does not make them handle the plain one twice.
 */
#include "core/save_store.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>

#include "platform/core/log.h"

void SaveStore::Install(engine::KeyValueStore* plain, engine::KeyValueStore* secure) {
    plain_ = plain;
    secure_ = secure;
}

engine::KeyValueStore& SaveStore::Plain() {
    assert(plain_ && "SaveStore::Install must run before the first scene starts");
    return *plain_;
}

engine::KeyValueStore& SaveStore::Secure() { return secure_ ? *secure_ : Plain(); }

bool SaveStore::GetBool(std::string_view key, bool fallback) {
    if (!Plain().Has(key)) return fallback;
    return Plain().GetInt(key, 0) == 1;
}

void SaveStore::DeleteAll() {
    Plain().DeleteAll();
    if (secure_) secure_->DeleteAll();
}

bool SaveStore::Flush() {
    bool ok = Plain().Flush();
    // The flush stands left of && so that it runs even after the plain store failed; the other way
    // round, that failure would skip it.
    if (secure_) ok = secure_->Flush() && ok;
    return ok;
}

int SaveStore::GetIntInRange(std::string_view key, int fallback, int lo, int hi) {
    const std::optional<engine::StoredValue> value = Plain().Read(key);
    if (!value) return fallback;
    const std::int64_t* stored = std::get_if<std::int64_t>(&*value);
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    if (!stored) {
        engine::LogWarning("the saved \"" + std::string(key) +
                           "\" is not a whole number; it reads as " + std::to_string(fallback) +
                           " (the game keeps it in " + range + ")");
        return fallback;
    }
    return InRange(key, *stored, lo, hi);
}

int SaveStore::InRange(std::string_view what, std::int64_t value, int lo, int hi) {
    // Clamped in 64 bits before narrowing: 5000000000 in 0..100 gives 100, whereas casting first
    // would lose the high bits. lo must not exceed hi.
    const auto clamped = static_cast<int>(std::clamp<std::int64_t>(value, lo, hi));
    if (clamped != value)
        engine::LogWarning("the saved \"" + std::string(what) + "\" = " + std::to_string(value) +
                           " is outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                           "; it reads as " + std::to_string(clamped));
    return clamped;
}
