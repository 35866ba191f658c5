// What slow, idle and surplus connections may take from the server: never the service of others.
#include "tests/server/ServerFixture.h"

#include <thread>

namespace servertest {
namespace {

using namespace std::chrono_literals;

// Holds raw connections open against a running server and checks which ones it answers, times out
// or closes. Each test gets a fresh fixture and runs on both backends. Tests that need limits of
// their own call Restart first, since it replaces the server that later connections take their
// port from. Timings are chosen so that only the limit under test can explain a close.
const std::string kWorld = "/GetScoreZorbavel.php";
const std::string kWorldBody = FormEncode({{"table", "useZorbavel"}, {"limit", "30"}});

class ConnectionLimitsTest : public ServerTest {
protected:
    // The options are written between the stop and the start, so the new server comes up with
    // them. Two workers are fewer than the connections these tests hold open, so a server that
    // tied a worker to each connection would run out of them.
    void Restart(int maxConnections, std::chrono::milliseconds deadline, std::chrono::milliseconds idle) {
        StopServer();
        options_.workers = 2;
        options_.maxConnections = maxConnections;
        options_.requestDeadline = deadline;
        options_.idleTimeout = idle;
        StartServer();
    }
};

TEST_P(ConnectionLimitsTest, AFastClientIsServedWhileSlowOnesTrickle) {
    // Twice as many slow connections as places: the later 16 push out the first 16 before the fast
    // client arrives.
    constexpr int kBound = 16, kSlow = 32;
    Restart(kBound, 1s, 30s);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlow; ++i) slow.push_back(std::make_unique<RawConnection>(server_->port()));
    const std::string request = PostRequest(kWorld, kWorldBody);
    // One byte per round leaves every request unfinished and uses about 400 ms of the 1 s
    // deadline. The result of Send is ignored because the displaced connections may already be
    // closed.
    for (std::size_t byte = 0; byte < 4; ++byte) {
        for (auto& connection : slow) connection->Send(request.substr(byte, 1));
        std::this_thread::sleep_for(100ms);
    }

    // About 600 ms of the slow connections' deadline remain, so an answer within 500 ms cannot be
    // owed to their timing out.
    const auto asked = std::chrono::steady_clock::now();
    Answer fast = PostBody(kWorld, kWorldBody);
    EXPECT_EQ(fast.status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);

    // The newest slow connections kept their place (the fast one took the oldest's) until their
    // requests ran out of time.
    int timedOut = 0;
    for (auto& connection : slow) {
        Answer answer = connection->Read(2s);
        if (answer.status == 408 && answer.body == "the request did not arrive in time\n") ++timedOut;
        EXPECT_TRUE(connection->ClosedWithin(1s));
    }
    // Of the 16 places the fast client took one, which leaves 15 to end with a 408; the displaced
    // connections are only required to be closed.
    EXPECT_EQ(timedOut, kBound - 1);
}

TEST_P(ConnectionLimitsTest, IdleAndUnfinishedConnectionsAreClosedInTime) {
    struct Case {
        const char* what;
        std::string sent;
        int answered;  // before the close; 0: nothing
        int closing;   // the status the close comes with
    };
    const std::string request = PostRequest(kWorld, kWorldBody);
    const Case cases[] = {
        {"never sends a byte", "", 0, 0},
        {"stops in the head", request.substr(0, 20), 0, 408},
        {"stops in the body", request.substr(0, request.size() - 3), 0, 408},
        {"idles after an answer", request, 200, 0},
    };
    // Deadline and idle time are equal, so the same two checks fit every case: still open after
    // 150 ms, closed within a further second.
    Restart(64, 300ms, 300ms);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server_->port());
        connection.Send(c.sent);
        if (c.answered) {
            EXPECT_EQ(connection.Read().status, c.answered);
        }
        EXPECT_FALSE(connection.ClosedWithin(150ms)) << "closed before its time";
        EXPECT_TRUE(connection.ClosedWithin(1s));
        // Read after the close, this finds the 408 sent before it, or status 0 where the server
        // closed without a word.
        EXPECT_EQ(connection.Read().status, c.closing);
    }
}

TEST_P(ConnectionLimitsTest, ANewConnectionBeyondTheBoundTakesTheOldestPlace) {
    // With both times at 30 s, only the bound of three can close a connection here.
    Restart(3, 30s, 30s);
    RawConnection first(server_->port());
    // The pauses let the server take in each group before the next, so that "oldest" is certain to
    // mean the first.
    std::this_thread::sleep_for(20ms);
    RawConnection second(server_->port()), third(server_->port());
    std::this_thread::sleep_for(20ms);
    RawConnection newcomer(server_->port());
    newcomer.Send(PostRequest(kWorld, kWorldBody));
    EXPECT_EQ(newcomer.Read().status, 200);
    EXPECT_TRUE(first.ClosedWithin(500ms));
    EXPECT_FALSE(second.ClosedWithin(50ms));
    EXPECT_FALSE(third.ClosedWithin(50ms));
}

TEST_P(ConnectionLimitsTest, PipelinedRequestsAreAnsweredInTheirOrder) {
    RawConnection connection(server_->port());
    // Both requests leave in one send, so the second is already waiting while the first is worked
    // on.
    connection.Send(PostRequest("/PostScoreZorbavel.php", FormEncode(PostFields({.id = "p", .name = "Pip"}))) +
                    PostRequest(kWorld, kWorldBody));
    EXPECT_EQ(connection.Read().body, "Done");
    // The list contains the entry just posted, so the second request also ran after the first, not
    // merely answered after it.
    EXPECT_EQ(connection.Read().body, "Pip;Null;0\n");
}

TEST_P(ConnectionLimitsTest, AClientWaitingForTheGoAheadGetsItBeforeItsBody) {
    const std::string body = FormEncode(PostFields({.id = "e", .name = "Eve"}));
    const std::string request = PostRequest("/PostScoreZorbavel.php", body);
    const std::size_t headEnd = request.find("\r\n\r\n");
    RawConnection connection(server_->port());
    // The cut at headEnd drops the blank line that ends the head; the extra header is added and
    // the blank line put back. The body is held until the 100 has come.
    connection.Send(request.substr(0, headEnd) + "\r\nExpect: 100-continue\r\n\r\n");
    EXPECT_EQ(connection.Read(500ms, true).status, 100);
    connection.Send(body);
    EXPECT_EQ(connection.Read().body, "Done");
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionLimitsTest, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         BackendName);

}  // namespace
}  // namespace servertest
