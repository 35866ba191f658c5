// The ledger of stored values: every row survives a second launch on a real store, today's saves
// read back under today's keys, and stocks change only as additions the store checks.
#include "GameStateFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/core/GameEvents.h"
#include "game/economy/Ledger.h"
#include "game/economy/ShopPurchase.h"
#include "game/localisation/AllLanguages.h"
#include "tests/FaultyVfs.h"
#include "tests/TempFolder.h"

#include <algorithm>
#include <functional>
#include <set>
#include <variant>

namespace {

namespace fs = std::filesystem;

// A row's value, copied out of its field.
using Value = std::variant<int, float, std::string, StringList, std::vector<int>, engine::LocalDateTime>;

Value ValueOf(const Ledger::Field& held) {
    return std::visit(
        [](const auto& field) -> Value {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<int*>>) {
                std::vector<int> counts;
                for (int* count : field) counts.push_back(*count);
                return counts;
            } else {
                return *field;
            }
        },
        held);
}

// A value no row holds by default, different for each row (`n`), and one its form writes
// back exactly.
void SetSample(const Ledger::Row& row, int n) {
    switch (row.form) {
        case Ledger::Form::count:
        case Ledger::Form::plainCount:
        case Ledger::Form::launches: *std::get<int*>(row.held) = 2 + n % 5; return;  // under every cap
        case Ledger::Form::text: *std::get<std::string*>(row.held) = "v" + std::to_string(n); return;
        case Ledger::Form::onlineName: *std::get<std::string*>(row.held) = "Name" + std::to_string(n); return;
        case Ledger::Form::list: *std::get<StringList*>(row.held) = {"001", std::to_string(100 + n)}; return;
        case Ledger::Form::point: *std::get<float*>(row.held) = -0.5f - static_cast<float>(n); return;
        case Ledger::Form::bestScore: *std::get<float*>(row.held) = 1000.0f + static_cast<float>(n); return;
        case Ledger::Form::language: *std::get<int*>(row.held) = 7; return;
        case Ledger::Form::dateStamp:
            *std::get<engine::LocalDateTime*>(row.held) = {2025, 1 + n % 12, 1 + n % 28, n % 24, n % 60, 59 - n % 60};
            return;
        case Ledger::Form::counts: {
            int k = n;
            for (int* count : std::get<std::vector<int*>>(row.held)) *count = ++k;
            return;
        }
    }
}

// Every key today's saves hold, as the game has always written them.
const std::set<std::string_view> kTodaysKeys = {
    "SaveCoin",
    "SaveKey",
    "SaveSkis",
    "SaveHeadStart",
    "SaveScoreBooster",
    "SaveScore",
    "SaveBodyHero",
    "SaveSkisHero",
    "SaveLevelRocket",
    "SaveLevelPower",
    "SaveLevelMagnet",
    "SaveLevelXPoint",
    "SaveLevelCable",
    "SaveLevelSkis",
    "SaveHeroUnlock",
    "SaveSkisUnlock",
    "SaveBonusFacebook",
    "SaveSetVolumeBG",
    "SaveSetVolumeAT",
    "SaveReducedEffect",
    "SaveSkyEffect",
    "SaveSensitivity",
    "SaveCountryEnemy",
    "SaveCurvedWorld",
    "SaveSetLanguage",
    "SaveCheckLanguage",
    "SaveRateGame",
    "SaveCheckInviteFB",
    "SaveIndexTypeTerrain",
    "SaveIndexRunTerrain",
    "SavePointRunTerrain",
    "SavePointHeroTerrain",
    "SaveCodeRunTerrain",
    "SaveGameGuide",
    "SaveDataMissions",
    "SaveDataChallenge",
    "SaveDataMissionsOld",
    "SaveDataChallengeOld",
    "NetworkNamePlay",
    "NetworkNameRoom",
    "SaveBonusWinFirst",
    "SaveTotalUseGame",
    "CodeCountry",
    "SaveOldDay",
    "SaveVersionCode",
    "GetSkis",  // six plain numbers each, "GetSkisYear" to "GetSkisSecond"
    "GetKey",
};

}  // namespace

// Launches on a store file, with a fixed clock, device and language.
class LedgerTest : public GameStateTest {
protected:
    LedgerTest() {
        engine::Clock::Install(&clock);
        engine::DeviceId::SetCurrent("c0ffee42aa");
        engine::DeviceLanguage::Override("English");
        Launch();
    }
    ~LedgerTest() override {
        engine::PreferenceStore::SetCurrent(store.get());
        disk.reset();
        engine::Clock::Install(nullptr);
        engine::DeviceId::SetCurrent(engine::DeviceId::kUnavailable);
        engine::DeviceLanguage::Override("");
        SaveLoadData::khoaBiMat = GameSettings().initialCipherKey;
    }
    // The next launch: the file opened again and the game state read from it by `read`.
    void Launch(void (*read)() = &Modules::LoadDataSave) {
        engine::PreferenceStore::SetCurrent(store.get());
        disk.reset();
        disk = engine::PreferenceStore::Open(file);
        ASSERT_TRUE(disk && !disk->inMemory());
        engine::PreferenceStore::SetCurrent(disk.get());
        Modules::RestoreInitialValues();
        read();
    }

    engine::ManualClock clock{{2026, 12, 23, 9, 30, 0}};
    TempFolder temp{"zv-ledger"};
    const fs::path file = temp.path() / "preferences.db";
    std::unique_ptr<engine::PreferenceStore> disk;
};

TEST_F(LedgerTest, EveryRowSurvivesASecondLaunchUnderTodaysKey) {
    std::set<std::string_view> keys;
    std::vector<Value> saved;
    int n = 0;
    for (const Ledger::Row& row : Ledger::Rows()) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(keys.insert(row.key).second) << "two rows share a key";
        SetSample(row, n++);
        EXPECT_TRUE(Ledger::SaveRow(row));
        saved.push_back(ValueOf(row.held));  // what the save left: the launch counter counts instead
    }
    EXPECT_EQ(keys, kTodaysKeys);
    // The rows alone: start-up then goes on to act on some of them (a new day renews the goals).
    Launch(&Ledger::Load);
    n = 0;
    for (const Ledger::Row& row : Ledger::Rows()) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(ValueOf(row.held), saved[static_cast<std::size_t>(n++)]);
        if (row.form != Ledger::Form::launches && row.form != Ledger::Form::plainCount &&
            row.form != Ledger::Form::dateStamp) {  // the store's own number, as it always was
            EXPECT_FALSE(SaveLoadData::LoadData(row.key, true).empty()) << "not kept with its enciphered copy";
        }
    }
}

TEST_F(LedgerTest, TodaysSavesReadBackInEachTextForm) {
    struct Case {
        const char* key;
        const char* stored;
        Value expected;
    };
    const Case cases[] = {
        {"SaveLevelMagnet", "4", 4},
        {"SaveHeroUnlock", "001;004", StringList{"001", "004"}},
        {"SavePointRunTerrain", "-1235", -1.235f},
        {"SaveBonusWinFirst", "1;2;3", std::vector<int>{1, 2, 3}},
        {"SaveSetLanguage", "JP", 7},
        {"NetworkNamePlay", "Ace", std::string("Ace")},
        {"SaveScore", "2048", 2048.0f},
    };
    for (const Case& c : cases) SaveLoadData::SaveData(c.key, c.stored, true);
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto row = std::find_if(Ledger::Rows().begin(), Ledger::Rows().end(),
                                      [&](const Ledger::Row& r) { return r.key == c.key; });
        ASSERT_NE(row, Ledger::Rows().end());
        EXPECT_EQ(ValueOf(row->held), c.expected);
    }
}

// Two copies of the game on one folder: a spend is checked against what the store holds.
TEST_F(LedgerTest, ASpendIsCheckedAgainstTheStoreSoTwoCopiesCannotSpendTheSameCoins) {
    StockLedger::Grant(Stock::coins, 100, "test");
    ASSERT_EQ(Saved("SaveCoin"), "100");
    // The other copy spent 70 of them meanwhile.
    SaveLoadData::SaveData("SaveCoin", "30", true);
    GameEventReader events(true);
    EXPECT_FALSE(StockLedger::Spend(Stock::coins, 50, "shop"));
    EXPECT_EQ(Saved("SaveCoin"), "30");
    EXPECT_EQ(StockLedger::Held(Stock::coins), 30);  // what the store holds, learnt on the way
    EXPECT_TRUE(events.Take<event::StockChanged>().empty());

    EXPECT_TRUE(StockLedger::Spend(Stock::coins, 20, "shop"));
    EXPECT_EQ(Saved("SaveCoin"), "10");
    const auto changed = events.Take<event::StockChanged>();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].delta, -20);
    EXPECT_EQ(changed[0].source, "shop");

    // Run coins not banked yet count towards what may be spent, and are banked by the spend.
    Modules::totalCoin += 5;  // as a bank that could not reach the store leaves it
    EXPECT_TRUE(StockLedger::Spend(Stock::coins, 15, "shop"));
    EXPECT_EQ(Saved("SaveCoin"), "0");
}

TEST_F(LedgerTest, GrantsStopAtTheCapAndPostWhatWasAdded) {
    GameEventReader events(true);
    EXPECT_EQ(StockLedger::Grant(Stock::headStarts, 20, "goal"), Modules::maxHeadstart - 3);
    EXPECT_EQ(Saved("SaveHeadStart"), std::to_string(Modules::maxHeadstart));
    EXPECT_EQ(StockLedger::Grant(Stock::headStarts, 1, "goal"), 0);
    EXPECT_EQ(StockLedger::Grant(Stock::keys, -4, "goal"), 0);  // a grant never takes
    const auto changed = events.Take<event::StockChanged>();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].kind, Stock::headStarts);
    EXPECT_EQ(changed[0].delta, Modules::maxHeadstart - 3);

    Modules::coinPlayer = 37;
    Modules::BankRun();
    const auto banked = events.Take<event::StockChanged>();
    ASSERT_EQ(banked.size(), 1u);
    EXPECT_EQ(banked[0].delta, 37);
    EXPECT_EQ(banked[0].source, "run");
    Launch();
    EXPECT_EQ(Modules::totalCoin, 37);
}

TEST_F(LedgerTest, AnAdsRewardReachesTheSavedValue) {
    struct Case {
        const char* item;
        Stock stock;
        const char* key;
    };
    const Case cases[] = {{"Skis", Stock::boards, "SaveSkis"}, {"Key", Stock::keys, "SaveKey"}};
    Modules::numberSkisBonus = Modules::numberKeyBonus = IntRange(2, 3);  // always 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        GameEventReader events(true);
        const int before = StockLedger::Held(c.stock);
        Modules::itemBonusViewAds = c.item;
        Modules::RewardKeysSkis();
        EXPECT_EQ(Saved(c.key), std::to_string(before + 2));
        const auto changed = events.Take<event::StockChanged>();
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0].source, "ad");
    }
}

namespace {

// A purchase, and the goods it buys as a count (a stock, a level, or 1 when a code is owned).
struct PurchaseCase {
    const char* name;
    int price;
    std::function<bool()> buy;  // whether it was bought
    std::function<int()> goods;
};

const PurchaseCase kPurchases[] = {
    {"a board", 300, [] { return shop::BuyItem(shop::kItemHoverboard, 300) == ShopRefusal::none; },
     [] { return Modules::totalSkis; }},
    {"a jetpack level", 500, [] { return shop::BuyUpgrade(shop::kUpgradeJetpack, 500) == ShopRefusal::none; },
     [] { return Modules::levelUpgradeRocket; }},
    {"a character", 700,
     [] {
         return Ledger::Buy(700, Ledger::OwnedCode{&Modules::listHeroUnlock, "004"}, "character") ==
                Ledger::Purchase::bought;
     },
     [] { return static_cast<int>(std::ranges::count(Modules::listHeroUnlock, "004")); }},
};

}  // namespace

// A disk that takes only so many bytes more, for every such number up to all a purchase writes:
// the file then holds the coins and the goods both as they were, or both changed, never the coins
// taken without their goods.
TEST_F(LedgerTest, APurchaseReachesTheFileWholeOrNotAtAllWhereverTheDiskStopsTakingWrites) {
    constexpr int kCoins = 1000;
    // The store says in a line each time it goes on in memory.
    engine::Log::Sink logged = engine::Log::SetSink([](std::string_view) {});
    for (const PurchaseCase& c : kPurchases) {
        SCOPED_TRACE(c.name);
        int untouched = 0, whole = 0;
        for (sqlite3_int64 budget = 0; budget <= 48 * 1024; budget += 1024) {
            SCOPED_TRACE(budget);
            disk.reset();
            engine::PreferenceStore::SetCurrent(store.get());
            fs::remove_all(temp.path());
            fs::create_directories(temp.path());
            Launch();
            StockLedger::Grant(Stock::coins, kCoins, "test");
            const int goodsBefore = c.goods();
            {
                FaultyVfs faulty({.writeBudget = budget});
                Launch(&Ledger::Load);
                c.buy();
                engine::PreferenceStore::SetCurrent(store.get());
                disk.reset();
            }
            Launch(&Ledger::Load);
            const bool coinsKept = Modules::totalCoin == kCoins && c.goods() == goodsBefore;
            const bool bought = Modules::totalCoin == kCoins - c.price && c.goods() == goodsBefore + 1;
            EXPECT_TRUE(coinsKept || bought) << "coins " << Modules::totalCoin << ", goods " << c.goods();
            untouched += coinsKept;
            whole += bought;
        }
        // Otherwise the disk never stopped in the middle of it: nothing was tested.
        EXPECT_GT(untouched, 0);
        EXPECT_GT(whole, 0);
    }
    engine::Log::SetSink(std::move(logged));
}

// Two copies on one folder: each purchase is checked against, and adds to, what the store holds.
TEST_F(LedgerTest, APurchaseAddsToWhatAnotherCopyBoughtAndIsRefusedWholeAtTheCap) {
    StockLedger::Grant(Stock::coins, 5000, "test");
    // The other copy bought a level, a head start and a character meanwhile.
    SaveLoadData::SaveData("SaveLevelRocket", "3", true);
    SaveLoadData::SaveData("SaveHeadStart", std::to_string(Modules::maxHeadstart), true);
    SaveLoadData::SaveData("SaveHeroUnlock", "001;003", true);
    GameEventReader events(true);
    EXPECT_EQ(shop::BuyUpgrade(shop::kUpgradeJetpack, 500), ShopRefusal::none);
    EXPECT_EQ(Saved("SaveLevelRocket"), "4");
    EXPECT_EQ(Modules::levelUpgradeRocket, 4);
    EXPECT_EQ(Ledger::Buy(700, Ledger::OwnedCode{&Modules::listHeroUnlock, "004"}, "character"),
              Ledger::Purchase::bought);
    EXPECT_EQ(Saved("SaveHeroUnlock"), "001;003;004");
    EXPECT_EQ(Saved("SaveCoin"), "3800");
    const auto changed = events.Take<event::StockChanged>();
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].delta, -500);
    EXPECT_EQ(changed[1].delta, -700);
    EXPECT_EQ(changed[1].source, "character");

    struct Refused {
        const char* name;
        std::function<bool()> buy;  // whether it was refused as it should be
    };
    const Refused refused[] = {
        {"the head start over the cap", [] { return shop::BuyItem(shop::kItemHeadStart, 100) == ShopRefusal::maxNumber; }},
        {"a character owned already",
         [] {
             return Ledger::Buy(10, Ledger::OwnedCode{&Modules::listHeroUnlock, "003"}, "character") ==
                    Ledger::Purchase::owned;
         }},
        {"more than the coins", [] { return shop::BuyUpgrade(shop::kUpgradeMagnet, 3801) == ShopRefusal::notEnoughCoin; }},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(r.buy());
        EXPECT_EQ(Saved("SaveCoin"), "3800");
        EXPECT_EQ(StockLedger::Held(Stock::coins), 3800);
        EXPECT_TRUE(events.Take<event::StockChanged>().empty());
    }
    EXPECT_EQ(Saved("SaveHeadStart"), std::to_string(Modules::maxHeadstart));
    EXPECT_EQ(StockLedger::Held(Stock::headStarts), Modules::maxHeadstart);  // learnt from the store
    EXPECT_EQ(Saved("SaveLevelMagnet"), "");
    EXPECT_EQ(Modules::levelUpgradeMagnet, 0);
    EXPECT_EQ(Saved("SaveHeroUnlock"), "001;003;004");
    EXPECT_EQ(StockLedger::Held(Stock::coins), 3800);
}
