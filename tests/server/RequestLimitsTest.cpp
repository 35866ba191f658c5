// What the server refuses, and that it answers in plain text and keeps nothing of it.
#include "tests/server/ServerFixture.h"

namespace servertest {
namespace {

// Each bad case below changes this post in one place, so a refusal can be put down to that change
// alone.
const Fields kGoodPost = PostFields({.id = "p1", .name = "Ann", .score = 100});
const Fields kGoodList = {{"table", "useZorbavel"}, {"limit", "30"}};

// Works on its own copy, so the shared good fields stay as they are for the next case. A name that
// is not among the fields changes nothing, and the result is then still a good request.
Fields With(Fields fields, const std::string& name, const std::string& value) {
    for (auto& [field, text] : fields) {
        if (field == name) text = value;
    }
    return fields;
}

// Drops the field together with its name. That is a different case from With(fields, name, ""),
// which still sends the name with an empty value.
Fields Without(Fields fields, const std::string& name) {
    std::erase_if(fields, [&](const auto& field) { return field.first == name; });
    return fields;
}

// Appends without looking for the name, which is how the "name twice" case gets two fields called
// name. With() would overwrite the first one instead.
Fields Plus(Fields fields, const std::string& name, const std::string& value) {
    fields.emplace_back(name, value);
    return fields;
}

// `body` in chunks of `chunk` bytes, with any more head lines before the blank one.
std::string ChunkedRequest(const std::string& path, const std::string& body, std::size_t chunk,
                           const std::string& moreHead = "") {
    static const char* hex = "0123456789abcdef";
    std::string request = "POST " + path +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                          "Transfer-Encoding: chunked\r\n" +
                          moreHead + "\r\n";
    // `chunk` must be above zero, or `at` would never move on. An empty body skips the loop and
    // sends just the closing chunk.
    for (std::size_t at = 0; at < body.size(); at += chunk) {
        // The last chunk takes what is left: 16384 bytes in chunks of 1000 give sixteen full
        // chunks and one of 384.
        std::size_t size = std::min(chunk, body.size() - at);
        std::string digits;
        // Takes the lowest hexadecimal digit first and puts each next one in front: 4096 gives 0,
        // 0, 0, then 1, so "1000". `size` is at least 1 here, so there is always a digit.
        for (std::size_t rest = size; rest > 0; rest /= 16) digits.insert(digits.begin(), hex[rest % 16]);
        request += digits + "\r\n" + body.substr(at, size) + "\r\n";
    }
    // A chunk of size zero and an empty line end a chunked body; without them the server would
    // have to wait for more.
    return request + "0\r\n\r\n";
}

// A good post padded with an unknown field to `size` bytes.
std::string PaddedPost(std::size_t size) {
    // `size` must be no smaller than this prefix, because the subtraction below is unsigned and
    // would wrap round to a huge length.
    std::string body = FormEncode(kGoodPost) + "&pad=";
    return body + std::string(size - body.size(), 'x');
}

// Adds nothing to ServerTest. Its own type gives these tests a suite name, which the instantiation
// at the end runs on both backends.
class RequestLimitsTest : public ServerTest {};

// Sends one broken request after another to the same server and looks at the store once, at the
// end.
TEST_P(RequestLimitsTest, BadRequestsGetTheirReasonAndStoreNothing) {
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        std::string body;
        int status;
        std::string reason;
    };
    const std::string post = "/PostScoreZorbavel.php", world = "/GetScoreZorbavel.php";
    // The numbers and lengths sit one past what is allowed: 9223372036854775808 is 2^63,
    // 2147483648 is 2^31, and the long texts have 129, 101, 513 and 9 bytes. "\xC3" starts a
    // two-byte character that never ends, and "\xC0\xBB" is a two-byte spelling of ';', the
    // character that separates fields in a list line. The NUL case gives its length, as the
    // literal would otherwise stop at "A". The bad escapes are appended after FormEncode, which
    // would turn their '%' into "%25".
    const Case cases[] = {
        {"no name", "POST", post, FormEncode(Without(kGoodPost, "name")), 400, "missing field: name"},
        {"no win", "POST", post, FormEncode(Without(kGoodPost, "win")), 400, "missing field: win"},
        {"fractional score", "POST", post, FormEncode(With(kGoodPost, "score", "12.5")), 400, "score is not a whole"},
        {"negative score", "POST", post, FormEncode(With(kGoodPost, "score", "-3")), 400, "score is not a whole"},
        {"score with exponent", "POST", post, FormEncode(With(kGoodPost, "score", "1e3")), 400, "score is not"},
        {"score with sign", "POST", post, FormEncode(With(kGoodPost, "score", "+12")), 400, "score is not"},
        {"score with space", "POST", post, FormEncode(With(kGoodPost, "score", " 12")), 400, "score is not"},
        {"empty score", "POST", post, FormEncode(With(kGoodPost, "score", "")), 400, "score is not"},
        {"score past 64 bits", "POST", post, FormEncode(With(kGoodPost, "score", "9223372036854775808")), 400,
         "score must be from 0 to 9223372036854775807"},
        {"too many wins", "POST", post, FormEncode(With(kGoodPost, "win", "2147483648")), 400, "win must be from 0"},
        {"words for losses", "POST", post, FormEncode(With(kGoodPost, "lose", "two")), 400, "lose is not a whole"},
        {"other table", "POST", post, FormEncode(With(kGoodPost, "table", "useOther")), 400,
         "table must be useZorbavel"},
        {"empty idUser", "POST", post, FormEncode(With(kGoodPost, "idUser", "")), 400, "idUser is empty"},
        {"long idUser", "POST", post, FormEncode(With(kGoodPost, "idUser", std::string(129, 'i'))), 400,
         "idUser is longer than 128 bytes"},
        {"long name", "POST", post, FormEncode(With(kGoodPost, "name", std::string(101, 'n'))), 400,
         "name is longer than 100 bytes"},
        {"long avatar", "POST", post, FormEncode(With(kGoodPost, "avatar", std::string(513, 'a'))), 400,
         "avatar is longer than 512 bytes"},
        {"long country", "POST", post, FormEncode(With(kGoodPost, "country", "ABCDEFGHI")), 400,
         "country is longer than 8 bytes"},
        {"broken UTF-8", "POST", post, FormEncode(With(kGoodPost, "name", "An\xC3")), 400, "name is not valid UTF-8"},
        {"overlong UTF-8", "POST", post, FormEncode(With(kGoodPost, "name", "\xC0\xBB")), 400, "not valid UTF-8"},
        {"NUL in a name", "POST", post, FormEncode(With(kGoodPost, "name", std::string("A\0B", 3))), 400,
         "name contains a NUL byte"},
        {"bad escape", "POST", post, FormEncode(kGoodPost) + "&x=%G1", 400, "bad percent escape"},
        {"cut escape", "POST", post, FormEncode(kGoodPost) + "&x=%4", 400, "bad percent escape"},
        {"name twice", "POST", post, FormEncode(Plus(kGoodPost, "name", "Bo")), 400, "a field is given twice"},
        {"zero limit", "POST", world, FormEncode(With(kGoodList, "limit", "0")), 400, "limit must be from 1 to 100"},
        {"limit past 100", "POST", world, FormEncode(With(kGoodList, "limit", "101")), 400, "limit must be from 1"},
        {"limit in words", "POST", world, FormEncode(With(kGoodList, "limit", "ten")), 400, "limit is not a whole"},
        {"no limit", "POST", "/GetDataMultiplayerZorbavel.php", FormEncode(Without(kGoodList, "limit")), 400,
         "missing field: limit"},
        {"list of another table", "POST", world, FormEncode(With(kGoodList, "table", "scores")), 400,
         "table must be useZorbavel"},
        {"country list without country", "POST", "/GetScoreCountryZorbavel.php", FormEncode(kGoodList), 400,
         "missing field: country"},
        {"missions of another table", "POST", "/GetMissions.php", FormEncode({{"table", "useZorbavel"}}), 400,
         "table must be MissionsTarnix"},
        {"challenge without table", "POST", "/GetChallenge.php", "", 400, "missing field: table"},
        {"body past 16 KiB", "POST", post, FormEncode(Plus(kGoodPost, "pad", std::string(16 * 1024, 'x'))), 413,
         "larger than 16384 bytes"},
        {"unknown endpoint", "POST", "/GetScores.php", FormEncode(kGoodList), 404, "no such endpoint"},
        {"folder, not endpoint", "POST", post + "/", FormEncode(kGoodPost), 404, "no such endpoint"},
        {"GET of an endpoint", "GET", world, "", 405, "only POST"},
        {"GET of anything else", "GET", "/index.html", "", 404, "no such endpoint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer answer = c.method == "GET" ? Get(c.path) : PostBody(c.path, c.body);
        EXPECT_EQ(answer.status, c.status);
        // A substring search, so a case may give just the telling part of the message.
        EXPECT_NE(answer.body.find(c.reason), std::string::npos) << answer.body;
        // The first line feed must also be the last byte, which rules out a second line. With an
        // empty body both sides come out as npos, so it is the search for the reason above that
        // catches a missing message.
        EXPECT_EQ(answer.body.find('\n'), answer.body.size() - 1) << "one line: " << answer.body;
    }
    // Nothing in this test removes rows, so a post stored by any of the cases would still show up
    // here.
    EXPECT_TRUE(World().empty());
}

// Writes the requests byte by byte through RawConnection, because an HTTP client would work out
// the framing itself and could not send sizes that contradict the body.
TEST_P(RequestLimitsTest, EveryBodyIsBoundedHoweverItIsSent) {
    struct Case {
        const char* what;
        std::string request;
        int status;
        std::string reason;
    };
    const std::string post = "/PostScoreZorbavel.php";
    const std::string head = "POST " + post + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // c800000 is hexadecimal for 209715200, or 200 MiB, yet four bytes follow it, so the refusal
    // has to come from the announced size. In "more framing than body" the body is exactly 16384
    // bytes, but each byte travels as "1\r\nx\r\n", six bytes, which makes over 98000 on the wire.
    // In the "2\r\nabcd" case "cd" stands where the line end after two bytes belongs.
    const Case cases[] = {
        {"chunks past 16 KiB", ChunkedRequest(post, PaddedPost(64 * 1024), 4096), 413, "larger than 16384 bytes"},
        {"one chunk past 16 KiB", ChunkedRequest(post, PaddedPost(16 * 1024 + 1), 64 * 1024), 413,
         "larger than 16384 bytes"},
        {"a chunk that says 200 MiB", head + "Transfer-Encoding: chunked\r\n\r\nc800000\r\nxxxx", 413,
         "larger than 16384 bytes"},
        {"more framing than body", ChunkedRequest(post, PaddedPost(16 * 1024), 1), 413, "the request is larger than"},
        {"Content-Length past 16 KiB, body never sent", head + "Content-Length: 209715200\r\n\r\n", 413,
         "larger than 16384 bytes"},
        {"Content-Length and chunks", ChunkedRequest(post, PaddedPost(100), 10, "Content-Length: 100\r\n"), 400,
         "not both"},
        {"another transfer coding", head + "Transfer-Encoding: gzip\r\n\r\n", 501, "only the chunked"},
        {"chunk size not hexadecimal", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400, "bad chunked body"},
        {"chunk not ended by a line end", head + "Transfer-Encoding: chunked\r\n\r\n2\r\nabcd\r\n", 400,
         "bad chunked body"},
        {"two Content-Lengths", head + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400, "bad Content-Length"},
        {"Content-Length in words", head + "Content-Length: ten\r\n\r\n", 400, "bad Content-Length"},
        {"head past 16 KiB", head + "X-Pad: " + std::string(17 * 1024, 'h') + "\r\n\r\n", 431,
         "head is larger than 16384 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection for each case, since a refusal is expected to close the one it came on.
        RawConnection connection(server_->port());
        // The result is not checked: the server may refuse and close before it has taken the whole
        // request, and then Send returns false. The answer read next is what counts.
        connection.Send(c.request);
        Answer answer = connection.Read();
        EXPECT_EQ(answer.status, c.status);
        EXPECT_NE(answer.body.find(c.reason), std::string::npos) << answer.body;
        EXPECT_EQ(answer.body.find('\n'), answer.body.size() - 1) << "one line: " << answer.body;
        EXPECT_TRUE(connection.ClosedWithin(std::chrono::seconds(3))) << "a refused request ends its connection";
    }

    // A body compressed below the limit that grows past it when inflated.
    httplib::Client compressing("127.0.0.1", server_->port());
    // A long run of one letter compresses to a small fraction of its size, so 1 MiB of padding
    // travels in far less than 16 KiB, and the limit has to be applied to the inflated bytes.
    compressing.set_compress(true);
    httplib::Result inflated =
        compressing.Post(post.c_str(), PaddedPost(1024 * 1024), "application/x-www-form-urlencoded");
    // Must stop the test here, because without an answer there is no status to read below.
    ASSERT_TRUE(inflated);
    EXPECT_EQ(inflated->status, 413);
    EXPECT_TRUE(World().empty());
}

TEST_P(RequestLimitsTest, AClientThatKeepsSendingIsCutOffEarly) {
    RawConnection connection(server_->port());
    connection.Send("POST /PostScoreZorbavel.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n");
    // 1000 is hexadecimal, the same 0x1000 = 4096 bytes as the data. The closing zero chunk is
    // never sent, so this body has no end of its own.
    const std::string chunk = "1000\r\n" + std::string(0x1000, 'x') + "\r\n";
    constexpr std::size_t kWouldSend = 200u << 20;
    std::size_t sent = 0;
    while (sent < kWouldSend && connection.Send(chunk)) sent += chunk.size();
    // The loop stops when Send fails, and `sent` counts whole chunks. The bound is 25 MiB, far
    // above the 16 KiB limit, because bytes that merely wait in the socket buffers count as sent
    // too.
    EXPECT_LT(sent, kWouldSend / 8) << "the server went on reading";
    // The refusal must still be readable after sending has failed, so that the client learns why
    // it was cut off.
    EXPECT_EQ(connection.Read().status, 413);
}

// The counterpart of the refusals above: one post with idUser, name, avatar, country and the whole
// body each exactly as long as allowed, sent once with a length and once in chunks.
TEST_P(RequestLimitsTest, EveryLimitItselfIsAccepted) {
    Fields post = kGoodPost;
    post = With(post, "idUser", std::string(128, 'i'));
    post = With(post, "name", "Жанна" + std::string(90, 'n'));  // 10 bytes of Cyrillic, 100 in all
    post = With(post, "avatar", "http://img/" + std::string(501, 'a'));
    post = With(post, "country", "ABCDEFGH");
    std::string body = FormEncode(post) + "&pad=";
    // Measured after encoding, where each Cyrillic byte takes three characters, so the padding
    // brings the body as sent to the limit exactly.
    body += std::string(scoreserver::ScoreServer::kMaxBodyBytes - body.size(), 'x');

    Answer answer = PostBody("/PostScoreZorbavel.php", body);
    EXPECT_EQ(answer.body, "Done");
    RawConnection chunked(server_->port());
    chunked.Send(ChunkedRequest("/PostScoreZorbavel.php", body, 1000));
    EXPECT_EQ(chunked.Read().body, "Done") << "the same body in chunks";
    std::vector<std::vector<std::string>> country = Country("ABCDEFGH");
    // Both posts carry the same idUser, so the list has one row for them, not two. The assertion
    // guards the indexing below.
    ASSERT_EQ(country.size(), 1u);
    EXPECT_EQ(country[0][0], "Жанна" + std::string(90, 'n'));
    // Read back in full length, which shows that the long avatar was not cut on its way through
    // the store.
    EXPECT_EQ(country[0][1].size(), 512u);
}

// Each test above runs once per backend. The PostgreSQL runs are skipped by SetUp() where no
// cluster is available.
INSTANTIATE_TEST_SUITE_P(Backends, RequestLimitsTest, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         BackendName);

}  // namespace
}  // namespace servertest
