#include "platform/data/store_key_value.h"

#include <limits>

namespace engine {

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    const std::optional<StoredValue> value = Read(key);
    if (!value) return fallback;
    const std::int64_t* stored = std::get_if<std::int64_t>(&*value);
    // A value wider than int was not written through SetInt (an edited file);
    // it reads like a value of another kind.
    if (!stored || *stored < std::numeric_limits<int>::min() ||
        *stored > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(*stored);
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
    const std::optional<StoredValue> value = Read(key);
    if (!value) return fallback;
    const double* stored = std::get_if<double>(&*value);
    return stored ? static_cast<float>(*stored) : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    std::optional<StoredValue> value = Read(key);
    if (value) {
        if (std::string* stored = std::get_if<std::string>(&*value)) return std::move(*stored);
    }
    return std::string(fallback);
}

}  // namespace engine
