#pragma once
#include "tests/TempFolder.h"
#include "tools/score-server/ScoreServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace servertest {

enum class Backend { sqlite, postgresql };
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);
void PrintTo(Backend backend, std::ostream* out);

using Fields = std::vector<std::pair<std::string, std::string>>;

// Every byte but the unreserved ones percent-encoded, as a strict client would.
std::string FormEncode(const Fields& fields);

// The log lines a server wrote.
class LogCapture {
public:
    scoreserver::LogLine Sink();
    std::vector<std::string> Lines() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

struct Answer {
    int status = 0;  // 0: no answer
    std::string body;
};

// One connection on which a test writes exactly the bytes it wants, as a hostile or slow client
// would, and reads the answers.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server no longer takes bytes (closed or reset).
    bool Send(std::string_view bytes);
    // The next final answer (interim 1xx ones skipped unless asked for); status 0 when none came
    // whole in time.
    Answer Read(std::chrono::milliseconds timeout = std::chrono::seconds(2), bool interim = false);
    // Whether the server closed the connection within `timeout`, whatever it wrote first.
    bool ClosedWithin(std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
    std::string received_;
};

// A request as the game would send it, with a Content-Length.
std::string PostRequest(const std::string& path, const std::string& body);

// A score post with everything the game sends.
struct Player {
    std::string id;
    std::string name;
    long long score = 0;
    std::string country = "US";
    std::string avatar = "Null";
    int win = 0, lose = 0, fail = 0;
};
Fields PostFields(const Player& player);

// A list body split into its lines and fields; "null" is no lines. Fails the test when a line
// is not ended by a line feed.
std::vector<std::vector<std::string>> ListLines(const std::string& body);

// Each case runs against a fresh database on each backend: an SQLite file in a temporary folder,
// or a new database in a PostgreSQL cluster the suite starts once (skipped when PostgreSQL is
// not installed). The server reads the shipped catalogues and a clock the test sets.
class ServerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server on this case's database (again after StopServer: the data stays).
    void StartServer();
    void StopServer();

    Answer Post(const std::string& path, const Fields& fields) { return PostBody(path, FormEncode(fields)); }
    Answer PostBody(const std::string& path, const std::string& body);
    Answer Get(const std::string& path);
    void PostScore(const Player& player);  // expects "Done"
    std::vector<std::vector<std::string>> World(int limit = 100);
    std::vector<std::vector<std::string>> Country(const std::string& country, int limit = 100);
    std::vector<std::vector<std::string>> Races(int limit = 100);

    // The PostgreSQL cases' cluster, stopped and started again.
    void RestartPostgres();

    void SetClock(std::chrono::system_clock::time_point now) { now_ = now.time_since_epoch().count(); }

    scoreserver::ScoreServer::Options options_;
    LogCapture log_;
    std::unique_ptr<scoreserver::ScoreServer> server_;

private:
    std::unique_ptr<httplib::Client> client_;  // one keep-alive connection per server run
    TempFolder folder_{"zv-server-test"};
    std::atomic<std::chrono::system_clock::rep> now_{0};
};

}  // namespace servertest
