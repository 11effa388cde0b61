#pragma once
// Passphrase: pass phrases kept as hashes, never in the clear. A stored
// hash is libsodium's Argon2id string ("$argon2id$v=19$m=...,t=...,p=...$
// salt$hash"), which carries its own salt and cost, so data files hold only
// that text and Matches needs nothing else. Matching takes a noticeable
// fraction of a second at the interactive cost, which also slows guessing.
//
// Produce the text for a data file with Hash (or any Argon2id tool that
// writes libsodium's format). Stateless; safe on any thread.

#include <string>
#include <string_view>

namespace engine {

class Passphrase {
public:
    enum class Cost {
        // What a shipped hash uses: libsodium's interactive limits.
        Interactive,
        // The smallest cost libsodium accepts, for tests.
        Minimal,
    };

    // The hash text for `phrase`; empty when hashing failed (out of memory).
    static std::string Hash(std::string_view phrase, Cost cost = Cost::Interactive);
    // Whether `typed` is the phrase `storedHash` was made from. An empty or
    // malformed hash matches nothing.
    static bool Matches(std::string_view typed, std::string_view storedHash);
};

}  // namespace engine
