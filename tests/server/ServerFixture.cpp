/*
 * Runs a score server inside the test process and gives the tests two ways to talk to it. SetUp()
 * picks a SQLite file or a new database in a shared PostgreSQL cluster, fills options_ with the
 * clock, log and store, and only then starts the server and an HTTP client for its port. The
 * helpers for posts and lists go through that client and split the answers into rows of fields,
 * while RawConnection writes bytes straight to a socket for requests that a client library would
 * not send. TearDown() drops the client and then the server.
 */
#include "tests/server/ServerFixture.h"

#include "tools/score-server/PostgresScoreStore.h"
#include "tools/score-server/testing/ThrowawayPostgres.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace servertest {
namespace {

// Started by the first case that needs it, stopped and removed when the binary exits.
scoreserver::ThrowawayPostgres::Started& SharedCluster() {
    // The outcome of the first start is kept even if it failed, so later cases get the same
    // problem reported without another attempt.
    static scoreserver::ThrowawayPostgres::Started started = scoreserver::ThrowawayPostgres::Start();
    return started;
}

const char* Name(Backend backend) { return backend == Backend::sqlite ? "SQLite" : "PostgreSQL"; }

std::vector<std::vector<std::string>> List(const Answer& answer) {
    // Does not end the test, since a function that returns a value cannot use the fatal
    // assertions; the body is then split as it is.
    EXPECT_EQ(answer.status, 200) << answer.body;
    return ListLines(answer.body);
}

}  // namespace

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) { return Name(info.param); }

// GoogleTest finds this by the namespace of Backend and so prints the name instead of the raw
// value.
void PrintTo(Backend backend, std::ostream* out) { *out << Name(backend); }

// Letters, digits and "-_.~" stay, and other bytes become a percent sign with two hexadecimal
// digits: "+12" becomes "%2B12" and a space "%20", so neither can be mistaken for the other on
// arrival.
std::string FormEncode(const Fields& fields) {
    static const char* hex = "0123456789ABCDEF";
    std::string body;
    auto encode = [&](const std::string& text) {
        // Must be unsigned: as a signed char the byte 0xC3 would be negative, which isalnum does
        // not allow, and the shift below would not give the index 12 for 'C'.
        for (unsigned char c : text) {
            if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                body += static_cast<char>(c);
            } else {
                body += '%';
                body += hex[c >> 4];
                body += hex[c & 15];
            }
        }
    };
    for (const auto& [name, value] : fields) {
        // The body is empty only before the first pair, because each pair adds at least its '='.
        if (!body.empty()) body += '&';
        encode(name);
        body += '=';
        encode(value);
    }
    return body;
}

// The returned function holds a pointer to this object, which therefore has to outlive whatever
// logs through it. The lock lets lines come from the server's threads while a test reads them.
scoreserver::LogLine LogCapture::Sink() {
    return [this](std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    };
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    // A copy made under the lock, so the caller can walk it while more lines arrive.
    return lines_;
}

RawConnection::RawConnection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        // poll ignores a negative descriptor, so after a failed connect Send() and Read() simply
        // run into their timeouts.
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

// Waits up to two seconds each time the socket has no room. False can mean that part of the bytes
// has already gone out.
bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        pollfd writable{fd_, POLLOUT, 0};
        if (poll(&writable, 1, 2000) <= 0) return false;
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
        // and end the test binary. MSG_DONTWAIT leaves the waiting to the poll above with its
        // limit.
        ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Takes one answer off the front of received_ and leaves what follows for the next call, so
// answers that arrive together can be read one by one. A timeout or a closed connection gives an
// empty Answer.
Answer RawConnection::Read(std::chrono::milliseconds timeout, bool interim) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::size_t headEnd = received_.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            // The status follows the first space: "HTTP/1.1 413 ..." gives 413.
            int status = std::atoi(received_.c_str() + received_.find(' ') + 1);
            std::string head = received_.substr(0, headEnd);
            std::size_t length = 0;
            std::size_t field = head.find("Content-Length: ");
            // 16 is the length of "Content-Length: ". An answer without that field is taken to
            // have no body.
            if (field != std::string::npos) length = std::stoul(head.substr(field + 16));
            // A 1xx answer has no body and comes ahead of the real one, so it is dropped unless
            // the caller asks for it.
            if (status >= 100 && status < 200) {
                received_.erase(0, headEnd + 4);
                if (interim) return {status, ""};
                continue;
            }
            if (received_.size() >= headEnd + 4 + length) {
                Answer answer{status, received_.substr(headEnd + 4, length)};
                received_.erase(0, headEnd + 4 + length);
                return answer;
            }
        }
        // Worked out anew in each round, so bytes that trickle in cannot stretch the wait past the
        // deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) return {};
        char buffer[4096];
        ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) return {};
        received_.append(buffer, static_cast<std::size_t>(got));
    }
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[4096];
        ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        // Zero is an orderly close, and an error such as a reset counts as closed too. Bytes that
        // arrive before the end are kept and do not count as closing.
        if (got <= 0) return true;
        received_.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string PostRequest(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

Fields PostFields(const Player& p) {
    return {{"table", "useZorbavel"},
            {"idUser", p.id},
            {"name", p.name},
            {"avatar", p.avatar},
            {"score", std::to_string(p.score)},
            {"country", p.country},
            {"win", std::to_string(p.win)},
            {"lose", std::to_string(p.lose)},
            {"fail", std::to_string(p.fail)}};
}

std::vector<std::vector<std::string>> ListLines(const std::string& body) {
    std::vector<std::vector<std::string>> lines;
    // The server's way of saying that a list has no rows.
    if (body == "null") return lines;
    EXPECT_TRUE(!body.empty() && body.back() == '\n') << "a list ends with a line feed: " << body;
    std::istringstream in(body);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string>& fields = lines.emplace_back();
        std::size_t start = 0;
        // Each semicolon ends a field and the rest of the line is the last one, so "a;;b" gives
        // "a", "" and "b".
        for (std::size_t semicolon; (semicolon = line.find(';', start)) != std::string::npos; start = semicolon + 1) {
            fields.push_back(line.substr(start, semicolon - start));
        }
        fields.push_back(line.substr(start));
    }
    return lines;
}

void ServerTest::SetUp() {
    SetClock(std::chrono::sys_days(std::chrono::year(2026) / 12 / 24) + std::chrono::hours(12));
    // Reads now_ at each call, so a test can move the time of a running server. It needs this
    // fixture alive, which TearDown() ensures by stopping the server first.
    options_.clock = [this] {
        return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(now_.load()));
    };
    options_.log = log_.Sink();
    if (GetParam() == Backend::sqlite) {
        options_.db = (folder_.path() / "scores.db").string();
    } else {
        auto& cluster = SharedCluster();
        // A machine without PostgreSQL skips the case, while a cluster that is there but fails to
        // start is an error. Either way SetUp() returns before a server exists.
        if (cluster.unavailable) GTEST_SKIP() << "PostgreSQL cases skipped: " << cluster.problem;
        ASSERT_TRUE(cluster.cluster) << "the PostgreSQL cluster did not start: " << cluster.problem;
        std::string error;
        // A database of its own for each test, so rows from an earlier one cannot show up in its
        // lists.
        options_.db = cluster.cluster->CreateDatabase(&error);
        options_.openStore = scoreserver::OpenAnyScoreStore;
        ASSERT_FALSE(options_.db.empty()) << error;
    }
    StartServer();
}

void ServerTest::TearDown() { StopServer(); }

// Restarts the cluster that all PostgreSQL cases share, not just this test's database.
void ServerTest::RestartPostgres() {
    ASSERT_EQ(GetParam(), Backend::postgresql);
    std::string error;
    ASSERT_TRUE(SharedCluster().cluster->Restart(&error)) << error;
}

// options_ stays as it is, so a start after StopServer() opens the same database again. The client
// is made anew because the port may differ.
void ServerTest::StartServer() {
    std::string error;
    server_ = scoreserver::ScoreServer::Start(options_, &error);
    ASSERT_TRUE(server_) << error;
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
}

void ServerTest::StopServer() {
    // The client goes first, so its kept-alive connection is closed before the server shuts down.
    client_.reset();
    server_.reset();
}

Answer ServerTest::PostBody(const std::string& path, const std::string& body) {
    httplib::Result result = client_->Post(path.c_str(), body, "application/x-www-form-urlencoded");
    if (!result) return {};
    return {result->status, result->body};
}

Answer ServerTest::Get(const std::string& path) {
    httplib::Result result = client_->Get(path.c_str());
    if (!result) return {};
    return {result->status, result->body};
}

void ServerTest::PostScore(const Player& player) {
    Answer answer = Post("/PostScoreZorbavel.php", PostFields(player));
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.body, "Done") << "posting " << player.id;
}

std::vector<std::vector<std::string>> ServerTest::World(int limit) {
    return List(Post("/GetScoreZorbavel.php", {{"table", "useZorbavel"}, {"limit", std::to_string(limit)}}));
}

// Sends World()'s fields plus the country, which this endpoint requires.
std::vector<std::vector<std::string>> ServerTest::Country(const std::string& country, int limit) {
    return List(Post("/GetScoreCountryZorbavel.php",
                     {{"table", "useZorbavel"}, {"limit", std::to_string(limit)}, {"country", country}}));
}

std::vector<std::vector<std::string>> ServerTest::Races(int limit) {
    return List(Post("/GetDataMultiplayerZorbavel.php", {{"table", "useZorbavel"}, {"limit", std::to_string(limit)}}));
}

}  // namespace servertest
