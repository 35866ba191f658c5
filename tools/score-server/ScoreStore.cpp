/*
 * Tells a PostgreSQL address from a file name by its prefix alone, and opens the latter as an
 * SQLite store.
 */
#include "tools/score-server/ScoreStore.h"

#include "tools/score-server/SqliteScoreStore.h"

namespace scoreserver {

bool IsPostgresAddress(std::string_view db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<ScoreStore> OpenSqliteScoreStore(const std::string& db, int connections, std::string* error) {
    if (IsPostgresAddress(db)) {
        *error = "this program has no PostgreSQL backend (zorbavel-score-server has): " + db;
        return nullptr;
    }
    return SqliteScoreStore::Open(db, connections, error);
}

}  // namespace scoreserver
