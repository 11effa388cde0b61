#pragma once
// StoreDatabase is the one SQLite file behind the preference stores. It keeps
// an in-memory image of the file's two tables, plain values and sealed boxes,
// so reads never touch the disk and writes are visible at once. Flush()
// commits every change made since the last flush, in both tables, in one
// transaction: a save that writes plain and sealed keys lands whole or not at
// all, and a crash at any moment leaves the previous complete save.
//
// The file uses SQLite's write-ahead log with synchronous=FULL. A commit is
// one append to the log plus one fsync, and the log's last complete commit
// is the boundary recovery keeps, whatever moment the process dies. FULL
// rather than NORMAL because flushes are rare (save points, going to the
// background, exit) and a phone may lose power right after going to the
// background: the save the player just made must outlive that, not only stay
// consistent. Closing the file checkpoints the log back into the one file.
//
// A file that really fails to read (the database says it is corrupt, not a
// database, or of another layout) is moved aside, kept under
// "<file>.damaged-<UTC time stamp>", logged once, and the store starts empty
// in a fresh file; recoveredFromDamage() tells the game. A file that cannot
// be opened for writing for any other reason (a read-only folder, a full
// disk, a lock held elsewhere) is never judged damaged: its values are read
// without writing when that works, and the store runs from memory on them:
// persistent() is false, flushes fail and the file stays as it was.
//
// PrefStore owns the StoreDatabase; SecureStore refers to its owner's one.
// Main thread only.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/store_key_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreTable { Plain, Sealed };

class StoreDatabase {
public:
    // The file's name in the data folder.
    static constexpr std::string_view kFileName = "prefs.db";

    // Opens or creates `file` (and its folder). Never fails; see above.
    explicit StoreDatabase(std::filesystem::path file);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // The value under `key`, null when absent. The pointer is valid until the
    // next change to that table. Sealed boxes are strings of raw bytes.
    const StoredValue* Find(StoreTable table, std::string_view key) const;
    void Put(StoreTable table, std::string_view key, StoredValue value);
    void Erase(StoreTable table, std::string_view key);
    void EraseAll(StoreTable table);

    bool Flush();

    const std::filesystem::path& file() const { return file_; }
    // False when the store runs from memory only.
    bool persistent() const { return connection_ != nullptr; }
    // True when the file found at start was damaged and moved to damagedCopy().
    bool recoveredFromDamage() const { return !damagedCopy_.empty(); }
    const std::filesystem::path& damagedCopy() const { return damagedCopy_; }
    // Keys changed since the last successful flush, over both tables.
    std::size_t pendingChanges() const;
    // No key in either table.
    bool empty() const { return plain_.values.empty() && sealed_.values.empty(); }
    // The keys of a table, in order.
    std::vector<std::string> Keys(StoreTable table) const;

private:
    struct Table {
        std::map<std::string, StoredValue, std::less<>> values;
        std::set<std::string, std::less<>> dirty;
        bool cleared = false;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* remove = nullptr;
    };
    struct OpenFailure;

    Table& table(StoreTable which) { return which == StoreTable::Plain ? plain_ : sealed_; }
    const Table& table(StoreTable which) const {
        return which == StoreTable::Plain ? plain_ : sealed_;
    }
    void MarkDirty(Table& t, std::string_view key);

    enum class Access { ReadWrite, ReadOnly };

    void Open();
    void Connect(Access access);
    void Forget();
    void MoveAsideAndStartAfresh(const std::string& reason);
    void Load(StoreTable which, const char* sql);
    void Disconnect();
    std::filesystem::path MoveAside();
    void CommitOrThrow();
    void WriteTable(Table& t, const char* clearSql);

    std::filesystem::path file_;
    std::filesystem::path damagedCopy_;
    sqlite3* connection_ = nullptr;
    Table plain_;
    Table sealed_;
};

}  // namespace engine
