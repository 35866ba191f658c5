#include "tools/score-server/ScoreServer.h"

#include "tools/score-server/DailyRecordRules.h"

#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <sys/socket.h>
#include <thread>

namespace scoreserver {
namespace {

constexpr const char* kPlainText = "text/plain; charset=utf-8";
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
        case 413: return "the request body is larger than " + std::to_string(ScoreServer::kMaxBodyBytes) + " bytes\n";
        case 414: return "the request line is too long\n";
        default: return "request failed\n";
    }
}

// The library listens with a backlog of 5: a burst of new clients overflows it, and the dropped
// ones try again only a second later. Listening again on the bound socket raises it.
class HttpServer : public httplib::Server {
public:
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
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
    HttpServer http;
    std::thread listener;
    std::atomic<bool> listenerEnded = false;
    int port = 0;

    void Route(const LogLine& log);
};

void ScoreServer::Running::Route(const LogLine& log) {
    http.Post(".*",
              [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
                  // A multipart body can only be read part by part; the game never sends one.
                  if (request.is_multipart_form_data()) {
                      return Answer(response, {415, "the body must be application/x-www-form-urlencoded\n"});
                  }
                  std::string body;
                  bool whole = read([&](const char* data, std::size_t size) {
                      body.append(data, size);
                      return true;
                  });
                  // The reader has set 413 when the body was too large.
                  if (!whole)
                      return Answer(response, {response.status == 413 ? 413 : 400, StatusReason(response.status)});
                  std::string_view endpoint = Endpoint(request.path);
                  if (!ScoreService::Serves(endpoint)) return Answer(response, {404, StatusReason(404)});
                  Answer(response, service->Handle(endpoint, body));
              });
    auto refuse = [](const httplib::Request& request, httplib::Response& response) {
        if (!ScoreService::Serves(Endpoint(request.path))) return Answer(response, {404, StatusReason(404)});
        response.set_header("Allow", "POST");
        Answer(response, {405, StatusReason(405)});
    };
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
    if (options.workers < 1) {
        *error = "the server needs at least one worker";
        return nullptr;
    }
    auto running = std::make_unique<Running>();
    running->store = OpenScoreStore(options.db, options.connections, error);
    if (!running->store) return nullptr;
    DailyCatalogue missions = DailyCatalogue::Load(options.catalogue / "missions.txt", MissionRule(), options.log);
    DailyCatalogue challenges =
        DailyCatalogue::Load(options.catalogue / "challenges.txt", ChallengeRule(), options.log);
    running->service = std::make_unique<ScoreService>(*running->store, std::move(missions), std::move(challenges),
                                                      options.clock, options.log);

    HttpServer& http = running->http;
    int workers = options.workers;
    http.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_keep_alive_max_count(kRequestsPerConnection);
    // Headers and body leave in separate writes; without this a kept-alive connection waits on
    // the peer's delayed acknowledgement (40 ms) for every answer.
    http.set_tcp_nodelay(true);
    running->Route(options.log);

    if (options.port == 0) {
        running->port = http.bind_to_any_port(options.host);
    } else if (http.bind_to_port(options.host, options.port)) {
        running->port = options.port;
    } else {
        running->port = -1;
    }
    if (running->port < 0) {
        *error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
        return nullptr;
    }
    http.WidenBacklog();
    Running& r = *running;
    r.listener = std::thread([&r] {
        r.http.listen_after_bind();
        r.listenerEnded = true;
    });
    // The library hears stop() only once its loop runs.
    while (!http.is_running() && !r.listenerEnded) std::this_thread::yield();
    return std::unique_ptr<ScoreServer>(new ScoreServer(std::move(running)));
}

ScoreServer::ScoreServer(std::unique_ptr<Running> running) : running_(std::move(running)) {}

ScoreServer::~ScoreServer() { Stop(); }

int ScoreServer::port() const { return running_->port; }

void ScoreServer::Stop() {
    if (!running_->listener.joinable()) return;
    running_->http.stop();
    running_->listener.join();
}

}  // namespace scoreserver
