#pragma once
#include "tools/score-server/RemoteConfig.h"
#include "tools/score-server/ScoreService.h"
#include "tools/score-server/ServerLog.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace scoreserver {

// The catalogues shipped with the game: "server" in the game's asset folder.
std::filesystem::path DefaultCatalogueFolder();

// The reference score server: the score service over plain HTTP on its own threads.
class ScoreServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: the system picks a free one
        // An SQLite file, or a postgresql:// (or postgres://) address when `openStore` takes one.
        std::string db;
        // OpenAnyScoreStore (zv_score_server_postgres) adds PostgreSQL; the default keeps libpq
        // out of the programs that need only a file.
        StoreOpener openStore = OpenSqliteScoreStore;
        // Holds missions.txt and challenges.txt.
        std::filesystem::path catalogue = DefaultCatalogueFolder();
        // The JSON tree served at GET config/<path>.json; without one every path answers null.
        std::optional<std::filesystem::path> config;
        UtcClock clock = [] { return std::chrono::system_clock::now(); };
        LogLine log = StandardErrorLog();
        int workers = 32;     // requests served at once
        int connections = 8;  // to the database
        // Client connections open at once; a newcomer beyond them takes the place of the one
        // that has waited longest with no request in service.
        int maxConnections = 512;
        // A request must arrive whole within this time from its first byte (408 otherwise).
        std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
        // A kept-alive connection with no request for this long is closed.
        std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
    };

    // Returns once the server listens, or null with the reason in `error`.
    static std::unique_ptr<ScoreServer> Start(const Options& options, std::string* error);
    ~ScoreServer();  // stops
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    int port() const;
    // Closes the port and waits for the requests in progress; harmless when already stopped.
    void Stop();

    // Request bodies beyond this, however they are sent, are refused with 413.
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024;

private:
    struct Running;
    explicit ScoreServer(std::unique_ptr<Running> running);
    std::unique_ptr<Running> running_;
};

}  // namespace scoreserver
