// The HTTP client against a scripted server on 127.0.0.1: what arrives, every way a transfer
// fails, the limits, and that Poll never holds a frame.
#include "bench/AllocationCounter.h"
#include "engine/platform/HttpClient.h"
#include "tests/FakeHttpServer.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using zvtest::FakeAnswer;

// elapsed spans the whole loop, sleeps included, while longestPoll times single Poll calls, so a
// call that blocks shows up even in a short run.
struct PollRun {
    Clock::duration elapsed{};
    Clock::duration longestPoll{};
};

// Polls like a frame loop (a millisecond apart) until the request ends or `limit` passes.
PollRun PollUntilDone(engine::HttpClient& client, const engine::HttpRequest& request, Clock::duration limit = 10s) {
    PollRun run;
    const auto start = Clock::now();
    // Running into the limit is not reported here: the loop just stops, so a caller has to check
    // request.done() itself.
    while (!request.done() && Clock::now() - start < limit) {
        const auto before = Clock::now();
        client.Poll();
        run.longestPoll = std::max(run.longestPoll, Clock::now() - before);
        std::this_thread::sleep_for(1ms);
    }
    run.elapsed = Clock::now() - start;
    return run;
}

// Polls until nothing is in flight any more.
void PollUntilIdle(engine::HttpClient& client, Clock::duration limit = 10s) {
    const auto start = Clock::now();
    while (client.inFlight() > 0 && Clock::now() - start < limit) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
}

// Picks out the client's own diagnostics by their prefix, so lines from other parts of the engine
// don't disturb the counts the tests make. The result is a copy and doesn't grow with later log
// lines.
std::vector<std::string> HttpLines(const zvtest::LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines())
        if (line.starts_with("http: ")) lines.push_back(line);
    return lines;
}

// Members are destroyed in reverse order, and the order here matters: the client goes first, while
// the server still exists, and the log capture goes last, so lines the client writes for requests
// it ends in its destructor still land in log.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()); }

    zvtest::LogCapture log;
    zvtest::FakeHttpServer server;
    engine::HttpClient client;
};

TEST_F(HttpClientTest, FormFieldsArriveIntactAndInOrder) {
    server.On("/form", FakeAnswer::Text(200, "stored"));
    // The pairs aim at what form encoding can spoil: '&' and '=' would start new fields, '+' would
    // decode to a blank, and "100%25" would come back as "100%" if its percent sign were sent
    // unescaped. The key "name" appears twice, so merging or sorting keys would fail the
    // comparison.
    const engine::FormFields fields = {
        {"name", "Tom & Jerry"},
        {"equation", "a=b+c"},
        {"list", "one;two"},
        {"spaces", "  two  spaces  "},
        {"lines", "first\nsecond\r\n"},
        {"percent", "100%25"},
        {"city", "Zürich Αθήνα 東京 القاهرة"},
        {"key with = and &", "value"},
        {"empty", ""},
        {"name", "second name"},
    };
    auto request = client.Post(server.Url("/form"), fields);
    PollUntilDone(client, *request);

    ASSERT_TRUE(request->done());
    EXPECT_FALSE(request->hasError()) << request->error();
    EXPECT_EQ(request->text(), "stored");
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
    // The server's decoded view must match pair for pair, duplicates, order and the empty value
    // included. The raw body check after it also bans '+', so a blank has to travel as a percent
    // escape.
    EXPECT_EQ(received[0].form, fields);
    // Only escaped text on the wire: a raw separator or blank would split a value.
    EXPECT_EQ(received[0].body.find_first_of(" \n\r;+"), std::string::npos) << received[0].body;
}

TEST_F(HttpClientTest, PostWithoutFieldsSendsAnEmptyForm) {
    server.On("/empty", FakeAnswer::Text(200, "ok"));
    auto request = client.Post(server.Url("/empty"), {});
    PollUntilDone(client, *request);

    EXPECT_FALSE(request->hasError()) << request->error();
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "");
}

TEST_F(HttpClientTest, GetReturnsTheWholeBody) {
    struct Case {
        const char* name;
        std::string body;
    };
    // The binary body contains zero bytes, so its length of 15 is given explicitly; built from the
    // bare literal it would be empty, since its first byte is zero.
    const Case cases[] = {
        {"text", "{\"scores\":[1,2,3]}"},
        {"empty", ""},
        {"binary", std::string("\0\xff\xfe garbage \x01\x80\0", 15)},
        {"larger than a read", std::string(200'000, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.On("/get", FakeAnswer::Text(200, c.body, "application/octet-stream"));
        auto request = client.Get(server.Url("/get?user=7"));
        PollUntilDone(client, *request);

        ASSERT_TRUE(request->done());
        EXPECT_FALSE(request->hasError()) << request->error();
        EXPECT_EQ(request->status(), 200);
        EXPECT_EQ(request->text(), c.body);
        EXPECT_EQ(request->bytesReceived(), c.body.size());
        EXPECT_EQ(server.Requests().back().method, "GET");
        EXPECT_EQ(server.Requests().back().queryFields, (zvtest::FakeFields{{"user", "7"}}));
    }
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_TRUE(HttpLines(log).empty());
}

TEST_F(HttpClientTest, EveryFailureEndsOnceWithAnErrorAnEmptyTextAndOneLogLine) {
    zvtest::DownAddress down;
    server.On("/error", FakeAnswer::Text(500, "stack trace"));
    server.On("/missing", FakeAnswer::Text(404, "not here"));
    server.On("/garbage", FakeAnswer::Raw("\x16\x03\x01 not http at all\r\n\r\n\xff\xfe"));
    server.On("/truncated", FakeAnswer::Truncated("only part of it", 1000));
    server.On("/hangup", FakeAnswer::Hangup());
    server.On("/to-file", FakeAnswer::Redirect(302, "file:///etc/hostname"));
    server.On("/loop", FakeAnswer::Redirect(302, "/loop"));
    struct Case {
        std::string url;
        const char* reason;  // a part of the error text
        long status;
    };
    // Status is 0 where no valid response came back, and otherwise that of the last response: the
    // truncated body still had its 200, and the refused and the endless redirect stop at a 302. An
    // empty reason is found in any text, so for those cases the wording is left open and
    // hasError() carries the check.
    const Case cases[] = {
        {down.Url("/scores"), "cannot connect", 0},
        {server.Url("/error"), "HTTP 500", 500},
        {server.Url("/missing"), "HTTP 404", 404},
        {server.Url("/garbage"), "", 0},
        {server.Url("/truncated"), "truncated", 200},
        {server.Url("/hangup"), "closed without a response", 0},
        {"file:///etc/hostname", "", 0},
        {server.Url("/to-file"), "", 302},
        {server.Url("/loop"), "", 302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // This capture takes the sink over from the fixture's log for one case, so the count below
        // starts at zero; its destructor hands the sink back.
        zvtest::LogCapture lines;
        auto request = client.Get(c.url);
        PollUntilDone(client, *request);

        ASSERT_TRUE(request->done());
        EXPECT_TRUE(request->hasError());
        EXPECT_NE(request->error().find(c.reason), std::string::npos) << request->error();
        EXPECT_EQ(request->status(), c.status);
        // Bodies that did arrive, such as the text sent with the 500, are withheld, so a caller
        // can't mistake them for a result.
        EXPECT_EQ(request->text(), "");
        const auto logged = HttpLines(lines);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("GET"), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(request->error()), std::string::npos) << logged[0];

        // It stays ended: later frames neither change it nor log again.
        const std::string error = request->error();
        client.Poll();
        EXPECT_EQ(request->error(), error);
        EXPECT_EQ(HttpLines(lines).size(), 1u);
    }
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, RedirectsWithinHttpAreFollowed) {
    server.On("/old", FakeAnswer::Redirect(301, "/new"));
    server.On("/new", FakeAnswer::Text(200, "moved here"));
    auto request = client.Get(server.Url("/old"));
    PollUntilDone(client, *request);

    EXPECT_FALSE(request->hasError()) << request->error();
    EXPECT_EQ(request->text(), "moved here");
}

TEST_F(HttpClientTest, TheLogNeverShowsAQueryOrCredentials) {
    server.On("/geocode", FakeAnswer::Text(403, "bad key"));
    const std::string url = server.Url("/geocode?lat=1&key=SECRET-KEY#part");
    const std::string withUser = "http://player:PASSWORD@" + url.substr(std::string("http://").size());
    // Both handles are dropped at once; the requests run on, and their outcome is read from the
    // log.
    client.Post(url, {{"field", "value"}});
    client.Get(withUser);
    PollUntilIdle(client);

    const auto logged = HttpLines(log);
    ASSERT_EQ(logged.size(), 2u);
    for (const std::string& line : logged) {
        EXPECT_NE(line.find("/geocode failed: HTTP 403"), std::string::npos) << line;
        EXPECT_EQ(line.find_first_of("?#@"), std::string::npos) << line;
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("PASSWORD"), std::string::npos) << line;
    }
    // The query still reached the server.
    EXPECT_EQ(server.Requests().front().queryFields, (zvtest::FakeFields{{"lat", "1"}, {"key", "SECRET-KEY"}}));
}

TEST_F(HttpClientTest, ASlowServerEndsInATimeoutWhilePollNeverWaits) {
    server.On("/slow", FakeAnswer::Text(200, "too late").After(2s));
    engine::HttpLimits limits;
    limits.transferTimeout = 0.5f;
    auto request = client.Get(server.Url("/slow"), limits);
    const PollRun run = PollUntilDone(client, *request);

    ASSERT_TRUE(request->done());
    EXPECT_NE(request->error().find("timeout"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
    // The timeout is 500 ms and the answer comes after 2 s. The lower bound leaves 50 ms for timer
    // rounding and the upper one lies below 2 s, so meeting both shows that the timeout ended the
    // request and not the answer.
    EXPECT_GE(run.elapsed, 450ms);
    EXPECT_LT(run.elapsed, 1500ms);
    // A behaviour check with a generous bound, not a benchmark.
    EXPECT_LT(run.longestPoll, 50ms);
}

// Runs on simulated time wait for the network within a frame; only they call Settle.
TEST_F(HttpClientTest, SettleWaitsForWhatIsInFlightUpToItsBound) {
    server.On("/soon", FakeAnswer::Text(200, "here").After(200ms));
    server.On("/late", FakeAnswer::Text(200, "late").After(2s));
    auto soon = client.Get(server.Url("/soon"));
    // No Poll precedes this call: Settle drives the transfer itself and returns true when the
    // requests end within its bound.
    EXPECT_TRUE(client.Settle(5.0f));
    ASSERT_TRUE(soon->done());
    EXPECT_EQ(soon->text(), "here");

    auto late = client.Get(server.Url("/late"));
    const auto start = Clock::now();
    // Running out of time returns false and leaves the request in flight, neither failed nor
    // cancelled.
    EXPECT_FALSE(client.Settle(0.3f));
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_FALSE(late->done());
    late->Cancel();
    client.Poll();
    EXPECT_TRUE(late->done());
}

TEST_F(HttpClientTest, TheResponseCapStopsReadingEarly) {
    // The error text checked below spells this value out as 65536, so the two have to change
    // together.
    constexpr std::size_t kCap = 64 * 1024;
    constexpr std::size_t kHuge = 100u << 20;
    engine::HttpLimits limits;
    limits.maxResponseBytes = kCap;
    struct Case {
        const char* name;
        std::size_t bytes;
        bool announceLength;
        bool fits;
    };
    // The limit is inclusive: 65536 bytes pass and 65537 are refused, whether or not the length
    // was announced. In the chunked cases the client has no length to check up front and must
    // count what it reads.
    const Case cases[] = {
        {"100 MB announced", kHuge, true, false},
        {"100 MB chunked", kHuge, false, false},
        {"the cap exactly, announced", kCap, true, true},
        {"the cap exactly, chunked", kCap, false, true},
        {"one byte over, announced", kCap + 1, true, false},
        {"one byte over, chunked", kCap + 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.On("/stream", FakeAnswer::Stream(c.bytes, c.announceLength));
        auto request = client.Get(server.Url("/stream"), limits);
        const PollRun run = PollUntilDone(client, *request);

        ASSERT_TRUE(request->done());
        EXPECT_LT(run.elapsed, 3s);
        if (c.fits) {
            EXPECT_FALSE(request->hasError()) << request->error();
            EXPECT_EQ(request->text().size(), c.bytes);
            continue;
        }
        EXPECT_NE(request->error().find("response over 65536 bytes"), std::string::npos) << request->error();
        EXPECT_EQ(request->text(), "");
        // An announced length is refused before the body; otherwise reading stops at the
        // first read past the cap, not at the end of the stream.
        if (c.announceLength) {
            EXPECT_EQ(request->bytesReceived(), 0u);
        } else {
            // An unannounced overflow is noticed by reading past the cap, so the count must exceed
            // 65536. The allowance of 256 KiB for the last read puts the upper bound at 327680
            // bytes, far below the 100 MB stream.
            EXPECT_GT(request->bytesReceived(), kCap);
            EXPECT_LE(request->bytesReceived(), kCap + 256 * 1024);
        }
    }
}

TEST_F(HttpClientTest, CancelEndsTheRequestAtTheNextPoll) {
    server.On("/slow", FakeAnswer::Text(200, "never read").After(2s));
    auto cancelled = client.Get(server.Url("/slow"));
    auto other = client.Get(server.Url("/slow"));
    client.Poll();
    cancelled->Cancel();
    // Cancel() just records the wish; the state changes inside Poll, so a request doesn't end in
    // the middle of the code that cancels it.
    EXPECT_FALSE(cancelled->done());

    client.Poll();
    EXPECT_TRUE(cancelled->done());
    EXPECT_EQ(cancelled->error(), "cancelled");
    EXPECT_EQ(cancelled->text(), "");
    EXPECT_FALSE(other->done());
    EXPECT_EQ(client.inFlight(), 1u);
}

TEST_F(HttpClientTest, CancelAfterTheEndChangesNothing) {
    server.On("/fast", FakeAnswer::Text(200, "here"));
    auto request = client.Get(server.Url("/fast"));
    PollUntilDone(client, *request);
    // The request has its result by now, so the late cancel must not replace it with the error
    // "cancelled".
    request->Cancel();
    client.Poll();

    EXPECT_FALSE(request->hasError());
    EXPECT_EQ(request->text(), "here");
}

TEST_F(HttpClientTest, DroppingTheRequestDoesNotCancelIt) {
    server.On("/report", FakeAnswer::Text(200, "ok").After(100ms));
    // The returned handle is discarded here, so the client itself has to keep the request alive
    // until the transfer ends.
    client.Post(server.Url("/report"), {{"score", "12"}});
    PollUntilIdle(client);
    EXPECT_EQ(client.inFlight(), 0u);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(HttpLines(log).empty());
}

TEST_F(HttpClientTest, DestroyingTheClientEndsWhatIsInFlight) {
    server.On("/slow", FakeAnswer::Text(200, "never read").After(2s));
    // Declared outside the block so that it outlives the client: the handle must stay readable
    // afterwards and report an ended, failed request instead of one that waits forever.
    engine::HttpRequestPtr request;
    {
        engine::HttpClient shortLived;
        request = shortLived.Get(server.Url("/slow"));
        shortLived.Poll();
    }
    EXPECT_TRUE(request->done());
    EXPECT_TRUE(request->hasError());
    EXPECT_EQ(HttpLines(log).size(), 1u);
}

TEST_F(HttpClientTest, WaitingFramesTouchNoHeap) {
    server.On("/slow", FakeAnswer::Text(200, "late").After(1500ms));
    std::vector<engine::HttpRequestPtr> requests;
    for (int i = 0; i < 3; ++i) requests.push_back(client.Get(server.Url("/slow")));
    // Connected and sent: from here on every request only waits.
    const auto start = Clock::now();
    while (server.Requests().size() < 3 && Clock::now() - start < 5s) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(server.Requests().size(), 3u);
    client.Poll();

    // Counting starts with the scope's construction, which leaves out what connecting and sending
    // allocated. The 200 polls run without sleeps to finish before the 1500 ms answers; the
    // inFlight() check below confirms that no request ended during the count.
    zvbench::AllocationScope waiting;
    for (int frame = 0; frame < 200; ++frame) client.Poll();
    EXPECT_EQ(waiting.count(), 0u);
    EXPECT_EQ(client.inFlight(), 3u);

    // Built before its scope, so the client's own setup isn't counted.
    engine::HttpClient idle;
    zvbench::AllocationScope idling;
    for (int frame = 0; frame < 200; ++frame) idle.Poll();
    EXPECT_EQ(idling.count(), 0u);
}

TEST(HttpClientShared, IsOneClientForTheWholeProcess) {
    EXPECT_EQ(&engine::HttpClient::Shared(), &engine::HttpClient::Shared());
}

}  // namespace
