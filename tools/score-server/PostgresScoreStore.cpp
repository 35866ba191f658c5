/*
 * Keeps scores in one PostgreSQL table and answers the ranked lists from it. Open creates the
 * table on a connection of its own first, because the statements that pooled connections prepare
 * refer to it. A request packs its values into Parameters in placeholder order and calls Execute
 * on a connection borrowed through the pool's Run; the list queries pass the rows to ReadEntries.
 * Failures travel as StoreError, with ConnectionLost as the kind for a connection that has gone.
 */
#include "tools/score-server/PostgresScoreStore.h"

#include <libpq-fe.h>

#include <charconv>
#include <poll.h>
#include <utility>

namespace scoreserver {
namespace {

// Servers started side by side on one database would otherwise race to create the same table.
constexpr const char* kSchema = R"(
SET client_min_messages = warning;
BEGIN;
SELECT pg_advisory_xact_lock(7316001);
CREATE TABLE IF NOT EXISTS scores (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    table_name TEXT NOT NULL,
    id_user TEXT NOT NULL,
    name TEXT NOT NULL,
    avatar TEXT,
    country TEXT,
    score BIGINT NOT NULL,
    wins BIGINT NOT NULL,
    losses BIGINT NOT NULL,
    fails BIGINT NOT NULL,
    UNIQUE (table_name, id_user)
);
CREATE INDEX IF NOT EXISTS scores_world ON scores (table_name, score DESC, id);
CREATE INDEX IF NOT EXISTS scores_country ON scores (table_name, country, score DESC, id);
CREATE INDEX IF NOT EXISTS scores_races ON scores (table_name, wins DESC, losses, id);
COMMIT;
)";

// The identity grows with each new player, so it orders equal scores by first post.
constexpr const char* kPost = R"(
INSERT INTO scores AS s (table_name, id_user, name, avatar, country, score, wins, losses, fails)
VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)
ON CONFLICT (table_name, id_user) DO UPDATE SET
    name = EXCLUDED.name, avatar = EXCLUDED.avatar, country = EXCLUDED.country,
    score = GREATEST(s.score, EXCLUDED.score),
    wins = s.wins + EXCLUDED.wins, losses = s.losses + EXCLUDED.losses, fails = s.fails + EXCLUDED.fails
)";
// The list queries return name, avatar and the ranked number in this column order, which
// ReadEntries reads by position. The sort matches scores_world after its table_name, so the index
// can supply the first rows.
constexpr const char* kWorld =
    "SELECT name, avatar, score FROM scores WHERE table_name = $1 ORDER BY score DESC, id LIMIT $2";
// A player whose country is NULL appears in no country's list, since a comparison with NULL is not
// true.
constexpr const char* kCountry =
    "SELECT name, avatar, score FROM scores WHERE table_name = $1 AND country = $2 "
    "ORDER BY score DESC, id LIMIT $3";
// Players without a race are left out. With equal wins, fewer losses come first: 5 wins and 1 loss
// rank above 5 wins and 2 losses. Fails do not affect the order.
constexpr const char* kRaces =
    "SELECT name, avatar, wins FROM scores WHERE table_name = $1 AND wins + losses + fails > 0 "
    "ORDER BY wins DESC, losses, id LIMIT $2";

struct Prepared {
    const char* name;
    const char* sql;
};
constexpr Prepared kStatements[] = {{"post", kPost}, {"world", kWorld}, {"country", kCountry}, {"races", kRaces}};

std::string Trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Owns one PGresult. Moving leaves null in the source, and PQclear accepts null, so the result is
// cleared once.
class Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    Result& operator=(Result&&) = delete;

    PGresult* get() const { return result_; }
    // A SELECT that finds no rows still counts as success. For a null result libpq reports a fatal
    // error, so that counts as failure.
    bool Succeeded() const {
        ExecStatusType status = PQresultStatus(result_);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

private:
    PGresult* result_;
};

// A statement's parameters as the text libpq sends; none stands for SQL NULL.
class Parameters {
public:
    Parameters& Add(std::string_view text) {
        texts_.emplace_back(text);
        return *this;
    }
    // Without this overload a std::string would be ambiguous: it converts equally well to
    // std::string_view and to std::optional<std::string>.
    Parameters& Add(const std::string& text) { return Add(std::string_view(text)); }
    Parameters& Add(const std::optional<std::string>& text) {
        if (text) return Add(std::string_view(*text));
        texts_.emplace_back(std::nullopt);
        return *this;
    }
    Parameters& Add(std::int64_t value) { return Add(std::string_view(std::to_string(value))); }

    // The pointers lead into texts_, so they hold only until the next Add or the end of this
    // object. libpq reads each value up to its first NUL byte.
    std::vector<const char*> Values() const {
        std::vector<const char*> values;
        for (const auto& text : texts_) values.push_back(text ? text->c_str() : nullptr);
        return values;
    }

private:
    std::vector<std::optional<std::string>> texts_;
};

}  // namespace

struct PostgresScoreStore::Connection {
    explicit Connection(const std::string& uri) {
        // The address may carry its own options; the encoding is ours, so names keep their letters.
        const char* keys[] = {"dbname", "client_encoding", "application_name", nullptr};
        const char* values[] = {uri.c_str(), "UTF8", "zorbavel-score-server", nullptr};
        // The final 1 lets libpq expand the address given as dbname. Later entries override what
        // the address sets, so the encoding must come after it.
        pg = PQconnectdbParams(keys, values, 1);
        if (PQstatus(pg) != CONNECTION_OK) {
            // PQfinish frees the message, so it is copied first. The destructor does not run when
            // the constructor throws, so the connection is closed here.
            std::string reason = Trimmed(PQerrorMessage(pg));
            PQfinish(pg);
            throw StoreError("cannot connect to PostgreSQL: " + reason);
        }
    }
    ~Connection() { PQfinish(pg); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The server checks each statement against the tables as it prepares it, so the schema must
    // exist by now.
    void Prepare() {
        for (const Prepared& statement : kStatements) {
            Result result(PQprepare(pg, statement.name, statement.sql, 0, nullptr));
            if (!result.Succeeded()) Fail(result);
        }
    }

    [[noreturn]] void Fail(const Result& result) const {
        throw StoreError("PostgreSQL: " + Trimmed(PQresultErrorMessage(result.get())));
    }
    bool Broken() const { return PQstatus(pg) != CONNECTION_OK; }
    // An idle connection has nothing to read: what is there is most likely the server's goodbye
    // (a restart ends every connection), and a closed socket reads as ready too.
    bool StillWorks() const {
        // Broken is tested before polling because PQsocket can give -1, and poll ignores a
        // negative descriptor and returns 0, which would look healthy. The zero timeout means no
        // waiting; a poll error also counts as not working.
        pollfd readable{PQsocket(pg), POLLIN, 0};
        return !Broken() && poll(&readable, 1, 0) == 0;
    }

    PGconn* pg = nullptr;
};

namespace {

using Pool = ConnectionPool<PostgresScoreStore::Connection>;
using Lease = Pool::Lease;

// A connection that broke under a statement; the statement is worth another try elsewhere.
class ConnectionLost : public StoreError {
public:
    using StoreError::StoreError;
};

// Runs a prepared statement; a connection that broke on the way throws ConnectionLost.
Result Execute(Lease& connection, const char* statement, const Parameters& parameters) {
    std::vector<const char*> values = parameters.Values();
    // Lengths and formats are null because the parameters are NUL-terminated text; the last 0 asks
    // for text results, which ReadEntries parses.
    Result result(
        PQexecPrepared(connection->pg, statement, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
    if (!result.Succeeded()) {
        // A statement refused on a live connection goes to Fail instead and stays a plain
        // StoreError, so the two cases can be told apart.
        if (connection->Broken()) {
            throw ConnectionLost("PostgreSQL connection lost: " + Trimmed(PQerrorMessage(connection->pg)));
        }
        connection->Fail(result);
    }
    return result;
}

std::vector<RankedEntry> ReadEntries(const Result& result) {
    std::vector<RankedEntry> entries;
    int rows = PQntuples(result.get());
    for (int row = 0; row < rows; ++row) {
        RankedEntry& entry = entries.emplace_back();
        entry.name.assign(PQgetvalue(result.get(), row, 0), PQgetlength(result.get(), row, 0));
        // PQgetvalue returns an empty string for NULL too, so this test keeps a missing avatar
        // apart from an empty one.
        if (!PQgetisnull(result.get(), row, 1)) {
            entry.avatar.emplace(PQgetvalue(result.get(), row, 1), PQgetlength(result.get(), row, 1));
        }
        const char* value = PQgetvalue(result.get(), row, 2);
        std::from_chars(value, value + PQgetlength(result.get(), row, 2), entry.value);
    }
    return entries;
}

}  // namespace

// The factory copies the address, so it does not depend on the caller's string. If Prepare throws,
// the unique_ptr closes the connection.
PostgresScoreStore::PostgresScoreStore(const std::string& uri, int connections)
    : pool_(
          connections,
          [uri] {
              auto connection = std::make_unique<Connection>(uri);
              connection->Prepare();
              return connection;
          },
          [](Connection& connection) { return connection.StillWorks(); }) {}

PostgresScoreStore::~PostgresScoreStore() = default;

std::unique_ptr<PostgresScoreStore> PostgresScoreStore::Open(const std::string& uri, int connections,
                                                             std::string* error) {
    try {
        {
            // The inner block closes this connection before the pool is set up. If a schema
            // command fails, closing also abandons the open transaction, so no half-made schema
            // remains.
            Connection setup(uri);
            Result result(PQexec(setup.pg, kSchema));
            if (!result.Succeeded()) setup.Fail(result);
        }
        std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore(uri, connections));
        store->pool_.Acquire();  // fails now, not on the first request, when the statements do not prepare
        return store;
    } catch (const StoreError& e) {
        *error = e.what();
        return nullptr;
    }
}

// The values must follow the order $1 to $9 in kPost. For a known player the score keeps its
// maximum while races add up: 900 points and 3 wins stored, then 700 points and 2 wins posted,
// gives 900 and 5. Name, avatar and country are replaced, even by NULL.
void PostgresScoreStore::PostScore(const ScorePost& post) {
    Parameters parameters;
    parameters.Add(post.table).Add(post.idUser).Add(post.name).Add(post.avatar).Add(post.country);
    parameters.Add(post.score).Add(post.wins).Add(post.losses).Add(post.fails);
    pool_.Run<ConnectionLost>([&](Lease& connection) { Execute(connection, "post", parameters); });
}

std::vector<RankedEntry> PostgresScoreStore::TopScores(std::string_view table, int limit,
                                                       std::optional<std::string_view> country) {
    Parameters parameters;
    // The limit is $2 in kWorld but $3 in kCountry, so the country has to go in between. The same
    // test of `country` picks the statement below.
    parameters.Add(table);
    if (country) parameters.Add(*country);
    parameters.Add(std::int64_t{limit});
    return pool_.Run<ConnectionLost>(
        [&](Lease& connection) { return ReadEntries(Execute(connection, country ? "country" : "world", parameters)); });
}

std::vector<RankedEntry> PostgresScoreStore::TopRaces(std::string_view table, int limit) {
    Parameters parameters;
    parameters.Add(table).Add(std::int64_t{limit});
    return pool_.Run<ConnectionLost>(
        [&](Lease& connection) { return ReadEntries(Execute(connection, "races", parameters)); });
}

// There is no fallback: once the text counts as a PostgreSQL address, a failed Open returns null
// rather than trying SQLite.
std::unique_ptr<ScoreStore> OpenAnyScoreStore(const std::string& db, int connections, std::string* error) {
    if (IsPostgresAddress(db)) return PostgresScoreStore::Open(db, connections, error);
    return OpenSqliteScoreStore(db, connections, error);
}

}  // namespace scoreserver
