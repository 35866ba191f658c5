/*
 * Loads the game's tab-separated text table through AllLanguages and checks its rows, its composed
 * texts, the choice of language and the refusal of bad tables. The loaded rows and the settings in
 * Modules are static, so what one test leaves there is seen by the next. For that reason each test
 * loads the game table itself before it reads a row.
 */
#include "engine/core/AssetPaths.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The search resumes behind the last match, so matches don't overlap. The text sought must not be
// empty: the position would then stay where it is and the loop would not end.
size_t Count(const std::string& text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A file that can't be opened gives an empty string, which the loader then refuses as an empty
// table.
std::string GameTable() {
    std::ifstream in(engine::AssetPaths::Resolve("text/texts.tsv"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Keys(const std::string& table) {
    std::vector<std::string> keys;
    std::istringstream lines(table);
    std::string line;
    // The first read drops the header, so only row keys are collected, in the order of the table.
    std::getline(lines, line);
    while (std::getline(lines, line))
        if (!line.empty()) keys.push_back(line.substr(0, line.find('\t')));
    return keys;
}

const char* kHeader = "key\tEN\tRU\tFR\tDE\tES\tPT\tSA\tJP\tKR\tCN\tVN\n";

}  // namespace

TEST(TextTable, GameTableLoadsAndEveryColumnKeepsMarkup) {
    ASSERT_EQ(AllLanguages::LoadFromText(GameTable(), "texts.tsv"), std::nullopt);
    for (const std::string& key : Keys(GameTable())) {
        if (key.find("menuNoteInvite.") == 0) continue;  // only its composed row is kept
        const LangRow* row = AllLanguages::Find(key);
        ASSERT_NE(row, nullptr) << key;
        const std::string& english = (*row)[0];
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const std::string& entry = (*row)[lang];
            SCOPED_TRACE(key + " column " + std::to_string(lang));
            EXPECT_FALSE(entry.empty());
            // English is the measure for each translation: marks may move within a sentence, but
            // their number must agree, or a colour would stay open or a line break go missing.
            for (std::string_view mark : {"<color=", "</color>", "\n", "{game}"})
                EXPECT_EQ(Count(entry, mark), Count(english, mark)) << "'" << mark << "' in: " << entry;
        }
    }
    for (const std::string& entry : AllLanguages::playWinXTimes) EXPECT_EQ(Count(entry, "?"), 1u) << entry;
    EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
    EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10u);
    EXPECT_EQ(AllLanguages::shopPackage.size(), 3u);
    EXPECT_EQ(AllLanguages::otherNameItemBonus.size(), 5u);
    EXPECT_EQ(AllLanguages::listLangShort[6], "SA");
    // Ten characters reach up to and including the break after the name, so the loaded text must
    // hold a real line break there.
    EXPECT_EQ(AllLanguages::heroInfoHero[0][0].substr(0, 10), "Name: Max\n");
}

TEST(TextTable, ComposedRowsTakeTheTitleAndTheInviteReward) {
    Modules::coinBonusInvite = 450;
    ASSERT_EQ(AllLanguages::LoadFromText(GameTable(), "texts.tsv"), std::nullopt);
    // Changed after the load and before the row is read: the text still says 450, so the amount is
    // written in when the table loads.
    Modules::coinBonusInvite = 300;
    EXPECT_EQ(AllLanguages::menuNoteInvite[0],
              "Send out invitations to your friends <color=green>(450 coins/ friend)</color>. The more friends you "
              "invite, the more coins you will get.");
    for (const std::string& entry : AllLanguages::menuNoteInvite) EXPECT_NE(entry.find("450"), std::string::npos);
    EXPECT_EQ(AllLanguages::menuInforEnd[3], "points, in Zorbavel, what about you?");
    EXPECT_EQ(AllLanguages::menuInforStart[10], "Toi dat duoc");
}

// The texts read the language chosen in the settings, and a stored index out of range shows a
// language the table has rather than reading past its columns.
TEST(TextTable, TextsShowTheLanguageChosenInTheSettings) {
    ASSERT_EQ(AllLanguages::LoadFromText(GameTable(), "texts.tsv"), std::nullopt);
    struct Case { int chosen; int shown; };
    for (Case c : {Case{2, 2}, Case{0, 0}, Case{kLanguageCount - 1, kLanguageCount - 1}, Case{-4, 0},
                   Case{kLanguageCount + 3, kLanguageCount - 1}}) {
        Modules::indexLanguage = c.chosen;
        EXPECT_EQ(AllLanguages::CurrentIndex(), c.shown) << c.chosen;
        // Compares addresses, so two languages that share the same wording can't pass for each
        // other.
        EXPECT_EQ(&AllLanguages::Now(AllLanguages::playCoins), &AllLanguages::playCoins[static_cast<std::size_t>(c.shown)]);
    }
    // The index is shared state; tests that run later would otherwise read another column.
    Modules::indexLanguage = 0;
}

TEST(TextTable, BadTablesAreRefusedWithTheRowNamedAndTheOldTableKept) {
    ASSERT_EQ(AllLanguages::LoadFromText(GameTable(), "texts.tsv"), std::nullopt);
    const std::string good = GameTable();
    // The length runs from one line break to the next, so the row keeps its own ending. In
    // "h\nab\n" the breaks are at 1 and 4, and substr(2, 3) gives "ab\n".
    const std::string firstRow = good.substr(good.find('\n') + 1, good.find('\n', good.find('\n') + 1) - good.find('\n'));
    struct Case {
        std::string table;
        std::string message;
    };
    // The appended rows rely on the good table ending in a line break. The last case has a valid
    // header, so it gets past that check and fails for its missing rows.
    const Case cases[] = {
        {"", "empty"},
        {"key\tEN\tRU\n", "header"},
        {good + "menuExtra\tone\ttwo\n", "row 'menuExtra' has 2 entries, needs 11"},
        {good + "menuExtra\ta\tb\tc\td\te\tf\tg\th\ti\tj\t\n", "row 'menuExtra' has an empty VN entry"},
        {good + firstRow, "appears twice"},
        {good + "menuExtra\ta\tb\tc\td\te\tf\tg\th\ti\tj\tk\n", "unknown row 'menuExtra'"},
        {std::string(kHeader) + "listLanguage\ta\tb\tc\td\te\tf\tg\th\ti\tj\tk\n", "is missing"},
    };
    for (const Case& c : cases) {
        auto error = AllLanguages::LoadFromText(c.table, "bad.tsv");
        ASSERT_TRUE(error.has_value()) << c.message;
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
        EXPECT_EQ(error->rfind("bad.tsv", 0), 0u) << *error;
    }
    // Read after seven refused loads: a refusal must leave the rows of the last good load in
    // place.
    EXPECT_EQ(AllLanguages::menuTapToPlay[0], "Tap to play");
}
