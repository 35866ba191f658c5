#include "game/persistence/StockBank.h"

#include "engine/core/Math.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/Modules.h"
#include "game/persistence/SaveLoadData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct StockRow {
    StockBank::Stock stock;
    std::string_view key;       // its protected entry
    std::string_view fallback;  // read when the store has none
    int* held;                  // what this copy holds
    int* banked;                // what the store held when this copy last read or wrote it
    const int* cap;             // the most an addition brings it to; null: none
};

const std::array<StockRow, 5> kStocks = {{
    {StockBank::Stock::coins, "SaveCoin", "0", &Modules::totalCoin, &Modules::bankedCoin, nullptr},
    {StockBank::Stock::keys, "SaveKey", "0", &Modules::totalKey, &Modules::bankedKey, nullptr},
    {StockBank::Stock::boards, "SaveSkis", "5", &Modules::totalSkis, &Modules::bankedSkis, &Modules::maxHoverboard},
    {StockBank::Stock::headStarts, "SaveHeadStart", "3", &Modules::totalHeadStart, &Modules::bankedHeadStart,
     &Modules::maxHeadstart},
    {StockBank::Stock::scoreBoosters, "SaveScoreBooster", "0", &Modules::totalScoreBooster,
     &Modules::bankedScoreBooster, &Modules::maxScorebooster},
}};

constexpr std::string_view kBestScore = "SaveScore";
// In single precision the top of the int range rounds up to 2^31, which could not be written
// back; the largest float below it is the best score kept.
constexpr float kHighestScore = 2147483520.0f;

std::size_t IndexOf(StockBank::Stock stock) {
    return static_cast<std::size_t>(
        std::find_if(kStocks.begin(), kStocks.end(), [&](const StockRow& row) { return row.stock == stock; }) -
        kStocks.begin());
}

int ReadCount(std::string_view key, std::string_view fallback) {
    return Modules::IntParseFast(SaveLoadData::LoadOr(key, fallback));
}

// The best score as it is kept: at most the highest float a score can be written back as.
int ReadBest(std::string_view fallback) {
    return static_cast<int>(std::min(static_cast<float>(ReadCount(kBestScore, fallback)), kHighestScore));
}

// Counts go through single precision on their way out; the value is what reads back.
int StoredForm(std::int64_t count) {
    const auto clamped = static_cast<int>(std::clamp<std::int64_t>(count, 0, INT_MAX));
    return engine::Mathf::RoundToInt(std::min(static_cast<float>(clamped), kHighestScore));
}

// What the store holds after this copy's change since it last read or wrote the stock.
int Banked(const StockRow& row, int stored) {
    if (*row.banked < 0) return StoredForm(*row.held);  // never read: this copy's total is all it knows
    const std::int64_t change = static_cast<std::int64_t>(*row.held) - *row.banked;
    std::int64_t result = stored + change;
    // A gain stops at the cap; what the store already holds above it stays.
    if (change > 0 && row.cap) result = std::max<std::int64_t>(stored, std::min<std::int64_t>(result, *row.cap));
    return StoredForm(result);
}

}  // namespace

void StockBank::Load() {
    for (const StockRow& row : kStocks) *row.held = *row.banked = ReadCount(row.key, row.fallback);
    Modules::totalScore = static_cast<float>(ReadBest(std::to_string(engine::Mathf::RoundToInt(Modules::totalScore))));
}

bool StockBank::Bank(std::initializer_list<Stock> stocks, bool bestScore) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return false;
    std::array<int, kStocks.size()> results{};
    int storedBest = 0;
    const bool kept = store->Transact([&] {
        for (Stock stock : stocks) {
            const StockRow& row = kStocks[IndexOf(stock)];
            int& result = results[IndexOf(stock)];
            result = Banked(row, ReadCount(row.key, row.fallback));
            SaveLoadData::Stage(row.key, std::to_string(result), true);
        }
        if (!bestScore) return;
        const std::string mine = std::to_string(engine::Mathf::RoundToInt(std::min(Modules::totalScore, kHighestScore)));
        storedBest = ReadBest(mine);
        SaveLoadData::Stage(kBestScore, std::to_string(std::max(storedBest, Modules::IntParseFast(mine))), true);
    });
    if (!kept) return false;
    for (Stock stock : stocks) {
        const StockRow& row = kStocks[IndexOf(stock)];
        *row.held = *row.banked = results[IndexOf(stock)];
    }
    if (bestScore) Modules::totalScore = std::max(Modules::totalScore, static_cast<float>(storedBest));
    return true;
}
