#pragma once
#include "tools/score-server/ConnectionPool.h"
#include "tools/score-server/ScoreStore.h"

#include <memory>
#include <string>

namespace scoreserver {

// Scores in PostgreSQL, for a server that outgrows one machine: a small pool of connections,
// each with the statements prepared.
class PostgresScoreStore final : public ScoreStore {
public:
    static std::unique_ptr<PostgresScoreStore> Open(const std::string& uri, int connections, std::string* error);
    ~PostgresScoreStore() override;

    void PostScore(const ScorePost& post) override;
    std::vector<RankedEntry> TopScores(std::string_view table, int limit,
                                       std::optional<std::string_view> country) override;
    std::vector<RankedEntry> TopRaces(std::string_view table, int limit) override;

    struct Connection;

private:
    PostgresScoreStore(const std::string& uri, int connections);

    ConnectionPool<Connection> pool_;
};

// PostgreSQL for a PostgreSQL address, otherwise an SQLite file: the standalone server's opener.
std::unique_ptr<ScoreStore> OpenAnyScoreStore(const std::string& db, int connections, std::string* error);

}  // namespace scoreserver
