#pragma once
// StoreKey is the 32-byte secret the encrypting store seals values with. It
// comes from the settings asset as text, 64 hex digits or base64, and is
// never written in code; a copy is wiped from memory when it goes away.
// Generate() makes a new one (print it with ToBase64() and put it in the
// settings).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StoreKey {
public:
    static constexpr std::size_t kSize = 32;

    // Reads a key written as 64 hex digits or as standard base64 (44
    // characters with "=" padding, or 43 without). Surrounding blanks are
    // ignored. On bad text returns nothing and, when `error` is given, says
    // what is wrong and how to make a valid key.
    static std::optional<StoreKey> FromText(std::string_view text, std::string* error = nullptr);
    // A fresh random key.
    static StoreKey Generate();

    StoreKey(const StoreKey& other) = default;
    StoreKey& operator=(const StoreKey& other) = default;
    ~StoreKey();

    const unsigned char* data() const { return bytes_.data(); }
    std::string ToBase64() const;

private:
    StoreKey() = default;

    std::array<unsigned char, kSize> bytes_{};
};

}  // namespace engine
