/*
 * Feeds hand-written answers and fake positions to the online score code and compares what comes
 * out: parsed entries and records, the fields of the posted forms, a country code taken from XML,
 * and the rows of a list on a page. The parsing and address tests are tables of input and expected
 * result run through one loop, with the input usually added to the failure message. The form test
 * sets shared values in Modules and DeviceId before it builds a form. The page tests call
 * BuildScoreList on a small object tree, then read the visible text back through Rows.
 */
#include "engine/platform/DeviceId.h"
#include "engine/platform/LocationService.h"
#include "engine/ui/Text.h"
#include "game/online/GetCountryPlayer.h"
#include "game/online/ScoreListBuilder.h"
#include "game/online/ScoreService.h"
#include "game/startup/TextLoading.h"
#include "tests/game/GameStateFixture.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Names(const std::vector<score::ListEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name + "@" + std::to_string(e.index));
    return names;
}

}  // namespace

TEST(ScoreAnswers, ListLinesBecomeEntriesWithTheirLineIndex) {
    using V = std::vector<std::string>;
    // The index counts lines of the answer, not entries kept: in "Ann;Null\nBo;Null;400" the first
    // line is dropped for its two fields, yet Bo stays at 1.
    const std::pair<const char*, V> cases[] = {
        {"", {}},
        {"null", {}},
        {"Ann;Null;500\n", {"Ann@0"}},  // a final line feed adds nothing
        {"Ann;a.png;500\nBo;Null;400", {"Ann@0", "Bo@1"}},
        {"Ann;Null;500\n\nCy;Null;300\n", {"Ann@0", "Cy@2"}},  // an empty line still counts for the rank
        {"Ann;Null\nBo;Null;400", {"Bo@1"}},                   // too few fields: left out
        {"Ann;Null;500\r\nBo;Null;400\r\n", {"Ann@0", "Bo@1"}},
    };
    for (const auto& [body, expected] : cases) EXPECT_EQ(Names(score::ParseList(body)), expected) << body;
    // A fourth field is ignored instead of spoiling the line, and the colon and slashes of the
    // picture address survive because the split is on semicolons.
    const auto entries = score::ParseList("Ann;http://x/a.png;500;extra");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].avatar, "http://x/a.png");
    EXPECT_EQ(entries[0].value, "500");
}

TEST(ScoreAnswers, RecordsOfTheDayNeedTheirExactFieldCount) {
    // Each case holds the body, the field count asked for and the fields returned. A count that is
    // off in either direction gives an empty result, not a partial one. Commas do not split:
    // "100,200" is one field, so the c1 line has five.
    const std::tuple<const char*, std::size_t, std::size_t> cases[] = {
        {"m1;d;3;5;0;500", 6, 6},
        {"m1;d;3;5;0", 6, 0},
        {"m1;d;3;5;0;500;x", 6, 0},
        {"c1;d;TRAIN;0;100,200", 5, 5},
        {"c1;d;TRAIN;0", 5, 0},
        {"c1;d;TRAIN;0;1,2;x", 5, 0},
        {"null", 6, 0},
        {"", 5, 0},
    };
    for (auto [body, count, fields] : cases) EXPECT_EQ(score::ParseRecord(body, count).size(), fields) << body;
}

class ScoreFormTest : public GameStateTest {};

TEST_F(ScoreFormTest, ThePostCarriesTheBestScoreAndTheRaceCountersInOrder) {
    // The identifier outlives the test, so the last line puts kUnavailable back. The checks
    // between are EXPECT, which do not return on failure, so that line is still reached.
    engine::DeviceId::SetCurrent("0123456789abcdef0123456789abcdef");
    // A float holds 2500.5 exactly, so this is a true tie: rounding halves up would post 2501,
    // while the form expects 2500.
    Modules::totalScore = 2500.5f;  // halves round to even
    // The semicolon, quotes, line feed and non-ASCII letter must reach the form unchanged,
    // although semicolon and line feed are separators in the list answers.
    Modules::fbName = "Zoë; \"the\nfast\"";
    // An empty picture link is posted as the word "Null", the same word the list answers carry in
    // that field.
    Modules::fbLinkAvatar = "";
    Modules::winNow = 2;
    Modules::loseNow = 1;
    const engine::FormFields expected = {{"table", "useZorbavel"},
                                         {"idUser", "0123456789abcdef0123456789abcdef"},
                                         {"name", "Zoë; \"the\nfast\""},
                                         {"avatar", "Null"},
                                         {"score", "2500"},
                                         {"country", "Null"},
                                         {"win", "2"},
                                         {"lose", "1"},
                                         {"fail", "0"}};
    EXPECT_EQ(score::PostForm(), expected);

    // Set only after the first form is checked, because that form expects "Null" for a country not
    // yet known.
    Modules::codeCountry = "FR";
    EXPECT_EQ(score::CountryListForm(),
              (engine::FormFields{{"table", "useZorbavel"}, {"limit", "30"}, {"country", "FR"}}));
    engine::DeviceId::SetCurrent(engine::DeviceId::kUnavailable);
}

TEST(CountryLookup, TheFirstCountryComponentOfTheFirstResultGivesTheCode) {
    // Wraps the components in a first result and adds a second result whose country is XX. A
    // lookup that read past the first result would return XX where the table expects an empty
    // code.
    auto answer = [](const char* status, const char* components) {
        return std::string("<?xml version=\"1.0\"?><GeocodeResponse><status>") + status + "</status><result>" +
               components +
               "</result><result><address_component><short_name>XX</short_name><type>country</type>"
               "</address_component></result></GeocodeResponse>";
    };
    const char* street = "<address_component><short_name>5</short_name><type>street_number</type></address_component>";
    const char* city =
        "<address_component><short_name>Lyon</short_name><type>locality</type><type>political</type></"
        "address_component>";
    // The country type comes second here, after political, so a lookup that looked at the first
    // type alone would miss it.
    const char* france =
        "<address_component><long_name>France</long_name><short_name>FR</short_name>"
        "<type>political</type><type>country</type></address_component>";
    // An empty expected code means no country was found. A status other than OK discards even a
    // complete France component, and a short name with a semicolon and a line feed is refused
    // outright, not trimmed to something usable.
    const std::pair<std::string, std::string> cases[] = {
        {answer("OK", (std::string(street) + city + france).c_str()), "FR"},  // after other components
        {answer("OK", france), "FR"},
        {answer("ZERO_RESULTS", france), ""},
        {answer("OK", (std::string(street) + city).c_str()), ""},  // no country in the first result
        {answer("OK", "<address_component><short_name>F;R\n</short_name><type>country</type></address_component>"), ""},
        {"<GeocodeResponse><status>OK</status><result>", ""},  // not well-formed
        {"garbage \x01\x02", ""},
        {"", ""},
    };
    for (const auto& [xml, code] : cases) EXPECT_EQ(GetCountryPlayer::CountryFromGeocoding(xml), code) << xml;
}

TEST(CountryLookup, TheAddressCarriesThePositionAndAnEscapedKey) {
    // Coordinates are written with six decimals, and an empty key leaves out the key parameter
    // altogether.
    EXPECT_EQ(GetCountryPlayer::GeocodingUrl("https://geo.example/xml", 48.8566, 2.3522, ""),
              "https://geo.example/xml?latlng=48.856600,2.352200&sensor=true");
    // Unescaped, the ampersand in the key would end its value and begin another parameter.
    EXPECT_EQ(GetCountryPlayer::GeocodingUrl("https://geo.example/xml", -33.9, -70.25, "a b&c"),
              "https://geo.example/xml?latlng=-33.900000,-70.250000&sensor=true&key=a%20b%26c");
    // The limits themselves are valid, as -90,180 shows, while latitude 91 is not. Trailing text
    // such as the x after 2.35 spoils the whole position, and so does nan, which C number parsing
    // would accept.
    const std::pair<const char*, bool> positions[] = {
        {"48.85,2.35", true},   {"-90,180", true}, {"91,0", false},  {"48.85", false},
        {"48.85,2.35x", false}, {"a,b", false},    {"nan,1", false}, {"", false}};
    for (auto [text, valid] : positions) EXPECT_EQ(engine::LocationService::Parse(text).has_value(), valid) << text;
}

// A page of its own for the list builder: a loading text and a template of rows.
class ScoreListPageTest : public GameStateTest {
protected:
    // Builds the tree Page > ListTemp > Content > Item, with Name, Score, Index and Avatar below
    // Item. The names matter: Rows finds Content and the text cells by them.
    ScoreListPageTest() {
        page = engine.CreateGameObject("Page");
        view.parentList = engine.CreateGameObject("ParentList", page);
        view.panelLoading = engine.CreateGameObject("Loading", page);
        auto* loading = view.panelLoading->AddComponent<TextLoading>();
        loading->textLoading = view.panelLoading->AddComponent<engine::Text>();
        engine::GameObject* temp = engine.CreateGameObject("ListTemp", page);
        engine::GameObject* content = engine.CreateGameObject("Content", temp);
        engine::GameObject* item = engine.CreateGameObject("Item", content);
        item->AddComponent<engine::Image>();
        for (const char* child : {"Name", "Score", "Index"})
            engine.CreateGameObject(child, item)->AddComponent<engine::Text>();
        engine.CreateGameObject("Avatar", item)->AddComponent<engine::Image>();
        temp->SetActive(false);
        view.listTemp = temp;
        view.pointList = {0.0f, -40.0f, 0.0f};
    }

    // Returns the cells in child order as index, name, score. A list must have been built first,
    // since the panel and its Content are used without a null check.
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        engine::GameObject* content = Modules::GetChildGameObject(view.panelTop.get(), "Content");
        for (engine::Transform* row : content->transform().children()) {
            // Children of Content that are switched off are not part of the visible list, so they
            // are left out.
            if (!row->gameObject().activeSelf()) continue;
            std::vector<std::string> cells;
            for (const char* child : {"Index", "Name", "Score"})
                cells.push_back(
                    Modules::GetChildGameObject(&row->gameObject(), child)->GetComponent<engine::Text>()->text);
            rows.push_back(cells);
        }
        return rows;
    }

    engine::GameObject* page = nullptr;
    ScoreListView view;
};

TEST_F(ScoreListPageTest, AnAnswerBecomesRankedRowsUnderTheParent) {
    std::vector<std::pair<std::string, int>> requested;
    const int rows = BuildScoreList(view, "Ann;http://a/1.png;900\n\nBo;Null;800\nCy;Null;700\n",
                                    [&](const std::string& url, int slot, engine::Image* avatar) {
                                        // A failed ASSERT returns from the lambda alone, so a
                                        // missing image also leaves its request out of the list
                                        // compared below.
                                        ASSERT_NE(avatar, nullptr);
                                        requested.emplace_back(url, slot);
                                    });
    EXPECT_EQ(rows, 3);
    using R = std::vector<std::vector<std::string>>;
    EXPECT_EQ(Rows(), (R{{"1", "Ann", "900"}, {"3", "Bo", "800"}, {"4", "Cy", "700"}}));
    // The word "Null" is handed to the callback like an address; telling the two apart is left to
    // the callback.
    EXPECT_EQ(requested, (std::vector<std::pair<std::string, int>>{{"http://a/1.png", 0}, {"Null", 1}, {"Null", 2}}));
    EXPECT_EQ(view.listAvatar.size(), 3u);
    EXPECT_EQ(view.panelTop->transform().parent(), &view.parentList->transform());
    EXPECT_EQ(view.panelTop->transform().localPosition, view.pointList);
    EXPECT_FALSE(view.panelLoading->activeSelf());
    // Odd line indexes take the list's second colour: "Cy" is on line 3.
    engine::GameObject* content = Modules::GetChildGameObject(view.panelTop.get(), "Content");
    const auto& children = content->transform().children();
    EXPECT_EQ(children[2]->gameObject().GetComponent<engine::Image>()->color, Modules::colorListLine);
    EXPECT_NE(children[1]->gameObject().GetComponent<engine::Image>()->color, Modules::colorListLine);

    // A newer answer replaces the panel; no data brings the loading text back, or leaves all
    // as it is for the lists that keep theirs.
    engine::GameObject* first = view.panelTop.get();
    BuildScoreList(view, "Dee;Null;1000", nullptr);
    Frame();
    EXPECT_NE(view.panelTop.get(), first);
    EXPECT_EQ(Rows(), (R{{"1", "Dee", "1000"}}));
    BuildScoreList(view, "null", nullptr);
    EXPECT_TRUE(view.panelLoading->activeSelf());
    view.panelLoading->SetActive(false);
    // With this flag off, an empty answer must leave the loading text hidden; the "null" answer
    // above, with the flag still at its starting value, showed it.
    view.loadingOnNoData = false;
    BuildScoreList(view, "", nullptr);
    EXPECT_FALSE(view.panelLoading->activeSelf());
    EXPECT_EQ(Rows(), (R{{"1", "Dee", "1000"}}));
}

// Answers a list is not rebuilt for, or is rebuilt only in part: what the server never sends
// must neither empty a list shown nor make thousands of rows.
TEST_F(ScoreListPageTest, AnAnswerWithNothingToShowKeepsTheListAndALongOneIsCutAtTheLimit) {
    ASSERT_EQ(BuildScoreList(view, "Ann;Null;900\nBo;Null;800", nullptr), 2);
    engine::GameObject* shown = view.panelTop.get();
    using R = std::vector<std::vector<std::string>>;
    // These bodies do have lines, but none with the three fields an entry needs.
    for (const char* nothing : {"garbage without fields", "\n\n\n", "a;b\nc\n", "<html>502 Bad Gateway</html>"}) {
        // Hidden again in each round, so the last check proves that this answer brought the text
        // back, not an earlier one.
        view.panelLoading->SetActive(false);
        EXPECT_EQ(BuildScoreList(view, nothing, nullptr), 0) << nothing;
        EXPECT_EQ(view.panelTop.get(), shown) << nothing;
        EXPECT_EQ(Rows(), (R{{"1", "Ann", "900"}, {"2", "Bo", "800"}})) << nothing;
        EXPECT_TRUE(view.panelLoading->activeSelf()) << nothing;
    }
    std::string thousand;
    // Line i reads "Pi;Null;5000-i", so the thirtieth and last row kept is P29 with 5000 - 29 =
    // 4971.
    for (int i = 0; i < 1000; ++i) thousand += "P" + std::to_string(i) + ";Null;" + std::to_string(5000 - i) + "\n";
    int requested = 0;
    EXPECT_EQ(BuildScoreList(view, thousand, [&](const std::string&, int, engine::Image*) { ++requested; }), 30);
    Frame();
    EXPECT_EQ(Rows().size(), 30u);
    EXPECT_EQ(Rows().back(), (std::vector<std::string>{"30", "P29", "4971"}));
    EXPECT_EQ(requested, 30) << "no picture is fetched for a row not shown";
}

TEST_F(ScoreListPageTest, NamesFromTheServerShowOnOneLineCutToTheirLength) {
    // The literal is split after \x01 because a hex escape takes as many hex digits as follow, and
    // B is one. Both control characters turn into spaces in the name shown.
    BuildScoreList(view, "A\x01" "B\x1b[31m;Null;1\n;Null;2\n" + std::string(40, 'W') + ";Null;" + std::string(40, '9'),
                   nullptr);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "A B [31m");
    EXPECT_EQ(rows[1][1], AllLanguages::Now(AllLanguages::topNoName)) << "an empty name is no name";
    // Forty letters become the first 13 and three dots, 16 characters in all; the score text is
    // cut the same way.
    EXPECT_EQ(rows[2][1], std::string(13, 'W') + "...");
    EXPECT_EQ(rows[2][2], std::string(13, '9') + "...");
}
