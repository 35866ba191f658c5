// The score server under a mixed load: 256 clients, each on its own kept-alive connection, send
// 30 % score posts, 60 % list reads and 10 % mission or challenge requests for a few seconds;
// once alone, once beside 32 slow clients that trickle a request's head one byte every 2 s.
// Figures per backend: requests per second, median, 99th-percentile and worst latency. PostgreSQL runs on
// a throwaway cluster, and is skipped with the reason when the server is not installed.
#include "tests/TempFolder.h"
#include "tools/score-server/PostgresScoreStore.h"
#include "tools/score-server/ScoreServer.h"
#include "tools/score-server/testing/ThrowawayPostgres.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 256;
constexpr int kTricklers = 32;
constexpr auto kTrickleGap = std::chrono::seconds(2);
constexpr auto kLoadTime = std::chrono::seconds(3);
constexpr int kPlayers = 2000;  // posted before the clock starts, so the lists have rows to rank
// Threads that share the posting of the initial players; 2000 players over 16 fillers is 125 posts
// each.
constexpr int kFillers = 16;
constexpr const char* kCountries[] = {"US", "DE", "FR", "RU", "CN", "JP", "SA", "VN", "BR", "ES"};
constexpr const char* kForm = "application/x-www-form-urlencoded";

enum class Backend { sqlite, postgresql };

// Builds the form body of one score post. The same player number gives the same id, name and
// country: player 13 is "bench-13" from kCountries[3], "RU". `win` must be 0 or 1, because the
// loss is sent as 1 - win. The "+" in the name is a form-encoded space.
std::string ScorePost(int player, int score, int win) {
    std::string id = std::to_string(player);
    return "table=useZorbavel&idUser=bench-" + id + "&name=Player+" + id +
           "&avatar=Null&score=" + std::to_string(score) + "&country=" + kCountries[player % std::size(kCountries)] +
           "&win=" + std::to_string(win) + "&lose=" + std::to_string(1 - win) + "&fail=0";
}

// `path` does not own its text; the paths used here are string literals, which outlive the
// request.
struct Request {
    const char* path;
    std::string body;  // empty: a GET
};

// What the game reads of the remote configuration at each launch.
constexpr const char* kConfigReads[] = {"/config/admob.json", "/config/facebook.json", "/config/adnetwork.json"};

// The requests of one client, drawn in the load's proportions.
class LoadMix {
public:
    // The seed fixes the client's sequence of draws, so a run can be repeated with the same mix.
    explicit LoadMix(unsigned seed) : random_(seed) {}

    Request Next() {
        // The thresholds are cumulative over 0 to 99: below 30 is a score post (30 %), 30 to 89
        // are list reads (25 + 20 + 15 = 60 %), and the last ten are 3 % missions, 3 % challenges
        // and 4 % configuration reads. A roll of 60, for example, fails the first two tests and
        // reads the overall score list. Changing one share means moving every threshold after it.
        int roll = Uniform(100);
        if (roll < 30) return {"/PostScoreZorbavel.php", ScorePost(Uniform(kPlayers), Uniform(100000), Uniform(2))};
        if (roll < 55)
            return {"/GetScoreCountryZorbavel.php",
                    "table=useZorbavel&limit=30&country=" + std::string(kCountries[Uniform(std::size(kCountries))])};
        if (roll < 75) return {"/GetScoreZorbavel.php", "table=useZorbavel&limit=30"};
        if (roll < 90) return {"/GetDataMultiplayerZorbavel.php", "table=useZorbavel&limit=30"};
        if (roll < 93) return {"/GetMissions.php", "table=MissionsTarnix"};
        if (roll < 96) return {"/GetChallenge.php", "table=ChallengeTarnix"};
        // The empty body makes RunLoad send this as a GET.
        return {kConfigReads[Uniform(std::size(kConfigReads))], ""};
    }

private:
    // Draws from 0 to count - 1, both included, so the result can index an array of `count`
    // elements. `count` must be at least 1.
    int Uniform(std::size_t count) {
        return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(random_);
    }
    std::mt19937 random_;
};

httplib::Client KeptAliveClient(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    // Without this, Nagle's algorithm could hold back small writes, and the wait would show up in
    // the measured latency.
    client.set_tcp_nodelay(true);
    return client;
}

// Posts each player once and returns when all are sent. Filler f takes players f, f + 16, f + 32
// and so on, so no two threads post the same player. Scores are derived from the number: player 3
// gets 21 and a win, player 4 gets 28 and a loss.
void FillPlayers(int port) {
    std::vector<std::thread> fillers;
    for (int f = 0; f < kFillers; ++f) {
        fillers.emplace_back([port, f] {
            httplib::Client client = KeptAliveClient(port);
            for (int player = f; player < kPlayers; player += kFillers) {
                client.Post("/PostScoreZorbavel.php", ScorePost(player, player * 7 % 100000, player % 2), kForm);
            }
        });
    }
    for (std::thread& filler : fillers) filler.join();
}

// Slow clients that open a connection each and send a request's head one byte at a time, until
// the load ends.
class Tricklers {
public:
    Tricklers(int port, int count) {
        for (int t = 0; t < count; ++t) {
            threads_.emplace_back([this, port] {
                // The text ends after a header line, without the blank line that would close the
                // head. When the index wraps round, the server sees yet more header bytes, so the
                // request never completes.
                const std::string head =
                    "POST /GetScoreZorbavel.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 30\r\n";
                // The lock is held except while waiting, so the tricklers take turns connecting
                // and sending, and `stop_` is read only under the mutex.
                std::unique_lock lock(mutex_);
                while (!stop_) {
                    int fd = Connect(port);
                    for (std::size_t byte = 0; fd >= 0 && !stop_; byte = (byte + 1) % head.size()) {
                        // MSG_NOSIGNAL keeps a connection closed by the server from raising
                        // SIGPIPE, which would end the benchmark. The failed send leaves the inner
                        // loop instead, and the outer loop opens a new connection.
                        if (send(fd, &head[byte], 1, MSG_NOSIGNAL) != 1) break;
                        // Waiting releases the mutex for the other tricklers. The predicate ends
                        // the wait as soon as the load is over, so the destructor need not sit out
                        // the gap.
                        stopped_.wait_for(lock, kTrickleGap, [this] { return stop_; });
                    }
                    if (fd >= 0) close(fd);
                    // Pauses after a failed connect too; otherwise the thread would retry in a
                    // tight loop.
                    if (fd < 0) stopped_.wait_for(lock, kTrickleGap, [this] { return stop_; });
                }
            });
        }
    }
    // Sets the flag under the mutex so that no thread can miss it between testing the predicate
    // and going to sleep, then wakes all of them and joins. The threads use this object's members,
    // so they must end before it does.
    ~Tricklers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

private:
    // Returns a connected loopback socket that the caller must close, or -1, in which case nothing
    // is left open.
    static int Connect(int port) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        if (fd >= 0) close(fd);
        return -1;
    }

    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

struct LoadFigures {
    double seconds = 0;
    // One entry per request, failed ones included; unsorted when RunLoad returns.
    std::vector<std::int64_t> latenciesNs;
    std::int64_t failures = 0;
};

// Runs all clients against the server for kLoadTime and merges their figures. Each thread writes
// only to its own latency vector, so recording needs no lock; the failure counter is shared and
// therefore atomic.
LoadFigures RunLoad(int port) {
    // Sized before the threads start: growing the outer vector later would move elements the
    // threads are using.
    std::vector<std::vector<std::int64_t>> latencies(kClients);
    std::atomic<std::int64_t> failures = 0;
    const Clock::time_point start = Clock::now(), end = start + kLoadTime;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client = KeptAliveClient(port);
            // Seeds 1000 to 1255 give each client a different sequence.
            LoadMix mix(1000 + c);
            // Reserved up front so that growing the vector does not disturb the load while it
            // runs.
            latencies[c].reserve(100000);
            // The clock is checked only between requests, so one begun just before the end is
            // still finished and recorded.
            while (Clock::now() < end) {
                Request request = mix.Next();
                Clock::time_point sent = Clock::now();
                httplib::Result result =
                    request.body.empty() ? client.Get(request.path) : client.Post(request.path, request.body, kForm);
                latencies[c].push_back(std::chrono::nanoseconds(Clock::now() - sent).count());
                // No answer at all and any status other than 200 both count as failures.
                if (!result || result->status != 200) ++failures;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    LoadFigures figures;
    // Taken after the joins, so the time covers the last requests as well and can exceed
    // kLoadTime; the request rate is divided by this real span.
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const auto& each : latencies) figures.latenciesNs.insert(figures.latenciesNs.end(), each.begin(), each.end());
    figures.failures = failures;
    return figures;
}

double PercentileUs(std::vector<std::int64_t>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))] / 1000.0;
}

// Starts a server on the chosen backend, fills it with players, applies the load and reports the
// figures. A backend or server that cannot start marks the benchmark as skipped with its reason.
void ScoreServerMix(benchmark::State& state, Backend backend, int tricklers) {
    TempFolder folder("zv-bench-server");
    // Declared before the server, as is the folder, so that both are destroyed after it: the
    // server is gone before its database is taken away.
    scoreserver::ThrowawayPostgres::Started postgres;
    scoreserver::ScoreServer::Options options;
    if (backend == Backend::sqlite) {
        options.db = (folder.path() / "scores.db").string();
    } else {
        postgres = scoreserver::ThrowawayPostgres::Start();
        std::string error;
        if (postgres.cluster) options.db = postgres.cluster->CreateDatabase(&error);
        options.openStore = scoreserver::OpenAnyScoreStore;
        // Covers both failures: no cluster, explained by `postgres.problem`, and a cluster that
        // could not create the database, explained by `error`.
        if (options.db.empty()) {
            state.SkipWithError(("PostgreSQL skipped: " + (postgres.cluster ? error : postgres.problem)).c_str());
            return;
        }
    }
    options.connections = 16;
    options.config = scoreserver::DefaultCatalogueFolder() / "remote-config.json";
    std::string error;
    std::unique_ptr<scoreserver::ScoreServer> server = scoreserver::ScoreServer::Start(options, &error);
    if (!server) {
        state.SkipWithError(error.c_str());
        return;
    }
    FillPlayers(server->port());

    LoadFigures figures;
    for (auto _ : state) {
        // Lives for one iteration: the slow clients start before the load and are stopped and
        // joined after it. With a count of 0 it starts no threads.
        Tricklers slow(server->port(), tricklers);
        figures = RunLoad(server->port());
        // Only the load's own span is reported, which leaves out starting and joining the slow
        // clients. This needs UseManualTime on each registration below.
        state.SetIterationTime(figures.seconds);
    }
    // PercentileUs relies on this order.
    std::sort(figures.latenciesNs.begin(), figures.latenciesNs.end());
    state.counters["requests"] = static_cast<double>(figures.latenciesNs.size());
    state.counters["req/s"] = static_cast<double>(figures.latenciesNs.size()) / figures.seconds;
    state.counters["p50_us"] = PercentileUs(figures.latenciesNs, 0.50);
    state.counters["p99_us"] = PercentileUs(figures.latenciesNs, 0.99);
    state.counters["max_us"] = PercentileUs(figures.latenciesNs, 1.0);
    state.counters["failed"] = static_cast<double>(figures.failures);
}

// One iteration is one whole load of several seconds; further ones would overwrite `figures`,
// which keeps only the last.
BENCHMARK_CAPTURE(ScoreServerMix, SQLite, Backend::sqlite, 0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ScoreServerMix, PostgreSQL, Backend::postgresql, 0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ScoreServerMix, SQLiteBesideTricklers, Backend::sqlite, kTricklers)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ScoreServerMix, PostgreSQLBesideTricklers, Backend::postgresql, kTricklers)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
