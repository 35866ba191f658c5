#pragma once
#include "tools/score-server/ConnectionPool.h"
#include "tools/score-server/ScoreStore.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace scoreserver {

// Scores in one SQLite file (WAL): readers run side by side on pooled connections; posts go to a
// connection of their own, so waiting posts never hold up a list.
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

    struct QueuedPost;
    void CommitQueue(std::unique_lock<std::mutex>& lock);

    ConnectionPool<Connection> readers_;
    // Posts that arrive while a commit is under way go together in the next one: one sync to disk
    // for many posts, and each is answered only once its own commit is done.
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::vector<QueuedPost*> queue_;
    bool committing_ = false;
    std::unique_ptr<Connection> writer_;  // only the committing thread uses it
};

}  // namespace scoreserver
