/*
 * Keeps each player's score and race counts in an SQLite file, with a writing path and a reading
 * path that share no connection. Open creates the schema and only then builds the store, because
 * each Connection prepares its four statements against tables that must exist. A reader borrows a
 * connection from the pool, binds a prepared statement through a Run and turns its rows into
 * entries. PostScore puts a post in a shared queue, and one of the waiting threads writes the
 * whole queue in one transaction. SQLite failures travel as StoreError.
 */
#include "tools/score-server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <utility>

namespace scoreserver {
namespace {

constexpr int kBusyTimeoutMs = 5000;  // other processes on the same file

// Runs at each Open, so IF NOT EXISTS leaves existing data alone. The UNIQUE pair is the conflict
// target that kPost names. Each index follows the filter and order of one list query, so changing
// an ORDER BY means changing its index too.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY,
    table_name TEXT NOT NULL,
    id_user TEXT NOT NULL,
    name TEXT NOT NULL,
    avatar TEXT,
    country TEXT,
    score INTEGER NOT NULL,
    wins INTEGER NOT NULL,
    losses INTEGER NOT NULL,
    fails INTEGER NOT NULL,
    UNIQUE (table_name, id_user)
);
CREATE INDEX IF NOT EXISTS scores_world ON scores (table_name, score DESC, id);
CREATE INDEX IF NOT EXISTS scores_country ON scores (table_name, country, score DESC, id);
CREATE INDEX IF NOT EXISTS scores_races ON scores (table_name, wins DESC, losses, id);
)";

// The row id grows with each new player, so it orders equal scores by first post.
constexpr const char* kPost = R"(
INSERT INTO scores (table_name, id_user, name, avatar, country, score, wins, losses, fails)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)
ON CONFLICT (table_name, id_user) DO UPDATE SET
    name = excluded.name, avatar = excluded.avatar, country = excluded.country,
    score = max(score, excluded.score),
    wins = wins + excluded.wins, losses = losses + excluded.losses, fails = fails + excluded.fails
)";
constexpr const char* kWorld =
    "SELECT name, avatar, score FROM scores WHERE table_name = ?1 ORDER BY score DESC, id LIMIT ?2";
// A player stored with a NULL country matches no value here and shows up only in the world list.
constexpr const char* kCountry =
    "SELECT name, avatar, score FROM scores WHERE table_name = ?1 AND country = ?2 "
    "ORDER BY score DESC, id LIMIT ?3";
// The sum leaves out players who have posted scores but no race; one with 0 wins and 2 losses is
// still listed. Wins take the third column, where the other lists have the score.
constexpr const char* kRaces =
    "SELECT name, avatar, wins FROM scores WHERE table_name = ?1 AND wins + losses + fails > 0 "
    "ORDER BY wins DESC, losses, id LIMIT ?2";

// A prepared statement that lives as long as its connection. Bindings and the current row are held
// in the statement itself, so only one Run may use it at a time.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
            throw StoreError(std::string("SQLite cannot prepare a statement: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // A statement in use, reset when done so the next caller starts from its first row.
    class Run {
    public:
        explicit Run(Statement& s) : s_(s) {}
        // Without the reset, a list cut short by an exception would keep its read transaction open
        // on a connection that gets reused.
        ~Run() {
            sqlite3_reset(s_.statement_);
            sqlite3_clear_bindings(s_.statement_);
        }
        Run& Bind(int index, std::string_view text) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this
            // call.
            Check(
                sqlite3_bind_text(s_.statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
            return *this;
        }
        // Without this overload a std::string would convert equally well to a string_view and to
        // an optional, and the call would be ambiguous.
        Run& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
        // An empty optional is stored as NULL, which stays distinct from an empty string.
        Run& Bind(int index, const std::optional<std::string>& text) {
            if (text) return Bind(index, std::string_view(*text));
            Check(sqlite3_bind_null(s_.statement_, index));
            return *this;
        }
        Run& Bind(int index, std::int64_t value) {
            Check(sqlite3_bind_int64(s_.statement_, index, value));
            return *this;
        }
        // True while there is a row to read.
        bool Step() {
            // A lock still held after the busy timeout is neither a row nor the end, so it ends up
            // in the throw.
            int rc = sqlite3_step(s_.statement_);
            if (rc == SQLITE_ROW) return true;
            if (rc == SQLITE_DONE) return false;
            throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(s_.db_));
        }
        std::string Text(int column) const {
            // The text is fetched before its byte count, which then describes that same UTF-8
            // form. Using the count keeps embedded zero bytes; NULL reads as an empty string.
            const auto* text = sqlite3_column_text(s_.statement_, column);
            return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s_.statement_, column))
                        : std::string();
        }
        bool IsNull(int column) const { return sqlite3_column_type(s_.statement_, column) == SQLITE_NULL; }
        std::int64_t Integer(int column) const { return sqlite3_column_int64(s_.statement_, column); }

    private:
        void Check(int rc) {
            if (rc != SQLITE_OK) throw StoreError(std::string("SQLite cannot bind: ") + sqlite3_errmsg(s_.db_));
        }
        Statement& s_;
    };

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// One open database handle, closed with its owner.
class Database {
public:
    explicit Database(const std::string& path) {
        // Each connection serves one thread at a time (the pool sees to it), so SQLite's own
        // mutex is not needed.
        int rc = sqlite3_open_v2(path.c_str(), &handle_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle carrying the message. It must be closed
            // here, since the destructor does not run when the constructor throws.
            std::string reason = handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(rc);
            sqlite3_close(handle_);
            throw StoreError("cannot open the SQLite database " + path + ": " + reason);
        }
        sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
        // "Done" means the post survives a power cut.
        sqlite3_exec(handle_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    ~Database() { sqlite3_close(handle_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
};

void Execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed.
        std::string reason = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("SQLite: " + reason);
    }
}

// Relies on the column order shared by the three list queries: name, avatar, then the number that
// ranks the entry.
std::vector<RankedEntry> ReadEntries(Statement::Run& run) {
    std::vector<RankedEntry> entries;
    while (run.Step()) {
        RankedEntry& entry = entries.emplace_back();
        entry.name = run.Text(0);
        if (!run.IsNull(1)) entry.avatar = run.Text(1);
        entry.value = run.Integer(2);
    }
    return entries;
}

}  // namespace

struct SqliteScoreStore::Connection {
    explicit Connection(const std::string& path)
        : db(path),
          post(db.handle(), kPost),
          world(db.handle(), kWorld),
          country(db.handle(), kCountry),
          races(db.handle(), kRaces) {}

    Database db;  // first in, last out: the statements are finalised before it closes
    Statement post, world, country, races;
};

// The pool's factory captures its own copy of the path, so it does not depend on the caller's
// string.
SqliteScoreStore::SqliteScoreStore(const std::string& path, int connections)
    : readers_(connections, [path] { return std::make_unique<Connection>(path); }),
      writer_(std::make_unique<Connection>(path)) {}

// Defined here because destroying the pool and the writer needs the complete Connection type,
// which the header only declares.
SqliteScoreStore::~SqliteScoreStore() = default;

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::string& path, int connections, std::string* error) {
    if (path.empty() || path == ":memory:" || path.starts_with("file:")) {
        // Each pooled connection would see a database of its own.
        *error = "the SQLite database must be a file path";
        return nullptr;
    }
    try {
        {
            // This connection is closed before the store opens its own. WAL mode is recorded in
            // the file, so later connections find it set.
            Database db(path);
            Execute(db.handle(), "PRAGMA journal_mode=WAL;");
            Execute(db.handle(), kSchema);
        }
        return std::unique_ptr<SqliteScoreStore>(new SqliteScoreStore(path, connections));
    } catch (const StoreError& e) {
        *error = e.what();
        return nullptr;
    }
}

// Lives on the stack of the thread in PostScore, and the queue holds only a pointer. That works
// because PostScore does not return before `done` is set.
struct SqliteScoreStore::QueuedPost {
    const ScorePost& post;
    bool done = false;
    std::string error;  // why its commit failed
};

// Blocks until the post is committed or has failed. Say A is committing when B and C arrive: both
// wait, A finishes and wakes them, B takes a batch of B and C, and C then finds itself done
// without touching the database.
void SqliteScoreStore::PostScore(const ScorePost& post) {
    QueuedPost queued{post, false, {}};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&queued);
    // Whoever finds no commit under way commits the queue, its own post included.
    while (!queued.done) {
        if (committing_) {
            committed_.wait(lock);
        } else {
            CommitQueue(lock);
        }
    }
    if (!queued.error.empty()) throw StoreError(queued.error);
}

// Entered and left with the lock held, but releases it during the disk work so that new posts can
// queue up. Meanwhile `committing_` keeps other threads away from the writer connection.
void SqliteScoreStore::CommitQueue(std::unique_lock<std::mutex>& lock) {
    std::vector<QueuedPost*> batch;
    batch.swap(queue_);
    committing_ = true;
    lock.unlock();
    std::string error;
    sqlite3* db = writer_->db.handle();
    try {
        // Takes the write lock at once, so waiting for another process happens here and not
        // halfway through the batch.
        Execute(db, "BEGIN IMMEDIATE");
        try {
            for (const QueuedPost* queued : batch) {
                const ScorePost& post = queued->post;
                // Made anew for each post, so the statement is reset before the next post and
                // before COMMIT.
                Statement::Run run(writer_->post);
                run.Bind(1, post.table).Bind(2, post.idUser).Bind(3, post.name).Bind(4, post.avatar);
                run.Bind(5, post.country).Bind(6, post.score).Bind(7, post.wins).Bind(8, post.losses);
                run.Bind(9, post.fails).Step();
            }
            Execute(db, "COMMIT");
        } catch (const StoreError&) {
            // Not run through Execute: a failing rollback would throw and hide the first error. It
            // leaves the connection ready for the next BEGIN.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const StoreError& failure) {
        error = failure.what();
    }
    lock.lock();
    // The batch stands or falls together, so one failing post gives every post in it the same
    // error. The pointers stay valid because no owner can see `done` and return until the lock is
    // released.
    for (QueuedPost* queued : batch) {
        queued->done = true;
        queued->error = error;
    }
    committing_ = false;
    // Wakes all, since the owners of this batch and the posts queued for the next one wait on the
    // same condition.
    committed_.notify_all();
}

std::vector<RankedEntry> SqliteScoreStore::TopScores(std::string_view table, int limit,
                                                     std::optional<std::string_view> country) {
    // Declared before the Run, so the statement is reset before the connection is given up.
    auto connection = readers_.Acquire();
    if (!country) {
        Statement::Run run(connection->world);
        run.Bind(1, table).Bind(2, std::int64_t{limit});
        return ReadEntries(run);
    }
    Statement::Run run(connection->country);
    run.Bind(1, table).Bind(2, *country).Bind(3, std::int64_t{limit});
    return ReadEntries(run);
}

std::vector<RankedEntry> SqliteScoreStore::TopRaces(std::string_view table, int limit) {
    auto connection = readers_.Acquire();
    Statement::Run run(connection->races);
    run.Bind(1, table).Bind(2, std::int64_t{limit});
    return ReadEntries(run);
}

}  // namespace scoreserver
