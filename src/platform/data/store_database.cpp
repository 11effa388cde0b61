#include "platform/data/store_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <cmath>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace engine {

namespace {

// PRAGMA user_version of the layout below; a file with another version was
// written by another program or a newer game and is moved aside, not read.
constexpr int kSchemaVersion = 1;

// The value column has no declared type, so SQLite keeps each value's own
// storage class (INTEGER, REAL, TEXT): the kind needs no column of its own.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE sealed (key TEXT PRIMARY KEY NOT NULL, box BLOB NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

// A file name as an SQLite URI: the characters URIs give a meaning to are escaped.
std::string FileUri(const std::filesystem::path& file) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out = "file:";
    for (const unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

}  // namespace

// Why the file could not be used. `damaged` says whether moving it aside can
// help: a locked or full disk is not the file's fault.
struct StoreDatabase::OpenFailure {
    std::string reason;
    bool damaged;
    int code = SQLITE_ERROR;  // SQLite's result code, for the advice
};

namespace {

// Only what the file itself says is wrong makes it damaged. Everything else
// (locked, read-only, full, no memory, an I/O error, a folder that cannot
// take the log) is the surroundings' fault and may pass: such a file is
// never moved aside.
bool IsFileFault(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

bool FolderWritable(const std::filesystem::path& folder) {
    return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

}  // namespace

StoreDatabase::StoreDatabase(std::filesystem::path file) : file_(std::move(file)) {
    Open();
}

StoreDatabase::~StoreDatabase() {
    Disconnect();
}

const StoredValue* StoreDatabase::Find(StoreTable which, std::string_view key) const {
    const Table& t = table(which);
    auto it = t.values.find(key);
    return it == t.values.end() ? nullptr : &it->second;
}

void StoreDatabase::Put(StoreTable which, std::string_view key, StoredValue value) {
    assert((which == StoreTable::Plain || std::holds_alternative<std::string>(value)) &&
           "sealed boxes are byte strings: seal the value before putting it");
    if (const double* f = std::get_if<double>(&value); f && std::isnan(*f)) {
        // SQLite turns NaN into NULL, which no later flush could write.
        LogError("the float for preference key \"" + std::string(key) +
                 "\" is NaN and was not stored; fix the computation that produced it.");
        return;
    }
    Table& t = table(which);
    auto it = t.values.find(key);
    if (it == t.values.end())
        t.values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    MarkDirty(t, key);
}

void StoreDatabase::Erase(StoreTable which, std::string_view key) {
    Table& t = table(which);
    auto it = t.values.find(key);
    if (it == t.values.end()) return;
    t.values.erase(it);
    MarkDirty(t, key);
}

void StoreDatabase::EraseAll(StoreTable which) {
    Table& t = table(which);
    t.values.clear();
    t.dirty.clear();
    t.cleared = true;
}

void StoreDatabase::MarkDirty(Table& t, std::string_view key) {
    if (t.dirty.find(key) == t.dirty.end()) t.dirty.emplace(key);
}

std::size_t StoreDatabase::pendingChanges() const {
    return plain_.dirty.size() + sealed_.dirty.size();
}

void StoreDatabase::Open() {
    std::error_code error;
    const std::filesystem::path folder = file_.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) {
        LogError("the data folder " + folder.string() + " cannot be created (" + error.message() +
                 "); the game runs, but progress will not be kept in this run. Pass --data-dir "
                 "with a writable folder.");
        return;
    }
    std::string reason;
    int code = SQLITE_OK;
    try {
        Connect(Access::ReadWrite);
        return;
    } catch (const OpenFailure& failure) {
        Forget();
        if (failure.damaged) {
            MoveAsideAndStartAfresh(failure.reason);
            return;
        }
        reason = failure.reason;
        code = failure.code & 0xff;
    }
    std::string advice = "Free disk space or check the file's permissions.";
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        advice = "Close any other copy of the game using this data folder.";
    else if (!FolderWritable(folder))
        advice = "Make the data folder " + folder.string() + " writable.";
    else if (code == SQLITE_FULL)
        advice = "Free disk space.";
    // The file could not be opened for writing, for a reason that is not the
    // file's. Whatever it holds is still read, so the player keeps playing
    // with the progress it has; nothing is written to it.
    if (!std::filesystem::exists(file_, error)) {
        if (!FolderWritable(folder))
            LogError("the data folder " + folder.string() +
                     " cannot be written; the game runs, but progress will not be kept in this "
                     "run. Make the folder writable or pass --data-dir with another folder.");
        else
            LogError("a preference file cannot be created in " + folder.string() + " (" + reason +
                     "); the game runs, but progress will not be kept in this run. Free disk "
                     "space or pass --data-dir with another folder.");
        return;
    }
    try {
        Connect(Access::ReadOnly);
    } catch (const OpenFailure& failure) {
        Forget();
        if (failure.damaged) {
            MoveAsideAndStartAfresh(failure.reason);
            return;
        }
        LogError("the preference file " + file_.string() + " cannot be used now (" + reason +
                 "); the game runs from a fresh start and nothing is written to the file. " +
                 advice);
        return;
    }
    // Read, but no writes: the connection goes, the values stay.
    Disconnect();
    LogError("the preference file " + file_.string() + " cannot be written (" + reason +
             "); your progress is loaded, but what you do in this run will not be kept. " +
             advice);
}

void StoreDatabase::Forget() {
    Disconnect();
    // Whatever was read before a failure is not trusted.
    plain_ = Table{};
    sealed_ = Table{};
}

void StoreDatabase::MoveAsideAndStartAfresh(const std::string& reason) {
    const std::filesystem::path aside = MoveAside();
    if (aside.empty()) {
        LogError("the preference file " + file_.string() + " is unreadable (" + reason +
                 ") and cannot be moved aside; the game runs, but progress will not be kept in "
                 "this run. Move or delete the file, or pass --data-dir with another folder.");
        return;
    }
    damagedCopy_ = aside;
    LogError("the preference file " + file_.string() + " was unreadable (" + reason +
             "); it was kept as " + aside.string() + " and the game starts from a fresh save.");
    try {
        Connect(Access::ReadWrite);
    } catch (const OpenFailure& failure) {
        Forget();
        LogError("a fresh preference file " + file_.string() + " cannot be created (" +
                 failure.reason +
                 "); the game runs, but progress will not be kept in this run. "
                 "Pass --data-dir with a writable folder.");
    }
}

void StoreDatabase::Connect(Access access) {
    const bool readOnly = access == Access::ReadOnly;
    auto fail = [this](int code, const std::string& what) {
        const char* message = connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(code);
        throw OpenFailure{what + ": " + message, IsFileFault(code), code};
    };
    int opened = SQLITE_OK;
    if (!readOnly) {
        opened = sqlite3_open_v2(file_.c_str(), &connection_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else {
        // Reading a file in the log's mode needs its index file; where that
        // cannot be made either, the file is read as it stands on disk.
        for (const char* mode : {"?mode=ro", "?mode=ro&immutable=1"}) {
            sqlite3_close_v2(connection_);
            connection_ = nullptr;
            opened = sqlite3_open_v2((FileUri(file_) + mode).c_str(), &connection_,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (opened == SQLITE_OK &&
                sqlite3_exec(connection_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                             nullptr) == SQLITE_OK)
                break;
            if (opened == SQLITE_OK) opened = sqlite3_errcode(connection_);
        }
    }
    if (opened != SQLITE_OK) fail(opened, "open");
    sqlite3_busy_timeout(connection_, 2000);

    auto exec = [&](const char* sql) {
        const int rc = sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(rc, sql);
    };
    // Single-row query; returns the first column as text.
    auto query = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(connection_, sql, -1, &statement, nullptr);
        std::string out;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                out = text ? reinterpret_cast<const char*>(text) : "";
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK && rc != SQLITE_DONE) fail(rc, sql);
        return out;
    };

    if (!readOnly) {
        // Where the log cannot be used (a file system without shared memory)
        // SQLite keeps its rollback journal, which is just as atomic, only slower.
        // Switching a new file to the log takes a lock the busy handler does
        // not wait for; another opener holds it only for a moment.
        for (int tries = 0;; ++tries) {
            try {
                query("PRAGMA journal_mode = WAL");
                break;
            } catch (const OpenFailure& failure) {
                if ((failure.code & 0xff) != SQLITE_BUSY || tries >= 200) throw;
                sqlite3_sleep(10);
            }
        }
        exec("PRAGMA synchronous = FULL");
    }
    const std::string check = query("PRAGMA quick_check");
    if (check != "ok") throw OpenFailure{"integrity check: " + check, true};

    std::string version = query("PRAGMA user_version");
    if (version == "0" && readOnly) {
        // A new file has nothing to read.
        if (query("SELECT count(*) FROM sqlite_master") == "0") return;
    } else if (version == "0") {
        // Looked at again under the write lock: another opener of the same
        // new file may be making the tables right now, and a file read
        // halfway through that must not be judged damaged.
        exec("BEGIN IMMEDIATE");
        if (query("PRAGMA user_version") == "0" &&
            query("SELECT count(*) FROM sqlite_master") == "0")
            exec(kCreateSchema);
        exec("COMMIT");
        version = query("PRAGMA user_version");
    }
    if (version != std::to_string(kSchemaVersion))
        throw OpenFailure{
            "not a preference file of this game version (schema version " + version + ")", true};

    auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
        const int rc = sqlite3_prepare_v2(connection_, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK) fail(rc, sql);
    };
    if (!readOnly) {
        prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", plain_.upsert);
        prepare("DELETE FROM prefs WHERE key = ?1", plain_.remove);
        prepare("INSERT OR REPLACE INTO sealed (key, box) VALUES (?1, ?2)", sealed_.upsert);
        prepare("DELETE FROM sealed WHERE key = ?1", sealed_.remove);
    }

    Load(StoreTable::Plain, "SELECT key, value FROM prefs");
    Load(StoreTable::Sealed, "SELECT key, box FROM sealed");
}

void StoreDatabase::Load(StoreTable which, const char* sql) {
    Table& t = table(which);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(connection_, sql, -1, &statement, nullptr);
    int skipped = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const char* keyBytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        std::string key(keyBytes ? keyBytes : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        const int type = sqlite3_column_type(statement, 1);
        const auto bytes = [&] {
            const char* data = static_cast<const char*>(sqlite3_column_blob(statement, 1));
            return std::string(data ? data : "",
                               static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
        };
        if (which == StoreTable::Sealed && type == SQLITE_BLOB)
            t.values.emplace(std::move(key), bytes());
        else if (which == StoreTable::Plain && type == SQLITE_INTEGER)
            t.values.emplace(std::move(key), std::int64_t{sqlite3_column_int64(statement, 1)});
        else if (which == StoreTable::Plain && type == SQLITE_FLOAT)
            t.values.emplace(std::move(key), sqlite3_column_double(statement, 1));
        else if (which == StoreTable::Plain && type == SQLITE_TEXT)
            t.values.emplace(std::move(key), bytes());
        else
            ++skipped;
        rc = SQLITE_OK;
    }
    const int finished = rc;
    sqlite3_finalize(statement);
    if (finished != SQLITE_DONE)
        throw OpenFailure{std::string(sql) + ": " + sqlite3_errmsg(connection_),
                          IsFileFault(finished)};
    if (skipped > 0)
        LogWarning("the preference file " + file_.string() + " holds " + std::to_string(skipped) +
                   " values of a kind this game never writes; they read as absent.");
}

void StoreDatabase::Disconnect() {
    for (Table* t : {&plain_, &sealed_}) {
        sqlite3_finalize(t->upsert);
        sqlite3_finalize(t->remove);
        t->upsert = t->remove = nullptr;
    }
    // sqlite3_close_v2 also closes a connection whose open failed.
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
}

std::filesystem::path StoreDatabase::MoveAside() {
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) return {};
    const std::filesystem::path base = WithSuffix(file_, ".damaged-" + UtcStamp());
    std::filesystem::path aside = base;
    for (int n = 2; std::filesystem::exists(aside, error); ++n)
        aside = WithSuffix(base, "-" + std::to_string(n));
    std::filesystem::rename(file_, aside, error);
    if (error) return {};
    // The log and index files go with the file they belong to: a stale log
    // left behind would be replayed into the fresh file.
    for (std::string_view side : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = WithSuffix(file_, side);
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, WithSuffix(aside, side), error);
        if (error) std::filesystem::remove(from, error);
    }
    return aside;
}

bool StoreDatabase::Flush() {
    if (!connection_) return false;
    if (pendingChanges() == 0 && !plain_.cleared && !sealed_.cleared) return true;
    try {
        CommitOrThrow();
    } catch (const OpenFailure& failure) {
        if (!sqlite3_get_autocommit(connection_))
            sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        LogError("saving the preferences to " + file_.string() + " failed (" + failure.reason +
                 "); the changes stay in memory and the next save tries again. Free disk space "
                 "or check the data folder's permissions.");
        return false;
    }
    for (Table* t : {&plain_, &sealed_}) {
        t->dirty.clear();
        t->cleared = false;
    }
    return true;
}

void StoreDatabase::CommitOrThrow() {
    auto exec = [this](const char* sql) {
        const int rc = sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw OpenFailure{sqlite3_errmsg(connection_), IsFileFault(rc)};
    };
    // IMMEDIATE takes the write lock up front, so a busy file fails here and
    // not halfway through the changes.
    exec("BEGIN IMMEDIATE");
    WriteTable(plain_, "DELETE FROM prefs");
    WriteTable(sealed_, "DELETE FROM sealed");
    exec("COMMIT");
}

void StoreDatabase::WriteTable(Table& t, const char* clearSql) {
    auto run = [this](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) throw OpenFailure{sqlite3_errmsg(connection_), IsFileFault(rc)};
    };
    if (t.cleared) {
        const int rc = sqlite3_exec(connection_, clearSql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw OpenFailure{sqlite3_errmsg(connection_), IsFileFault(rc)};
    }
    const bool sealed = &t == &sealed_;
    for (const std::string& key : t.dirty) {
        auto it = t.values.find(key);
        sqlite3_stmt* statement = it == t.values.end() ? t.remove : t.upsert;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != t.values.end()) {
            const StoredValue& value = it->second;
            if (const auto* i = std::get_if<std::int64_t>(&value)) {
                sqlite3_bind_int64(statement, 2, *i);
            } else if (const auto* f = std::get_if<double>(&value)) {
                sqlite3_bind_double(statement, 2, *f);
            } else {
                const std::string& s = std::get<std::string>(value);
                if (sealed)
                    sqlite3_bind_blob(statement, 2, s.data(), static_cast<int>(s.size()),
                                      SQLITE_STATIC);
                else
                    sqlite3_bind_text(statement, 2, s.data(), static_cast<int>(s.size()),
                                      SQLITE_STATIC);
            }
        }
        run(statement);
    }
}

std::vector<std::string> StoreDatabase::Keys(StoreTable which) const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : table(which).values) keys.push_back(key);
    return keys;
}

}  // namespace engine
