// The character page on the real main scene: buying and selecting characters and boards, the
// home scene rebuilt only after a change, the lists, and saved owned lists that do not read
// as the game wrote them.
#include "ButtonPress.h"
#include "MainSceneRunFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/core/StockLedger.h"
#include "game/economy/OwnedCodes.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/ui/ChangeImageClick.h"
#include "game/ui/PageConstructHero.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// The name of the character model the runner wears ("Hero002"), or "" when it wears none.
std::string RunnerModel() {
    GameObject* runner = Modules::mainCharacter.get();
    if (!runner) return "";
    for (engine::Transform* child : runner->transform().children())
        if (child->gameObject().name.starts_with("Hero")) return child->gameObject().name;
    return "";
}

TEST(Catalogueprices, WholeNumbersFromZeroAreKeptAndEverythingElseIsLoggedByName) {
    std::vector<std::string> lines;
    engine::Log::Sink logged = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    struct Case {
        float cost;
        std::optional<int> price;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{0.0f, 0}, Case{5000.0f, 5000}, Case{-1.0f, {}}, Case{2.5f, {}}, Case{nan, {}},
                         Case{inf, {}}, Case{3e9f, {}}}) {
        SCOPED_TRACE(c.cost);
        lines.clear();
        EXPECT_EQ(owned::CheckedPrice(c.cost, "character 009 Test"), c.price);
        if (c.price) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("character 009 Test"), std::string::npos) << lines[0];
        }
    }
    engine::Log::SetSink(std::move(logged));
}

TEST(OwnedCodes, OnlyKnownCodesOnceWithTheDefaultAlwaysOwned) {
    const std::vector<std::string> catalogue{"001", "002", "003"};
    struct Case {
        StringList saved, owned;
    };
    for (const Case& c : {Case{{"001", "002"}, {"001", "002"}}, Case{{"002", "zzz", "002", "003"}, {"001", "002", "003"}},
                          Case{{}, {"001"}}, Case{{"", "", "9999999999"}, {"001"}}, Case{{"003", "001"}, {"003", "001"}}}) {
        SCOPED_TRACE(::testing::PrintToString(c.saved));
        EXPECT_EQ(owned::Clean(c.saved, catalogue, "001"), c.owned);
    }
}

}  // namespace

class CharacterPageTest : public MainSceneRunTest {
protected:
    explicit CharacterPageTest(const std::function<void()>& beforeLoad = {}) : MainSceneRunTest(beforeLoad) {
        Modules::bonusFirst = 1;
    }

    static GameObject* Root() { return Modules::pages.Root(page_name::kConstructHero); }
    static PageConstructHero& Page() { return *Root()->GetComponentInChildren<PageConstructHero>(); }
    static const std::string& Now(const LangRow& row) { return AllLanguages::Now(row); }
    static void HaveCoins(int n) {
        StockLedger::Spend(Stock::coins, StockLedger::Held(Stock::coins), "test");
        StockLedger::Grant(Stock::coins, n, "test");
    }
    void Press(GameObject* root, std::string_view method) {
        engine::Button* button = BoundTo(root, method);
        ASSERT_TRUE(button) << method;
        EXPECT_TRUE(button->Click()) << method;
        Frame();
    }
    // Opens the page with the home screen's HERO button and waits for its list.
    void OpenPage() {
        Press(FindPart<PageMainGame>()->containUIMenu.get(), "ButtonHeroClick");
        ASSERT_TRUE(Modules::pages.Shown(page_name::kConstructHero));
        Advance(0.5f);
    }
    // Shows that entry of the list shown, with a press on it.
    void View(std::string_view prefix, const std::string& code) {
        GameObject* item = Modules::GetChildGameObject(Root(), std::string(prefix) + code);
        ASSERT_TRUE(item) << prefix << code;
        ASSERT_TRUE(item->GetComponent<engine::Button>()->Click());
        Frame();
    }
    std::string Value(const PageConstructHero::Tab& tab) const { return tab.textValue->text; }
};

// A character bought with exactly its price and selected: 0 coins left, saved as owned and in
// use, and the runner of the home scene and of the next run.
TEST_F(CharacterPageTest, ABoughtCharacterIsTheRunnerOfTheHomeSceneAndOfTheNextRun) {
    HaveCoins(5000);
    ASSERT_EQ(RunnerModel(), "Hero001");
    OpenPage();
    PageConstructHero& page = Page();
    View("ItemHero", "002");
    EXPECT_EQ(Value(page.hero), "5000");
    ASSERT_TRUE(page.modelShown());
    EXPECT_EQ(page.modelShown()->name, "Hero002");
    Press(Root(), "ButtonCoinHeroClick");
    EXPECT_EQ(StockLedger::Held(Stock::coins), 0);
    EXPECT_EQ(Saved("SaveCoin"), "0");
    EXPECT_EQ(Saved("SaveHeroUnlock"), "001;002");
    EXPECT_EQ(Saved("SaveBodyHero"), "002");
    EXPECT_EQ(Value(page.hero), Now(AllLanguages::heroSelected));

    Press(Root(), "ButtonGoHomeClick");
    Frame();
    EXPECT_TRUE(Modules::pages.Shown(page_name::kHome));
    EXPECT_EQ(RunnerModel(), "Hero002");
    EXPECT_EQ(OnMainCharacter<HeroController>()->idHero, "002");
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(RunnerModel(), "Hero002");
}

// A board selected and the page left with its play button: the run starts at once, on a home
// scene rebuilt with the board the runner now rides.
// Another copy of the game on the same folder bought a character meanwhile: buying one here adds
// to what the store holds rather than writing this copy's list over it.
TEST_F(CharacterPageTest, ACharacterBoughtKeepsTheOneAnotherCopyBoughtMeanwhile) {
    HaveCoins(5000);
    OpenPage();
    SaveLoadData::SaveData("SaveHeroUnlock", "001;003", true);
    View("ItemHero", "002");
    Press(Root(), "ButtonCoinHeroClick");
    EXPECT_EQ(Saved("SaveCoin"), "0");
    EXPECT_EQ(Saved("SaveHeroUnlock"), "001;003;002");
    EXPECT_EQ(Saved("SaveBodyHero"), "002");
}

TEST_F(CharacterPageTest, ABoardSelectedRebuildsTheSceneAndPlayStartsTheRun) {
    HaveCoins(5000);
    OpenPage();
    Press(Root(), "ButtonBuySkisClick");
    Advance(0.3f);
    View("ItemSkis", "002");
    Press(Root(), "ButtonCoinSkisClick");
    EXPECT_EQ(Saved("SaveSkisUnlock"), "001;002");
    EXPECT_EQ(Saved("SaveSkisHero"), "002");
    Press(Root(), "ButtonPlayClick");
    auto* hero = OnMainCharacter<HeroController>();
    ASSERT_TRUE(hero->mySkis);
    EXPECT_EQ(hero->mySkis->GetComponent<SkisController>()->idSkis, "002");
    for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Frame();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// Looking at other characters and boards, and leaving by the home button or the back key,
// keeps the home scene as it was: the same model on the runner, nothing saved.
TEST_F(CharacterPageTest, LeavingWithoutAChangeDoesNotRebuildTheHomeScene) {
    HaveCoins(100000);
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey);
        GameObject* model = Modules::GetChildGameObject(Modules::mainCharacter.get(), "Hero001");
        ASSERT_TRUE(model);
        OpenPage();
        View("ItemHero", "004");
        Press(Root(), "ButtonBuySkisClick");
        Advance(0.3f);
        View("ItemSkis", "006");
        if (byBackKey) {
            engine::Input::Current().InjectBack();
            engine::Input::Current().NewFrame();
            Frame();
            engine::Input::Current().NewFrame();
        } else {
            Press(Root(), "ButtonGoHomeClick");
        }
        Frame();
        EXPECT_TRUE(Modules::pages.Shown(page_name::kHome));
        EXPECT_FALSE(Modules::pages.Shown(page_name::kConstructHero));
        EXPECT_EQ(Modules::GetChildGameObject(Modules::mainCharacter.get(), "Hero001"), model) << "rebuilt";
        EXPECT_TRUE(model->activeSelf());
        EXPECT_EQ(Modules::listHeroUnlock, StringList{"001"});
        EXPECT_EQ(Saved("SaveHeroUnlock"), "") << "saved without a change";
        EXPECT_EQ(Saved("SaveBodyHero"), "");
        EXPECT_EQ(StockLedger::Held(Stock::coins), 100000);
    }
}

// Too few coins: the price label says so in red for a second, during which the button does
// nothing; nothing is spent. A price of 0 buys for 0.
TEST_F(CharacterPageTest, TooFewCoinsShowTheErrorForASecondAndAFreeOneIsBoughtForNothing) {
    HaveCoins(4999);
    OpenPage();
    PageConstructHero& page = Page();
    const engine::Color normal = page.hero.textValue->color;
    View("ItemHero", "002");
    Press(Root(), "ButtonCoinHeroClick");
    EXPECT_EQ(Value(page.hero), Now(AllLanguages::heroNotEnough));
    EXPECT_EQ(page.hero.textValue->color, page.colorError);
    HaveCoins(5000);
    Advance(0.9f);
    Press(Root(), "ButtonCoinHeroClick");  // still showing the error: ignored
    EXPECT_EQ(StockLedger::Held(Stock::coins), 5000);
    EXPECT_EQ(Modules::listHeroUnlock, StringList{"001"});
    Advance(0.2f);
    EXPECT_EQ(Value(page.hero), "5000");
    EXPECT_EQ(page.hero.textValue->color, normal);

    HaveCoins(0);
    page.hero.entries[2].price = 0;
    View("ItemHero", "003");
    EXPECT_EQ(Value(page.hero), "0");
    Press(Root(), "ButtonCoinHeroClick");
    EXPECT_EQ(Saved("SaveHeroUnlock"), "001;003");
    EXPECT_EQ(Saved("SaveBodyHero"), "003");
    EXPECT_EQ(StockLedger::Held(Stock::coins), 0);
}

// The boards tab shows the character last looked at, owned or not, riding the board.
TEST_F(CharacterPageTest, TheBoardsTabShowsTheCharacterLastViewedOnTheBoard) {
    OpenPage();
    PageConstructHero& page = Page();
    View("ItemHero", "005");
    Press(Root(), "ButtonBuySkisClick");
    EXPECT_FALSE(page.heroTabShown());
    ASSERT_TRUE(page.modelShown());
    EXPECT_EQ(page.modelShown()->name, "Hero005");
    ASSERT_TRUE(page.boardShown());
    EXPECT_EQ(page.boardShown()->transform().parent(), &page.modelShown()->transform());
    EXPECT_EQ(page.boardShown()->GetComponent<SkisController>()->idSkis, "001");
    Advance(0.3f);
    View("ItemSkis", "007");
    EXPECT_EQ(page.modelShown()->name, "Hero005");
    EXPECT_EQ(page.boardShown()->GetComponent<SkisController>()->idSkis, "007");
    EXPECT_EQ(page.skis.textNote->text, Now(AllLanguages::heroInfoHoverboard[6]));
}

// The list grows by one entry each fixed step and, once whole, is scrolled to the position
// stored for the entry in use; the entry in use has the chosen look.
// The trophy button opens the results page; a character bought first is the one the home
// scene shows when the player goes home from there.
TEST_F(CharacterPageTest, TheTrophyButtonOpensTheResultsPageAndKeepsTheChoice) {
    HaveCoins(5000);
    OpenPage();
    PageConstructHero& page = Page();
    View("ItemHero", "002");
    Press(Root(), "ButtonCoinHeroClick");
    Press(Root(), "ButtonRankClick");
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
    EXPECT_FALSE(page.modelShown()) << "the page's turning model stays behind";
    Press(Modules::pages.Root(page_name::kAchievement), "ButtonGoHomeClick");
    Frame();
    EXPECT_TRUE(Modules::pages.Shown(page_name::kHome));
    EXPECT_EQ(RunnerModel(), "Hero002");
}

class CharacterListTest : public CharacterPageTest {
protected:
    CharacterListTest()
        : CharacterPageTest([] {
              SaveLoadData::SaveData("SaveHeroUnlock", "001;006", true);
              SaveLoadData::SaveData("SaveBodyHero", "006", true);
          }) {}
};

TEST_F(CharacterListTest, TheListIsBuiltOneEntryPerFixedStepAndScrolledToTheEntryInUse) {
    Press(FindPart<PageMainGame>()->containUIMenu.get(), "ButtonHeroClick");
    PageConstructHero& page = Page();
    auto entries = [&] {
        int n = 0;
        for (engine::Transform* child : page.hero.content->transform().children()) n += child->gameObject().activeSelf();
        return n;
    };
    const int total = static_cast<int>(page.hero.entries.size());
    ASSERT_EQ(total, 7);
    int seen = entries();
    EXPECT_LE(seen, 2);
    while (seen < total) {
        Frame(engine::Time::fixedDeltaTime());
        const int now = entries();
        ASSERT_LE(now - seen, 1) << "more than one entry in one fixed step";
        seen = now;
    }
    Frame(engine::Time::fixedDeltaTime());
    const float x = page.hero.content->GetComponent<engine::RectTransform>()->anchoredPosition.x;
    EXPECT_EQ(x, page.hero.valueScroll[5]);
    EXPECT_LT(x, 0.0f);
    auto* chosen = Modules::GetChildGameObject(Root(), "ItemHero006")->GetComponent<ChangeImageClick>();
    EXPECT_TRUE(chosen->front());
    EXPECT_FALSE(Modules::GetChildGameObject(Root(), "ItemHero001")->GetComponent<ChangeImageClick>()->front());
    EXPECT_EQ(page.hero.textValue->text, Now(AllLanguages::heroSelected));
}

// Saved owned lists that name codes the game does not have, repeat codes or are damaged load
// as the owned ones that exist, the default always among them; a selection not owned falls
// back to the default. The runner of the home scene is what was loaded.
struct SavedLists {
    const char* heroes;   // null: the enciphered copy is damaged
    const char* boards;
    const char* heroInUse;
    StringList ownedHeroes, ownedBoards;
    std::string runner;
};

void PrintTo(const SavedLists& c, std::ostream* os) {
    *os << "characters \"" << (c.heroes ? c.heroes : "(damaged)") << "\", boards \"" << c.boards << "\"";
}

class BadSavedListsTest : public MainSceneRunTest, public ::testing::WithParamInterface<SavedLists> {
protected:
    BadSavedListsTest()
        : MainSceneRunTest([] {
              logged = engine::Log::SetSink([](std::string_view line) { lines.emplace_back(line); });
              const SavedLists& c = GetParam();
              SaveLoadData::SaveData("SaveHeroUnlock", c.heroes ? c.heroes : "001;004", true);
              if (!c.heroes) engine::PreferenceStore::Current()->SetString("SaveHeroUnlock", "001;005");
              SaveLoadData::SaveData("SaveSkisUnlock", c.boards, true);
              SaveLoadData::SaveData("SaveBodyHero", c.heroInUse, true);
          }) {}
    ~BadSavedListsTest() override {
        engine::Log::SetSink(std::move(logged));
        lines.clear();
    }
    static inline std::vector<std::string> lines;
    static inline engine::Log::Sink logged;
};

TEST_P(BadSavedListsTest, LoadAsTheOwnedOnesThatExist) {
    const SavedLists& c = GetParam();
    EXPECT_EQ(Modules::listHeroUnlock, c.ownedHeroes);
    EXPECT_EQ(Modules::listSkisUnlock, c.ownedBoards);
    EXPECT_EQ(RunnerModel(), c.runner);
    bool named = false;
    for (const std::string& line : lines) named = named || line.find("owned") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(
    CharacterPage, BadSavedListsTest,
    ::testing::Values(SavedLists{"004;zzz;004;004", "003;003;077", "004", {"001", "004"}, {"001", "003"}, "Hero004"},
                      SavedLists{nullptr, "", "005", {"001"}, {"001"}, "Hero001"},
                      SavedLists{";;;", "002;001", "002", {"001"}, {"002", "001"}, "Hero001"}));
