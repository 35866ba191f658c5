// The remote configuration: GET config/<path>.json answers a node of the JSON file given at
// start, as a realtime database answers a path read, and refuses paths that are not plain ones.
#include "tests/server/ServerFixture.h"
#include "tools/score-server/ServerCommandLine.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace servertest {
namespace {

// Serves small JSON files through the running server and compares what path reads answer: nodes,
// null for what is absent, and refusals for malformed paths. ServeConfig writes a file and
// restarts the server on it, so it comes before the reads that depend on it. RawGet carries
// targets that must reach the server byte for byte. The last two tests need no server: one loads
// the shipped file directly, the other parses command lines.
constexpr const char* kConfig = R"({
  "admob": {"interid": "ca-inter", "rewardid": "ca-reward"},
  "facebook": {"interid": "fb-inter"},
  "adnetwork": "google",
  "limits": {"count": 3, "on": true, "list": [1, 2]}
})";

class RemoteConfigTest : public ServerTest {
protected:
    // Restarts the server on a configuration file holding `text`.
    void ServeConfig(const std::string& text) {
        StopServer();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before StartServer has it read. Opening it also empties the previous text, so
        // one test can serve several files in turn.
        std::ofstream(folder_.path() / "config.json") << text;
        options_.config = folder_.path() / "config.json";
        StartServer();
    }
    // The answer to a request line with exactly these bytes as its target.
    Answer RawGet(const std::string& target) {
        // A raw socket sends the target as written, with no client library in between to encode or
        // tidy it.
        RawConnection connection(server_->port());
        EXPECT_TRUE(connection.Send("GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n"));
        return connection.Read();
    }

    TempFolder folder_{"zv-config-test"};
};

TEST_P(RemoteConfigTest, APathReadAnswersItsNodeAsJson) {
    ServeConfig(kConfig);
    // Bodies are compared as exact text: objects and lists come without the spaces of the source
    // file, and strings keep their quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"/config/admob.json", R"({"interid":"ca-inter","rewardid":"ca-reward"})"},
        {"/config/admob/interid.json", R"("ca-inter")"},
        {"/config/adnetwork.json", R"("google")"},
        {"/config/limits/count.json", "3"},
        {"/config/limits/on.json", "true"},
        {"/config/limits/list.json", "[1,2]"},
        // The base address may sit in a folder of its own.
        {"/games/zorbavel/config/facebook/interid.json", R"("fb-inter")"},
    };
    for (auto [path, expected] : cases) {
        httplib::Client client("127.0.0.1", server_->port());
        httplib::Result result = client.Get(path);
        // Stops the test here if no response came, since the lines below dereference the result.
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(result->body, expected) << path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8") << path;
    }
    // An empty path before .json names the root. Both sides are parsed first, so spacing and key
    // order do not count.
    EXPECT_EQ(nlohmann::json::parse(Get("/config/.json").body), nlohmann::json::parse(kConfig)) << "the whole tree";
}

TEST_P(RemoteConfigTest, AMissingPathAnswersNull) {
    ServeConfig(kConfig);
    // Besides unknown keys, this steps below a string (adnetwork/google) and into a list by index
    // (list/0). Neither leads to a node, though the list does have a first element.
    for (const char* path : {"/config/nothing.json", "/config/admob/nothing.json", "/config/facebook/rewardid.json",
                             "/config/adnetwork/google.json", "/config/limits/list/0.json"}) {
        Answer answer = Get(path);
        // Absence is an ordinary answer, a 200 with null, not a 404.
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.body, "null") << path;
    }
}

TEST_P(RemoteConfigTest, HostilePathsAreRefusedWithAReason) {
    ServeConfig(kConfig);
    // Targets are decoded once and then judged. %2e%2e becomes .. and is refused as such, while
    // %252e becomes %2e, whose percent sign is not an allowed character. In admob/%2E.json, taking
    // the ending off admob/..json leaves a last segment of a single dot.
    const std::pair<std::string, const char*> cases[] = {
        {"/config/../admob.json", ". or .."},
        {"/config/admob/../../etc/passwd.json", ". or .."},
        {"/config/%2e%2e/admob.json", ". or .."},
        {"/config/admob/%2E.json", ". or .."},
        {"/config/%252e%252e/admob.json", "only letters"},  // encoded twice
        {"/config/%C0%AE%C0%AE/admob.json", "only letters"},  // an overlong UTF-8 dot
        {"/config/adm%C3%B6b.json", "only letters"},
        {"/config/admob%00.json", "only letters"},
        {"/config/ad%0Amob.json", "only letters"},
        {"/config/ad%1Bmob.json", "only letters"},
        {"/config/ad%7Fmob.json", "only letters"},
        {"/config/ad%20mob.json", "only letters"},
        {"/config/admob\\interid.json", "only letters"},
        {"/config/admob//interid.json", "empty segment"},
        {"/config/admob", "ends in .json"},
        {"/config/admob.json.bak", "ends in .json"},
        {"/config/" + std::string(300, 'a') + ".json", "longer than 256 bytes"},
    };
    for (const auto& [target, reason] : cases) {
        Answer answer = RawGet(target);
        EXPECT_EQ(answer.status, 400) << target;
        // Matching the reason shows that the intended rule refused the path, and not another that
        // happens to answer 400 as well.
        EXPECT_NE(answer.body.find(reason), std::string::npos) << target << ": " << answer.body;
    }
    // Past what any request head may hold, the connection itself refuses it.
    EXPECT_EQ(RawGet("/config/" + std::string(20000, 'a') + ".json").status, 431);
    // Still serving.
    EXPECT_EQ(Get("/config/adnetwork.json").body, R"("google")");
}

TEST_P(RemoteConfigTest, AMissingOrBadFileIsSaidOnceAndEveryPathAnswersNull) {
    // The first three texts fail to parse. The last two are valid JSON and fail on limits alone:
    // 40 nested lists against 32 allowed, and a string of 307200 characters.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"admob\": {\"interid\": \"ca\"", "not JSON"},
        {"", "not JSON"},
        {"{\"adnetwork\": \"g\xff\"}", "not JSON"},  // not UTF-8
        {std::string(40, '[') + std::string(40, ']'), "nested deeper than 32"},
        {"\"" + std::string(300 * 1024, 'x') + "\"", "larger than"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(reason);
        ServeConfig(text);
        // These reads come before the look at the log, whose last line must still be the one
        // naming the file and the reason.
        for (const char* path : {"/config/adnetwork.json", "/config/admob/interid.json", "/config/.json"}) {
            EXPECT_EQ(Get(path).body, "null") << path;
        }
        std::vector<std::string> lines = log_.Lines();
        // Calling back() on an empty vector is undefined, so the test must stop here if nothing
        // was logged.
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("config.json: "), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(reason), std::string::npos) << lines.back();
    }
    StopServer();
    // Set while the server is stopped, because the file is read at start. Nothing creates
    // absent.json, so this is the case of a file that cannot be opened.
    options_.config = folder_.path() / "absent.json";
    StartServer();
    EXPECT_EQ(Get("/config/adnetwork.json").body, "null");
    ASSERT_FALSE(log_.Lines().empty());
    EXPECT_NE(log_.Lines().back().find("cannot read"), std::string::npos) << log_.Lines().back();
    // The scores are served all the same.
    EXPECT_EQ(Post("/GetScoreZorbavel.php", {{"table", "useZorbavel"}, {"limit", "5"}}).status, 200);
}

TEST_P(RemoteConfigTest, WithoutAFileEveryPathAnswersNull) {
    // No ServeConfig here: the server runs as the fixture started it, with no configuration path
    // set by this test.
    EXPECT_EQ(Get("/config/adnetwork.json").body, "null");
    EXPECT_EQ(Get("/config/.json").body, "null");
}

TEST(RemoteConfigFile, TheShippedOneNamesANetworkAndItsIdentifiers) {
    std::vector<std::string> log;
    auto config = scoreserver::RemoteConfig::Load(scoreserver::DefaultCatalogueFolder() / "remote-config.json",
                                                  [&](std::string_view line) { log.emplace_back(line); });
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(config.Read("adnetwork.json").text, R"("google")");
    for (const char* path : {"admob/interid.json", "admob/rewardid.json", "facebook/interid.json",
                             "facebook/rewardid.json"}) {
        // Read answers null for a missing path, and null is not a string, so an absent identifier
        // fails here as surely as one of the wrong type.
        EXPECT_TRUE(nlohmann::json::parse(config.Read(path).text).is_string()) << path;
    }
}

TEST(ServerCommandLine, TakesAConfigurationFile) {
    std::string error;
    auto args = scoreserver::ParseServerArguments({"--db", "scores.db", "--config", "/srv/ads.json"}, &error);
    ASSERT_TRUE(args) << error;
    EXPECT_EQ(args->config, std::filesystem::path("/srv/ads.json"));
    // Without the flag the arguments still parse and config stays empty; with the flag but no
    // value, as below, the whole command line is refused.
    EXPECT_FALSE(scoreserver::ParseServerArguments({"--db", "scores.db"}, &error)->config);
    EXPECT_FALSE(scoreserver::ParseServerArguments({"--db", "scores.db", "--config"}, &error));
}

// The file is read, not stored: one backend is enough.
INSTANTIATE_TEST_SUITE_P(Backends, RemoteConfigTest, ::testing::Values(Backend::sqlite), BackendName);

}  // namespace
}  // namespace servertest
