/*
 * Checks that SecureStore keeps typed values encrypted in the database file it shares with
 * PrefStore, and that a value which fails to open reads as absent. The fixture opens the plain
 * store first and builds the sealed one on its database; reopening both, with the same or another
 * key, stands for a restart. Helpers fetch and replace the raw sealed bytes beneath the store, so
 * tests can alter or move them. The last tests cover the text forms in which a StoreKey is read.
 */
#include "platform/data/secure_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/pref_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The two keys differ in the last hex digit alone, so a near miss must fail like any other wrong
// key.
constexpr const char* kKeyHex = "8f1e2d3c4b5a69788796a5b4c3d2e1f00112233445566778899aabbccddeeff0";
constexpr const char* kOtherKeyHex =
    "8f1e2d3c4b5a69788796a5b4c3d2e1f00112233445566778899aabbccddeeff1";

StoreKey Key(const char* text) {
    std::string error;
    std::optional<StoreKey> key = StoreKey::FromText(text, &error);
    EXPECT_TRUE(key) << error;
    // A key must be returned even when parsing failed; the failure is already recorded, and a
    // random key lets the caller go on.
    return key ? *key : StoreKey::Generate();
}

class SecureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run in parallel out of each other's files.
        // Leftovers under the same name are removed before use.
        folder_ = fs::path(::testing::TempDir()) /
                  ("stores-secure-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        file_ = folder_ / StoreDatabase::kFileName;
        // Keeps lines above Info so tests can count warnings. The sink captures this fixture, so
        // it must be taken out before the fixture is destroyed.
        previousSink_ = SetLogSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines_.emplace_back(line);
        });
        Open(kKeyHex);
    }
    void TearDown() override {
        // The sealed store works on the database owned by the plain one, so it goes first. Both
        // close before the sink is restored and the folder deleted.
        sealed_.reset();
        plain_.reset();
        SetLogSink(std::move(previousSink_));
        fs::remove_all(folder_);
    }
    // Closes and reopens both stores, the sealed one under `keyHex`.
    void Open(const char* keyHex) {
        // Dropped before plain_ is replaced, since it would otherwise refer to the database of a
        // destroyed store.
        sealed_.reset();
        plain_ = std::make_unique<PrefStore>(file_);
        sealed_ = std::make_unique<SecureStore>(plain_->database(), Key(keyHex));
    }
    // The sealed box as the file keeps it, and a way to put one back changed.
    std::string Box(std::string_view key) const {
        // Reads the table directly, past the decryption, and so returns the bytes as stored.
        const StoredValue* box = plain_->database().Find(StoreTable::Sealed, key);
        EXPECT_TRUE(box) << key;
        return box ? std::get<std::string>(*box) : std::string();
    }
    void SetBox(std::string_view key, std::string box) {
        // Bypasses sealing: the bytes go in unchanged, as if the file had been edited.
        plain_->database().Put(StoreTable::Sealed, key, std::move(box));
    }

    fs::path folder_;
    fs::path file_;
    std::unique_ptr<PrefStore> plain_;
    std::unique_ptr<SecureStore> sealed_;
    std::vector<std::string> lines_;
    LogSink previousSink_;
};

TEST_F(SecureStoreTest, ValuesOfEachKindSurviveReopen) {
    sealed_->SetInt("Money", -77);
    sealed_->SetFloat("Speed", 0.3f);
    sealed_->SetString("CheckInCounter1", R"({"Items": {"unlockMoney": 350}})");
    // An empty string is a stored value, distinct from a missing key.
    sealed_->SetString("Blank", "");
    EXPECT_EQ(sealed_->GetInt("Money"), -77);
    ASSERT_TRUE(sealed_->Flush());
    Open(kKeyHex);
    EXPECT_EQ(sealed_->GetInt("Money"), -77);
    EXPECT_EQ(sealed_->GetFloat("Speed"), 0.3f);
    EXPECT_EQ(sealed_->GetString("CheckInCounter1"), R"({"Items": {"unlockMoney": 350}})");
    EXPECT_TRUE(sealed_->Has("Blank"));
    // Kinds are sealed with the value and keep their rules.
    EXPECT_EQ(sealed_->GetString("Money", "none"), "none");
    // A read of the wrong kind returns the caller's default without converting, and logs nothing,
    // as the last check shows.
    EXPECT_EQ(sealed_->GetInt("Speed", 5), 5);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(SecureStoreTest, AnotherKeyReadsNothing) {
    sealed_->SetString("Record", "secret");
    sealed_->SetInt("Money", 10);
    ASSERT_TRUE(sealed_->Flush());
    Open(kOtherKeyHex);
    EXPECT_FALSE(sealed_->Has("Record"));
    EXPECT_EQ(sealed_->GetString("Record", "fallback"), "fallback");
    EXPECT_EQ(sealed_->GetInt("Money", -1), -1);
    // Three reads fail across two keys, yet one line is logged, so a wrong key does not flood the
    // log.
    ASSERT_EQ(lines_.size(), 1u) << "one warning for the first value that does not open";
    // The right key still opens them: nothing was lost.
    Open(kKeyHex);
    EXPECT_EQ(sealed_->GetString("Record"), "secret");
}

TEST_F(SecureStoreTest, TamperedBoxesReadAsAbsent) {
    struct Tamper {
        const char* name;
        void (*apply)(std::string& box);
    };
    // A box is a 24-byte nonce, then the ciphertext, then the tag. Byte 3 therefore hits the
    // nonce, byte 24 the first byte of ciphertext and the last byte the tag. Ten bytes are too few
    // even for the nonce.
    const Tamper tampers[] = {
        {"nonce", [](std::string& b) { b[3] ^= 0x01; }},
        {"ciphertext", [](std::string& b) { b[24] ^= 0x80; }},
        {"tag", [](std::string& b) { b.back() ^= 0x01; }},
        {"truncated", [](std::string& b) { b.resize(b.size() - 1); }},
        {"extended", [](std::string& b) { b.push_back('\0'); }},
        {"too short", [](std::string& b) { b.resize(10); }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const Tamper& tamper : tampers) {
        // Seals a good box again for each case, so one change is tested at a time.
        sealed_->SetString("Record", "{\"Items\": {}}");
        std::string box = Box("Record");
        tamper.apply(box);
        SetBox("Record", box);
        EXPECT_FALSE(sealed_->Has("Record")) << tamper.name;
        EXPECT_EQ(sealed_->GetString("Record", "default"), "default") << tamper.name;
    }
}

TEST_F(SecureStoreTest, TamperingSurvivesFlushAndStillReadsAbsent) {
    sealed_->SetInt("Money", 500);
    std::string box = Box("Money");
    // Index 30 lies past the nonce, in the sealed part. Flush writes the altered box as it is and
    // does not repair it.
    box[30] ^= 0x04;
    SetBox("Money", box);
    ASSERT_TRUE(sealed_->Flush());
    Open(kKeyHex);
    EXPECT_EQ(sealed_->GetInt("Money", -1), -1);
}

TEST_F(SecureStoreTest, BoxMovedToAnotherKeyDoesNotOpen) {
    sealed_->SetInt("Money", 1000000);
    sealed_->SetInt("TotalUnlock", 1);
    // The box is intact and the store key is right, but a box opens only under the name it was
    // sealed for. Otherwise a large amount could be copied over another entry.
    SetBox("TotalUnlock", Box("Money"));
    EXPECT_FALSE(sealed_->Has("TotalUnlock"));
    EXPECT_EQ(sealed_->GetInt("Money"), 1000000);
}

TEST_F(SecureStoreTest, EachWriteUsesAFreshNonce) {
    sealed_->SetInt("Money", 1);
    const std::string first = Box("Money");
    sealed_->SetInt("Money", 1);
    // The value and name are the same both times, so the first 24 bytes differ only if a new nonce
    // was drawn.
    EXPECT_NE(first.substr(0, 24), Box("Money").substr(0, 24));
}

TEST_F(SecureStoreTest, TheFileHoldsKeyNamesButNotValues) {
    const std::string secret = "very-secret-record-text";
    sealed_->SetString("SealedRecordName", secret);
    ASSERT_TRUE(sealed_->Flush());
    std::string bytes;
    // Flushed data may still be in the write-ahead log beside the main file, so both are searched.
    // A file that does not exist adds no bytes.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(file_.string() + suffix, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(bytes.find(secret), std::string::npos);
    // Also proves that the search saw real data; on empty input the check for the secret would
    // pass for nothing.
    EXPECT_NE(bytes.find("SealedRecordName"), std::string::npos);
}

TEST_F(SecureStoreTest, SharesTheFileButNotTheKeysOfThePlainStore) {
    plain_->SetString("DutyFreeItemDataPurse", "plain");
    sealed_->SetString("DutyFreeItemDataPurse", "sealed");
    EXPECT_EQ(plain_->GetString("DutyFreeItemDataPurse"), "plain");
    EXPECT_EQ(sealed_->GetString("DutyFreeItemDataPurse"), "sealed");

    // One flush, from either store, commits both.
    ASSERT_TRUE(sealed_->Flush());
    Open(kKeyHex);
    EXPECT_EQ(plain_->GetString("DutyFreeItemDataPurse"), "plain");
    // Clears the sealed entries alone. The plain store's flush then commits that deletion, because
    // both share one database.
    sealed_->DeleteAll();
    EXPECT_EQ(plain_->GetString("DutyFreeItemDataPurse"), "plain");
    EXPECT_FALSE(sealed_->Has("DutyFreeItemDataPurse"));
    ASSERT_TRUE(plain_->Flush());
    Open(kKeyHex);
    EXPECT_EQ(plain_->GetString("DutyFreeItemDataPurse"), "plain");
    EXPECT_FALSE(sealed_->Has("DutyFreeItemDataPurse"));
}

TEST(StoreKeyTest, ReadsHexAndBase64OfTheSameKey) {
    const std::optional<StoreKey> hex = StoreKey::FromText(kKeyHex);
    ASSERT_TRUE(hex);
    const std::string base64 = hex->ToBase64();
    // A key of 32 bytes takes 64 hex digits or 44 base64 characters, the last of them "=" padding.
    // The spelling cut to 43 shows that the padding may be left out and the last one that
    // surrounding whitespace is ignored.
    ASSERT_EQ(base64.size(), 44u);
    std::string upperHex = kKeyHex;
    for (char& c : upperHex) c = static_cast<char>(std::toupper(c));
    const std::vector<std::string> spellings = {
        upperHex,
        base64,
        base64.substr(0, 43),
        "  " + base64 + "\n",
    };
    for (const std::string& text : spellings) {
        std::string error;
        const std::optional<StoreKey> key = StoreKey::FromText(text, &error);
        ASSERT_TRUE(key) << text << ": " << error;
        EXPECT_EQ(key->ToBase64(), base64) << text;
    }
}

TEST(StoreKeyTest, RejectsBadTextWithAFix) {
    const std::string goodBase64 = StoreKey::FromText(kKeyHex)->ToBase64();
    // The rows are empty text, one byte, 31 bytes, a character that is not hex, a character that
    // is not base64 at the right length, and 33 bytes.
    const std::vector<std::string> bad = {
        "",
        "00",
        std::string(kKeyHex).substr(0, 62),
        std::string(kKeyHex).substr(0, 63) + "g",
        goodBase64.substr(0, 42) + "!=",
        std::string(kKeyHex) + "00",
    };
    for (const std::string& text : bad) {
        std::string error;
        EXPECT_FALSE(StoreKey::FromText(text, &error)) << text;
        // Each refusal must also mention the settings, so the message tells the reader where to
        // look.
        EXPECT_NE(error.find("settings"), std::string::npos) << text << ": " << error;
    }
}

TEST(StoreKeyTest, GeneratedKeysDiffer) {
    EXPECT_NE(StoreKey::Generate().ToBase64(), StoreKey::Generate().ToBase64());
}

}  // namespace
}  // namespace engine
