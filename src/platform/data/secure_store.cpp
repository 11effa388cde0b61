/*
 * Encrypts preference values one by one and keeps the results as strings in the Sealed table of a
 * shared database. Write passes a value through Seal, which puts a kind tag before its bytes and
 * encrypts both; Read fetches the box and Open reverses the steps. Both sides must agree on the
 * box layout, the tags and the associated data, or stored values read as absent.
 */
#include "platform/data/secure_store.h"

#include <sodium.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/log.h"

namespace engine {

namespace {

constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// The cipher calls take the key as a bare pointer with no length, so a size mismatch has to be
// caught here.
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == StoreKey::kSize);

// Kind tags: the first plaintext byte.
constexpr char kIntTag = 'i';
// These letters are stored inside the boxes; changing one makes values already written under it
// unreadable.
constexpr char kFloatTag = 'f';
constexpr char kStringTag = 's';

// The associated data: a format label, then the key name. A later box format
// changes the label, so old and new boxes cannot be confused.
std::string AssociatedData(std::string_view key) {
    // For the key "score" this gives "airport-sealed-1:score". Decryption fails unless it gets
    // exactly the bytes used when sealing.
    std::string data = "airport-sealed-1:";
    data.append(key);
    return data;
}

// Lowest byte first whatever the machine's own order: 258 becomes 02 01 and six zero bytes.
void AppendLittleEndian(std::string& out, std::uint64_t bits) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

std::uint64_t ReadLittleEndian(const std::string& in, std::size_t at) {
    std::uint64_t bits = 0;
    // The unsigned char step keeps bytes of 0x80 and above from being sign-extended over the
    // higher bits.
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
    return bits;
}

}  // namespace

// Making a StoreKey started libsodium, so the store needs no start of its own.
SecureStore::SecureStore(StoreDatabase& database, const StoreKey& key)
    : database_(&database), key_(key) {}

// The box is laid out as nonce, ciphertext, tag. An integer has 9 plain bytes, so its box is 24 +
// 9 + 16 = 49 bytes.
std::string SecureStore::Seal(std::string_view key, const StoredValue& value) const {
    std::string plain;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        plain.push_back(kIntTag);
        AppendLittleEndian(plain, static_cast<std::uint64_t>(*i));
    } else if (const auto* f = std::get_if<double>(&value)) {
        std::uint64_t bits;
        // Copying the bits keeps the double exact, including negative zero and infinities.
        std::memcpy(&bits, f, sizeof bits);
        plain.push_back(kFloatTag);
        AppendLittleEndian(plain, bits);
    } else {
        plain.push_back(kStringTag);
        plain += std::get<std::string>(value);
    }
    const std::string data = AssociatedData(key);
    std::string box(kNonceSize + plain.size() + kTagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    // Each call draws a new nonce, since one must not repeat under the same key. Sealing the same
    // value twice therefore gives different boxes.
    randombytes_buf(out, kNonceSize);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + kNonceSize, &sealedSize, reinterpret_cast<const unsigned char*>(plain.data()),
        plain.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr,
        out, key_.data());
    sodium_memzero(plain.data(), plain.size());
    return box;
}

std::optional<StoredValue> SecureStore::Open(std::string_view key, const std::string& box) const {
    const auto unopened = [&]() -> std::optional<StoredValue> {
        // The flag covers the whole store, not one key, so a wrong key logs one warning instead of
        // one per value.
        if (!reportedUnopened_) {
            reportedUnopened_ = true;
            LogWarning("the sealed preference \"" + std::string(key) +
                       "\" does not open with the settings' store key (another key, or an "
                       "edited file); it reads as absent, and so will any other such value. "
                       "Restore the key the values were written with to read them.");
        }
        return std::nullopt;
    };
    // The smallest valid box is 41 bytes: nonce, tag and a kind byte, which is what an empty
    // string seals to. This check also keeps the subtraction below from wrapping and makes
    // plain[0] valid.
    if (box.size() < kNonceSize + kTagSize + 1) return unopened();
    const auto* in = reinterpret_cast<const unsigned char*>(box.data());
    const std::string data = AssociatedData(key);
    std::string plain(box.size() - kNonceSize - kTagSize, '\0');
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plainSize, nullptr, in + kNonceSize,
            box.size() - kNonceSize, reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), in, key_.data()) != 0)
        return unopened();

    std::optional<StoredValue> value;
    // Numbers must be exactly one tag and eight bytes, so ReadLittleEndian never runs past the
    // end.
    if (plain[0] == kIntTag && plain.size() == 9) {
        value = static_cast<std::int64_t>(ReadLittleEndian(plain, 1));
    } else if (plain[0] == kFloatTag && plain.size() == 9) {
        const std::uint64_t bits = ReadLittleEndian(plain, 1);
        double f;
        std::memcpy(&f, &bits, sizeof f);
        value = f;
    } else if (plain[0] == kStringTag) {
        value = plain.substr(1);
    }
    sodium_memzero(plain.data(), plain.size());
    // An authentic box of an unknown kind comes from a newer game: absent.
    return value;
}

// A key with no row returns empty without a warning; only a box that fails to open is reported.
std::optional<StoredValue> SecureStore::Read(std::string_view key) const {
    const StoredValue* box = database_->Find(StoreTable::Sealed, key);
    if (!box) return std::nullopt;
    return Open(key, std::get<std::string>(*box));
}

// A refused NaN leaves the value stored earlier under the key in place.
void SecureStore::Write(std::string_view key, StoredValue value) {
    if (const double* f = std::get_if<double>(&value); f && std::isnan(*f)) {
        // Kept consistent with the plain store, which cannot hold NaN.
        LogError("the float for preference key \"" + std::string(key) +
                 "\" is NaN and was not stored; fix the computation that produced it.");
        return;
    }
    database_->Put(StoreTable::Sealed, key, Seal(key, value));
}

// Opens the box rather than just looking for the row, so Has and Read agree: a value sealed with
// another key counts as absent.
bool SecureStore::Has(std::string_view key) const {
    return Read(key).has_value();
}

// Needs no decryption, so it also removes boxes that do not open.
void SecureStore::Delete(std::string_view key) {
    database_->Erase(StoreTable::Sealed, key);
}

void SecureStore::DeleteAll() {
    database_->EraseAll(StoreTable::Sealed);
}

// Flushes the whole shared database, not just the Sealed table.
bool SecureStore::Flush() {
    return database_->Flush();
}

}  // namespace engine
