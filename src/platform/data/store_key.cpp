/*
 * Turns key text into raw bytes and back, and makes random keys, with libsodium. Parsing and
 * generating both start the library first, and ToBase64 writes padded text that FromText accepts
 * again. Malformed text gives an empty result, while a library that cannot start throws.
 */
#include "platform/data/store_key.h"

#include <sodium.h>

#include <stdexcept>

namespace engine {

namespace {

constexpr const char* kHowToMake =
    "; make one with: head -c 32 /dev/urandom | base64, and put it in the settings asset";

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

void RequireSodium() {
    // sodium_init returns 1 when it has already run, so repeated calls are fine and only a
    // negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error(
            "libsodium cannot start (no source of randomness); the encrypting store needs "
            "/dev/urandom or getrandom()");
}

}  // namespace

std::optional<StoreKey> StoreKey::FromText(std::string_view raw, std::string* error) {
    RequireSodium();
    const std::string_view text = Trim(raw);
    StoreKey key;
    std::size_t length = 0;
    const char* end = nullptr;
    bool parsed = false;
    // The trimmed length alone picks the format. In base64, 30 of the 32 bytes make 40 characters
    // and the last two make 3 more, plus an optional "=".
    if (text.size() == 2 * kSize) {
        parsed = sodium_hex2bin(key.bytes_.data(), kSize, text.data(), text.size(), nullptr,
                                &length, &end) == 0;
    } else if (text.size() == 43 || text.size() == 44) {
        const int variant = text.size() == 44 ? sodium_base64_VARIANT_ORIGINAL
                                              : sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
        parsed = sodium_base642bin(key.bytes_.data(), kSize, text.data(), text.size(), nullptr,
                                   &length, &end, variant) == 0;
    } else {
        if (error)
            *error =
                "the store key must be 32 bytes written as 64 hex digits or 44 base64 "
                "characters, but it has " +
                std::to_string(text.size()) + " characters" + kHowToMake;
        return std::nullopt;
    }
    // Given an end pointer, the decoders can stop at a foreign character and still succeed: 62 hex
    // digits and "zz" yield 31 bytes.
    if (!parsed || length != kSize || end != text.data() + text.size()) {
        if (error)
            *error = std::string("the store key is not valid ") +
                     (text.size() == 2 * kSize ? "hex" : "base64") + kHowToMake;
        return std::nullopt;
    }
    return key;
}

StoreKey StoreKey::Generate() {
    RequireSodium();
    StoreKey key;
    randombytes_buf(key.bytes_.data(), kSize);
    return key;
}

StoreKey::~StoreKey() {
    // A plain memset here could be optimized away, since the object is dying.
    sodium_memzero(bytes_.data(), kSize);
}

std::string StoreKey::ToBase64() const {
    // This size counts the NUL: 45 for 32 bytes.
    const std::size_t size = sodium_base64_ENCODED_LEN(kSize, sodium_base64_VARIANT_ORIGINAL);
    std::string out(size, '\0');
    sodium_bin2base64(out.data(), size, bytes_.data(), kSize, sodium_base64_VARIANT_ORIGINAL);
    out.resize(size - 1);  // the terminating NUL
    return out;
}

}  // namespace engine
