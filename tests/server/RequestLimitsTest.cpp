// What the server refuses, and that it answers in plain text and keeps nothing of it.
#include "tests/server/ServerFixture.h"

namespace servertest {
namespace {

// Sends requests that break one rule each and checks the status, the reason and that no score is
// stored, then sends one request that sits exactly on the limits and must be accepted. The cases
// start from a good post or a good list request and alter a copy through With, Without or Plus, so
// a refusal can be put down to that one change. All cases of a test run against the same server,
// and the score lists show at the end what it kept.
const Fields kGoodPost = PostFields({.id = "p1", .name = "Ann", .score = 100});
// Complete for the world and race lists. The country list needs one more field, so this same
// request serves as its missing-country case.
const Fields kGoodList = {{"table", "useZorbavel"}, {"limit", "30"}};

// Takes the fields by value, so the shared good request stays as it is. A name that is not among
// the fields changes nothing and the request stays good, so the name must match exactly.
Fields With(Fields fields, const std::string& name, const std::string& value) {
    for (auto& [field, text] : fields) {
        if (field == name) text = value;
    }
    return fields;
}

Fields Without(Fields fields, const std::string& name) {
    std::erase_if(fields, [&](const auto& field) { return field.first == name; });
    return fields;
}

// Appends even when the name is already there, which is how the case with two names is built.
Fields Plus(Fields fields, const std::string& name, const std::string& value) {
    fields.emplace_back(name, value);
    return fields;
}

class RequestLimitsTest : public ServerTest {};

// The cases share one server and one store, so a single look at the world list after the loop
// covers them all.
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
    // Numbers sit one past their limit: 9223372036854775808 is 2^63 and 2147483648 is 2^31. Texts
    // are one byte too long, such as 129 bytes for an idUser limited to 128. The pad value alone
    // fills 16384 bytes, so the other fields push the body over. Bad escapes are added after
    // FormEncode, which would otherwise encode their percent sign, and they spoil the request
    // although x is no field of a post. The name with a NUL gives its length, 3, or the string
    // would end at "A".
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
        // The body column is not used for GET. A GET of a known endpoint is answered with 405, of
        // any other path with 404.
        Answer answer = c.method == "GET" ? Get(c.path) : PostBody(c.path, c.body);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_NE(answer.body.find(c.reason), std::string::npos) << answer.body;
        // The first line break must be the last character, so the answer is one finished line. For
        // an empty body both sides would be npos, and the check of the reason is what fails then.
        EXPECT_EQ(answer.body.find('\n'), answer.body.size() - 1) << "one line: " << answer.body;
    }
    // The altered posts keep a score of 100 unless the score is what they break, so one that
    // slipped through would show up here.
    EXPECT_TRUE(World().empty());
}

// The counterpart of the refusals: it fails if a limit is tightened by one byte, or if a stored
// text is cut short.
TEST_P(RequestLimitsTest, EveryLimitItselfIsAccepted) {
    Fields post = kGoodPost;
    post = With(post, "idUser", std::string(128, 'i'));
    post = With(post, "name", "Жанна" + std::string(90, 'n'));  // 10 bytes of Cyrillic, 100 in all
    // The prefix is 11 bytes long, so 501 more make exactly 512.
    post = With(post, "avatar", "http://img/" + std::string(501, 'a'));
    post = With(post, "country", "ABCDEFGH");
    // The padding is added by hand because its length depends on the encoded size of the other
    // fields. The server has to accept a field it does not know.
    std::string body = FormEncode(post) + "&pad=";
    // Each x is one byte and needs no escape, so the body ends at exactly kMaxBodyBytes. The rest
    // must already be shorter than that, or the unsigned subtraction would wrap.
    body += std::string(scoreserver::ScoreServer::kMaxBodyBytes - body.size(), 'x');

    Answer answer = PostBody("/PostScoreZorbavel.php", body);
    EXPECT_EQ(answer.body, "Done");
    // Reading through the country list also proves that the eight-letter country was stored whole.
    std::vector<std::vector<std::string>> country = Country("ABCDEFGH");
    ASSERT_EQ(country.size(), 1u);
    EXPECT_EQ(country[0][0], "Жанна" + std::string(90, 'n'));
    EXPECT_EQ(country[0][1].size(), 512u);
}

// Runs the suite once on SQLite and once on PostgreSQL, so both must apply the same limits.
INSTANTIATE_TEST_SUITE_P(Backends, RequestLimitsTest, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         BackendName);

}  // namespace
}  // namespace servertest
