/*
 * Exercises a file-backed key-value store by opening PrefStore on a scratch file, changing values,
 * flushing, closing and reopening to see what reached disk. Changes are readable at once from the
 * running store but reach the file only through Flush, so tests use nested scopes to close one
 * store before opening the next. Damaged files, an unusable folder, a zero file size limit, two
 * processes opening together and a writer killed during its saves follow, the last three with
 * forked children. The closing tests check how the data folder is chosen from the option and the
 * environment.
 */
#include "platform/data/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/secure_store.h"
#include "platform/data/store_data_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content but does not create the parent folder, so tests that write before
// opening a store create it first.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterized tests have slashes in their names, such as Damages/DamagedFileTest, which
        // would otherwise become nested folders. The process id keeps test runs going on at the
        // same time out of each other's folder.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        folder_ =
            fs::path(::testing::TempDir()) / ("stores-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        file_ = folder_ / StoreDatabase::kFileName;
        previousSink_ = SetLogSink([this](LogLevel level, std::string_view line) {
            // Only errors are kept, so warnings and lower levels do not disturb the counts in the
            // tests.
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        SetLogSink(std::move(previousSink_));
        fs::remove_all(folder_);
    }

    fs::path folder_;
    fs::path file_;
    std::vector<std::string> errors_;
    LogSink previousSink_;
};

TEST_F(PrefStoreTest, ValuesAreVisibleAtOnceAndSurviveReopen) {
    // Floats are given as widened doubles, the form the store holds, and GetFloat must narrow 0.1f
    // back to exactly the same value. "Bytes" passes its length of 10 because the constructor
    // would otherwise stop at the zero byte.
    const std::vector<std::pair<std::string, StoredValue>> cases = {
        {"Money", std::int64_t{1234567}},
        {"Negative", std::int64_t{-42}},
        {"Volume", double{0.1f}},
        {"Huge", double{3.5e30f}},
        {"Record", std::string(R"({"Items": {"unlockMoney": 350, "isLock": true}})")},
        {"Empty", std::string()},
        {"Bytes", std::string("caf\xc3\xa9\0tail", 10)},
    };
    {
        PrefStore store(file_);
        for (const auto& [key, value] : cases) store.Write(key, value);
        for (const auto& [key, value] : cases) EXPECT_EQ(store.Read(key), value) << key;
        ASSERT_TRUE(store.Flush());
    }
    PrefStore reopened(file_);
    EXPECT_FALSE(reopened.recoveredFromDamage());
    for (const auto& [key, value] : cases) EXPECT_EQ(reopened.Read(key), value) << key;
    EXPECT_EQ(reopened.GetInt("Money"), 1234567);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.1f);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefStoreTest, ClosedStoreLeavesOnlyItsOneFile) {
    {
        PrefStore store(file_);
        store.SetInt("Money", 1);
        ASSERT_TRUE(store.Flush());
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
        names.push_back(entry.path().filename().string());
    // Any side file left next to the database after closing would appear in this list.
    EXPECT_EQ(names, std::vector<std::string>{"prefs.db"});
}

TEST_F(PrefStoreTest, OnlyFlushedChangesReachTheFile) {
    {
        PrefStore store(file_);
        store.SetInt("Money", 10);
        store.SetInt("Level", 1);
        ASSERT_TRUE(store.Flush());
        // These three changes are seen by the running store but not flushed, and closing the store
        // must not save them: the file keeps 10 and "Level".
        store.SetInt("Money", 20);
        store.SetInt("TotalUnlock", 3);
        store.Delete("Level");
        EXPECT_EQ(store.GetInt("Money"), 20);
        EXPECT_FALSE(store.Has("Level"));
    }
    PrefStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("Money"), 10);
    EXPECT_EQ(reopened.GetInt("Level"), 1);
    EXPECT_FALSE(reopened.Has("TotalUnlock"));
}

TEST_F(PrefStoreTest, DeleteAndDeleteAllPersist) {
    {
        PrefStore store(file_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "three");
        ASSERT_TRUE(store.Flush());
        store.Delete("a");
        // Deleting an absent key is no error, and the flush after it still succeeds.
        store.Delete("never-written");
        ASSERT_TRUE(store.Flush());
    }
    {
        PrefStore store(file_);
        EXPECT_FALSE(store.Has("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // Clears values that came from the file. The write of "c" that follows belongs to the same
        // save, so the order of the two has to be kept when it is flushed.
        store.DeleteAll();
        EXPECT_FALSE(store.Has("b"));
        // A key written after DeleteAll in the same save survives it.
        store.SetInt("c", 4);
        ASSERT_TRUE(store.Flush());
    }
    PrefStore reopened(file_);
    EXPECT_FALSE(reopened.Has("b"));
    EXPECT_EQ(reopened.Read("c"), StoredValue{std::int64_t{4}});
}

TEST_F(PrefStoreTest, AnotherKindReadsAsTheDefault) {
    PrefStore store(file_);
    store.SetInt("int", 7);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "12");
    // 2 to the power 40 does not fit an int, so GetInt must give the default; plain truncation
    // would give 0.
    store.Write("wide", std::int64_t{1} << 40);
    for (const char* key : {"float", "string", "wide", "missing"})
        EXPECT_EQ(store.GetInt(key, -1), -1) << key;
    for (const char* key : {"int", "string", "missing"})
        EXPECT_EQ(store.GetFloat(key, -1.0f), -1.0f) << key;
    for (const char* key : {"int", "float", "missing"})
        EXPECT_EQ(store.GetString(key, "none"), "none") << key;
    // Has looks at presence alone, whatever the kind.
    EXPECT_TRUE(store.Has("float"));

    // Writing another kind replaces the value.
    store.SetString("int", "seven");
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetString("int"), "seven");
}

TEST_F(PrefStoreTest, NaNIsRefusedAndDoesNotBlockLaterSaves) {
    PrefStore store(file_);
    store.SetFloat("speed", 1.5f);
    // The value is turned away when set, so 1.5 stays and nothing is left pending that could make
    // the flush below fail.
    store.SetFloat("speed", std::nanf(""));
    EXPECT_EQ(store.GetFloat("speed"), 1.5f);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("NaN"), std::string::npos);
    EXPECT_TRUE(store.Flush());
}

TEST_F(PrefStoreTest, SqlLookingKeysAndValuesAreStoredVerbatim) {
    const std::vector<std::string> texts = {
        "'; DROP TABLE x; --",
        "'; DROP TABLE prefs; --",
        "Robert'); DELETE FROM prefs WHERE ('1'='1",
        "\" OR 1=1 --",
        "?1",
        "prefs",
        "%_*",
        std::string("nul\0inside", 10),
        "",
    };
    {
        PrefStore store(file_);
        store.SetInt("Money", 99);
        // Each text serves as a key and as part of its value, the empty one included.
        for (const std::string& text : texts) store.SetString(text, text + "|value");
        ASSERT_TRUE(store.Flush());
    }
    PrefStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("Money"), 99);
    for (const std::string& text : texts) EXPECT_EQ(reopened.GetString(text), text + "|value");
    // A key cut at its zero byte would have been stored as "nul".
    EXPECT_FALSE(reopened.Has("nul"));
}

// A real store file with enough rows to span many pages.
void MakeStoreFile(const fs::path& file) {
    // ASSERT_TRUE below returns from this helper only, so the damage test checks HasFatalFailure
    // afterwards.
    PrefStore store(file);
    // 400 values of 100 bytes make 40,000 bytes, well above the 16384 that the scribbling case
    // asks for.
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store.Flush());
}

// apply is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};
// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

const Damage kDamages[] = {
    {"garbage",
     [](const fs::path& file) {
         // The fixed seed gives the same garbage on each run.
         std::mt19937 bytes(7);
         std::string garbage(8192, '\0');
         for (char& c : garbage) c = static_cast<char>(bytes());
         WriteBytes(file, garbage);
     }},
    {"text", [](const fs::path& file) { WriteBytes(file, "Money=100\nLevel=2\n"); }},
    {"scribbled_pages",
     [](const fs::path& file) {
         MakeStoreFile(file);
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 16384u);
         // The first 4096 bytes stay whole, so the file still begins like a real store and the
         // damage has to be found further in.
         for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = '\x5a';
         WriteBytes(file, bytes);
     }},
    {"truncated_header",
     [](const fs::path& file) {
         MakeStoreFile(file);
         WriteBytes(file, ReadBytes(file).substr(0, 60));
     }},
};

// "prefs.db.damaged-" and a UTC time stamp such as 20261223T071500.
bool IsDamagedCopyName(const std::string& name) {
    const std::string prefix = "prefs.db.damaged-";
    // substr throws when its start lies past the end, so the start is limited to the name's
    // length.
    const std::string stamp = name.substr(std::min(name.size(), prefix.size()));
    const auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
        return true;
    };
    // The size test has to come before the digit tests, which index the stamp without checking. In
    // 20261223T071500 the T is at index 8, with eight digits before it and six from index 9: 15
    // characters.
    return name.rfind(prefix, 0) == 0 && stamp.size() == 15 && stamp[8] == 'T' && digits(0, 8) &&
           digits(9, 6);
}

class DamagedFileTest : public PrefStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsKeptAsideAndTheStoreStartsEmpty) {
    fs::create_directories(folder_);
    GetParam().apply(file_);
    ASSERT_FALSE(HasFatalFailure());
    const std::string original = ReadBytes(file_);
    // Some cases open a store to build their file, so errors from that step are dropped before
    // counting.
    errors_.clear();
    {
        PrefStore store(file_);
        ASSERT_TRUE(store.recoveredFromDamage());
        EXPECT_TRUE(store.persistent());
        // The copy must hold the damaged file byte for byte.
        EXPECT_EQ(ReadBytes(store.damagedCopy()), original);
        EXPECT_TRUE(IsDamagedCopyName(store.damagedCopy().filename().string()))
            << store.damagedCopy();
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(store.damagedCopy().string()), std::string::npos) << errors_[0];
        // "key0" was in the files built from a real store and "Money" in the text file; neither
        // may be carried over into the new store.
        EXPECT_FALSE(store.Has("key0"));
        EXPECT_FALSE(store.Has("Money"));
        store.SetInt("Money", 5);
        ASSERT_TRUE(store.Flush());
    }
    PrefStore reopened(file_);
    EXPECT_FALSE(reopened.recoveredFromDamage());
    EXPECT_EQ(reopened.GetInt("Money"), 5);
    // Still the one error from the first opening: the replaced file opens without another.
    EXPECT_EQ(errors_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, LaterDamageKeepsTheEarlierCopy) {
    fs::create_directories(folder_);
    WriteBytes(file_, "first damage");
    // The temporary store is gone at the end of this statement, so the file is closed before it is
    // overwritten. Both openings can fall within the same second, which is all the time stamp
    // resolves, and the two copies still need different names.
    const fs::path first = PrefStore(file_).damagedCopy();
    WriteBytes(file_, "second damage");
    const fs::path second = PrefStore(file_).damagedCopy();
    ASSERT_NE(first, second);
    EXPECT_EQ(ReadBytes(first), "first damage");
    EXPECT_EQ(ReadBytes(second), "second damage");
}

TEST_F(PrefStoreTest, UnusableFolderRunsFromMemory) {
    fs::create_directories(folder_);
    // A plain file in the folder's place blocks its creation even for a user whom permissions
    // would not stop.
    WriteBytes(folder_ / "not-a-folder", "a file where the data folder should be");
    PrefStore store(folder_ / "not-a-folder" / StoreDatabase::kFileName);
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.recoveredFromDamage());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("--data-dir"), std::string::npos) << errors_[0];
    store.SetInt("Money", 3);
    EXPECT_EQ(store.GetInt("Money"), 3);
    // The value can be read from memory, but false tells the caller that nothing was saved.
    EXPECT_FALSE(store.Flush());
}

// Runs `check` in a child process with the file size limit at zero, as a
// full disk would have it; the child's exit status is check's result.
int InFullDiskChild(const std::function<int()>& check) {
    // The limit is set in the child because it holds for a whole process and would stop the parent
    // from writing too.
    const pid_t child = fork();
    if (child == 0) {
        // With the signal ignored, a write past the limit fails with an error instead of killing
        // the child.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        // _exit leaves without running the exit handlers and test cleanup inherited from the
        // parent.
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 100 stands for a child that did not exit normally, apart from the codes 0 to 4 that the
    // checks return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(PrefStoreTest, AFullDiskNeverMovesTheFileAsideOrLosesIt) {
    fs::create_directories(folder_);
    {
        PrefStore store(file_);
        store.SetInt("Money", 42);
        ASSERT_TRUE(store.Flush());
    }
    const std::string before = ReadBytes(file_);
    // An existing save still reads; a save that cannot be written says so
    // and stays in memory.
    EXPECT_EQ(InFullDiskChild([&] {
                  // Each code names the step that failed: 1 taken for damaged, 2 saved value lost,
                  // 3 flush claimed success, 4 big value missing from memory.
                  PrefStore store(file_);
                  if (store.recoveredFromDamage()) return 1;
                  if (store.GetInt("Money") != 42) return 2;
                  store.SetString("Big", std::string(200000, 'x'));
                  if (store.Flush()) return 3;
                  return store.GetString("Big").size() == 200000 ? 0 : 4;
              }),
              0);
    EXPECT_EQ(ReadBytes(file_), before);
    // No file can be made at all: the store runs from memory, nothing moved.
    fs::remove(file_);
    EXPECT_EQ(InFullDiskChild([&] {
                  PrefStore store(folder_ / "fresh.db");
                  return store.recoveredFromDamage() ? 1 : 0;
              }),
              0);
    for (const auto& e : fs::directory_iterator(folder_))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    // The parent has no such limit, so whatever the child left under this name must now open as an
    // ordinary store.
    PrefStore later(folder_ / "fresh.db");
    EXPECT_FALSE(later.recoveredFromDamage()) << "what the full disk left is no damage";
}

TEST_F(PrefStoreTest, TwoOpenersOfOneNewFileNeverJudgeItDamaged) {
    // Whether the two openings overlap depends on timing, so the race is repeated.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The pipe is a starting gate: both children block in read until the last write end is
        // closed, and then read returns 0.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            if (child == 0) {
                char c;
                // A child that kept its own copy of the write end would wait for ever.
                close(go[1]);
                if (read(go[0], &c, 1) != 0) _exit(5);
                PrefStore store(file_);
                if (store.recoveredFromDamage()) _exit(1);
                store.SetInt("Opened", 1);
                // _exit skips the destructor, so the process ends with the store still open and
                // only Flush has put the value in the file.
                _exit(store.Flush() ? 0 : 2);
            }
        }
        close(go[0]);
        close(go[1]);  // both start at once
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "exit " << WEXITSTATUS(status);
        }
        PrefStore store(file_);
        EXPECT_FALSE(store.recoveredFromDamage());
        EXPECT_EQ(store.GetInt("Opened"), 1);
    }
}

// A generation rewrites 50 numbers, 50 texts and 10 sealed values, 110 entries in all.
constexpr int kKillPlainKeys = 50;
constexpr int kKillSealedKeys = 10;
// Fixed, because the parent must open values that the child sealed in another process.
constexpr const char* kKillKeyHex =
    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

std::string GenerationText(int generation) {
    // Long enough that one save spans several database pages.
    return "generation-" + std::to_string(generation) + std::string(300, '.');
}

// The child's loop: every generation rewrites all keys, then flushes and
// reports the generation on the pipe. Never returns.
[[noreturn]] void WriteGenerationsForever(const fs::path& file, int reportFd) {
    PrefStore store(file);
    // Shares the plain store's database, so the one Flush in the loop saves both sets of values
    // together. It is declared after the store and so destroyed before it.
    SecureStore sealed(store.database(), *StoreKey::FromText(kKillKeyHex));
    // Carries on from the generation found in the file, so the numbers keep rising from round to
    // round.
    for (int generation = store.GetInt("p0") + 1;; ++generation) {
        for (int k = 0; k < kKillPlainKeys; ++k) {
            const std::string key = "p" + std::to_string(k);
            store.SetInt(key, generation);
            store.SetString(key + "text", GenerationText(generation));
        }
        for (int k = 0; k < kKillSealedKeys; ++k)
            sealed.SetInt("s" + std::to_string(k), generation);
        if (!store.Flush()) _exit(3);
        // Sent only after a successful flush, so a number on the pipe means that generation is
        // already saved.
        if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(4);
    }
}

TEST_F(PrefStoreTest, KillAtAnyMomentLeavesOneCompleteGeneration) {
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteGenerationsForever(file_, pipeFds[1]);
        }
        // The parent gives up its write end so that reads return 0 once the child is dead, instead
        // of blocking.
        close(pipeFds[1]);

        // Wait for a few complete saves, then kill at a random moment of a later one.
        const int waitFor = std::uniform_int_distribution<int>(1, 6)(random);
        // waitFor is at least 1, so one report or more is read. If the file already held
        // generation 8, the first report is 9 and ends the wait.
        int reported = 0;
        while (reported < waitFor)
            ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), sizeof reported)
                << "the writer died on its own";
        // Up to 4000 microseconds, so that the kill lands at different stages of the writer's
        // loop.
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
        // Collects reports sent between the last read and the kill. Without them reported could
        // lag by several generations and the comparison below would fail.
        for (int more; read(pipeFds[0], &more, sizeof more) == sizeof more;) reported = more;
        close(pipeFds[0]);

        PrefStore store(file_);
        SecureStore sealed(store.database(), *StoreKey::FromText(kKillKeyHex));
        ASSERT_FALSE(store.recoveredFromDamage());
        // If the last report was 7, the file may hold 7, or 8 when the kill came after the commit
        // but before the report.
        const int generation = store.GetInt("p0", -1);
        // Every reported save is kept; the one under way may have committed too.
        EXPECT_TRUE(generation == reported || generation == reported + 1)
            << "found " << generation << ", last reported " << reported;
        // Adds one for each stale value, so a save that mixes two generations gives one failure
        // with a count, not one per key.
        int mismatches = 0;
        for (int k = 0; k < kKillPlainKeys; ++k) {
            const std::string key = "p" + std::to_string(k);
            mismatches += store.GetInt(key, -1) != generation;
            mismatches += store.GetString(key + "text") != GenerationText(generation);
        }
        for (int k = 0; k < kKillSealedKeys; ++k)
            mismatches += sealed.GetInt("s" + std::to_string(k), -1) != generation;
        EXPECT_EQ(mismatches, 0) << "generation " << generation;
    }
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The text is copied because later changes to the environment may invalidate what
            // getenv returned. The optional tells an unset variable from an empty one, so that
            // TearDown can unset it again.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            Set(name.c_str(), value ? value->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataFolderTest, ChoosesOptionThenXdgThenHome) {
    struct Case {
        const char* chosen;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A chosen folder is used as it stands, while the other two get a subfolder added. A relative,
    // empty or unset XDG_DATA_HOME is passed over in favour of HOME.
    const Case cases[] = {
        {"/saves", "/xdg", "/home/p", "/saves"},
        {"", "/xdg", "/home/p", "/xdg/airport"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/airport"},
        {"", "", "/home/p", "/home/p/.local/share/airport"},
        {"", nullptr, "/home/p", "/home/p/.local/share/airport"},
    };
    for (const Case& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(UserDataFolder(c.chosen), fs::path(c.expected))
            << "chosen=" << c.chosen << " xdg=" << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(DataFolderTest, NoFolderAtAllNamesTheOption) {
    Set("XDG_DATA_HOME", nullptr);
    Set("HOME", nullptr);
    try {
        // With no option and neither variable set there is nothing to fall back on, so the call
        // must throw, and the message has to name the option that helps.
        UserDataFolder();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("--data-dir"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
