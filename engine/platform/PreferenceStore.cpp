#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// Values of the kind column. The insert statements in Statements::Prepare spell them as the
// literals 1 and 2, so both places must change together.
constexpr int kKindString = 1;
constexpr int kKindInt = 2;

// A second game instance may hold the write lock for a moment; waiting longer would stall
// the main thread.
constexpr int kBusyTimeoutMs = 1000;

constexpr int kMaxRecoveries = 2;

// Must agree with kExpected in TableShapeIsOurs: the next open compares column names, types, order
// and primary key, and refuses the file on a difference.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text TEXT, number INTEGER)";

// Not owned. The destructor clears it when the store it points to goes away.
PreferenceStore* gCurrent = nullptr;

// std::string_view{} has no data pointer, and SQLite binds a null pointer as NULL, not "".
const char* TextData(std::string_view text) { return text.data() ? text.data() : ""; }

// Bound without a copy: the text outlives the statement's use (a Use resets it before the
// caller's text can go).
bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, TextData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

// Leaves a statement ready for its next use however the caller leaves the scope.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() { Finish(); }
    // Done with it now: before a rebuilt store finalises the statement.
    void Finish() {
        if (!statement_) return;
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        statement_ = nullptr;
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Runs a statement that yields at most one text row; nullopt on error.
std::optional<std::string> FirstText(sqlite3* db, const char* sql) {
    // No row and a NULL text both give an empty string, so a caller can tell an empty answer from
    // an error.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    std::optional<std::string> result;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        result = text ? std::string(text, sqlite3_column_bytes(statement, 0)) : std::string();
    } else if (rc == SQLITE_DONE) {
        result = std::string();
    }
    // The column pointer dies with the statement, which is why the text was copied into result
    // first.
    sqlite3_finalize(statement);
    return result;
}

// Only these say the file itself is bad; everything else (full, I/O error, read-only,
// cannot open, busy) is about the disk or the moment and leaves the file alone.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// The disk refuses: writing on would lose more, and the file is not to blame.
bool IsUnwritable(int rc) {
    rc &= 0xff;
    return rc == SQLITE_FULL || rc == SQLITE_IOERR || rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN ||
           rc == SQLITE_PERM;
}

struct Attempt {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    bool damaged = false;      // the file is bad, not the disk
    bool salvageable = false;  // damaged, yet db is left open to read what it still holds
    std::string reason;        // why the file was refused; empty on success
};

// An entry as it is stored.
struct Row {
    std::string key;
    int kind = 0;
    std::string text;
    std::int64_t number = 0;
};

// Every entry that can still be read: a scan of the table, then a walk along the key index,
// which can reach rows past a broken table page. Stops quietly where the damage begins.
std::vector<Row> ReadableRows(sqlite3* db) {
    std::vector<Row> rows;
    std::vector<std::string> seen;
    for (const char* sql : {"SELECT key, kind, text, number FROM entries NOT INDEXED",
                            "SELECT key, kind, text, number FROM entries ORDER BY key"}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Row row;
                const auto* key = static_cast<const char*>(sqlite3_column_blob(statement, 0));
                row.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
                row.kind = sqlite3_column_int(statement, 1);
                if (row.kind == kKindString && sqlite3_column_type(statement, 2) != SQLITE_NULL) {
                    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, 2));
                    row.text.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)));
                } else if (row.kind == kKindInt && sqlite3_column_type(statement, 3) == SQLITE_INTEGER) {
                    row.number = sqlite3_column_int64(statement, 3);
                } else {
                    continue;  // nothing a reader would accept
                }
                if (std::find(seen.begin(), seen.end(), row.key) != seen.end()) continue;
                seen.push_back(row.key);
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(statement);
    }
    return rows;
}

// Writes rows into db's entries table in one transaction.
bool InsertRows(sqlite3* db, const std::vector<Row>& rows) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, kind, text, number) VALUES (?1, ?2, ?3, ?4)",
                                 -1, &statement, nullptr) == SQLITE_OK;
    for (const Row& row : rows) {
        if (!ok) break;
        ok = BindText(statement, 1, row.key) && sqlite3_bind_int(statement, 2, row.kind) == SQLITE_OK &&
             (row.kind == kKindString ? BindText(statement, 3, row.text) && sqlite3_bind_null(statement, 4) == SQLITE_OK
                                      : sqlite3_bind_null(statement, 3) == SQLITE_OK &&
                                            sqlite3_bind_int64(statement, 4, row.number) == SQLITE_OK) &&
             sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Entries of a file this process cannot write, read without changing it. A plain read needs
// the shared-memory file; exclusive locking does without it (but needs a read-write handle,
// kept from writing); as a last resort the file alone, without what its WAL adds.
std::vector<Row> RowsOfUnwritableFile(const std::string& path) {
    struct Way {
        int flags;
        const char* setup;
        bool immutable;
    };
    const Way ways[] = {
        {SQLITE_OPEN_READONLY, nullptr, false},
        {SQLITE_OPEN_READWRITE, "PRAGMA query_only=1; PRAGMA locking_mode=EXCLUSIVE", false},
        {SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr, true},
    };
    for (const Way& way : ways) {
        std::string name = path;
        if (way.immutable) {
            name = "file:";
            for (char c : path) {
                if (c == '%' || c == '?' || c == '#') {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    name += '%';
                    name += kHex[(c >> 4) & 15];
                    name += kHex[c & 15];
                } else {
                    name += c;
                }
            }
            name += "?immutable=1";
        }
        sqlite3* db = nullptr;
        std::vector<Row> rows;
        if (sqlite3_open_v2(name.c_str(), &db, way.flags | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            if (!way.setup || sqlite3_exec(db, way.setup, nullptr, nullptr, nullptr) == SQLITE_OK)
                rows = ReadableRows(db);
        }
        sqlite3_close(db);
        if (!rows.empty()) return rows;
    }
    return {};
}

// Checks the table against the columns we write; an empty result means it is not there yet.
bool TableShapeIsOurs(sqlite3* db, bool& exists, int& rc) {
    // table_info gives no rows for a missing table, which is how a new file is told from one with
    // a different table. Upper-casing lets a column declared "text" match TEXT, and ordering by
    // cid makes the position of a column count.
    static constexpr const char* kShape =
        "SELECT name, upper(type), pk FROM pragma_table_info('entries') ORDER BY cid";
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    static constexpr Column kExpected[] = {
        {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"text", "TEXT", 0}, {"number", "INTEGER", 0}};

    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, kShape, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    std::size_t count = 0;
    bool matches = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // Surplus columns are only counted, since indexing kExpected with them would read past its
        // end.
        if (count >= std::size(kExpected)) {
            matches = false;
            ++count;
            continue;
        }
        const Column& want = kExpected[count++];
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        if (!name || !type || std::string_view(name) != want.name || std::string_view(type) != want.type ||
            sqlite3_column_int(statement, 2) != want.pk)
            matches = false;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return false;
    // Tells the two kinds of false apart for the caller: rc is SQLITE_OK when the shape differs
    // and an error code when the query itself failed.
    rc = SQLITE_OK;
    exists = count > 0;
    // The count is needed as well: a table with only the first three columns leaves matches true
    // but stops at 3 of 4.
    return !exists || (matches && count == std::size(kExpected));
}

// Opens the file and makes sure it is a sound store of ours. On failure the connection is closed.
Attempt OpenChecked(const std::string& path) {
    Attempt attempt;
    auto fail = [&](std::string reason) {
        if (attempt.rc == SQLITE_OK) attempt.rc = attempt.db ? sqlite3_extended_errcode(attempt.db) : SQLITE_ERROR;
        if (attempt.rc == SQLITE_OK) attempt.rc = SQLITE_ERROR;
        attempt.damaged = attempt.damaged || IsDamage(attempt.rc);
        attempt.reason = std::move(reason);
        if (!attempt.salvageable) {
            sqlite3_close(attempt.db);
            attempt.db = nullptr;
        }
        return std::move(attempt);
    };

    attempt.rc = sqlite3_open_v2(path.c_str(), &attempt.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (attempt.rc != SQLITE_OK)
        return fail(attempt.db ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(attempt.rc));
    attempt.rc = SQLITE_OK;
    sqlite3_extended_result_codes(attempt.db, 1);
    sqlite3_busy_timeout(attempt.db, kBusyTimeoutMs);
    // Closing would otherwise checkpoint into a refused file and delete its WAL before we move
    // them aside.
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read of the file is where a foreign or garbled header shows. The full check,
    // not quick_check: only it compares the index with the table, and a wrong index makes
    // saved values read as missing. The file is small enough for it to take a millisecond.
    auto check = FirstText(attempt.db, "PRAGMA integrity_check(1)");
    if (!check) return fail(sqlite3_errmsg(attempt.db));
    if (*check != "ok") {
        attempt.rc = SQLITE_CORRUPT;
        attempt.salvageable = true;
        return fail("integrity check: " + check->substr(0, check->find('\n')));
    }

    bool exists = false;
    int rc = SQLITE_OK;
    if (!TableShapeIsOurs(attempt.db, exists, rc)) {
        if (rc != SQLITE_OK) {
            attempt.rc = rc;
            return fail(sqlite3_errmsg(attempt.db));
        }
        attempt.rc = SQLITE_CORRUPT;  // not ours: nothing in it is worth keeping
        return fail("the entries table has an unexpected shape");
    }
    // Only now is the file known to be ours and may be changed; a refused one stays as it was.
    auto mode = FirstText(attempt.db, "PRAGMA journal_mode=WAL");
    if (!mode) return fail(sqlite3_errmsg(attempt.db));
    if (*mode != "wal") Log::Write("Preferences: ", path, " stays in journal mode ", *mode);
    if (sqlite3_exec(attempt.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(attempt.db));
    if (!exists && sqlite3_exec(attempt.db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(attempt.db));
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return attempt;
}

// Appends to the full name and leaves the extension alone: "prefs.db" with "-wal" gives
// "prefs.db-wal", the way SQLite names its companion files.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as an occupied name. A
    // status that cannot be read counts as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Makes renames in the folder survive a power cut.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A complete store file at `fresh` holding rows. It is written under its own name and in
// rollback-journal mode, so it is whole, on disk and alone before it replaces anything.
bool WriteFreshFile(const std::filesystem::path& fresh, const std::vector<Row>& rows, std::string& error) {
    std::error_code ec;
    std::filesystem::remove(fresh, ec);
    std::filesystem::remove(WithSuffix(fresh, "-journal"), ec);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK && InsertRows(db, rows);
    if (!ok) error = db ? sqlite3_errmsg(db) : "out of memory";
    if (sqlite3_close(db) != SQLITE_OK) ok = false;
    if (!ok) std::filesystem::remove(fresh, ec);
    return ok;
}

// Puts the damaged file and its companions at the first free "<file>.damaged-<n>" and the
// fresh file in its place. The damaged one is linked to its new name first and keeps the old
// one until the fresh file takes it over, so a crash finds one or the other, never neither.
std::optional<std::filesystem::path> Replace(const std::filesystem::path& file, const std::filesystem::path& fresh,
                                             std::error_code& ec) {
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(file, ".damaged-" + std::to_string(n));
        if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) break;
        if (n == INT_MAX) {
            ec = std::make_error_code(std::errc::file_exists);
            return std::nullopt;
        }
    }
    std::filesystem::create_hard_link(file, aside, ec);
    if (ec) std::filesystem::rename(file, aside, ec);  // a file system without links
    if (ec) return std::nullopt;
    for (std::string_view companion : {"-wal", "-shm"}) {
        const auto from = WithSuffix(file, companion);
        if (!Exists(from)) continue;
        std::filesystem::rename(from, WithSuffix(aside, companion), ec);
        // A stale WAL left beside the new file would be replayed into it.
        if (ec) std::filesystem::remove(from, ec);
        if (ec) return std::nullopt;
    }
    std::filesystem::rename(fresh, file, ec);
    SyncFolder(file.parent_path());
    if (ec) return std::nullopt;
    return aside;
}

sqlite3* OpenMemory(std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

}  // namespace

struct PreferenceStore::Write {
    enum class Kind { String, Int, Delete, DeleteAll };
    Kind kind;
    std::string key;
    std::string text;
    int number = 0;
};

struct PreferenceStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* setString = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* keys = nullptr;
    // Prepared once: sqlite3_exec would parse them again at every write.
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;

    ~Statements() {
        for (sqlite3_stmt* statement : {get, has, setString, setInt, remove, removeAll, keys, begin, commit})
            sqlite3_finalize(statement);
    }
    // The result code of running a statement without rows.
    static int Run(sqlite3_stmt* statement) {
        Use use(statement);
        const int rc = sqlite3_step(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    static std::unique_ptr<Statements> Prepare(sqlite3* db) {
        auto statements = std::make_unique<Statements>();
        const std::pair<sqlite3_stmt**, const char*> all[] = {
            {&statements->get, "SELECT kind, text, number FROM entries WHERE key = ?1"},
            {&statements->has, "SELECT 1 FROM entries WHERE key = ?1"},
            {&statements->setString,
             "INSERT INTO entries (key, kind, text, number) VALUES (?1, 1, ?2, NULL) "
             "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, text = excluded.text, number = NULL"},
            {&statements->setInt,
             "INSERT INTO entries (key, kind, text, number) VALUES (?1, 2, NULL, ?2) "
             "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, text = NULL, number = excluded.number"},
            {&statements->remove, "DELETE FROM entries WHERE key = ?1"},
            {&statements->removeAll, "DELETE FROM entries"},
            {&statements->keys, "SELECT key FROM entries ORDER BY key"},
            {&statements->begin, "BEGIN IMMEDIATE"},
            {&statements->commit, "COMMIT"},
        };
        for (const auto& [slot, sql] : all) {
            if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK)
                return nullptr;
        }
        return statements;
    }
};

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // An absolute name keeps SQLite from reading "file:..." or ":memory:" as anything but a path.
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) absolute = file;
    const std::string path = absolute.string();

    // The file cannot be used now, but it is not to blame: keep it for a later launch.
    auto inMemory = [&](const std::string& reason, std::vector<Row> rows) -> std::unique_ptr<PreferenceStore> {
        std::string error;
        sqlite3* db = OpenMemory(error);
        if (!db) {
            Log::Write("Preferences: cannot use ", path, " (", reason, ") nor a store in memory (", error, ")");
            return nullptr;
        }
        InsertRows(db, rows);
        std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, file));
        if (!store->Adopt(db, false)) return nullptr;
        store->inMemory_ = true;
        store->fallbackReason_ = reason;
        Log::Write("Preferences: cannot use ", path, " (", reason, "); it stays as it is and this launch keeps ",
                   rows.size(), " entries in memory");
        return store;
    };
    auto onFile = [&](sqlite3* db, std::filesystem::path aside) -> std::unique_ptr<PreferenceStore> {
        std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, file));
        store->movedAside_ = std::move(aside);
        if (!store->Adopt(db, false)) {
            std::string reason = sqlite3_errmsg(db);
            store.reset();
            return inMemory(reason, {});
        }
        return store;
    };

    Attempt attempt = OpenChecked(path);
    if (attempt.db && !attempt.damaged) return onFile(attempt.db, {});
    if (!attempt.damaged || !Exists(absolute)) return inMemory(attempt.reason, RowsOfUnwritableFile(path));

    // Damaged: keep what it still yields in a fresh file that takes its place.
    std::vector<Row> rows;
    if (attempt.salvageable) rows = ReadableRows(attempt.db);
    sqlite3_close(attempt.db);
    const std::filesystem::path fresh = WithSuffix(absolute, ".fresh");
    std::string error;
    if (!WriteFreshFile(fresh, rows, error))
        return inMemory("damaged (" + attempt.reason + "), and no fresh file can be written: " + error, std::move(rows));
    auto aside = Replace(absolute, fresh, ec);
    if (!aside) {
        std::filesystem::remove(fresh, ec);
        return inMemory("damaged (" + attempt.reason + "), and it cannot be moved aside: " + ec.message(),
                        std::move(rows));
    }
    Attempt reopened = OpenChecked(path);
    if (!reopened.db || reopened.damaged) {
        sqlite3_close(reopened.db);
        return inMemory("damaged (" + attempt.reason + "); moved it to " + aside->string() +
                            ", but its replacement cannot be opened: " + reopened.reason,
                        std::move(rows));
    }
    Log::Write("Preferences: ", path, " is damaged (", attempt.reason, "); moved it to ", aside->string(),
               " and kept the ", rows.size(), " entries it still held");
    return onFile(reopened.db, *aside);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    std::string error;
    sqlite3* db = OpenMemory(error);
    if (!db) {
        Log::Write("Preferences: cannot create a store in memory (", error, ")");
        return nullptr;
    }
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, ":memory:"));
    if (!store->Adopt(db, false)) return nullptr;
    store->inMemory_ = true;
    return store;
}

PreferenceStore::PreferenceStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    if (gCurrent == this) gCurrent = nullptr;
    // A clean exit keeps what was written since the last flush.
    if (statements_) Flush();
    statements_.reset();
    if (sqlite3_close(db_) != SQLITE_OK) Log::Write("Preferences: closing the store failed: ", sqlite3_errmsg(db_));
}

bool PreferenceStore::Adopt(sqlite3* db, bool reopenBatch) {
    statements_.reset();
    db_ = db;
    statements_ = Statements::Prepare(db_);
    if (!statements_) {
        Log::Write("Preferences: cannot prepare the store: ", sqlite3_errmsg(db_));
        return false;
    }
    inTransaction_ = false;
    if (!reopenBatch) return true;
    // The batch stays one batch: written again into an open transaction for Flush to commit.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    inTransaction_ = true;
    for (std::size_t i = 0; i < batchSize_; ++i) {
        if (Apply(batch_[i]) != SQLITE_DONE) return false;
    }
    return true;
}

void PreferenceStore::Recover(const std::string& reason) {
    // Ready before anything is closed, so the store always has something to stand on.
    std::string memoryError;
    sqlite3* memory = OpenMemory(memoryError);
    if (!memory) {
        failed_ = true;
        Log::Write("Preferences: ", file_.string(), " turned out damaged (", reason, ") and no memory is left (",
                   memoryError, ")");
        return;
    }
    const bool hadBatch = inTransaction_ || batchSize_ > 0 || !sqlite3_get_autocommit(db_);
    // Only what was committed is copied; the open batch is written again on top of it.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    std::vector<Row> rows = ReadableRows(db_);
    statements_.reset();
    // Checkpointing would carry the damage's WAL into the file we move aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;

    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file_, ec);
    if (ec) absolute = file_;
    const std::filesystem::path fresh = WithSuffix(absolute, ".fresh");
    std::string error;
    std::optional<std::filesystem::path> aside;
    if (WriteFreshFile(fresh, rows, error)) {
        aside = Replace(absolute, fresh, ec);
        if (!aside) error = "it cannot be moved aside: " + ec.message();
    } else {
        error = "no fresh file can be written: " + error;
    }
    if (aside) {
        movedAside_ = *aside;
        Attempt reopened = OpenChecked(absolute.string());
        if (reopened.db && !reopened.damaged && Adopt(reopened.db, hadBatch)) {
            sqlite3_close(memory);
            Log::Write("Preferences: ", absolute.string(), " turned out damaged (", reason, "); moved it to ",
                       aside->string(), " and kept the ", rows.size(), " entries it still held");
            return;
        }
        error = "moved it to " + aside->string() + ", but its replacement cannot be opened: " + reopened.reason;
        statements_.reset();
        if (db_ == reopened.db) db_ = nullptr;
        sqlite3_close(reopened.db);
        sqlite3_close(db_);
        db_ = nullptr;
    }

    InsertRows(memory, rows);
    Adopt(memory, hadBatch);
    inMemory_ = true;
    fallbackReason_ = "damaged (" + reason + "), " + error;
    Log::Write("Preferences: ", absolute.string(), " turned out damaged (", reason, "), ", error,
               "; this launch keeps ", rows.size(), " entries in memory");
}

void PreferenceStore::MoveToMemory(const std::string& reason) {
    std::string error;
    sqlite3* memory = OpenMemory(error);
    if (!memory) {
        failed_ = true;
        Log::Write("Preferences: the disk refuses ", file_.string(), " (", reason, ") and memory too (", error, ")");
        return;
    }
    const bool hadBatch = inTransaction_ || batchSize_ > 0 || !sqlite3_get_autocommit(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    std::vector<Row> rows = ReadableRows(db_);
    InsertRows(memory, rows);
    statements_.reset();
    sqlite3_close(db_);
    Adopt(memory, hadBatch);
    inMemory_ = true;
    fallbackReason_ = reason;
    Log::Write("Preferences: the disk refuses ", file_.string(), " (", reason,
               "); it keeps what was flushed before and this launch goes on in memory");
}

bool PreferenceStore::Handle(int rc, std::string_view what) {
    if (!IsDamage(rc) || inMemory_) return false;
    const std::string reason = std::string(what) + ": " + sqlite3_errmsg(db_);
    const bool failedBefore = std::exchange(failed_, false);
    // A file that keeps going bad is not worth rebuilding again and again.
    if (++recoveries_ > kMaxRecoveries)
        MoveToMemory(reason);
    else
        Recover(reason);
    const bool rebuilt = !failed_;
    failed_ = failed_ || failedBefore;
    return rebuilt;
}

void PreferenceStore::BeginIfNeeded() {
    inTransaction_ = !sqlite3_get_autocommit(db_);
    if (inTransaction_) return;
    // IMMEDIATE takes the write lock now, so a later write in this batch cannot meet a busy file.
    int rc = Statements::Run(statements_->begin);
    if (rc == SQLITE_OK) {
        inTransaction_ = true;
        return;
    }
    rc = sqlite3_extended_errcode(db_);
    if (Handle(rc, "beginning a write")) return BeginIfNeeded();
    if (!inMemory_ && IsUnwritable(rc)) {
        MoveToMemory(sqlite3_errmsg(db_));
        if (inMemory_) return BeginIfNeeded();
    }
    failed_ = true;
    Log::Write("Preferences: cannot begin a write: ", sqlite3_errmsg(db_));
}

int PreferenceStore::Apply(const Write& write) {
    switch (write.kind) {
        case Write::Kind::String: {
            sqlite3_stmt* statement = statements_->setString;
            Use use(statement);
            if (!BindText(statement, 1, write.key) || !BindText(statement, 2, write.text)) return SQLITE_ERROR;
            return sqlite3_step(statement);
        }
        case Write::Kind::Int: {
            sqlite3_stmt* statement = statements_->setInt;
            Use use(statement);
            if (!BindText(statement, 1, write.key) || sqlite3_bind_int64(statement, 2, write.number) != SQLITE_OK)
                return SQLITE_ERROR;
            return sqlite3_step(statement);
        }
        case Write::Kind::Delete: {
            sqlite3_stmt* statement = statements_->remove;
            Use use(statement);
            if (!BindText(statement, 1, write.key)) return SQLITE_ERROR;
            return sqlite3_step(statement);
        }
        case Write::Kind::DeleteAll: {
            sqlite3_stmt* statement = statements_->removeAll;
            Use use(statement);
            return sqlite3_step(statement);
        }
    }
    return SQLITE_MISUSE;
}

void PreferenceStore::DoWrite(int kind, std::string_view key, std::string_view text, int number) {
    BeginIfNeeded();
    if (!inTransaction_) return;  // alone it would commit by itself, outside its batch
    if (batchSize_ == batch_.size()) batch_.emplace_back();
    Write& write = batch_[batchSize_++];
    write.kind = static_cast<Write::Kind>(kind);
    write.key.assign(key);
    write.text.assign(text);
    write.number = number;
    int rc = Apply(write);
    if (rc != SQLITE_DONE) {
        rc = sqlite3_extended_errcode(db_);
        // A rebuilt store has the whole batch, this write included.
        if (Handle(rc, "writing")) return;
        if (!inMemory_ && IsUnwritable(rc)) {
            MoveToMemory(sqlite3_errmsg(db_));
            if (inMemory_) return;
        }
        --batchSize_;
        failed_ = true;
        const bool deleting = write.kind == Write::Kind::Delete || write.kind == Write::Kind::DeleteAll;
        Log::Write("Preferences: cannot ", deleting ? "delete" : "write", " an entry: ", sqlite3_errmsg(db_));
    }
    inTransaction_ = !sqlite3_get_autocommit(db_);
    if (!inTransaction_) batchSize_ = 0;  // rolled back by SQLite
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    for (int attempt = 0;; ++attempt) {
        sqlite3_stmt* statement = statements_->get;
        Use use(statement);
        int rc = BindText(statement, 1, key) ? sqlite3_step(statement) : SQLITE_ERROR;
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) {
            const int error = sqlite3_extended_errcode(db_);
            use.Finish();
            if (attempt == 0 && Mutable().Handle(error, "reading")) continue;
            Log::Write("Preferences: cannot read an entry: ", sqlite3_errmsg(db_));
            return std::nullopt;
        }
        if (sqlite3_column_int(statement, 0) != kKindString || sqlite3_column_type(statement, 1) == SQLITE_NULL)
            return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const int size = sqlite3_column_bytes(statement, 1);
        return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    }
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    // A missing key, an integer entry and a failed read all lead to the fallback; a stored empty
    // string does not.
    auto value = GetString(key);
    return value ? std::move(*value) : std::string(fallback);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    for (int attempt = 0;; ++attempt) {
        sqlite3_stmt* statement = statements_->get;
        Use use(statement);
        int rc = BindText(statement, 1, key) ? sqlite3_step(statement) : SQLITE_ERROR;
        if (rc == SQLITE_DONE) return fallback;
        if (rc != SQLITE_ROW) {
            const int error = sqlite3_extended_errcode(db_);
            use.Finish();
            if (attempt == 0 && Mutable().Handle(error, "reading")) continue;
            Log::Write("Preferences: cannot read an entry: ", sqlite3_errmsg(db_));
            return fallback;
        }
        if (sqlite3_column_int(statement, 0) != kKindInt || sqlite3_column_type(statement, 2) != SQLITE_INTEGER)
            return fallback;
        const std::int64_t number = sqlite3_column_int64(statement, 2);
        if (number < INT_MIN || number > INT_MAX) return fallback;
        return static_cast<int>(number);
    }
}

bool PreferenceStore::HasKey(std::string_view key) const {
    for (int attempt = 0;; ++attempt) {
        sqlite3_stmt* statement = statements_->has;
        Use use(statement);
        int rc = BindText(statement, 1, key) ? sqlite3_step(statement) : SQLITE_ERROR;
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        const int error = sqlite3_extended_errcode(db_);
        use.Finish();
        if (attempt == 0 && Mutable().Handle(error, "reading")) continue;
        Log::Write("Preferences: cannot read an entry: ", sqlite3_errmsg(db_));
        return false;
    }
}

std::vector<std::string> PreferenceStore::Keys() const {
    for (int attempt = 0;; ++attempt) {
        sqlite3_stmt* statement = statements_->keys;
        Use use(statement);
        std::vector<std::string> keys;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        if (rc != SQLITE_DONE) {
            const int error = sqlite3_extended_errcode(db_);
            use.Finish();
            if (attempt == 0 && Mutable().Handle(error, "listing")) continue;
            Log::Write("Preferences: cannot list the entries: ", sqlite3_errmsg(db_));
        }
        return keys;
    }
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    DoWrite(static_cast<int>(Write::Kind::String), key, value, 0);
}

void PreferenceStore::SetInt(std::string_view key, int value) { DoWrite(static_cast<int>(Write::Kind::Int), key, {}, value); }

void PreferenceStore::DeleteKey(std::string_view key) { DoWrite(static_cast<int>(Write::Kind::Delete), key, {}, 0); }

void PreferenceStore::DeleteAll() { DoWrite(static_cast<int>(Write::Kind::DeleteAll), {}, {}, 0); }

bool PreferenceStore::TransactCall(BodyCall body) {
    // What was pending is committed on its own: its fate is not the body's.
    Flush();
    // The write lock is taken before the first read, so no other instance writes in between.
    BeginIfNeeded();
    if (!inTransaction_) {
        Flush();
        return false;
    }
    body.call(body.body);
    if (failed_) {
        // A write of the body was lost: none of them is kept, so the caller may do it all again.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
        batchSize_ = 0;
        failed_ = false;
        return false;
    }
    const bool wasInMemory = inMemory_;
    if (Flush()) return true;
    // A disk that refused the commit moved the store into memory, the body's writes with it.
    return inMemory_ && !wasInMemory && sqlite3_get_autocommit(db_);
}

bool PreferenceStore::Flush() {
    // Some failures roll the transaction back on their own; ask SQLite rather than trust the flag.
    bool kept = !failed_;
    failed_ = false;
    if (sqlite3_get_autocommit(db_)) {
        inTransaction_ = false;
        batchSize_ = 0;
        return kept;
    }
    if (Statements::Run(statements_->commit) != SQLITE_OK) {
        const int rc = sqlite3_extended_errcode(db_);
        if (Handle(rc, "committing")) {
            kept = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && kept;
        } else if (!inMemory_ && IsUnwritable(rc)) {
            MoveToMemory(sqlite3_errmsg(db_));
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            kept = false;
        } else {
            kept = false;
            Log::Write("Preferences: cannot commit: ", sqlite3_errmsg(db_));
        }
    }
    inTransaction_ = !sqlite3_get_autocommit(db_);
    if (!inTransaction_) batchSize_ = 0;
    return kept;
}

PreferenceStore* PreferenceStore::Current() { return gCurrent; }
void PreferenceStore::SetCurrent(PreferenceStore* store) { gCurrent = store; }

}  // namespace engine
