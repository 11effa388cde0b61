#pragma once
// SecureStore is the encrypting preference store: the same interface as
// PrefStore, with every value sealed by XChaCha20-Poly1305 under a StoreKey
// from the settings. It keeps its boxes in the "sealed" table of a
// StoreDatabase it refers to (normally the PrefStore's, which must outlive
// it), so plain and sealed changes commit in one transaction.
//
// A box is a fresh random 24-byte nonce followed by the ciphertext of the
// value's kind and bytes; the key name is bound as associated data, so a box
// copied under another key does not open. Key names are stored in the clear:
// they are the game's fixed save key names, not secrets, and keeping them
// readable lets Has, Delete and a reopen work without a decryption per row.
// What is hidden and protected is the value and its kind. A box that does not
// open (wrong key, tampered file) reads as absent; the first such read is
// logged. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "platform/data/store_database.h"
#include "platform/data/store_key.h"
#include "platform/data/store_key_value.h"

namespace engine {

class SecureStore final : public KeyValueStore {
public:
    SecureStore(StoreDatabase& database, const StoreKey& key);

    std::optional<StoredValue> Read(std::string_view key) const override;
    void Write(std::string_view key, StoredValue value) override;
    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;

private:
    std::string Seal(std::string_view key, const StoredValue& value) const;
    std::optional<StoredValue> Open(std::string_view key, const std::string& box) const;

    StoreDatabase* database_;
    StoreKey key_;
    mutable bool reportedUnopened_ = false;
};

}  // namespace engine
