#include "platform/data/passphrase.h"

#include <sodium.h>

namespace engine {
namespace {

bool Started() {
    // sodium_init is safe to call again; below zero means it cannot run.
    return sodium_init() >= 0;
}

}  // namespace

std::string Passphrase::Hash(std::string_view phrase, Cost cost) {
    if (!Started()) return {};
    const bool minimal = cost == Cost::Minimal;
    const unsigned long long ops =
        minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, phrase.data(), phrase.size(), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

bool Passphrase::Matches(std::string_view typed, std::string_view storedHash) {
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES || !Started())
        return false;
    // The library wants a terminated string of at most STRBYTES - 1 characters.
    const std::string hash(storedHash);
    return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

}  // namespace engine
