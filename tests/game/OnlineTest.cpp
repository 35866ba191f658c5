/*
 * Exercises the score client over real HTTP on loopback, from a single post up to the
 * score-to-beat panel in a running main scene. ReferenceServer uses the project's own score server
 * on either database, FlakyServer uses scripted answers with faults and delays, and
 * TargetsFromTheServer wakes the whole scene with a rival already stored. Player state travels
 * through the Modules statics: a test sets them, routines send or fill them, and the assertions
 * read them back. Answers come in real time while frames run as fast as they can, so waits are
 * bounded by seconds, not by a number of frames.
 */
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/LocationService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/online/GetCountryPlayer.h"
#include "game/online/LoadListEnemy.h"
#include "game/online/RemoteImage.h"
#include "game/online/ScoreAnswers.h"
#include "game/online/ScoreService.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/MainSceneRunFixture.h"
#include "tests/game/OnlineFixture.h"

#include <gtest/gtest.h>

using zvtest::FakeAnswer;
using zvtest::FakeHttpServer;

namespace {

// An answer that closes its connection: the shared client would otherwise keep it, and the
// scripted server wait for it at the end of the test.
FakeAnswer Closing(int status, std::string body, std::string contentType = "text/plain") {
    return FakeAnswer::Text(status, std::move(body), std::move(contentType)).With("Connection", "close");
}

// A PNG red in its lower half, blue above.
std::string RedBelowBlue(int width, int height) {
    // Rows count from the top here, so the lower half is y >= height / 2: in a picture 48 high,
    // rows 24 to 47 are red.
    return zvtest::EncodePng(width, height, 4, [height](int, int y) {
        return y >= height / 2 ? zvtest::Rgba{255, 0, 0, 255} : zvtest::Rgba{0, 0, 255, 255};
    });
}

// Another player's post, as their device would send it.
void PostAs(zvtest::OnlineTest& test, const std::string& id, const std::string& name, float best,
            const std::string& country, int wins = 0) {
    // Only sets the state that the next post is built from; nothing is sent until Post() or
    // LoadTargets() runs. The values stay set afterwards, so a list asked for later uses the
    // country of the last player set here.
    engine::DeviceId::SetCurrent(id);
    Modules::fbName = name;
    Modules::totalScore = best;
    Modules::winNow = wins;
    Modules::codeCountry = country;
}

// Keeps the order of the entries, so comparing the result with a list also checks the ranking.
std::vector<std::string> NamesOf(const std::vector<score::ListEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

}  // namespace

class ReferenceServer : public zvtest::ReferenceServerTest {
protected:
    // True only if the server accepted the post. The flag starts false, so a routine that runs out
    // of time fails the expectation and also counts as not accepted.
    bool Post() {
        bool status = false;
        EXPECT_TRUE(Run(score::PostScore(status)));
        return status;
    }
    // The text stays empty if the routine does not end in time, and the expectation then reports
    // the time-out.
    std::string Fetch(const std::string& link, engine::FormFields fields) {
        std::string text;
        EXPECT_TRUE(Run(score::Fetch(link, std::move(fields), text)));
        return text;
    }
    // Starts the targets to beat the way a run's reset does and waits for them.
    void LoadTargets() {
        // Each call adds a fresh loader to the same host, so its statusPost cannot be left over
        // from an earlier load.
        auto* loader = host->gameObject().AddComponent<LoadListEnemy>();
        loader->CallStart();
        // Both conditions are needed: the post has been accepted, and the repeating check that
        // waits for it has stopped.
        ASSERT_TRUE(RunUntil([&] { return loader->statusPost && !loader->IsInvoking("PostScoreWorld"); }));
        // A condition that never holds turns RunUntil into a plain wait, here 0.3 s of frames; its
        // false result is expected and ignored.
        RunUntil([] { return false; }, 0.3);  // the list fetch
    }
};

// Three players post, one of them twice, and the three lists must order them differently. Then the
// loader is run for a player in the middle and for one at the top.
TEST_P(ReferenceServer, PostsAreRankedAndTheTargetsAreThoseAtOrAboveTheBest) {
    PostAs(*this, "a1", "Ann", 900, "FR", 3);
    ASSERT_TRUE(Post());
    EXPECT_EQ(Modules::winNow, 0);  // delivered
    PostAs(*this, "b2", "Bo", 700, "FR", 1);
    ASSERT_TRUE(Post());
    PostAs(*this, "c3", "Cy", 800, "DE", 5);
    ASSERT_TRUE(Post());
    PostAs(*this, "a1", "Ann", 100, "FR");  // a lower score never replaces the best
    ASSERT_TRUE(Post());

    // Ordered by best score over all countries: 900, 800, 700.
    EXPECT_EQ(NamesOf(score::ParseList(Fetch(Modules::linkGet, score::ListForm()))),
              (std::vector<std::string>{"Ann", "Cy", "Bo"}));
    // The last PostAs left the country at FR, so Cy of DE is missing from this list.
    const auto country = score::ParseList(Fetch(Modules::linkGetCountry, score::CountryListForm()));
    EXPECT_EQ(NamesOf(country), (std::vector<std::string>{"Ann", "Bo"}));
    // Still 900 although Ann's latest post carried 100.
    EXPECT_EQ(country[0].value, "900");
    // Ordered by wins: Cy 5, Ann 3, Bo 1. Ann's second post carried 0 wins and did not wipe out
    // the 3 she had.
    EXPECT_EQ(NamesOf(score::ParseList(Fetch(Modules::linkGetDataMultiplayer, score::ListForm()))),
              (std::vector<std::string>{"Cy", "Ann", "Bo"}));

    // The player of France with a best of 700: Ann (900) and Bo (700, equal) are to beat.
    PostAs(*this, "b2", "Bo", 700, "FR");
    LoadTargets();
    EXPECT_EQ(Modules::fbNameEnemy, (StringList{"Ann", "Bo"}));
    EXPECT_EQ(Modules::fbHighScore, (FloatList{900.0f, 700.0f}));
    EXPECT_EQ(Modules::fbAvatarEnemy, (StringList{"Null", "Null"}));
    // Above everyone else: the player's own best is all that is left to beat.
    PostAs(*this, "b2", "Bo", 5000, "FR");
    LoadTargets();
    // The second load replaces the lists instead of adding to them: Ann and the old 700 are gone.
    EXPECT_EQ(Modules::fbNameEnemy, (StringList{"Bo"}));
    EXPECT_EQ(Modules::fbHighScore, (FloatList{5000.0f}));
}

// A list is lines of fields split by semicolons, so a name holding either separator could shift
// the fields or add an entry. Quotes, SQL text, a percent sign and other scripts go through the
// same path on both databases.
TEST_P(ReferenceServer, NamesNeverAddALineOrAField) {
    const std::string names[] = {"O'Brien \"Rocket\"",
                                 "semi;colon;name",
                                 "two\nlines\r\n",
                                 "زهرة",
                                 "小龙",
                                 "Жаклин",
                                 "'); DROP TABLE scores; --",
                                 "100%"};
    int i = 0;
    for (const std::string& name : names) {
        // An id of its own keeps each post a separate player, and scores falling by 10 (1000, 990
        // down to 930) make the list order equal the order of the array.
        PostAs(*this, "id" + std::to_string(i), name, 1000.0f - 10 * i, "FR");
        ASSERT_TRUE(Post()) << name;
        ++i;
    }
    const std::string body = Fetch(Modules::linkGetCountry, score::CountryListForm());
    const auto entries = score::ParseList(body);
    // An exact count catches both an extra line made by a name and an entry lost on the way. It
    // also guards the fixed indices used below.
    ASSERT_EQ(entries.size(), std::size(names));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(entries[k].index, static_cast<int>(k)) << body;
        // The value follows the name in a line, so a semicolon let through from a name would put
        // the wrong text here.
        EXPECT_EQ(entries[k].value, std::to_string(1000 - 10 * k));
    }
    EXPECT_EQ(entries[3].name, "زهرة");
    EXPECT_EQ(entries[4].name, "小龙");
    EXPECT_EQ(entries[0].name, "O'Brien \"Rocket\"");
}

TEST_P(ReferenceServer, TheRecordsOfTheDayHaveTheirFieldsAndChangeWithTheDate) {
    const auto mission = [&] { return Fetch(Modules::linkGetMissions, {{"table", "MissionsTarnix"}}); };
    const auto challenge = [&] { return Fetch(Modules::linkGetChallenge, {{"table", "ChallengeTarnix"}}); };
    const std::string today = mission();
    // A mission record has six fields and a challenge record five; the text is printed when the
    // count is off.
    EXPECT_EQ(score::ParseRecord(today, 6).size(), 6u) << today;
    EXPECT_EQ(score::ParseRecord(challenge(), 5).size(), 5u);
    // Asked again on the same day, the server gives the same record.
    EXPECT_EQ(mission(), today);
    // The server's clock reads this member, so moving it on by 24 hours changes the day without a
    // restart.
    now += std::chrono::hours(24);
    EXPECT_NE(mission(), today);
}

// Runs each TEST_P above once per database, with the database as the end of the test's name. Where
// no PostgreSQL can be started, SetUp skips those runs and SQLite still covers them.
INSTANTIATE_TEST_SUITE_P(Backends, ReferenceServer, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// The faults of a real network, from a scripted server.
class FlakyServer : public zvtest::OnlineTest {
protected:
    // The member server is constructed before this body runs, so its address is already known when
    // the links are made.
    FlakyServer() { ComposeServerLinks(fake.Url("/")); }
    FakeHttpServer fake;
};

// The counters are what the player still has to report. They may be cleared only once the server
// has surely taken them, or races would be lost.
TEST_F(FlakyServer, APostIsAcceptedOnlyByTheExactAnswerAndTheCountersWaitForIt) {
    Modules::winNow = 2;
    Modules::failNow = 1;
    // The near misses are a lower-case word, a trailing line break and the right word under status
    // 500; the rest are not HTTP, cut short or closed without an answer.
    for (const FakeAnswer& answer :
         {Closing(200, "done"), Closing(200, "Done\n"), Closing(500, "Done"), FakeAnswer::Raw("garbage"),
          FakeAnswer::Truncated("Do", 4), FakeAnswer::Hangup()}) {
        fake.On("/PostScoreZorbavel.php", answer);
        Modules::linkPost = fake.Url("/PostScoreZorbavel.php");  // answers that break HTTP have a port of their own
        // Starts true, so the check below passes only if the routine itself writes the failure.
        bool status = true;
        ASSERT_TRUE(Run(score::PostScore(status)));
        EXPECT_FALSE(status) << answer.body;
        EXPECT_EQ(Modules::winNow, 2);
        EXPECT_EQ(Modules::failNow, 1);
    }
    fake.On("/PostScoreZorbavel.php", Closing(200, "Done"));
    Modules::linkPost = fake.Url("/PostScoreZorbavel.php");
    bool status = false;
    ASSERT_TRUE(Run(score::PostScore(status)));
    EXPECT_TRUE(status);
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(Modules::failNow, 0);
    const auto posts = fake.Requests();
    ASSERT_FALSE(posts.empty());
    // The form is compared by position: the table comes first and the wins are the seventh field.
    EXPECT_EQ(posts.back().form[0], (std::pair<std::string, std::string>{"table", "useZorbavel"}));
    // The accepted post carries the same 2 wins as at the start: six refusals neither lost nor
    // doubled them.
    EXPECT_EQ(posts.back().form[6], (std::pair<std::string, std::string>{"win", "2"}));
}

TEST_F(FlakyServer, ARefusedPostLeavesTheOpponentListUnfetched) {
    fake.On("/PostScoreZorbavel.php", Closing(200, "done"));
    fake.On("/GetScoreCountryZorbavel.php", Closing(200, "Ann;Null;900\n"));
    auto* loader = host->gameObject().AddComponent<LoadListEnemy>();
    loader->CallStart();
    // With a check every second, 2.5 s leaves room for more than one of them, so a list asked for
    // on a later check would be seen too.
    RunUntil([] { return false; }, 2.5);
    EXPECT_TRUE(loader->IsInvoking("PostScoreWorld"));  // still checking every second
    for (const auto& request : fake.Requests()) EXPECT_NE(request.path, "/GetScoreCountryZorbavel.php");
    EXPECT_TRUE(Modules::fbNameEnemy.empty());
}

TEST_F(FlakyServer, ResetsDuringASlowPostReadItsAnswerAndSendEveryCounterOnce) {
    // Every post is answered 300 ms late; three resets come 100 ms apart, a race ending before each.
    fake.On("/PostScoreZorbavel.php", Closing(200, "Done").After(std::chrono::milliseconds(300)));
    fake.On("/GetScoreCountryZorbavel.php", Closing(200, "Ann;Null;900\n"));
    // Ann's 900 is above this best, so she qualifies as a target and her name marks the end of the
    // load.
    Modules::totalScore = 100;
    auto* loader = host->gameObject().AddComponent<LoadListEnemy>();
    constexpr int kResets = 3;
    for (int reset = 0; reset < kResets; ++reset) {
        ++Modules::winNow;
        loader->CallStart();
        RunUntil([] { return false; }, 0.1);
    }
    // The list is asked for only after an accepted post, so a filled name list means that the
    // posting is over.
    ASSERT_TRUE(RunUntil([] { return !Modules::fbNameEnemy.empty(); }, 5.0));
    RunUntil([] { return false; }, 1.2);  // long enough for a second list or another post

    int posts = 0, winsSent = 0, lists = 0;
    for (const auto& request : fake.Requests()) {
        // A comparison adds 0 or 1, which counts the list requests without a branch.
        lists += request.path == "/GetScoreCountryZorbavel.php";
        if (request.path != "/PostScoreZorbavel.php") continue;
        ++posts;
        // The number is parsed only for the win field, since std::stoi would throw on a name.
        // Summing allows any split over the posts, such as 1 in the first and 2 in the second.
        for (const auto& [field, value] : request.form) winsSent += field == "win" ? std::stoi(value) : 0;
    }
    EXPECT_EQ(winsSent, kResets) << "every race reaches the server once";
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(posts, 2) << "the post on its way, then one with what came meanwhile";
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"Ann"});
}

// The opponents' names go to the run's score-to-beat panel: each is kept as one line of valid
// text, cut to its length, whatever the server sent.
TEST_F(FlakyServer, OpponentsNamesAreKeptAsTheyAreShown) {
    // Holds a control character, a terminal escape sequence, rich-text tags and a byte that is not
    // valid UTF-8.
    const std::string hostile = "Ann\x01\x1b[2J<size=90>Evil</size>\xFF";
    fake.On("/PostScoreZorbavel.php", Closing(200, "Done"));
    // The three bytes inside the second name are U+2028, a line separator, which has to come out
    // as a plain space.
    fake.On("/GetScoreCountryZorbavel.php", Closing(200, hostile + ";Null;900\nBo\xE2\x80\xA8Lee;Null;800\n"));
    Modules::totalScore = 100;
    auto* loader = host->gameObject().AddComponent<LoadListEnemy>();
    loader->CallStart();
    ASSERT_TRUE(RunUntil([] { return Modules::fbNameEnemy.size() == 2; }, 5.0));
    EXPECT_EQ(Modules::fbNameEnemy, (StringList{score::DisplayName(hostile), "Bo Lee"}));
    // Putting a kept name through DisplayName again must change nothing, so what is stored is
    // already in its final form.
    for (const std::string& name : Modules::fbNameEnemy) EXPECT_EQ(name, score::DisplayName(name));
}

TEST_F(FlakyServer, APostStoppedWithItsObjectDoesNotHoldBackTheNextOne) {
    // The answer is due after 300 ms but the object is switched off after about 100 ms, so the
    // first post is still open when its routine stops.
    fake.On("/PostScoreZorbavel.php", Closing(200, "Done").After(std::chrono::milliseconds(300)));
    auto* loader = host->gameObject().AddComponent<LoadListEnemy>();
    loader->CallStart();
    RunUntil([] { return false; }, 0.1);
    host->gameObject().SetActive(false);  // its routines stop, the post with them
    host->gameObject().SetActive(true);
    loader->CallStart();
    // If the stopped post still counted as being on its way, this reset would wait for an answer
    // that no routine reads, and time out here.
    EXPECT_TRUE(RunUntil([&] { return loader->statusPost; }, 3.0)) << "the reset posts again";
}

TEST_F(FlakyServer, BrokenListsGiveNoOpponentsAndNeverHoldAFrame) {
    fake.On("/PostScoreZorbavel.php", Closing(200, "Done"));
    // A failed status, bytes that are not HTTP, a body cut short and two streams of 100 MB (100 <<
    // 20 bytes). The last answer arrives whole, but none of its lines may count: a word as score,
    // 9e9, and empty fields.
    const FakeAnswer answers[] = {Closing(500, "Ann;Null;900"),
                                  FakeAnswer::Raw("\x01\x02garbage;;\n"),
                                  FakeAnswer::Truncated("Ann;Null;900\nBo;Nu", 400),
                                  FakeAnswer::Stream(100u << 20, true),
                                  FakeAnswer::Stream(100u << 20, false),
                                  Closing(200, "Ann;Null;lots\nBo;Null;9e9\n;;\n")};
    for (const FakeAnswer& answer : answers) {
        fake.On("/GetScoreCountryZorbavel.php", answer);
        Modules::linkGetCountry = fake.Url("/GetScoreCountryZorbavel.php");
        std::string text = "unchanged";
        const auto start = std::chrono::steady_clock::now();
        // The fetch is first timed alone, then the loader takes the same answer through the full
        // path. The limit of 10 s is above the 5 s checked next, so a slow fetch still reaches
        // that check.
        ASSERT_TRUE(Run(score::Fetch(Modules::linkGetCountry, score::CountryListForm(), text), 10.0));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "a 100 MB body is cut short";
        auto* loader = host->gameObject().AddComponent<LoadListEnemy>();
        loader->CallStart();
        RunUntil([] { return false; }, 0.5);
        EXPECT_TRUE(Modules::fbNameEnemy.empty()) << text.substr(0, 40);
        // Destroying the host takes its loader along, so no earlier loader can ask for the next
        // answer. The pointer is dead after this and must be set again before the next Run.
        engine.DestroyImmediate(&host->gameObject());
        host = engine.CreateGameObject("Host")->AddComponent<zvtest::RoutineHost>();
    }
    // The longest frame is kept over all the waits of the test, so one blocking read in any of the
    // cases would show here.
    EXPECT_LT(longestFrame, 0.1);
}

TEST_F(FlakyServer, ADownServerIsAFailedPostAndNoList) {
    zvtest::DownAddress down;
    // Replaces the links to the scripted server, which the fixture set, with an address where
    // nothing answers.
    ComposeServerLinks(down.Url("/"));
    bool status = true;
    ASSERT_TRUE(Run(score::PostScore(status)));
    EXPECT_FALSE(status);
    // Starts filled, to show that a failed fetch empties the text instead of leaving it as it was.
    std::string text = "x";
    ASSERT_TRUE(Run(score::Fetch(Modules::linkGetMissions, {{"table", "MissionsTarnix"}}, text)));
    EXPECT_EQ(text, "");
}

TEST_F(FlakyServer, AnAnswerSlowerThanTheCountIsStillWaitedFor) {
    fake.On("/PostScoreZorbavel.php", Closing(200, "Done").After(std::chrono::milliseconds(10600)));
    bool status = false;
    // The usual limit of 5 s would end before the answer at 10.6 s, hence 20 s. The frame check
    // below shows that the wait does not block the game.
    ASSERT_TRUE(Run(score::PostScore(status), 20.0));
    EXPECT_TRUE(status);
    EXPECT_LT(longestFrame, 0.1);
}

TEST_F(FlakyServer, AvatarsShowTheirLowerLeftCornerOrKeepThePlaceholder) {
    auto* image = engine.CreateGameObject("Avatar")->AddComponent<engine::Image>();
    const auto placeholder = std::make_shared<engine::Sprite>();
    // Puts the placeholder back before each load, so a picture from an earlier case cannot pass
    // for the result of this one. Sprites are compared by pointer.
    const auto load = [&](const std::string& path, const FakeAnswer& answer) {
        image->sprite = placeholder;
        fake.On(path, answer);
        EXPECT_TRUE(Run(remote_image::LoadImage(fake.Url(path), image)));
        return image->sprite;
    };
    const auto big = load("/big.png", Closing(200, RedBelowBlue(256, 256), "image/png"));
    // Stops the test here on a failed load, since the placeholder has no texture worth reading
    // below.
    ASSERT_NE(big, placeholder);
    EXPECT_EQ(big->texture->width, 128);
    EXPECT_EQ(big->texture->height, 128);
    // The corner kept is the lower-left one: the test picture is red at the bottom, blue above.
    EXPECT_EQ(big->texture->pixels[0], 255);
    // Index 0 is the red and index 2 the blue of the first pixel. Had the upper corner been kept,
    // they would be 0 and 255.
    EXPECT_EQ(big->texture->pixels[2], 0);
    const auto small = load("/small.png", Closing(200, RedBelowBlue(64, 48), "image/png"));
    // A picture under 128 on both sides keeps its own size and is not scaled up.
    EXPECT_EQ(small->texture->width, 64);
    EXPECT_EQ(small->texture->height, 48);

    EXPECT_EQ(load("/text.png", Closing(200, "<html>not a picture</html>")), placeholder);
    // The header claims 30000 by 30000, about 3.6 GB at four bytes a pixel, so it has to be
    // refused for its size.
    EXPECT_EQ(load("/huge.png", Closing(200, zvtest::PngClaiming(30000, 30000), "image/png")), placeholder);
    EXPECT_EQ(load("/gone.png", Closing(404, "")), placeholder);
    image->sprite = placeholder;
    // The text "Null" stands for no avatar: the routine must still end, and leave the sprite
    // alone.
    EXPECT_TRUE(Run(remote_image::LoadImage("Null", image)));
    EXPECT_EQ(image->sprite, placeholder);
}

TEST_F(FlakyServer, TheCountryComesFromTheLanguageThenFromThePosition) {
    engine::DeviceLanguage::Override("English");
    GameSettings::Current().geocodingUrl = fake.Url("/geocode/xml");
    GameSettings::Current().geocodingKey = "secret-key";
    // Acts as one start of the game: a new component wakes, gets 0.6 s to settle the country, and
    // the result is read from the store, not from memory.
    const auto launch = [&] {
        engine.CreateGameObject("Country")->AddComponent<GetCountryPlayer>();
        RunUntil([] { return false; }, 0.6);
        return Saved("CodeCountry");
    };
    // Location off: the language's guess, which also replaces a stored "Null" but nothing else.
    engine::LocationService::Configure(std::nullopt);
    EXPECT_EQ(launch(), "US");
    Modules::codeCountry = "Null";
    // Saved as an earlier launch would have left it, so the next launch starts from a stored code.
    Modules::SaveCodeCountry();
    EXPECT_EQ(launch(), "US");
    Modules::codeCountry = "DE";
    Modules::SaveCodeCountry();
    EXPECT_EQ(launch(), "DE");

    // Location on: the geocoder's country replaces the guess; its failures leave the code alone.
    engine::LocationService::Configure(engine::LocationService::Position{45.76, 4.84});
    fake.On("/geocode/xml", Closing(500, ""));
    EXPECT_EQ(launch(), "DE");
    fake.On("/geocode/xml", Closing(200,
                                    "<GeocodeResponse><status>OK</status><result><address_component>"
                                    "<short_name>FR</short_name><type>country</type>"
                                    "</address_component></result></GeocodeResponse>",
                                    "text/xml"));
    // Capturing starts before the launch that succeeds, so the lines about its request are among
    // those searched.
    zvtest::LogCapture log;
    EXPECT_EQ(launch(), "FR");
    const auto requests = fake.Requests();
    ASSERT_FALSE(requests.empty());
    // The position is sent with six decimals, so 45.76 becomes 45.760000.
    EXPECT_EQ(requests.back().query, "latlng=45.760000,4.840000&sensor=true&key=secret-key");
    // The key goes to the geocoder but must not appear in any log line.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("secret-key"), std::string::npos) << line;
    // Shows that the request was logged at all; without this, the search for the key would also
    // pass on an empty log.
    EXPECT_TRUE(log.Contains("latlng=45.760000,4.840000&sensor=true"));

    // Location, language and settings are shared by the whole test binary, so they go back to
    // their defaults for the tests that follow.
    engine::LocationService::Configure(std::nullopt);
    engine::DeviceLanguage::Override("");
    GameSettings::Current() = GameSettings{};
}

// Our server with a rival of the player's country on it, before the main scene wakes.
class RivalOnServer : public zvtest::PostsOnServer {
protected:
    // The rival is of US, the country that the English device language gives the player, and so
    // lands in the same country list.
    RivalOnServer() : PostsOnServer({"idUser=rival&name=Mira&avatar=Null&score=400&country=US&win=0&lose=0&fail=0"}) {}
};

// The order of the bases matters: the server and its rival must exist before the scene base loads
// the scene, which asks for the list at once. Destruction runs the other way, so the server
// outlives the scene.
class TargetsFromTheServer : public RivalOnServer, public MainSceneRunTest {
protected:
    // The callback runs inside the scene base's constructor, before the scene loads. It may call
    // BaseUrl() because the server base is complete by then; members of this class would not be.
    TargetsFromTheServer()
        : MainSceneRunTest([this] {
              engine::DeviceLanguage::Override("English");
              engine::DeviceId::SetCurrent("00000000000000000000000000000002");
              ComposeServerLinks(BaseUrl());
          }) {}
    ~TargetsFromTheServer() override {
        engine::DeviceLanguage::Override("");
        engine::DeviceId::SetCurrent(engine::DeviceId::kUnavailable);
        ComposeServerLinks("");
    }
    // Waits in real time, which the server's answers need, while the number of frames made
    // meanwhile varies.
    void Wait(float seconds) {
        zvtest::FramesUntil([this] { Frame(); }, [] { return false; }, seconds);
    }
};

TEST_F(TargetsFromTheServer, TheResetBeforeARunPostsTheBestAndTheRunChasesTheRivalsAboveIt) {
    Wait(1.5f);  // the home screen's reset: the post, then the country list
    // The player's own post is at its best (100), so it is kept; the rival above it too.
    EXPECT_EQ(Modules::fbHighScore, (FloatList{400.0f, 100.0f}));
    // Stops here if the list is short, as the next line reads its first entry.
    ASSERT_EQ(Modules::fbNameEnemy.size(), 2u);
    EXPECT_EQ(Modules::fbNameEnemy[0], "Mira");
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Advance(1.2f);  // the run's first look at the targets
    ASSERT_TRUE(Modules::panelHighScoreNow->activeSelf());
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 100.0f);  // the last entry comes first
    // Passing the player's own best moves the panel on to the rival.
    Modules::scorePlayer = 150.0f;
    Advance(0.2f);
    // A score of 150 is past the 100 but below the 400, so the rival is the next to beat.
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 400.0f);
    engine::GameObject* label = Modules::GetChildGameObject(Modules::panelHighScoreNow.get(), "TextHighScore");
    // The panel shows the name in capitals, while the list keeps it as "Mira".
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "MIRA");
    EXPECT_FALSE(label->GetComponent<engine::Text>()->richText) << "another player's name is shown as written";
}
