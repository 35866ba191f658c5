/*
 * Picks the score database by the prefix of its address; text without a PostgreSQL prefix goes to
 * SQLite unchanged.
 */
#include "tools/score-server/ScoreStore.h"

#include "tools/score-server/PostgresScoreStore.h"
#include "tools/score-server/SqliteScoreStore.h"

namespace scoreserver {

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& db, int connections, std::string* error) {
    // Checked before the choice, so neither backend is opened with a count below one.
    if (connections < 1) {
        *error = "a store needs at least one connection";
        return nullptr;
    }
    if (db.starts_with("postgresql://") || db.starts_with("postgres://")) {
        return PostgresScoreStore::Open(db, connections, error);
    }
    return SqliteScoreStore::Open(db, connections, error);
}

}  // namespace scoreserver
