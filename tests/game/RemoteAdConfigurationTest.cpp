// The ad configuration as the game reads it: each answer's values, and the reads against the
// reference server and against a scripted one that is slow, garbled, cut off or huge.
#include "game/core/Modules.h"
#include "game/online/RemoteAdConfiguration.h"
#include "game/online/ServerLinks.h"
#include "tests/FakeHttpServer.h"
#include "tests/TempFolder.h"
#include "tools/score-server/ScoreServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using Field = std::optional<std::string>;
using Fields = std::array<Field, 5>;

// The order is shared with Got: index 0 is the network, 1 and 2 the Google identifiers, 3 and 4
// the Facebook ones. Tests that index the array depend on it.
Fields FieldsOf(const AdConfiguration& c) {
    return {c.adnetwork, c.googleinterid, c.googlerewardid, c.facebookinterid, c.facebookrewardid};
}

// An argument left out is an empty optional and means that the field must not be delivered at all,
// which differs from a delivered string without characters.
Fields Got(Field adnetwork = {}, Field googleinterid = {}, Field googlerewardid = {}, Field facebookinterid = {},
           Field facebookrewardid = {}) {
    return {adnetwork, googleinterid, googlerewardid, facebookinterid, facebookrewardid};
}

// Everything the reads delivered, merged as the ad controller keeps it.
struct Delivered {
    Fields fields;
    int calls = 0;
    // Only fields that carry a value overwrite, so a partial answer keeps what earlier ones
    // brought. The call is counted even if it carries nothing, which lets a test tell no delivery
    // from an empty one.
    void Take(const AdConfiguration& arrived) {
        ++calls;
        Fields now = FieldsOf(arrived);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (now[i]) fields[i] = now[i];
        }
    }
};

// Frames (a poll of the client and of the reader) until every read has ended; the longest frame
// in seconds.
double ReadAll(engine::HttpClient& http, RemoteAdConfiguration& reader, double seconds = 5.0) {
    double longest = 0.0;
    const auto start = std::chrono::steady_clock::now();
    while (!reader.finished()) {
        const auto before = std::chrono::steady_clock::now();
        // The client goes first, so that an answer it completes can reach the reader in the same
        // frame. Only these two polls are timed; the sleep below is not.
        http.Poll();
        reader.Poll();
        const auto after = std::chrono::steady_clock::now();
        longest = std::max(longest, std::chrono::duration<double>(after - before).count());
        // Reads that never finish become a test failure here rather than an endless loop, and the
        // longest frame so far is still returned.
        if (std::chrono::duration<double>(after - start).count() > seconds) {
            ADD_FAILURE() << "the reads did not end within " << seconds << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return longest;
}

// Upper limit in seconds for one pair of polls. A poll that blocked on the server that answers
// after 1 s would overshoot it about fifty times.
constexpr double kFrameBudget = 0.02;

TEST(RemoteAdConfiguration, EachAnswerCarriesOnlyItsNodesUsableValues) {
    // One byte over the limit and exactly at it. Both go into a single answer below, where the
    // first must be dropped and the second kept.
    const std::string tooLong(RemoteAdConfiguration::kMaxValueBytes + 1, 'x');
    const std::string longest(RemoteAdConfiguration::kMaxValueBytes, 'x');
    // Each row holds a node, the body it answers with and the fields expected from it. A bad value
    // costs only its own field, while a body that does not parse as a whole yields nothing, even
    // if a usable value stands in its readable part. Numbers and booleans are taken as text; null,
    // arrays and objects are not.
    const std::tuple<const char*, std::string, Fields> cases[] = {
        {"admob", R"({"interid":"ca-i","rewardid":"ca-r"})", Got({}, "ca-i", "ca-r")},
        {"facebook", R"({"interid":"fb-i","rewardid":"fb-r","other":1})", Got({}, {}, {}, "fb-i", "fb-r")},
        {"admob", R"({"interid":"ca-i"})", Got({}, "ca-i")},  // one child missing
        {"admob", R"({"interid":1234,"rewardid":true})", Got({}, "1234", "true")},  // their text form
        {"adnetwork", R"("google")", Got("google")},
        {"adnetwork", R"("")", Got("")},
        {"adnetwork", "null", Got()},  // a missing path
        {"admob", "null", Got()},
        {"adnetwork", R"({"name":"google"})", Got()},
        {"admob", R"("ca-i")", Got()},
        {"admob", R"({"interid":null,"rewardid":["a"]})", Got()},
        {"admob", R"({"interid":"ca-i")", Got()},  // cut off
        {"adnetwork", "<html>busy</html>", Got()},
        {"adnetwork", "", Got()},
        {"adnetwork", "\"google\" trailing", Got()},
        {"adnetwork", "\"goo\xff\"", Got()},  // not UTF-8
        {"admob", R"({"interid":"ca\ni","rewardid":"ca\u0000r"})", Got()},  // control characters
        {"admob", R"({"interid":")" + tooLong + R"(","rewardid":")" + longest + R"("})", Got({}, {}, longest)},
        {"adnetwork", std::string(5000, '[') + std::string(5000, ']'), Got()},
        {"other", R"("google")", Got()},
    };
    for (const auto& [node, json, expected] : cases) {
        // The message shows only the first 80 characters, as some bodies run to thousands.
        EXPECT_EQ(FieldsOf(RemoteAdConfiguration::FromAnswer(node, json)), expected) << node << ": " << json.substr(0, 80);
    }
}

class RemoteAdConfigurationAgainstServers : public ::testing::Test {
protected:
    // Starts from the reader's own limits and shortens just the times, so the other limits stay
    // those of the game. Half a second lies between the 200 ms answer that must get through and
    // the 1 s answers that must not.
    engine::HttpLimits QuickLimits() {
        engine::HttpLimits limits = RemoteAdConfiguration::Limits();
        limits.connectTimeout = 0.5f;
        limits.transferTimeout = 0.5f;
        return limits;
    }

    // Being a fixture member, the client outlives the readers that the tests create on it.
    engine::HttpClient http;
    Delivered delivered;
};

TEST_F(RemoteAdConfigurationAgainstServers, TheReferenceServerDeliversTheNetworkAndItsIdentifiers) {
    // Declared before the server and so destroyed after it: the folder with the open database
    // stays until the server is gone.
    TempFolder folder("zv-ad-config");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the server starts.
    std::ofstream(folder.path() / "config.json")
        << R"({"adnetwork":"facebook","admob":{"interid":"ca-i","rewardid":"ca-r"},"facebook":{"interid":"fb-i"}})";
    scoreserver::ScoreServer::Options options;
    options.db = (folder.path() / "scores.db").string();
    options.config = folder.path() / "config.json";
    options.log = [](std::string_view) {};
    options.workers = 2;
    options.connections = 1;
    std::string error;
    auto server = scoreserver::ScoreServer::Start(options, &error);
    ASSERT_TRUE(server) << error;

    const std::string base = "http://127.0.0.1:" + std::to_string(server->port()) + "/config/";
    RemoteAdConfiguration reader(http, base, [&](const AdConfiguration& arrived) { delivered.Take(arrived); });
    reader.Start();
    EXPECT_LT(ReadAll(http, reader), kFrameBudget);
    // "facebook" has no rewardid: that field stays as it was.
    EXPECT_EQ(delivered.fields, Got("facebook", "ca-i", "ca-r", "fb-i"));
    // One delivery for each of the three nodes: admob, facebook and adnetwork.
    EXPECT_EQ(delivered.calls, 3);
    http.CloseIdleConnections();
}

TEST_F(RemoteAdConfigurationAgainstServers, TheGamesOwnServerNamesTheDesktopNetworkAtTheConfiguredAddress) {
    TempFolder folder("zv-ad-config");
    scoreserver::ScoreServer::Options options;
    options.db = (folder.path() / "scores.db").string();
    // Uses the configuration kept in the catalogue folder instead of one written here, so the test
    // fails if that file lacks one of the five fields.
    options.config = scoreserver::DefaultCatalogueFolder() / "remote-config.json";
    // Any line the server logs counts as a failure.
    options.log = [](std::string_view line) { ADD_FAILURE() << line; };
    options.workers = 2;
    options.connections = 1;
    std::string error;
    auto server = scoreserver::ScoreServer::Start(options, &error);
    ASSERT_TRUE(server) << error;

    // A base address with a folder of its own, as a hosted server may have.
    ComposeServerLinks("http://127.0.0.1:" + std::to_string(server->port()) + "/zorbavel");
    // linkConfig is filled by ComposeServerLinks, so the reader has to be created after that call.
    RemoteAdConfiguration reader(http, Modules::linkConfig, [&](const AdConfiguration& a) { delivered.Take(a); });
    reader.Start();
    ReadAll(http, reader);
    // The links are shared by the whole program; composing them anew keeps this server's address
    // out of later tests.
    ComposeServerLinks("");
    EXPECT_EQ(delivered.fields[0], "google");
    for (std::size_t i = 1; i < delivered.fields.size(); ++i) EXPECT_TRUE(delivered.fields[i]) << "field " << i;
    http.CloseIdleConnections();
}

TEST_F(RemoteAdConfigurationAgainstServers, ABrokenAnswerLeavesItsFieldsAndNeverHoldsAFrame) {
    struct Case {
        const char* name;
        zvtest::FakeAnswer answer;
    };
    // Every row must deliver nothing. The slow and the error status rows send a body that would be
    // valid for adnetwork, so there the time and the status must be what rejects it.
    const Case cases[] = {
        {"slow", zvtest::FakeAnswer::Text(200, R"("google")", "application/json").After(std::chrono::seconds(1))},
        {"huge", zvtest::FakeAnswer::Stream(4u << 20, true)},
        {"huge and chunked", zvtest::FakeAnswer::Stream(4u << 20, false)},
        {"an error status", zvtest::FakeAnswer::Text(500, R"("google")", "application/json")},
        {"garbage", zvtest::FakeAnswer::Raw("\x01\x02 not HTTP at all\r\n\r\n")},
        {"cut off", zvtest::FakeAnswer::Truncated(R"({"interid":"ca)", 40)},
        {"hung up", zvtest::FakeAnswer::Hangup()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server and a new Delivered for each row make both counts start at zero.
        zvtest::FakeHttpServer server;
        for (const char* node : {"admob", "facebook", "adnetwork"}) server.On(std::string("/config/") + node + ".json", c.answer);
        Delivered got;
        RemoteAdConfiguration reader(http, server.Url("/config/"), [&](const AdConfiguration& a) { got.Take(a); },
                                     QuickLimits());
        reader.Start();
        EXPECT_LT(ReadAll(http, reader), kFrameBudget);
        EXPECT_EQ(got.calls, 0);
        // Exactly three requests: a failed read is not tried again and does not keep the other two
        // from being sent.
        EXPECT_EQ(server.Requests().size(), 3u);
        http.CloseIdleConnections();  // the server would wait for them to time out
    }
}

TEST_F(RemoteAdConfigurationAgainstServers, OneBadReadSparesTheOthers) {
    zvtest::FakeHttpServer server;
    server.On("/config/admob.json", zvtest::FakeAnswer::Text(200, R"({"interid":"ca-i","rewardid":"ca-r"})"));
    server.On("/config/facebook.json", zvtest::FakeAnswer::Text(200, "{\"interid\":").After(std::chrono::seconds(1)));
    server.On("/config/adnetwork.json",
              zvtest::FakeAnswer::Text(200, R"("google")").After(std::chrono::milliseconds(200)));
    RemoteAdConfiguration reader(http, server.Url("/config/"), [&](const AdConfiguration& a) { delivered.Take(a); },
                                 QuickLimits());
    reader.Start();
    EXPECT_LT(ReadAll(http, reader), kFrameBudget);
    EXPECT_EQ(delivered.fields, Got("google", "ca-i", "ca-r"));
    std::vector<std::string> paths;
    for (const auto& request : server.Requests()) paths.push_back(request.method + " " + request.path);
    // Sorted because the order in which the three requests reach the server is not part of the
    // check.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"GET /config/admob.json", "GET /config/adnetwork.json",
                                               "GET /config/facebook.json"}));
    http.CloseIdleConnections();
}

TEST_F(RemoteAdConfigurationAgainstServers, WithoutAnAddressNothingIsRead) {
    RemoteAdConfiguration reader(http, "", [&](const AdConfiguration& a) { delivered.Take(a); });
    reader.Start();
    // Must hold straight after Start, with no poll in between; otherwise a caller waiting for the
    // end would have to wait for reads that were never sent.
    EXPECT_TRUE(reader.finished());
    EXPECT_EQ(http.inFlight(), 0u);
}

}  // namespace
