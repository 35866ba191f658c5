// The shop: its prices file, the upgrade prices, the saved levels' check, and the page on the
// real main scene (buying, refusals and their one-second display, the folding rows, the chest,
// the boosters and upgrades a purchase brings to the next run).
#include "ButtonPress.h"
#include "MainSceneRunFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "game/core/StockLedger.h"
#include "game/economy/Ledger.h"
#include "game/economy/ShopPrices.h"
#include "game/economy/ShopPurchase.h"
#include "game/runner/HeroController.h"
#include "game/runner/PanelShowUseItem.h"
#include "game/ui/ButtonDownItem.h"
#include "game/ui/PageOpenMysteryBox.h"
#include "game/ui/PageShopItems.h"
#include "game/ui/UpgradesController.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;

constexpr const char* kGoodPrices = R"({"items": {"hoverboard": 2000, "chestBox": 2500, "headStart": 0,
    "scoreBooster": 3000}, "upgradeMaxCost": 256000, "coinPackages": [1, 2, 3], "keyPackages": [4, 5, 6]})";

TEST(ShopPrices, AGoodFileLoadsAndEachBadEntryIsNamed) {
    ShopPrices prices;
    EXPECT_EQ(ShopPrices::LoadFromText(kGoodPrices, "shop.json", prices), std::nullopt);
    EXPECT_EQ(prices.PriceOf(shop::kItemChestBox), 2500);
    EXPECT_EQ(prices.PriceOf(shop::kItemHeadStart), 0);  // a price of 0 gives it away
    EXPECT_EQ(prices.PriceOf(1), std::nullopt);
    EXPECT_EQ(prices.keyPackages[2], 6);

    struct Case {
        std::string from, to, named;
    };
    const Case cases[] = {
        {"\"chestBox\": 2500", "\"chestBox\": \"25O0\"", "items.chestBox"},
        {"\"headStart\": 0", "\"headStart\": -5", "items.headStart"},
        {"\"scoreBooster\": 3000", "\"scoreBooster\": 30.5", "items.scoreBooster"},
        {"\"hoverboard\": 2000, ", "", "items.hoverboard: missing"},
        {"\"upgradeMaxCost\": 256000", "\"upgradeMaxCost\": 99999999999", "upgradeMaxCost"},
        {"[1, 2, 3]", "[1, 2]", "coinPackages"},
        {"[4, 5, 6]", "[4, 0, 6]", "keyPackages[1]"},
        {"{\"items\"", "[{\"items\"", "the file must hold an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = kGoodPrices;
        text.replace(text.find(c.from), c.from.size(), c.to);
        if (c.from.starts_with("{\"items\"")) text += "]";
        ShopPrices kept = prices;
        const auto error = ShopPrices::LoadFromText(text, "shop.json", kept);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("shop.json: "), std::string::npos) << *error;
        EXPECT_NE(error->find(c.named), std::string::npos) << *error;
        EXPECT_EQ(kept.chestBox, prices.chestBox) << "a bad file changes nothing";
    }
    EXPECT_TRUE(ShopPrices::LoadFromText("{", "shop.json", prices));
    // The game's own file.
    EXPECT_NO_THROW(ShopPrices::Current());
}

TEST(ShopPurchase, UpgradePricesDoubleFromFiveHundredUpToTheMostAndNeverWrap) {
    const int expected[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
    for (int level = 0; level <= 10; ++level) EXPECT_EQ(shop::UpgradePrice(level, 256000), expected[level]) << level;
    EXPECT_EQ(shop::UpgradePrice(3, 3000), 3000);
    EXPECT_EQ(shop::UpgradePrice(40, 1 << 30), 1 << 30);
}

// A saved level outside 0..10 (edited, or damaged) reads as the nearest end, with one line
// naming the entry; the stocks keep what the store holds above their caps.
class SavedLevelsTest : public GameStateTest {
protected:
    SavedLevelsTest() { logged = engine::Log::SetSink([this](std::string_view line) { lines.emplace_back(line); }); }
    ~SavedLevelsTest() override { engine::Log::SetSink(std::move(logged)); }
    std::vector<std::string> lines;
    engine::Log::Sink logged;
};

TEST_F(SavedLevelsTest, ALevelOutsideItsRangeReadsAsTheNearestEndAndIsNamed) {
    struct Case {
        const char* saved;
        int read;
        bool logged;
    };
    for (const Case c : {Case{"57", 10, true}, Case{"-3", 0, true}, Case{"10", 10, false}, Case{"4", 4, false}}) {
        SCOPED_TRACE(c.saved);
        lines.clear();
        SaveLoadData::SaveData("SaveLevelRocket", c.saved, true);
        SaveLoadData::SaveData("SaveHeadStart", "25", true);
        Ledger::Load();
        EXPECT_EQ(Modules::levelUpgradeRocket, c.read);
        EXPECT_EQ(Modules::totalHeadStart, 25);
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u) << ::testing::PrintToString(lines);
        if (c.logged) {
            EXPECT_NE(lines[0].find("SaveLevelRocket"), std::string::npos) << lines[0];
        }
    }
}

class ShopPageTest : public MainSceneRunTest {
protected:
    ShopPageTest() { Modules::bonusFirst = 1; }

    static PageShopItems& Page() {
        return *Modules::pages.Root(page_name::kShop)->GetComponentInChildren<PageShopItems>();
    }
    static GameObject* Row(const char* name) {
        GameObject* found = nullptr;
        VisitTree(*Modules::pages.Root(page_name::kShop), [&](GameObject& o) {
            if (o.name == name && !found) found = &o;
        });
        return found;
    }
    static engine::Text* Line(const char* row) {
        return Modules::GetChildGameObject(Row(row), "TextLine")->GetComponent<engine::Text>();
    }
    static engine::Text* Price(const char* row) {
        return Modules::GetChildGameObject(Row(row), "TextCost")->GetComponent<engine::Text>();
    }
    void Buy(const char* row) {
        engine::Button* button = Modules::GetChildGameObject(Row(row), "ButBuy")->GetComponent<engine::Button>();
        ASSERT_TRUE(button->Click());
        Frame();
    }
    void Unfold(const char* row) {
        ASSERT_TRUE(Modules::GetChildGameObject(Row(row), "ButDown")->GetComponent<engine::Button>()->Click());
    }
    static ButtonDownItem* Fold(const char* row) {
        return Modules::GetChildGameObject(Row(row), "ButDown")->GetComponent<ButtonDownItem>();
    }
    static void SetCoins(int coins) {
        StockLedger::Spend(Stock::coins, StockLedger::Held(Stock::coins), "test");
        StockLedger::Grant(Stock::coins, coins, "test");
    }
    // The shop as a player reaches it: the home screen's shop button.
    void OpenShop() {
        engine::Button* shop = BoundTo(FindPart<PageMainGame>()->containUIMenu.get(), "ButtonShopClick");
        ASSERT_TRUE(shop);
        ASSERT_TRUE(shop->Click());
        Frame();
        ASSERT_EQ(Modules::pages.ShownPage(), std::string(page_name::kShop));
    }
    void ShowUpgrades() {
        ASSERT_TRUE(BoundTo(Modules::pages.Root(page_name::kShop), "ButtonUpgradesClick")->Click());
        Frame();
    }
    static std::string Text(const LangRow& row) { return AllLanguages::Now(row); }
    static const int kScoreBoosterPrice;
};

const int ShopPageTest::kScoreBoosterPrice = *ShopPrices::Current().PriceOf(shop::kItemScoreBooster);

TEST_F(ShopPageTest, BuyingWithExactlyThePriceLeavesNoCoinsAndSavesBoth) {
    const int price = *ShopPrices::Current().PriceOf(shop::kItemHeadStart);
    SetCoins(price);
    const int before = Modules::totalHeadStart;
    OpenShop();
    EXPECT_EQ(Price("RowHeadStart")->text, std::to_string(price));
    Buy("RowHeadStart");
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalHeadStart, before + 1);
    EXPECT_EQ(Saved("SaveCoin"), "0");
    EXPECT_EQ(Saved("SaveHeadStart"), std::to_string(before + 1));
    EXPECT_EQ(Page().textCoin->text, "0");
    EXPECT_EQ(Line("RowHeadStart")->text, Text(AllLanguages::shopTotal) + " " + std::to_string(before + 1));
    // With nothing left the next one is refused, and nothing is spent.
    Buy("RowHeadStart");
    EXPECT_EQ(Line("RowHeadStart")->text, Text(AllLanguages::shopNotEnough));
    EXPECT_EQ(Modules::totalHeadStart, before + 1);
}

// At the cap (7 score boosters, 10 head starts) the next is refused with "Maximum number" in
// red for a second, coins unchanged; with too few coins as well, the coins are what is said.
TEST_F(ShopPageTest, TheEighthScoreBoosterAndTheEleventhHeadStartAreRefused) {
    struct Case {
        const char* row;
        Stock kind;
        int cap;
    };
    OpenShop();
    for (const Case c : {Case{"RowScoreBooster", Stock::scoreBoosters, 7}, Case{"RowHeadStart", Stock::headStarts, 10}}) {
        SCOPED_TRACE(c.row);
        StockLedger::Grant(c.kind, c.cap, "test");
        ASSERT_EQ(StockLedger::Held(c.kind), c.cap);
        SetCoins(100000);
        const engine::Color white = Line(c.row)->color;
        Buy(c.row);
        EXPECT_EQ(Line(c.row)->text, Text(AllLanguages::shopMaxNumber));
        EXPECT_NE(Line(c.row)->color, white);
        EXPECT_EQ(Modules::totalCoin, 100000);
        EXPECT_EQ(StockLedger::Held(c.kind), c.cap);
        Advance(1.05f);
        EXPECT_EQ(Line(c.row)->text, Text(AllLanguages::shopTotal) + " " + std::to_string(c.cap));
        EXPECT_EQ(Line(c.row)->color, white);
        SetCoins(0);
        Buy(c.row);
        EXPECT_EQ(Line(c.row)->text, Text(AllLanguages::shopNotEnough)) << "the coins are checked first";
        Advance(1.05f);
    }
}

// A second press during the display shows the error again, but the restore of the first still
// ends it a second after the first press.
TEST_F(ShopPageTest, TheFirstRestoreEndsTheErrorASecondAfterTheFirstPress) {
    SetCoins(0);
    OpenShop();
    const std::string owned = Line("RowScoreBooster")->text;
    Buy("RowScoreBooster");
    Advance(0.5f);
    Buy("RowScoreBooster");
    EXPECT_EQ(Line("RowScoreBooster")->text, Text(AllLanguages::shopNotEnough));
    Advance(0.45f);
    EXPECT_EQ(Line("RowScoreBooster")->text, Text(AllLanguages::shopNotEnough));
    Advance(0.1f);
    EXPECT_EQ(Line("RowScoreBooster")->text, owned);
    Advance(0.5f);
    EXPECT_EQ(Line("RowScoreBooster")->text, owned);

    // An upgrade row: the bar gives way to the error and comes back with it gone.
    ShowUpgrades();
    GameObject* bar = Modules::GetChildGameObject(Row("RowJetpack"), "ProgressBox");
    Buy("RowJetpack");
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(Line("RowJetpack")->gameObject().activeSelf());
    Advance(0.5f);
    Buy("RowJetpack");
    Advance(0.55f);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FALSE(Line("RowJetpack")->gameObject().activeSelf());
    EXPECT_EQ(Line("RowJetpack")->text, "");
}

TEST_F(ShopPageTest, TheFirstJetpackLevelCostsFiveHundredAndShowsTheNextPriceAndBar) {
    SetCoins(500);
    OpenShop();
    ShowUpgrades();
    auto* row = Row("RowJetpack")->GetComponent<UpgradesController>();
    EXPECT_EQ(Price("RowJetpack")->text, "500");
    EXPECT_FLOAT_EQ(row->progressBox->fillAmount, 0.0f);
    Buy("RowJetpack");
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(Saved("SaveLevelRocket"), "1");
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Price("RowJetpack")->text, "1000");
    EXPECT_FLOAT_EQ(row->progressBox->fillAmount, 0.1f);
    EXPECT_EQ(Page().textCoin->text, "0");
    EXPECT_EQ(Modules::levelUpgradePower, 0) << "the other rows keep their levels";
}

// At the top level "Maximum level" with the coins for it; with fewer, the coins are what is said.
TEST_F(ShopPageTest, AtTheTopLevelTheCoinsAreCheckedFirst) {
    Modules::levelUpgradeMagnet = 10;
    OpenShop();
    ShowUpgrades();
    EXPECT_EQ(Price("RowMagnet")->text, "256000");
    struct Case {
        int coins;
        const LangRow& said;
    };
    for (const Case& c : {Case{256000, AllLanguages::shopMaxLevel}, Case{255999, AllLanguages::shopNotEnough}}) {
        SCOPED_TRACE(c.coins);
        SetCoins(c.coins);
        Buy("RowMagnet");
        EXPECT_EQ(Line("RowMagnet")->text, Text(c.said));
        EXPECT_EQ(Modules::totalCoin, c.coins);
        EXPECT_EQ(Modules::levelUpgradeMagnet, 10);
        Advance(1.05f);
    }
}

// Two unfold buttons pressed quickly: the second row opens and the first, still unfolding,
// folds back; each ends exactly at its height.
TEST_F(ShopPageTest, TwoQuickUnfoldsOpenTheSecondRowAndCloseTheFirst) {
    OpenShop();
    Unfold("RowHoverboard");
    Advance(0.06f);  // a few of the ten steps
    EXPECT_TRUE(Fold("RowHoverboard")->folding());
    Unfold("RowChestBox");
    Advance(0.5f);
    EXPECT_FALSE(Fold("RowHoverboard")->folding());
    EXPECT_FALSE(Fold("RowChestBox")->folding());
    EXPECT_FALSE(Fold("RowHoverboard")->statusOpen());
    EXPECT_TRUE(Fold("RowChestBox")->statusOpen());
    EXPECT_FLOAT_EQ(Row("RowHoverboard")->GetComponent<engine::LayoutElement>()->preferredHeight, 80.0f);
    EXPECT_FLOAT_EQ(Row("RowChestBox")->GetComponent<engine::LayoutElement>()->preferredHeight, 160.0f);
    EXPECT_TRUE(Modules::GetChildGameObject(Row("RowChestBox"), "TextDetails")->activeSelf());
    EXPECT_FALSE(Modules::GetChildGameObject(Row("RowHoverboard"), "TextDetails")->activeSelf());
    // A press on the open row folds it.
    Unfold("RowChestBox");
    Advance(0.5f);
    EXPECT_FLOAT_EQ(Row("RowChestBox")->GetComponent<engine::LayoutElement>()->preferredHeight, 80.0f);
}

// A chest box is paid for and opens at once on the mystery-box page, which returns to the shop.
TEST_F(ShopPageTest, ABoughtChestOpensOnTheBoxPageAndReturnsToTheShop) {
    const int price = *ShopPrices::Current().PriceOf(shop::kItemChestBox);
    SetCoins(price + 7);
    OpenShop();
    Buy("RowChestBox");
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kOpenBox));
    EXPECT_EQ(Modules::nextPageOpenBox, box_return::kShop);
    EXPECT_EQ(Modules::totalMysteryBox, 0) << "the chest is no box of a run";
    EXPECT_EQ(StockLedger::Held(Stock::coins), 7);
    auto* box = Modules::pages.Root(page_name::kOpenBox)->GetComponent<PageOpenMysteryBox>();
    box->TapScene();
    Advance(1.1f);
    ASSERT_TRUE(box->lastPrize());
    box->TapScene();
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kShop));
}

// The coin and key packages are not sold: no button, and a plain line saying so.
TEST_F(ShopPageTest, ThePackagesSayTheyAreNotSoldAndHaveNoButton) {
    OpenShop();
    for (const char* name : {"BuyCoinsPackage0", "BuyCoinsPackage2", "BuyKeysPackage1"}) {
        SCOPED_TRACE(name);
        GameObject* row = Row(name);
        ASSERT_TRUE(row);
        bool pressable = false;
        VisitTree(*row, [&](GameObject& o) {
            if (o.name != "ButDown" && o.GetComponent<engine::Button>()) pressable = true;
        });
        EXPECT_FALSE(pressable);
        const GameObject* badge = Modules::GetChildGameObject(row, "NotOnSale");
        EXPECT_EQ(Modules::GetChildGameObject(const_cast<GameObject*>(badge), "Text")->GetComponent<engine::Text>()->text,
                  Text(AllLanguages::shopNotOnSale));
    }
}

// Boosters bought in the shop are the buttons of the next run, with their counts.
TEST_F(ShopPageTest, BoostersBoughtInTheShopShowAtTheStartOfTheNextRun) {
    StockLedger::Spend(Stock::headStarts, StockLedger::Held(Stock::headStarts), "test");
    SetCoins(*ShopPrices::Current().PriceOf(shop::kItemHeadStart) + 2 * kScoreBoosterPrice);
    OpenShop();
    Buy("RowHeadStart");
    Buy("RowScoreBooster");
    Buy("RowScoreBooster");
    EXPECT_EQ(Modules::totalCoin, 0);
    ASSERT_TRUE(BoundTo(Modules::pages.Root(page_name::kShop), "ButtonPlayClick")->Click());
    for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    GameObject* row = Modules::containButtonBuy.get();
    ASSERT_TRUE(row);
    auto shown = [&](const char* code) -> std::string {
        GameObject* button = Modules::GetChildGameObject(row, code);
        if (!button || !button->activeSelf()) return "hidden";
        return Modules::GetChildGameObject(button, "Number")->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(shown("headStart"), "1");
    EXPECT_EQ(shown("scoreBooster"), "2");
}

// The boosters bought keep the first-run guide's rules: during the guide the score booster does
// nothing and the head start works only at its step; after it each press spends one, and the
// last one closes its button.
TEST_F(ShopPageTest, BoughtBoostersKeepTheGuidesRules) {
    StockLedger::Spend(Stock::headStarts, StockLedger::Held(Stock::headStarts), "test");
    SetCoins(*ShopPrices::Current().PriceOf(shop::kItemHeadStart) + kScoreBoosterPrice);
    OpenShop();
    Buy("RowHeadStart");
    Buy("RowScoreBooster");
    ASSERT_TRUE(BoundTo(Modules::pages.Root(page_name::kShop), "ButtonPlayClick")->Click());
    for (int frame = 0; frame < 60 * 5 && Modules::statusGame != StatusGame::play; ++frame) Frame();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Advance(0.5f);
    GameObject* row = Modules::containButtonBuy.get();
    auto press = [&](const char* code) {
        Modules::GetChildGameObject(row, code)->GetComponent<engine::Button>()->Click();
        Frame();
    };
    Modules::allowUseHoverbike = true;
    Modules::gameGuide = "YES";
    Modules::stepGuide = 4;
    press("headStart");
    press("scoreBooster");
    EXPECT_EQ(Modules::totalHeadStart, 1) << "not before the guide's step";
    EXPECT_EQ(Modules::totalScoreBooster, 1) << "never during the guide";
    Modules::stepGuide = 5;
    press("scoreBooster");
    EXPECT_EQ(Modules::totalScoreBooster, 1);
    press("headStart");
    EXPECT_EQ(Modules::totalHeadStart, 0);
    EXPECT_EQ(Modules::gameGuide, "NO");
    const int multiplier = Modules::xPointPlayer;
    press("scoreBooster");
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(Modules::xPointPlayer, multiplier + 1);
    EXPECT_EQ(Saved("SaveScoreBooster"), "0");
    Advance(1.0f);
    EXPECT_FALSE(Modules::GetChildGameObject(row, "headStart")->activeSelf());
    EXPECT_FALSE(Modules::GetChildGameObject(row, "scoreBooster")->activeSelf());
}

// Two levels of the magnet bought: the next run's magnet lasts 11 to 16 s (5 to 10 and 3 a level),
// where without them it lasts at most 10 s.
TEST_F(ShopPageTest, UpgradesBoughtLengthenTheNextRunsPowerUp) {
    SetCoins(1500);
    OpenShop();
    ShowUpgrades();
    Buy("RowMagnet");
    Buy("RowMagnet");
    EXPECT_EQ(Modules::levelUpgradeMagnet, 2);
    EXPECT_EQ(Modules::totalCoin, 0);
    ASSERT_TRUE(BoundTo(Modules::pages.Root(page_name::kShop), "ButtonGoHomeClick")->Click());
    Frame();
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    HeroController* hero = OnMainCharacter<HeroController>();
    ASSERT_TRUE(hero);
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    Frame();
    PanelShowUseItem* panel = nullptr;
    VisitTree(*Modules::containMesItems, [&](GameObject& o) {
        if (auto* p = o.GetComponent<PanelShowUseItem>(); p && o.activeSelf() && p->codeItemNow == TypeItems::magnet)
            panel = p;
    });
    ASSERT_TRUE(panel);
    const float seconds = static_cast<float>(panel->totalTime) * engine::Time::fixedDeltaTime();
    EXPECT_GE(seconds, 11.0f - 1e-3f);
    EXPECT_LE(seconds, 16.0f + 1e-3f);
}

// The results page leads to the shop; leaving the shop after a finished run rebuilds the home
// screen, and the back key is the shop's home button.
TEST_F(ShopPageTest, TheResultsPageOpensTheShopAndTheBackKeyLeavesIt) {
    ASSERT_TRUE(Modules::pages.Open(page_name::kAchievement));
    Frame();
    ASSERT_TRUE(BoundTo(Modules::pages.Root(page_name::kAchievement), "ButtonShopClick")->Click());
    Frame();
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kShop));
    EXPECT_FALSE(FindPart<PageMainGame>()->containUIMenu->activeSelf()) << "the home buttons would take presses";
    engine::Input::Current().InjectBack();
    engine::Input::Current().NewFrame();
    Frame();
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kHome));
    EXPECT_TRUE(FindPart<PageMainGame>()->containUIMenu->activeSelf());
}

}  // namespace
