// A PostgreSQL server that restarts under the score server costs no request.
#include "tests/server/ServerFixture.h"

#include <thread>

namespace servertest {
namespace {

// Checks that scores are neither lost nor counted twice when the database restarts beneath a
// running score server. The test stores one score, fills the connection pool, restarts PostgreSQL
// and then posts and lists in turn. The final count shows whether each post took effect exactly
// once.
class DatabaseRestartTest : public ServerTest {
protected:
    // Enough clients at once that every pooled connection is opened.
    void FillThePool() {
        std::vector<std::thread> clients;
        // Twice as many clients as pooled connections, each sending five requests, so that their
        // demands overlap. The answers are ignored; only the load matters.
        for (int c = 0; c < 2 * options_.connections; ++c) {
            clients.emplace_back([this] {
                httplib::Client client("127.0.0.1", server_->port());
                for (int k = 0; k < 5; ++k) {
                    client.Post("/GetScoreZorbavel.php", FormEncode({{"table", "useZorbavel"}, {"limit", "30"}}),
                                "application/x-www-form-urlencoded");
                }
            });
        }
        // All clients finish before the restart, so it meets idle connections and no request under
        // way.
        for (std::thread& client : clients) client.join();
    }
};

TEST_P(DatabaseRestartTest, EveryRequestAfterARestartIsAnsweredAndCountedOnce) {
    PostScore({.id = "a", .name = "Ann", .score = 10, .win = 1});
    FillThePool();
    RestartPostgres();

    int failed = 0;
    for (int k = 0; k < 2 * options_.connections; ++k) {
        Answer post = Post("/PostScoreZorbavel.php", PostFields({.id = "a", .name = "Ann", .score = 10, .win = 1}));
        Answer list = Post("/GetScoreZorbavel.php", {{"table", "useZorbavel"}, {"limit", "30"}});
        failed += (post.body != "Done") + (list.status != 200);
        if (post.body != "Done") ADD_FAILURE() << "post " << k << ": " << post.status << " " << post.body;
    }
    EXPECT_EQ(failed, 0);
    // One win from before the restart and one per round: with 4 connections that makes 9. A post
    // run twice would give more, a lost one less.
    EXPECT_EQ(Races(),
              (std::vector<std::vector<std::string>>{{"Ann", "Null", std::to_string(1 + 2 * options_.connections)}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseRestartTest, ::testing::Values(Backend::postgresql), BackendName);

}  // namespace
}  // namespace servertest
