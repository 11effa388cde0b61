// Pass phrases kept as Argon2id hashes.

#include "platform/data/passphrase.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr const char* kPhrase = "tEst-phrase-015";

TEST(PassphraseTest, AHashMatchesItsPhraseOnlyAndCarriesItsOwnSalt) {
    // The minimal cost keeps the test quick. Matches takes no cost, as the hash text carries its
    // own parameters.
    const std::string a = Passphrase::Hash(kPhrase, Passphrase::Cost::Minimal);
    const std::string b = Passphrase::Hash(kPhrase, Passphrase::Cost::Minimal);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b) << "salted";
    EXPECT_EQ(a.find(kPhrase), std::string::npos);
    EXPECT_TRUE(Passphrase::Matches(kPhrase, a));
    EXPECT_TRUE(Passphrase::Matches(kPhrase, b));
    EXPECT_FALSE(Passphrase::Matches("tEst-phrase-016", a));
    EXPECT_FALSE(Passphrase::Matches(kPhrase, ""));
    // The right prefix with an unusable rest has to give false too.
    EXPECT_FALSE(Passphrase::Matches(kPhrase, "$argon2id$not-a-hash"));
}

TEST(PassphraseTest, TheShippedCostIsLibsodiumsInteractiveOne) {
    const std::string hash = Passphrase::Hash(kPhrase);
    // rfind from position 0 tests for a prefix. Argon2 counts m in KiB, so 65536 is 64 MiB, with
    // two passes and one lane.
    EXPECT_EQ(hash.rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << hash;
    EXPECT_TRUE(Passphrase::Matches(kPhrase, hash));
}

}  // namespace
}  // namespace engine
