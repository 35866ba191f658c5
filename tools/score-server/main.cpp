// zorbavel-score-server: the score service on its own, until SIGINT or SIGTERM.
#include "tools/score-server/PostgresScoreStore.h"
#include "tools/score-server/ScoreServer.h"
#include "tools/score-server/ServerCommandLine.h"

#include <signal.h>
#include <stdio.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string error;
    std::optional<scoreserver::ServerArguments> args =
        scoreserver::ParseServerArguments(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!args) {
        fprintf(stderr, "zorbavel-score-server: %s\n%.*s\n", error.c_str(),
                static_cast<int>(scoreserver::kServerUsage.size()), scoreserver::kServerUsage.data());
        return 2;
    }
    if (args->help) {
        printf("%.*s\n", static_cast<int>(scoreserver::kServerUsage.size()), scoreserver::kServerUsage.data());
        return 0;
    }

    // Blocked before any thread starts, so every thread inherits the mask and only sigwait below
    // takes the signal.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    scoreserver::ScoreServer::Options options;
    options.host = args->host;
    options.port = args->port;
    options.db = args->db;
    options.openStore = scoreserver::OpenAnyScoreStore;
    if (args->catalogue) options.catalogue = *args->catalogue;
    options.config = args->config;
    std::unique_ptr<scoreserver::ScoreServer> server = scoreserver::ScoreServer::Start(options, &error);
    if (!server) {
        fprintf(stderr, "zorbavel-score-server: %s\n", error.c_str());
        return 1;
    }
    // An IPv6 address goes in brackets in a URL.
    bool bracketed = args->host.find(':') != std::string::npos;
    printf("listening on http://%s%s%s:%d/\n", bracketed ? "[" : "", args->host.c_str(), bracketed ? "]" : "",
           server->port());
    fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server->Stop();
    return 0;
}
