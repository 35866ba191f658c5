#pragma once
#include "tools/score-server/ConnectionPool.h"
#include "tools/score-server/ScoreStore.h"

#include <memory>
#include <mutex>
#include <string>

namespace scoreserver {

// Scores in one SQLite file (WAL): readers run side by side on their own connections, posts take
// turns.
class SqliteScoreStore final : public ScoreStore {
public:
    static std::unique_ptr<SqliteScoreStore> Open(const std::string& path, int connections, std::string* error);
    ~SqliteScoreStore() override;

    void PostScore(const ScorePost& post) override;
    std::vector<RankedEntry> TopScores(std::string_view table, int limit,
                                       std::optional<std::string_view> country) override;
    std::vector<RankedEntry> TopRaces(std::string_view table, int limit) override;

    struct Connection;

private:
    SqliteScoreStore(const std::string& path, int connections);

    ConnectionPool<Connection> pool_;
    // WAL admits one writer at a time anyway; waiting here rather than in SQLite's busy handler
    // keeps this process's writers in order without sleeps.
    std::mutex postMutex_;
};

}  // namespace scoreserver
