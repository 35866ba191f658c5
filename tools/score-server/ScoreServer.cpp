#include "tools/score-server/ScoreServer.h"

#include "tools/score-server/ConnectionLoop.h"
#include "tools/score-server/DailyRecordRules.h"
#include "tools/score-server/RequestFramer.h"

#include <httplib.h>

#include <algorithm>
#include <cstdlib>

namespace scoreserver {
namespace {

constexpr const char* kPlainText = "text/plain; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";
// The configuration's reads; folders of the base address before it are ignored, as for the
// score endpoints. Any byte may follow, so that the reader can refuse it with a reason.
constexpr const char* kConfigRoute = R"([\s\S]*?/config/([\s\S]*))";
// Enough for a client's whole session on one connection.
constexpr std::size_t kRequestsPerConnection = 1000;

// The game's base address may have folders of its own, so only the last segment names the
// endpoint.
std::string_view Endpoint(std::string_view path) { return path.substr(path.rfind('/') + 1); }

void Answer(httplib::Response& response, const Reply& reply) {
    response.status = reply.status;
    response.set_content(reply.text, kPlainText);
}

std::string StatusReason(int status) {
    switch (status) {
        case 400: return "bad request\n";
        case 404: return "no such endpoint\n";
        case 405: return "only POST is served\n";
        case 413: return BodyTooLargeReason(ScoreServer::kMaxBodyBytes) + "\n";
        case 414: return "the request line is too long\n";
        default: return "request failed\n";
    }
}

// One request's bytes, framed by the connection loop, as the library's stream; its answer is
// collected for the loop to write.
class ExchangeStream final : public httplib::Stream {
public:
    explicit ExchangeStream(std::string_view request) : request_(request) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* data, std::size_t size) override {
        std::size_t taken = std::min(size, request_.size());
        std::copy_n(request_.data(), taken, data);
        request_.remove_prefix(taken);
        return static_cast<ssize_t>(taken);
    }
    ssize_t write(const char* data, std::size_t size) override {
        answer_.append(data, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip.clear(), port = 0; }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip.clear(), port = 0; }
    // No socket: the library must not wait on one.
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string TakeAnswer() { return std::move(answer_); }

private:
    std::string_view request_;
    std::string answer_;
};

// The library's parsing, routing and answers, without its sockets and threads.
class HttpExchange : public httplib::Server {
public:
    bool Answer(std::string_view request, bool last, std::string* answer) {
        ExchangeStream stream(request);
        bool closed = false;
        bool answered = process_request(stream, last, closed, nullptr);
        *answer = stream.TakeAnswer();
        return answered && !closed;
    }
};

}  // namespace

// The game's asset folder holds the catalogues. The server has no engine code, so it looks
// where engine::AssetPaths would: $ZORBAVEL_ASSETS, then beside the program as installed.
std::filesystem::path DefaultCatalogueFolder() {
    if (const char* env = std::getenv("ZORBAVEL_ASSETS"); env && *env) return std::filesystem::path(env) / "server";
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets/server";
    for (const char* relative : {"assets/server", "../share/zorbavel/assets/server"}) {
        const std::filesystem::path candidate = (program.parent_path() / relative).lexically_normal();
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return "assets/server";
}

struct ScoreServer::Running {
    std::unique_ptr<ScoreStore> store;
    std::unique_ptr<ScoreService> service;
    RemoteConfig config;
    HttpExchange http;
    std::unique_ptr<ConnectionLoop> connections;

    void Route(const LogLine& log);
};

void ScoreServer::Running::Route(const LogLine& log) {
    http.Post(".*",
              [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
                  // A multipart body can only be read part by part; the game never sends one.
                  if (request.is_multipart_form_data()) {
                      return Answer(response, {415, "the body must be application/x-www-form-urlencoded\n"});
                  }
                  // The connection loop has bounded the body on the wire; this bounds it once
                  // decompressed.
                  std::string body;
                  bool tooLarge = false;
                  bool whole = read([&](const char* data, std::size_t size) {
                      tooLarge = body.size() + size > kMaxBodyBytes;
                      if (!tooLarge) body.append(data, size);
                      return !tooLarge;
                  });
                  if (tooLarge) return Answer(response, {413, StatusReason(413)});
                  if (!whole) return Answer(response, {400, StatusReason(400)});
                  std::string_view endpoint = Endpoint(request.path);
                  if (!ScoreService::Serves(endpoint)) return Answer(response, {404, StatusReason(404)});
                  Answer(response, service->Handle(endpoint, body));
              });
    auto refuse = [](const httplib::Request& request, httplib::Response& response) {
        if (!ScoreService::Serves(Endpoint(request.path))) return Answer(response, {404, StatusReason(404)});
        response.set_header("Allow", "POST");
        Answer(response, {405, StatusReason(405)});
    };
    http.Get(kConfigRoute, [this](const httplib::Request& request, httplib::Response& response) {
        Reply reply = config.Read(request.matches[1].str());
        response.status = reply.status;
        response.set_content(reply.text, reply.status == 200 ? kJson : kPlainText);
    });
    http.Get(".*", refuse);
    http.Put(".*", refuse);
    http.Patch(".*", refuse);
    http.Delete(".*", refuse);
    http.Options(".*", refuse);
    // Whatever the library refuses by itself still gets a plain-text reason.
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) response.set_content(StatusReason(response.status), kPlainText);
    });
    http.set_exception_handler(
        [log](const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {}
            log(request.path + ": " + what);
            Answer(response, {500, "internal error\n"});
        });
}

std::unique_ptr<ScoreServer> ScoreServer::Start(const Options& options, std::string* error) {
    if (options.connections < 1) {
        *error = "a store needs at least one connection";
        return nullptr;
    }
    auto running = std::make_unique<Running>();
    running->store = options.openStore(options.db, options.connections, error);
    if (!running->store) return nullptr;
    DailyCatalogue missions = DailyCatalogue::Load(options.catalogue / "missions.txt", MissionRule(), options.log);
    DailyCatalogue challenges =
        DailyCatalogue::Load(options.catalogue / "challenges.txt", ChallengeRule(), options.log);
    if (options.config) running->config = RemoteConfig::Load(*options.config, options.log);
    running->service = std::make_unique<ScoreService>(*running->store, std::move(missions), std::move(challenges),
                                                      options.clock, options.log);

    HttpExchange& http = running->http;
    http.set_payload_max_length(kMaxBodyBytes);
    // What the library says in its Keep-Alive header; the connection loop keeps to it.
    http.set_keep_alive_max_count(kRequestsPerConnection);
    http.set_keep_alive_timeout(
        std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(options.idleTimeout).count()));
    running->Route(options.log);

    ConnectionLoop::Limits limits;
    limits.workers = options.workers;
    limits.maxConnections = options.maxConnections;
    limits.requestDeadline = options.requestDeadline;
    limits.idleTimeout = options.idleTimeout;
    limits.requestsPerConnection = kRequestsPerConnection;
    limits.request.bodyBytes = kMaxBodyBytes;
    Running& r = *running;
    running->connections = ConnectionLoop::Start(
        options.host, options.port, limits,
        [&r](std::string_view request, bool last, std::string* answer) { return r.http.Answer(request, last, answer); },
        error);
    if (!running->connections) return nullptr;
    return std::unique_ptr<ScoreServer>(new ScoreServer(std::move(running)));
}

ScoreServer::ScoreServer(std::unique_ptr<Running> running) : running_(std::move(running)) {}

ScoreServer::~ScoreServer() { Stop(); }

int ScoreServer::port() const { return running_->connections->port(); }

void ScoreServer::Stop() { running_->connections->Stop(); }

}  // namespace scoreserver
