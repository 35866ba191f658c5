/*
 * Keeps string and integer entries in one SQLite table and gathers writes into an explicit
 * transaction. Open checks the file before changing it and can replace a refused one with an empty
 * store. A setter first calls BeginIfNeeded, so the first write opens the transaction and later
 * ones join it until Flush commits; reads use the same connection and therefore see writes not yet
 * committed. A lost write sets failed_, which the next Flush reports and clears. The prepared
 * statements are reused between calls and have to be finalized before the connection closes.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <iterator>
#include <system_error>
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

// Must agree with kExpected in TableShapeIsOurs: the next open compares column names, types, order
// and primary key, and refuses the file on a difference.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text TEXT, number INTEGER)";

// Not owned. The destructor clears it when the store it points to goes away.
PreferenceStore* gCurrent = nullptr;

// std::string_view{} has no data pointer, and SQLite binds a null pointer as NULL, not "".
const char* TextData(std::string_view text) { return text.data() ? text.data() : ""; }

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view need not outlive
    // it. Passing the size means the text needs no terminator.
    return sqlite3_bind_text64(statement, index, TextData(text), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

// Leaves a statement ready for its next use however the caller leaves the scope.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() {
        // A SELECT left unreset would keep its read open. A reset keeps the bound values, so they
        // are cleared separately.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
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

bool IsLockContention(int rc) {
    // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff is 5, SQLITE_BUSY.
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// What OpenChecked hands back. A non-null db is an open connection that the receiver must close or
// pass on; after a failure db is null and rc is not SQLITE_OK.
struct Attempt {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    std::string reason;  // why the file was refused; empty on success
};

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
        // A code set by the caller wins, then the connection's last error, then plain
        // SQLITE_ERROR, so a failure is not returned with SQLITE_OK. The reason is already a copy
        // of the message, because closing the connection frees SQLite's own text.
        if (attempt.rc == SQLITE_OK) attempt.rc = attempt.db ? sqlite3_errcode(attempt.db) : SQLITE_ERROR;
        if (attempt.rc == SQLITE_OK) attempt.rc = SQLITE_ERROR;
        attempt.reason = std::move(reason);
        sqlite3_close(attempt.db);
        attempt.db = nullptr;
        return std::move(attempt);
    };

    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    attempt.rc = sqlite3_open_v2(path.c_str(), &attempt.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a connection even when opening fails, so it can be asked for the
    // message and still has to be closed. It is null when there was no memory for it.
    if (attempt.rc != SQLITE_OK)
        return fail(attempt.db ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(attempt.rc));
    attempt.rc = SQLITE_OK;
    sqlite3_extended_result_codes(attempt.db, 1);
    // Set before the first read, so that the checks below also wait for a lock instead of failing
    // at once.
    sqlite3_busy_timeout(attempt.db, kBusyTimeoutMs);
    // Closing would otherwise checkpoint into a refused file and delete its WAL before we move
    // them aside.
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read of the file is where a foreign or garbled header shows. The full check,
    // as quick_check passes a file whose key index disagrees with its rows (reads then miss
    // entries that are there); the store holds a few dozen entries, so it costs nothing.
    auto check = FirstText(attempt.db, "PRAGMA integrity_check");
    if (!check) return fail(sqlite3_errmsg(attempt.db));
    if (*check != "ok") {
        // The query itself succeeded and only its answer is bad, so the code is set by hand; fail
        // would otherwise settle for SQLITE_ERROR. The reason keeps the first line of the answer,
        // or all of it when find returns npos.
        attempt.rc = SQLITE_CORRUPT;
        return fail("integrity check: " + check->substr(0, check->find('\n')));
    }

    bool exists = false;
    int rc = SQLITE_OK;
    if (!TableShapeIsOurs(attempt.db, exists, rc)) {
        if (rc != SQLITE_OK) {
            attempt.rc = rc;
            return fail(sqlite3_errmsg(attempt.db));
        }
        attempt.rc = SQLITE_CORRUPT;
        return fail("the entries table has an unexpected shape");
    }
    // Only now is the file known to be ours and may be changed; a refused one stays as it was.
    auto mode = FirstText(attempt.db, "PRAGMA journal_mode=WAL");
    if (!mode) return fail(sqlite3_errmsg(attempt.db));
    if (*mode != "wal") Log::Write("Preferences: ", path, " stays in journal mode ", *mode);
    // This setting belongs to the connection and is not saved in the file, so it has to be made at
    // each open.
    if (sqlite3_exec(attempt.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(attempt.db));
    if (!exists && sqlite3_exec(attempt.db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(attempt.db));
    // The file is accepted, so closing may again fold the WAL into it.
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

// Moves the file and its WAL companions to the first free "<file>.damaged-<n>".
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::error_code& ec) {
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(file, ".damaged-" + std::to_string(n));
        if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) break;
        // Tested before ++n, which would overflow.
        if (n == INT_MAX) {
            ec = std::make_error_code(std::errc::file_exists);
            return std::nullopt;
        }
    }
    // The main file goes first: if this fails, nothing has moved and the companions still lie
    // beside their database.
    std::filesystem::rename(file, aside, ec);
    if (ec) return std::nullopt;
    for (std::string_view companion : {"-wal", "-shm"}) {
        const auto from = WithSuffix(file, companion);
        if (!Exists(from)) continue;
        std::filesystem::rename(from, WithSuffix(aside, companion), ec);
        // A stale WAL left beside the new file would be replayed into it.
        if (ec) std::filesystem::remove(from, ec);
        // remove overwrites ec, so a companion that could not be moved but was deleted counts as
        // handled.
        if (ec) return std::nullopt;
    }
    return aside;
}

}  // namespace

struct PreferenceStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* setString = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* keys = nullptr;

    // Finalizing null does nothing, so a set that was only partly prepared can be destroyed too.
    ~Statements() {
        for (sqlite3_stmt* statement : {get, has, setString, setInt, remove, removeAll, keys})
            sqlite3_finalize(statement);
    }

    static std::unique_ptr<Statements> Prepare(sqlite3* db) {
        auto statements = std::make_unique<Statements>();
        // The slots point into the object, so each statement lands where the destructor finds it.
        // Both upserts clear the column they do not use: storing 5 over "abc" leaves kind 2, text
        // NULL and number 5. Preparing needs the entries table to exist already.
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
        };
        for (const auto& [slot, sql] : all) {
            // The persistent flag tells SQLite that the statement will be kept and reused for
            // long.
            if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK)
                return nullptr;
        }
        return statements;
    }
};

// Tries the file and then at most one replacement. The result is null when the file is locked,
// cannot be created or cannot be moved aside, or when the replacement fails as well.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    std::error_code ec;
    // A failure here is not tested; it shows when SQLite cannot create the file.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // An absolute name keeps SQLite from reading "file:..." or ":memory:" as anything but a path.
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) absolute = file;
    const std::string path = absolute.string();

    // Turns an open connection into a store, which then owns it. On failure it closes the
    // connection and puts the reason into attempt for the log lines below.
    auto finish = [&](Attempt& attempt, std::filesystem::path aside) -> std::unique_ptr<PreferenceStore> {
        auto statements = Statements::Prepare(attempt.db);
        if (!statements) {
            // Read before the close, which frees the message.
            attempt.reason = sqlite3_errmsg(attempt.db);
            attempt.rc = SQLITE_ERROR;
            sqlite3_close(attempt.db);
            attempt.db = nullptr;
            return nullptr;
        }
        std::unique_ptr<PreferenceStore> store(new PreferenceStore(attempt.db, file));
        store->statements_ = std::move(statements);
        store->movedAside_ = std::move(aside);
        return store;
    };

    Attempt attempt = OpenChecked(path);
    if (attempt.db) {
        if (auto store = finish(attempt, {})) return store;
    }
    if (IsLockContention(attempt.rc)) {
        // Held by another process: it is not damaged, so leave it where it is.
        Log::Write("Preferences: ", path, " is in use elsewhere (", attempt.reason, ")");
        return nullptr;
    }
    // With no file present there is nothing to move aside; the open failed to create one.
    if (!Exists(absolute)) {
        Log::Write("Preferences: cannot create ", path, " (", attempt.reason, ")");
        return nullptr;
    }

    // Both ways of failing have closed the connection by now, so this process does not hold the
    // database open while it is renamed.
    auto aside = MoveAside(absolute, ec);
    if (!aside) {
        Log::Write("Preferences: ", path, " is damaged (", attempt.reason, ") and cannot be moved aside (",
                   ec.message(), ")");
        return nullptr;
    }
    Log::Write("Preferences: ", path, " is damaged (", attempt.reason, "); moved it to ", aside->string(),
               " and started empty");

    // The old name is free now, so this creates a new, empty file. A second failure ends in null
    // and not in another move.
    Attempt fresh = OpenChecked(path);
    if (fresh.db) {
        if (auto store = finish(fresh, *aside)) return store;
    }
    Log::Write("Preferences: cannot create ", path, " (", fresh.reason, ")");
    return nullptr;
}

// Skips the integrity check, the shape check and WAL, which matter only for a file that outlives
// the process.
std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Write("Preferences: cannot create a store in memory (",
                   db ? sqlite3_errmsg(db) : "out of memory", ")");
        // db may be null here, which sqlite3_close accepts.
        sqlite3_close(db);
        return nullptr;
    }
    auto statements = Statements::Prepare(db);
    if (!statements) {
        Log::Write("Preferences: cannot create a store in memory (", sqlite3_errmsg(db), ")");
        sqlite3_close(db);
        return nullptr;
    }
    // The name only fills file(); no such file exists.
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, ":memory:"));
    store->statements_ = std::move(statements);
    store->inMemory_ = true;
    return store;
}

PreferenceStore::PreferenceStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

// The order matters. The commit comes first, because closing rolls back an open transaction; the
// statements go next, because sqlite3_close answers SQLITE_BUSY and leaves the connection open
// while any remain.
PreferenceStore::~PreferenceStore() {
    if (gCurrent == this) gCurrent = nullptr;
    // A clean exit keeps what was written since the last flush.
    Flush();
    statements_.reset();
    if (sqlite3_close(db_) != SQLITE_OK) Log::Write("Preferences: closing the store failed: ", sqlite3_errmsg(db_));
}

void PreferenceStore::BeginIfNeeded() {
    // Autocommit is off exactly while a transaction is open, so SQLite's state decides and not the
    // stored flag. If the flag is still false after this call, the setters drop their write.
    inTransaction_ = !sqlite3_get_autocommit(db_);
    if (inTransaction_) return;
    // IMMEDIATE takes the write lock now, so a later write in this batch cannot meet a busy file.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        inTransaction_ = true;
    } else {
        // Stays set until Flush, so one lost write makes that flush return false even if later
        // writes succeed.
        failed_ = true;
        Log::Write("Preferences: cannot begin a write: ", sqlite3_errmsg(db_));
    }
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    sqlite3_stmt* statement = statements_->get;
    Use use(statement);
    if (!BindText(statement, 1, key)) {
        Log::Write("Preferences: cannot read an entry: ", sqlite3_errmsg(db_));
        return std::nullopt;
    }
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        Log::Write("Preferences: cannot read an entry: ", sqlite3_errmsg(db_));
        return std::nullopt;
    }
    // An integer entry gives none and is not converted to text. The type is asked before the text
    // is fetched, since fetching may convert the value.
    if (sqlite3_column_int(statement, 0) != kKindString || sqlite3_column_type(statement, 1) == SQLITE_NULL)
        return std::nullopt;
    // The text is fetched before its size, because a conversion could change the size. Both are
    // used before Use resets the statement, which invalidates the pointer.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    const int size = sqlite3_column_bytes(statement, 1);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    // A missing key, an integer entry and a failed read all lead to the fallback; a stored empty
    // string does not.
    auto value = GetString(key);
    return value ? std::move(*value) : std::string(fallback);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    sqlite3_stmt* statement = statements_->get;
    Use use(statement);
    if (!BindText(statement, 1, key)) {
        Log::Write("Preferences: cannot read an entry: ", sqlite3_errmsg(db_));
        return fallback;
    }
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return fallback;
    if (rc != SQLITE_ROW) {
        Log::Write("Preferences: cannot read an entry: ", sqlite3_errmsg(db_));
        return fallback;
    }
    if (sqlite3_column_int(statement, 0) != kKindInt || sqlite3_column_type(statement, 2) != SQLITE_INTEGER)
        return fallback;
    // SQLite integers have 64 bits. Read as an int, 4294967297 would come back as 1; here it gives
    // the fallback.
    const std::int64_t number = sqlite3_column_int64(statement, 2);
    if (number < INT_MIN || number > INT_MAX) return fallback;
    return static_cast<int>(number);
}

// True for either kind, so a key can exist while GetInt still returns its fallback.
bool PreferenceStore::HasKey(std::string_view key) const {
    sqlite3_stmt* statement = statements_->has;
    Use use(statement);
    // A failed bind is turned into an error code so that it shares the log line below.
    int rc = BindText(statement, 1, key) ? sqlite3_step(statement) : SQLITE_ERROR;
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::Write("Preferences: cannot read an entry: ", sqlite3_errmsg(db_));
    return false;
}

std::vector<std::string> PreferenceStore::Keys() const {
    sqlite3_stmt* statement = statements_->keys;
    Use use(statement);
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    // After an error the keys read so far are still returned, so the list may be incomplete.
    if (rc != SQLITE_DONE) Log::Write("Preferences: cannot list the entries: ", sqlite3_errmsg(db_));
    return keys;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    BeginIfNeeded();
    if (!inTransaction_) return;  // alone it would commit by itself, outside its batch
    sqlite3_stmt* statement = statements_->setString;
    Use use(statement);
    // The step runs only when both binds worked; an unbound parameter would be stored as NULL.
    if (!BindText(statement, 1, key) || !BindText(statement, 2, value) || sqlite3_step(statement) != SQLITE_DONE) {
        failed_ = true;
        Log::Write("Preferences: cannot write an entry: ", sqlite3_errmsg(db_));
    }
    // A failed step may have rolled back the whole batch. Autocommit is then on again, the next
    // write begins a new transaction, and failed_ still records the loss.
    inTransaction_ = !sqlite3_get_autocommit(db_);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    BeginIfNeeded();
    if (!inTransaction_) return;
    sqlite3_stmt* statement = statements_->setInt;
    Use use(statement);
    if (!BindText(statement, 1, key) || sqlite3_bind_int64(statement, 2, value) != SQLITE_OK ||
        sqlite3_step(statement) != SQLITE_DONE) {
        failed_ = true;
        Log::Write("Preferences: cannot write an entry: ", sqlite3_errmsg(db_));
    }
    inTransaction_ = !sqlite3_get_autocommit(db_);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    BeginIfNeeded();
    if (!inTransaction_) return;
    sqlite3_stmt* statement = statements_->remove;
    Use use(statement);
    // Deleting a key that is not there also ends in SQLITE_DONE, so it is no failure.
    if (!BindText(statement, 1, key) || sqlite3_step(statement) != SQLITE_DONE) {
        failed_ = true;
        Log::Write("Preferences: cannot delete an entry: ", sqlite3_errmsg(db_));
    }
    inTransaction_ = !sqlite3_get_autocommit(db_);
}

// Joins the batch like any other write: entries set afterwards survive, and the file changes when
// Flush commits.
void PreferenceStore::DeleteAll() {
    BeginIfNeeded();
    if (!inTransaction_) return;
    sqlite3_stmt* statement = statements_->removeAll;
    Use use(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        failed_ = true;
        Log::Write("Preferences: cannot delete the entries: ", sqlite3_errmsg(db_));
    }
    inTransaction_ = !sqlite3_get_autocommit(db_);
}

bool PreferenceStore::Flush() {
    // Some failures roll the transaction back on their own; ask SQLite rather than trust the flag.
    bool kept = !failed_;
    // A flush reports only losses since the one before. If one write fails and the next succeeds
    // in the same batch, this call commits the second and returns false, and a following flush
    // returns true.
    failed_ = false;
    // Nothing is open: either nothing was written or SQLite rolled the batch back. kept tells the
    // two apart.
    if (sqlite3_get_autocommit(db_)) {
        inTransaction_ = false;
        return kept;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        kept = false;
        Log::Write("Preferences: cannot commit: ", sqlite3_errmsg(db_));
    }
    // A failed COMMIT can leave the transaction open, for instance when the file is busy. Later
    // writes then join it and the next Flush tries again.
    inTransaction_ = !sqlite3_get_autocommit(db_);
    return kept;
}

PreferenceStore* PreferenceStore::Current() { return gCurrent; }
void PreferenceStore::SetCurrent(PreferenceStore* store) { gCurrent = store; }

}  // namespace engine
