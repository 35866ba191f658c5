// The mystery box: what a roll picks and pays (a table of cases), and its page on the real main
// scene after a run and after a chest bought in a shop.
#include "ButtonPress.h"
#include "MainSceneRunFixture.h"
#include "PrizeSeed.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/core/GameEvents.h"
#include "game/core/StockLedger.h"
#include "game/economy/MysteryBoxPrize.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierInformation.h"
#include "game/ui/PageOpenMysteryBox.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

TEST(MysteryBoxPrize, CoinsAreAtLeastAHundredInHundredsWithHalvesToTheEvenOne) {
    struct Case {
        int rolled, paid;
    };
    for (const Case c : {Case{0, 100}, Case{30, 100}, Case{-20, 100}, Case{100, 100}, Case{149, 100}, Case{150, 200},
                         Case{250, 200}, Case{350, 400}, Case{1150, 1200}, Case{1249, 1200}, Case{1250, 1200},
                         Case{1251, 1300}, Case{1350, 1400}, Case{2500, 2500}, Case{2550, 2600}}) {
        SCOPED_TRACE(c.rolled);
        EXPECT_EQ(mystery_box::PaidAmount(Stock::coins, c.rolled), c.paid);
    }
    // The others pay what was rolled, none below nothing.
    EXPECT_EQ(mystery_box::PaidAmount(Stock::keys, 1250), 1250);
    EXPECT_EQ(mystery_box::PaidAmount(Stock::headStarts, 3), 3);
    EXPECT_EQ(mystery_box::PaidAmount(Stock::boards, -2), 0);
}

TEST(MysteryBoxPrize, AHundredRollsPickFortyTwentyFifteenFifteenAndTen) {
    std::array<int, mystery_box::kPrizeCount> picked{};
    for (int roll = 0; roll < 100; ++roll) ++picked[static_cast<std::size_t>(mystery_box::PrizeForRoll(roll))];
    EXPECT_EQ(picked, (std::array<int, 5>{40, 20, 15, 15, 10}));
    struct Edge {
        int roll;
        Stock prize;
    };
    for (const Edge e : {Edge{39, Stock::coins}, Edge{40, Stock::keys}, Edge{59, Stock::keys}, Edge{60, Stock::boards},
                         Edge{74, Stock::boards}, Edge{75, Stock::headStarts}, Edge{89, Stock::headStarts},
                         Edge{90, Stock::scoreBoosters}, Edge{99, Stock::scoreBoosters}})
        EXPECT_EQ(mystery_box::PrizeForRoll(e.roll), e.prize) << e.roll;
    EXPECT_THROW(mystery_box::PrizeForRoll(-1), std::out_of_range);
    EXPECT_THROW(mystery_box::PrizeForRoll(100), std::out_of_range);
}

// Amounts come from the game's one generator: a seed repeats them, both ends can come up, and
// the default range pays nothing.
TEST(MysteryBoxPrize, AmountsAreSeededRoundedAndWithinTheirRange) {
    auto draws = [](std::uint64_t seed) {
        engine::Random::InitState(seed);
        std::vector<int> out;
        for (int i = 0; i < 200; ++i) out.push_back(mystery_box::RollPrize() * 1000 + mystery_box::RollAmount({1.0f, 3.0f}));
        return out;
    };
    const std::vector<int> first = draws(7);
    EXPECT_EQ(first, draws(7));
    EXPECT_NE(first, draws(8));
    std::array<int, 4> amounts{};
    for (int d : first) ++amounts[static_cast<std::size_t>(std::clamp(d % 1000, 0, 3))];
    EXPECT_EQ(amounts[0], 0);
    EXPECT_GT(amounts[1], 0);
    EXPECT_GT(amounts[3], 0);
    EXPECT_EQ(mystery_box::RollAmount({0.0f, 0.0f}), 0);
    EXPECT_EQ(mystery_box::RollAmount({1250.0f, 1250.0f}), 1250);
    const int backwards = mystery_box::RollAmount({5.0f, 2.0f});
    EXPECT_TRUE(backwards >= 2 && backwards <= 5) << backwards;
}

TEST(MysteryBoxPrize, TitlesCountPackagesAndTimesTheOthers) {
    EXPECT_EQ(mystery_box::Title(Stock::coins, 1200, "COIN PACKAGE"), "1200 COIN PACKAGE");
    EXPECT_EQ(mystery_box::Title(Stock::keys, 2, "KEY PACKAGE"), "2 KEY PACKAGE");
    EXPECT_EQ(mystery_box::Title(Stock::boards, 3, "HOVERBOARD"), "3x HOVERBOARD");
    EXPECT_EQ(mystery_box::Title(Stock::scoreBoosters, 1, "SCOREBOOSTER"), "1x SCOREBOOSTER");
}

}  // namespace

class MysteryBoxPageTest : public MainSceneRunTest {
protected:
    MysteryBoxPageTest() {
        logged = engine::Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
        Modules::bonusFirst = 1;
    }
    ~MysteryBoxPageTest() override { engine::Log::SetSink(std::move(logged)); }

    static GameObject* Root(std::string_view name) { return Modules::pages.Root(name); }
    static bool Shown(std::string_view name) { return Modules::pages.Shown(name); }
    static PageOpenMysteryBox& Page() { return *Root(page_name::kOpenBox)->GetComponent<PageOpenMysteryBox>(); }
    static std::string Label(const engine::Ref<engine::Text>& text) {
        return text && text->gameObject().activeInHierarchy() ? text->text : "(hidden)";
    }
    static const std::string& Now(const LangRow& row) { return AllLanguages::Now(row); }
    static ItemBonusInformation& Prize(Stock kind) {
        return *Page().listItemBonus[static_cast<std::size_t>(kind)]->GetComponent<ItemBonusInformation>();
    }
    static void Have(Stock kind, int n) {
        StockLedger::Spend(kind, StockLedger::Held(kind), "test");
        StockLedger::Grant(kind, n, "test");
    }
    // A run that ends with `boxes` collected and, when `newBest`, a new best; the offer declined.
    void EndARun(int boxes, bool newBest) {
        StartRun();
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        OnMainCharacter<HeroController>()->ColliderWithBarrier(TypeFalling::front);
        for (int frame = 0; frame < 60 * 3 && !Shown(page_name::kSaveMe); ++frame) Frame();
        ASSERT_TRUE(Shown(page_name::kSaveMe));
        Modules::scorePlayer = newBest ? Modules::totalScore + 1000.0f : 0.0f;
        Modules::totalMysteryBox = boxes;
        Root(page_name::kSaveMe)->GetComponent<MessageSaveMe>()->PanelOutsideClick();
        Frame();
    }
    void Tap() {
        engine::Button* tap = BoundTo(Root(page_name::kOpenBox), "TapScene");
        ASSERT_TRUE(tap);
        EXPECT_TRUE(tap->Click());
        Frame();
    }
    void PressBack() {
        engine::Input::Current().InjectBack();
        engine::Input::Current().NewFrame();
        Frame();
        engine::Input::Current().NewFrame();
        Frame();
    }
    std::vector<std::string> PagesSeen() {
        std::vector<std::string> seen;
        for (const auto& page : pageEvents.Take<event::PageOpened>())
            if (seen.empty() || seen.back() != page.page) seen.push_back(page.page);
        return seen;
    }
    std::vector<event::StockChanged> BoxGrants() {
        std::vector<event::StockChanged> grants;
        for (const auto& change : stockEvents.Take<event::StockChanged>())
            if (change.source == "mysteryBox") grants.push_back(change);
        return grants;
    }
    void ExpectNothingLogged() {
        EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
    }

    GameEventReader pageEvents{true}, stockEvents{true};
    std::vector<std::string> lines;
    engine::Log::Sink logged;
};

// Three boxes of a run open one after another, the badge counting what is left before each;
// the prize shows half a second after the tap, is paid through the ledger and saved; after the
// third the page routed after the run's boxes follows.
TEST_F(MysteryBoxPageTest, ThreeBoxesOpenInARowAndThenTheNextPageFollows) {
    EndARun(3, false);
    ASSERT_TRUE(Shown(page_name::kOpenBox));
    PageOpenMysteryBox& page = Page();
    EXPECT_EQ(Modules::nextPageOpenBox, box_return::kAfterRun);
    for (int left = 3; left >= 1; --left) {
        SCOPED_TRACE(left);
        EXPECT_EQ(Label(page.textBox), std::to_string(left));
        EXPECT_EQ(Label(page.textStatus), Now(AllLanguages::otherTapOpen));
        EXPECT_EQ(Label(page.textTitleItem), "(hidden)");
        ASSERT_TRUE(page.mysteryBoxUse);
        const int coins = StockLedger::Held(Stock::coins), keys = StockLedger::Held(Stock::keys);
        Tap();
        Advance(0.4f);
        EXPECT_EQ(Label(page.textTitleItem), "(hidden)") << "the prize showed before its time";
        EXPECT_TRUE(BoxGrants().empty());
        Advance(0.15f);
        ASSERT_TRUE(page.lastPrize());
        const PageOpenMysteryBox::Prize prize = *page.lastPrize();
        const std::vector<event::StockChanged> grants = BoxGrants();
        ASSERT_EQ(grants.size(), 1u);
        EXPECT_EQ(grants[0].kind, prize.kind);
        EXPECT_EQ(grants[0].delta, prize.added);
        EXPECT_GT(prize.added, 0);
        const LangItems& names = AllLanguages::otherNameItemBonus;
        EXPECT_NE(Label(page.textTitleItem).find(Now(names[static_cast<std::size_t>(prize.kind)])), std::string::npos);
        EXPECT_EQ(Label(page.textNoteItem), Now(AllLanguages::otherInfoItemBonus[static_cast<std::size_t>(prize.kind)]));
        EXPECT_EQ(Label(page.textStatus), Now(AllLanguages::otherTapContinue));
        EXPECT_EQ(Modules::totalMysteryBox, left - 1);
        EXPECT_EQ(Label(page.textCoin), std::to_string(StockLedger::Held(Stock::coins)));
        EXPECT_EQ(Label(page.textKey), std::to_string(StockLedger::Held(Stock::keys)));
        if (prize.kind == Stock::coins) {
            EXPECT_EQ(Saved("SaveCoin"), std::to_string(coins + prize.added));
        }
        if (prize.kind == Stock::keys) {
            EXPECT_EQ(Saved("SaveKey"), std::to_string(keys + prize.added));
        }
        Advance(0.5f);
        PagesSeen();
        Tap();
        if (left > 1) {
            EXPECT_TRUE(Shown(page_name::kOpenBox));
        }
    }
    EXPECT_FALSE(Shown(page_name::kOpenBox));
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
    ExpectNothingLogged();
}

// The amount a box pays, rolled at the edges of the rules: coins in hundreds with halves to the
// even hundred and at least 100, head starts up to the cap of 10 whatever the roll.
TEST_F(MysteryBoxPageTest, APrizeIsRoundedOrCappedAsItIsPaid) {
    struct Case {
        Stock kind;
        int owned, rolled, held, title;
        const char* saved;
    };
    const Case cases[] = {
        {Stock::coins, 0, 1250, 1200, 1200, "SaveCoin"},     {Stock::coins, 0, 1350, 1400, 1400, "SaveCoin"},
        {Stock::coins, 0, 30, 100, 100, "SaveCoin"},         {Stock::coins, 0, 1249, 1200, 1200, "SaveCoin"},
        {Stock::headStarts, 9, 3, 10, 3, "SaveHeadStart"},   {Stock::headStarts, 9, 1, 10, 1, "SaveHeadStart"},
        {Stock::scoreBoosters, 6, 2, 7, 2, "SaveScoreBooster"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.kind)) + " " + std::to_string(c.rolled));
        Have(c.kind, c.owned);
        Prize(c.kind).valueItem = {static_cast<float>(c.rolled), static_cast<float>(c.rolled)};
        Modules::totalMysteryBox = 1;
        ASSERT_TRUE(Modules::pages.OpenAfterRun(false, 1));
        NextBoxHolds(c.kind);
        Tap();
        Advance(0.6f);
        EXPECT_EQ(StockLedger::Held(c.kind), c.held);
        EXPECT_EQ(Saved(c.saved), std::to_string(c.held));
        const std::string name = Now(AllLanguages::otherNameItemBonus[static_cast<std::size_t>(c.kind)]);
        EXPECT_EQ(Label(Page().textTitleItem), mystery_box::Title(c.kind, c.title, name));
        Advance(0.5f);
        Tap();
        EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
    }
}

// For a second after the tap that opens a box, taps and the back key do nothing: the prize is
// paid once and the page stays on it; after that a tap goes on.
TEST_F(MysteryBoxPageTest, TapsInTheFirstSecondAfterOpeningDoNothing) {
    EndARun(2, false);
    PageOpenMysteryBox& page = Page();
    Tap();
    const float opened = engine::Time::time();
    while (engine::Time::time() - opened < 0.9f) {
        SCOPED_TRACE(engine::Time::time() - opened);
        Tap();
        PressBack();
        Advance(0.05f);
        EXPECT_TRUE(Shown(page_name::kOpenBox));
    }
    EXPECT_EQ(BoxGrants().size(), 1u);
    EXPECT_EQ(Modules::totalMysteryBox, 1);
    EXPECT_TRUE(page.openDone);
    EXPECT_FALSE(page.mysteryBoxUse) << "a tap in the locked second showed the next box";
    Advance(1.0f - (engine::Time::time() - opened) + 0.02f);
    Tap();
    EXPECT_FALSE(page.openDone);
    EXPECT_TRUE(page.mysteryBoxUse);
    EXPECT_EQ(Label(page.textBox), "1");
}

// A new best with boxes pending: the new-best page, then the boxes (its back press does not
// open one), then the page that follows the run; the back key is the tap on the box page.
TEST_F(MysteryBoxPageTest, ANewBestWithBoxesGoesToTheBoxesAndThenOn) {
    PagesSeen();
    EndARun(1, true);
    ASSERT_TRUE(Shown(page_name::kHighScore));
    PressBack();
    ASSERT_TRUE(Shown(page_name::kOpenBox));
    EXPECT_FALSE(Page().openDone) << "the press that left the new best opened the box too";
    EXPECT_EQ(Modules::nextPageOpenBox, box_return::kAfterRun);
    PressBack();
    Advance(1.1f);
    EXPECT_TRUE(Page().openDone);
    EXPECT_EQ(BoxGrants().size(), 1u);
    PressBack();
    EXPECT_EQ(Modules::pages.ShownPage(), std::string(page_name::kAchievement));
    const std::vector<std::string> seen = PagesSeen();
    const std::vector<std::string> order = {"highScore", "openBox", "achievement"};
    EXPECT_NE(std::search(seen.begin(), seen.end(), order.begin(), order.end()), seen.end())
        << ::testing::PrintToString(seen);
    ExpectNothingLogged();
}

// A chest bought in the shop: the shop sets where the page returns and opens it with no box of
// a run pending; after the prize the shop shows again. With a return nobody knows, the page says
// so and leads on as after a run: the prize is kept.
TEST_F(MysteryBoxPageTest, AChestFromTheShopReturnsToTheShop) {
    struct Case {
        const char* name;
        std::string next;
        std::string_view shown;
        bool logged;
    };
    const Case cases[] = {
        {"an unknown return", "Garbage", page_name::kAchievement, true},
        {"the shop", std::string(box_return::kShop), page_name::kShop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        Modules::totalMysteryBox = 0;
        Modules::nextPageOpenBox = c.next;
        ASSERT_TRUE(Modules::pages.Open(page_name::kOpenBox));
        EXPECT_FALSE(Page().badgeBox->activeSelf()) << "a chest is no box of the run";
        Tap();
        Advance(1.1f);
        EXPECT_EQ(BoxGrants().size(), 1u);
        EXPECT_EQ(Modules::totalMysteryBox, 0);
        Tap();
        EXPECT_EQ(Modules::pages.ShownPage(), std::string(c.shown));
        EXPECT_EQ(!lines.empty(), c.logged) << ::testing::PrintToString(lines);
        Modules::pages.Open(page_name::kHome);
    }
}
