// Posts and the three lists on both backends.
#include "tests/server/ServerFixture.h"

#include <atomic>
#include <thread>

namespace servertest {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// Posts players through the HTTP endpoints and reads them back from the world, country and race
// lists. Each list line holds a name, an avatar and a number, which is the best score in the first
// two lists and the wins in the third. Posts with the same id merge into one player, and ties are
// settled by who posted first, so the order of the posts matters in many of these tests. The later
// tests cover limits, awkward text, restarts and parallel posts.
std::vector<std::string> Names(const Lines& lines) {
    std::vector<std::string> names;
    for (const auto& line : lines) names.push_back(line.at(0));
    return names;
}

class ScoreListsTest : public ServerTest {};

// A player without an avatar is shown as "Null". Ann and Cy have scores and wins, so they are in
// the race list as well, where the third field changes from score to wins.
TEST_P(ScoreListsTest, PostedScoresShowInEveryList) {
    PostScore({.id = "a", .name = "Ann", .score = 300, .country = "US", .win = 2, .lose = 1});
    PostScore({.id = "b", .name = "Bo", .score = 500, .country = "DE"});
    PostScore({.id = "c", .name = "Cy", .score = 100, .country = "US", .avatar = "http://img/cy.png", .win = 1});

    EXPECT_EQ(World(), (Lines{{"Bo", "Null", "500"}, {"Ann", "Null", "300"}, {"Cy", "http://img/cy.png", "100"}}));
    EXPECT_EQ(Country("US"), (Lines{{"Ann", "Null", "300"}, {"Cy", "http://img/cy.png", "100"}}));
    EXPECT_EQ(Country("DE"), (Lines{{"Bo", "Null", "500"}}));
    // Bo never raced.
    EXPECT_EQ(Races(), (Lines{{"Ann", "Null", "2"}, {"Cy", "http://img/cy.png", "1"}}));
}

// The second post has a lower score, so 500 stays, while name, country and avatar are taken from
// it. The player moves from the US list to the DE list and is not in both.
TEST_P(ScoreListsTest, TheBestScoreStaysWhileTheLatestDetailsReplaceTheOld) {
    PostScore({.id = "a", .name = "Ann", .score = 500, .country = "US"});
    PostScore({.id = "a", .name = "Annie", .score = 300, .country = "DE", .avatar = "http://img/new.png"});

    EXPECT_EQ(World(), (Lines{{"Annie", "http://img/new.png", "500"}}));
    EXPECT_EQ(Country("DE"), World());
    EXPECT_TRUE(Country("US").empty());

    // This post has no avatar, so the stored one goes back to "Null": a missing detail also
    // replaces the old one.
    PostScore({.id = "a", .name = "Annie", .score = 800, .country = "DE"});
    EXPECT_EQ(World(), (Lines{{"Annie", "Null", "800"}}));
}

// Unlike the score, which keeps its maximum, wins, losses and failed races are sums. Ann ends with
// 2 + 1 wins and 1 + 2 losses.
TEST_P(ScoreListsTest, RaceCountersAddUpOverPosts) {
    PostScore({.id = "a", .name = "Ann", .win = 2, .lose = 1});
    PostScore({.id = "b", .name = "Bo", .win = 3, .lose = 2});
    PostScore({.id = "a", .name = "Ann", .win = 1, .lose = 2});
    PostScore({.id = "d", .name = "Dee", .fail = 1});
    PostScore({.id = "d", .name = "Dee"});

    // Ann's losses add up to 3, so Bo (2) ranks first although Ann posted first; Dee's one failed
    // race still counts after a post with none.
    EXPECT_EQ(Races(), (Lines{{"Bo", "Null", "3"}, {"Ann", "Null", "3"}, {"Dee", "Null", "0"}}));
}

TEST_P(ScoreListsTest, RacesRankByWinsThenFewerLossesThenFirstPost) {
    struct Racer {
        const char* name;
        int wins, losses;
    };
    // B, C and D have five wins each. C and D lost once and B three times, so B comes third, and C
    // is ahead of D because it posted first. E has no wins, but its losses are enough to be
    // listed.
    const Racer racers[] = {{"A", 1, 0}, {"B", 5, 3}, {"C", 5, 1}, {"D", 5, 1}, {"E", 0, 4}, {"F", 2, 0}};
    for (const Racer& r : racers) PostScore({.id = r.name, .name = r.name, .win = r.wins, .lose = r.losses});

    EXPECT_EQ(Names(Races()), (std::vector<std::string>{"C", "D", "B", "F", "A", "E"}));
}

// All three end with a best score of 100: C climbs from 50, B repeats its score, and A's 90 does
// not lower its own. The order of the first posts, A, B, C, must remain.
TEST_P(ScoreListsTest, EqualScoresKeepTheOrderOfFirstPosts) {
    PostScore({.id = "a", .name = "A", .score = 100});
    PostScore({.id = "b", .name = "B", .score = 100});
    PostScore({.id = "c", .name = "C", .score = 50});
    // Posting again moves nobody ahead of those who reached the score first.
    PostScore({.id = "c", .name = "C", .score = 100});
    PostScore({.id = "b", .name = "B", .score = 100});
    PostScore({.id = "a", .name = "A", .score = 90});

    EXPECT_EQ(Names(World()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names(Country("US")), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_P(ScoreListsTest, ListsStopAtTheLimit) {
    // Score and wins rise together, so p7 leads all three lists and one set of expectations fits
    // them.
    for (int i = 1; i <= 7; ++i) {
        std::string id = "p" + std::to_string(i);
        PostScore({.id = id, .name = id, .score = i * 10, .win = i});
    }
    for (int limit : {1, 3, 7, 100}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        // With seven players, a limit of 100 still gives seven lines.
        std::size_t expected = std::min(limit, 7);
        for (const Lines& list : {World(limit), Country("US", limit), Races(limit)}) {
            // Has to stop the test on a wrong size, because front() and back() are not valid on an
            // empty list.
            ASSERT_EQ(list.size(), expected);
            EXPECT_EQ(list.front().at(0), "p7");
            // The list runs down from p7, so a limit of 3 ends at p5, which is 8 - 3.
            EXPECT_EQ(list.back().at(0), "p" + std::to_string(8 - expected));
        }
    }
}

TEST_P(ScoreListsTest, EmptyListsAnswerNull) {
    const Fields list = {{"table", "useZorbavel"}, {"limit", "30"}};
    Fields country = list;
    country.emplace_back("country", "US");
    // The raw body is compared because the answer for an empty list is the word null and not an
    // empty text.
    EXPECT_EQ(Post("/GetScoreZorbavel.php", list).body, "null");
    EXPECT_EQ(Post("/GetScoreCountryZorbavel.php", country).body, "null");
    EXPECT_EQ(Post("/GetDataMultiplayerZorbavel.php", list).body, "null");

    // A player whose country is unknown is in the world list but in no country's, not even one
    // called "Null".
    PostScore({.id = "a", .name = "Ann", .score = 10, .country = "Null"});
    EXPECT_EQ(World().size(), 1u);
    EXPECT_TRUE(Country("Null").empty());
    // Ann has a score but no races, so the race list leaves her out.
    EXPECT_TRUE(Races().empty());
}

TEST_P(ScoreListsTest, AwkwardNamesStayInsideTheirField) {
    struct Case {
        std::string sent;
        std::string shown;
    };
    // Semicolons and line breaks separate fields and lines in the answer, so they must not come
    // through inside a name. Each such byte or other control byte becomes one space: "\r\n" turns
    // into two. Everything else returns unchanged, and "%41+%2B" shows that the form encoding is
    // undone just once.
    const Case cases[] = {
        {"O'Brien", "O'Brien"},
        {"say \"hi\"", "say \"hi\""},
        {"semi;colon;", "semi colon "},
        {"two\nlines", "two lines"},
        {"cr\r\nlf", "cr  lf"},
        {"tab\tbell\x07\x1f\x7f", "tab bell   "},
        {"100% sure", "100% sure"},
        {"%41+%2B", "%41+%2B"},
        {"a&b=c", "a&b=c"},
        {"لاعب سريع", "لاعب سريع"},
        {"玩家一号", "玩家一号"},
        {"Игрок", "Игрок"},
        {"", ""},
    };
    // Scores fall from 1000 by one per case, so the world list comes back in the order of the
    // table and world[i] belongs to cases[i].
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        PostScore({.id = "p" + std::to_string(i),
                   .name = cases[i].sent,
                   .score = 1000 - static_cast<long long>(i),
                   .avatar = "http://img/" + std::to_string(i) + ";x\ny.png"});
    }

    Lines world = World();
    ASSERT_EQ(world.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("name " + cases[i].shown);
        ASSERT_EQ(world[i].size(), 3u);
        EXPECT_EQ(world[i][0], cases[i].shown);
        // The avatar gets the same treatment as the name: its semicolon and its line break are
        // each a space.
        EXPECT_EQ(world[i][1], "http://img/" + std::to_string(i) + " x y.png");
        EXPECT_EQ(world[i][2], std::to_string(1000 - i));
    }
}

// The fields hold quotes and statements that would change a query if they were pasted into it.
// They must come back as text, with just the semicolons turned into spaces.
TEST_P(ScoreListsTest, SqlInTheFieldsIsJustText) {
    PostScore({.id = "x'); DELETE FROM scores; --", .name = "'); DROP TABLE scores; --", .score = 30});
    PostScore({.id = "r", .name = "Robert\" OR \"1\"=\"1", .score = 20, .country = "' OR 1--"});
    PostScore({.id = "n", .name = "Nia", .score = 10});

    EXPECT_EQ(World(), (Lines{{"')  DROP TABLE scores  --", "Null", "30"},
                              {"Robert\" OR \"1\"=\"1", "Null", "20"},
                              {"Nia", "Null", "10"}}));
    EXPECT_EQ(Names(Country("' OR 1--")), (std::vector<std::string>{"Robert\" OR \"1\"=\"1"}));
    // Pasted into a query, this country would close the quotes and add a condition of its own; as
    // plain text it matches no player.
    EXPECT_TRUE(Country("x' OR '1").empty());
    // One more post proves that the table is still there and takes new rows, four in all.
    PostScore({.id = "o", .name = "Otto", .score = 5});
    EXPECT_EQ(World().size(), 4u);
}

// This is 2^63 - 1. A detour through a double would round it up to 9223372036854775808, so the
// score must stay an integer all the way.
TEST_P(ScoreListsTest, TheLargestScoreRoundTrips) {
    PostScore({.id = "a", .name = "Ann", .score = 9223372036854775807LL});
    EXPECT_EQ(World(), (Lines{{"Ann", "Null", "9223372036854775807"}}));
}

TEST_P(ScoreListsTest, EndpointsAnswerUnderTheGamesBaseFolder) {
    // The same endpoints must answer at the root and below one or several folders. The base is
    // also the player's id and name, so each round adds its own line, which is searched for among
    // those of earlier rounds.
    for (std::string base : {"/", "/zorbavel/", "/a/b/c/"}) {
        SCOPED_TRACE(base);
        Answer posted = Post(base + "PostScoreZorbavel.php", PostFields({.id = base, .name = base, .score = 1}));
        EXPECT_EQ(posted.body, "Done");
        Answer listed = Post(base + "GetScoreZorbavel.php", {{"table", "useZorbavel"}, {"limit", "100"}});
        EXPECT_NE(listed.body.find(base + ";Null;1\n"), std::string::npos) << listed.body;
    }
}

// The second post has to merge with the row written before the restart: 70 remains the best score,
// and the wins add up to 2.
TEST_P(ScoreListsTest, ScoresOutliveARestart) {
    PostScore({.id = "a", .name = "Ann", .score = 70, .win = 1});
    StopServer();
    StartServer();
    PostScore({.id = "a", .name = "Ann", .score = 20, .win = 1});
    EXPECT_EQ(World(), (Lines{{"Ann", "Null", "70"}}));
    EXPECT_EQ(Races(), (Lines{{"Ann", "Null", "2"}}));
}

TEST_P(ScoreListsTest, ConcurrentPostsAreAllCounted) {
    constexpr int kThreads = 32, kPostsEach = 10;
    // Atomic because all threads may add to it; the count is checked after they have been joined.
    std::atomic<int> refused = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while threads are running. The other
        // captures are references to locals that outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", server_->port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            auto post = [&](const Player& player) {
                auto result = client.Post("/PostScoreZorbavel.php", FormEncode(PostFields(player)),
                                          "application/x-www-form-urlencoded");
                // A request without any answer gives an empty result, so that is tested before the
                // body is read.
                if (!result || result->body != "Done") ++refused;
            };
            for (int k = 0; k < kPostsEach; ++k) {
                // All threads update the same player. Their scores cover 0 to 319 once each, in no
                // fixed order between threads, and every post adds a win.
                post({.id = "shared", .name = "Shared", .score = t * kPostsEach + k, .win = 1});
            }
            // Has no win, so these players stay out of the race list and the shared one is alone
            // there.
            post({.id = "own" + std::to_string(t), .name = "Own", .score = t});
        });
    }
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(refused, 0);
    // 32 threads with 10 posts each make 320 wins. If two posts read the same old value and both
    // wrote it back plus one, the sum would be lower.
    EXPECT_EQ(Races(), (Lines{{"Shared", "Null", std::to_string(kThreads * kPostsEach)}}));
    Lines world = World();
    // 32 own players and the shared one make 33, so the default limit of World must not be below
    // that.
    EXPECT_EQ(world.size(), static_cast<std::size_t>(kThreads + 1));
    // The best shared score is 319, well ahead of the own scores, which end at 31.
    EXPECT_EQ(world.front(), (std::vector<std::string>{"Shared", "Null", std::to_string(kThreads * kPostsEach - 1)}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreListsTest, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         BackendName);

}  // namespace
}  // namespace servertest
