/*
 * Ties the game's saved values to store keys through one table, kRows, and reads and writes them
 * by each row's form. A stock has a second number beside the held one: the banked mark, which is
 * the store's value as this copy last knew it. Only the difference between the two is applied to
 * the store, inside a transaction, so copies sharing one store add up instead of overwriting each
 * other. Bank, Buy and Spend all rest on this, and each must set held number and mark together
 * once the store has answered.
 */
#include "game/economy/Ledger.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/GameEvents.h"
#include "game/core/TextEntries.h"
#include "game/localisation/AllLanguages.h"
#include "game/persistence/SaveLoadData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using M = Modules;
using Form = Ledger::Form;
using Group = Ledger::Group;

// The rows ask for the picture through a function at each use, because kRows is built at start-up
// and a picture copied then would miss a list filled later. An index past the list gives none.
engine::SpritePtr BonusIcon(std::size_t index) {
    return index < M::listIconBonus.size() ? M::listIconBonus[index] : nullptr;
}

// The free rewards' stamps: read from the store whenever they are asked for, so they are held
// here rather than in Modules.
engine::LocalDateTime gStampGetSkis, gStampGetKey;

// A stamp is stored as six integers, each under the row's key followed by the part's name, such as
// GetKeyYear. Changing a name here orphans the stamps already saved.
constexpr std::pair<const char*, int engine::LocalDateTime::*> kStampParts[] = {
    {"Year", &engine::LocalDateTime::year},     {"Month", &engine::LocalDateTime::month},
    {"Day", &engine::LocalDateTime::day},       {"Hour", &engine::LocalDateTime::hour},
    {"Minute", &engine::LocalDateTime::minute}, {"Second", &engine::LocalDateTime::second},
};

// clang-format off
const std::vector<Ledger::Row> kRows = {
    // stocks
    {"SaveCoin", &M::totalCoin, Form::count, "0", Group::own, Stock::coins, nullptr, &M::bankedCoin,
     [] { return BonusIcon(0); }},
    {"SaveKey", &M::totalKey, Form::count, "0", Group::own, Stock::keys, nullptr, &M::bankedKey,
     [] { return BonusIcon(1); }},
    {"SaveSkis", &M::totalSkis, Form::count, "5", Group::own, Stock::boards, &M::maxHoverboard,
     &M::bankedSkis, [] { return BonusIcon(2); }},
    {"SaveHeadStart", &M::totalHeadStart, Form::count, "3", Group::own, Stock::headStarts,
     &M::maxHeadstart, &M::bankedHeadStart, [] { return BonusIcon(3); }},
    {"SaveScoreBooster", &M::totalScoreBooster, Form::count, "0", Group::own,
     Stock::scoreBoosters, &M::maxScorebooster, &M::bankedScoreBooster, [] { return BonusIcon(4); }},
    {"SaveScore", &M::totalScore, Form::bestScore, "100"},
    // what the player owns and wears
    {"SaveBodyHero", &M::codeHeroUse, Form::text, "001"},
    {"SaveSkisHero", &M::codeSkisUse, Form::text, "001"},
    {"SaveLevelRocket", &M::levelUpgradeRocket, Form::count, "0", Group::own, {}, &M::maxLevelItem},
    {"SaveLevelPower", &M::levelUpgradePower, Form::count, "0", Group::own, {}, &M::maxLevelItem},
    {"SaveLevelMagnet", &M::levelUpgradeMagnet, Form::count, "0", Group::own, {}, &M::maxLevelItem},
    {"SaveLevelXPoint", &M::levelUpgradeXPoint, Form::count, "0", Group::own, {}, &M::maxLevelItem},
    {"SaveLevelCable", &M::levelUpgradeCable, Form::count, "0", Group::own, {}, &M::maxLevelItem},
    {"SaveLevelSkis", &M::levelUpgradeSkis, Form::count, "0", Group::own, {}, &M::maxLevelItem},
    {"SaveHeroUnlock", &M::listHeroUnlock, Form::list, "001"},
    {"SaveSkisUnlock", &M::listSkisUnlock, Form::list, "001"},
    {"SaveBonusFacebook", &M::bonusFacebook, Form::text, "No"},
    // settings (read before the language choice, which saves them all)
    {"SaveSetVolumeBG", &M::volumeBackground, Form::count, "1", Group::settings},
    {"SaveSetVolumeAT", &M::volumeAction, Form::count, "1", Group::settings},
    {"SaveReducedEffect", &M::reducedEffect, Form::count, "0", Group::settings},
    {"SaveSkyEffect", &M::skyEffect, Form::count, "0", Group::settings},
    {"SaveSensitivity", &M::valueSensitivity, Form::count, "60", Group::settings},
    {"SaveCountryEnemy", &M::countryEnemy, Form::count, "1", Group::settings},
    {"SaveCurvedWorld", &M::curvedWorld, Form::count, "1", Group::settings},
    {"SaveSetLanguage", &M::indexLanguage, Form::language, "EN", Group::settings},
    {"SaveCheckLanguage", &M::autoCheckLang, Form::count, "1"},
    // the game's own bookkeeping
    {"SaveRateGame", &M::clickRate, Form::count, "0"},
    {"SaveCheckInviteFB", &M::coinMaxInvite, Form::count, "5000"},
    {"SaveIndexTypeTerrain", &M::indexTypeTerrain, Form::count, "0", Group::trackPosition},
    {"SaveIndexRunTerrain", &M::indexRunTerrain, Form::count, "0", Group::trackPosition},
    {"SavePointRunTerrain", &M::pointRunTerrain, Form::point, "0", Group::trackPosition},
    {"SavePointHeroTerrain", &M::pointHeroTerrain, Form::point, "0"},
    {"SaveCodeRunTerrain", &M::listCodeTerrain, Form::text, "", Group::trackPosition},
    {"SaveGameGuide", &M::gameGuide, Form::text, "YES"},
    {"SaveDataMissions", &M::dataMissionsUse, Form::text, ""},
    {"SaveDataChallenge", &M::dataChallengeUse, Form::text, ""},
    {"SaveDataMissionsOld", &M::dataMissionsOld, Form::text, ""},
    {"SaveDataChallengeOld", &M::dataChallengeOld, Form::text, ""},
    {"NetworkNamePlay", &M::namePlayOnline, Form::onlineName, "Play"},
    {"NetworkNameRoom", &M::nameRoomOnline, Form::onlineName, "Room"},
    {"SaveBonusWinFirst", std::vector<int*>{&M::bonusFirst, &M::bonusWin, &M::totalWin}, Form::counts,
     "0;0;0"},
    {"SaveTotalUseGame", &M::totalUseGame, Form::launches, "0"},
    {"CodeCountry", &M::codeCountry, Form::text, ""},
    {"SaveOldDay", &M::dayGoalsRenewed, Form::text, "1;1;2000"},
    {"SaveVersionCode", &M::versionTrackPosition, Form::plainCount, "0"},
    // when the timed free rewards were last taken (stamped at the first launch)
    {"GetSkis", &gStampGetSkis, Form::dateStamp, ""},
    {"GetKey", &gStampGetKey, Form::dateStamp, ""},
};
// clang-format on

// In single precision the top of the int range rounds up to 2^31, which could not be written
// back; the largest float below it is the best score kept.
constexpr float kHighestScore = 2147483520.0f;

// Copies the entries into strings of their own, since SplitEntries returns views that end with the
// text.
StringList Split(std::string_view text) {
    const std::vector<std::string_view> entries = SplitEntries(text);
    return {entries.begin(), entries.end()};
}

std::string ReadText(const Ledger::Row& row) { return SaveLoadData::LoadOr(row.key, row.fallback); }
int ReadCount(const Ledger::Row& row) { return Modules::IntParseFast(ReadText(row)); }

// A count that is no stock, within 0 and its cap when it has one.
int ReadBounded(const Ledger::Row& row) {
    // Without a cap the number passes as read, even a negative one. With a cap of 6, a stored 9
    // becomes 6 and a stored -2 becomes 0, and the log says so.
    const int read = ReadCount(row);
    if (!row.cap || (read >= 0 && read <= *row.cap)) return read;
    const int kept = std::clamp(read, 0, *row.cap);
    engine::Log::Line("Saved progress: " + std::string(row.key) + " holds " + std::to_string(read) + ", outside 0 to " +
                      std::to_string(*row.cap) + "; read as " + std::to_string(kept));
    return kept;
}

// The best score as it is kept: at most the highest float a score can be written back as.
int ReadBest(const Ledger::Row& row) {
    // A stored 2147483647 turns into 2147483648 as a float; the minimum brings it to 2147483520,
    // which fits an int again.
    return static_cast<int>(std::min(static_cast<float>(ReadCount(row)), kHighestScore));
}

float ReadPoint(const Ledger::Row& row) {
    std::string text = ReadText(row);
    // The sign is taken off before parsing and put back after: "-1500" is parsed as 1500 and gives
    // -1.5.
    const bool negative = text.starts_with("-");
    std::erase(text, '-');
    const int thousandths = Modules::IntParseFast(text);
    if (thousandths < 0) return 0.0f;  // wrapped past what a point can be: damaged, read as the default
    return static_cast<float>(negative ? -thousandths : thousandths) / 1000.0f;
}

std::string ReadOnlineName(const Ledger::Row& row) {
    // A name made only of spaces counts as none and gets the fallback with a random number, such
    // as Play417. The number is not written here, so until the name is saved another read may draw
    // a different one.
    std::string name = SaveLoadData::LoadData(row.key, true);
    std::erase(name, ' ');
    if (name.empty()) name = std::string(row.fallback) + std::to_string(engine::Random::Range(0, 1000));
    return name;
}

constexpr int kMaxLaunchCount = 1000;

// The launches the store's counter says came before this one: 0 when there is none (the first
// launch ever), none when there is one that does not read as a count.
std::optional<int> LaunchesBefore(const engine::PreferenceStore& store, std::string_view key) {
    // The key is asked for first, so that a first launch is not mistaken for a damaged counter,
    // which the default of -1 below stands for.
    if (!store.HasKey(key)) return 0;
    const int stored = store.GetInt(key, -1);
    if (stored < 0) return std::nullopt;
    return stored;
}

int ThisLaunch(std::optional<int> before) {
    // A damaged counter was written by some launch before this one.
    if (!before) return 2;
    // The count stops at its limit: after a stored 999 comes 1000, and after 1000 again 1000.
    return std::min(*before + 1, kMaxLaunchCount);
}

// Read and written under one lock, so that copies started together each count. Without the
// lock the counter is still read, and this launch goes uncounted.
bool CountLaunch(const Ledger::Row& row, engine::PreferenceStore& store) {
    std::optional<int> before;
    bool counted = false;
    store.Transact([&] {
        before = LaunchesBefore(store, row.key);
        counted = true;
        store.SetInt(row.key, ThisLaunch(before));
    });
    // The transaction's body did not run, so nothing has been read yet; without this read the
    // counter would pass for a damaged one.
    if (!counted) before = LaunchesBefore(store, row.key);
    if (!before)
        engine::Log::Line("Saved progress: the launch counter does not read as a count; this launch counts as the second");
    *std::get<int*>(row.held) = ThisLaunch(before);
    return counted;
}

// Fills the row's field from the store. The form decides which type std::get asks of `held`, so a
// row whose form and field type disagree throws std::bad_variant_access here.
void Read(const Ledger::Row& row) {
    switch (row.form) {
        // A stock may stand above its cap in the store and is taken as it is; other counts are
        // brought within theirs.
        case Form::count:
            *std::get<int*>(row.held) = row.kind ? ReadCount(row) : ReadBounded(row);
            // The mark follows the held number, so right after a read the stock has no change
            // waiting to be banked.
            if (row.banked) *row.banked = *std::get<int*>(row.held);
            return;
        case Form::text: *std::get<std::string*>(row.held) = ReadText(row); return;
        case Form::list: *std::get<StringList*>(row.held) = Split(ReadText(row)); return;
        case Form::point: *std::get<float*>(row.held) = ReadPoint(row); return;
        case Form::counts: {
            StringList parts = Split(ReadText(row));
            const auto& fields = std::get<std::vector<int*>>(row.held);
            // A shorter text gains empty parts and a longer one loses its extra parts, so the loop
            // can index parts and fields alike.
            parts.resize(fields.size());
            for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = Modules::IntParseFast(parts[i]);
            return;
        }
        case Form::bestScore: *std::get<float*>(row.held) = static_cast<float>(ReadBest(row)); return;
        case Form::language: {
            int& index = *std::get<int*>(row.held);
            const int saved = std::max(AllLanguages::IndexOfShortCode(ReadText(row)), 0);  // unknown: the first
            // A saved language that is not supported leaves the index as it was; only a negative
            // index then falls back to 0.
            if (AllLanguages::Supported(saved)) index = saved;
            if (index < 0) index = 0;
            return;
        }
        case Form::onlineName: *std::get<std::string*>(row.held) = ReadOnlineName(row); return;
        case Form::plainCount:
            *std::get<int*>(row.held) =
                engine::PreferenceStore::Current()->GetInt(row.key, Modules::IntParseFast(row.fallback));
            return;
        case Form::dateStamp: {
            engine::LocalDateTime& stamp = *std::get<engine::LocalDateTime*>(row.held);
            // The present fills in for parts the store lacks, so a stamp that was never saved
            // reads as taken just now.
            stamp = engine::Clock::Current().Now();
            const std::string prefix(row.key);
            for (const auto& [part, field] : kStampParts)
                stamp.*field = engine::PreferenceStore::Current()->GetInt(prefix + part, stamp.*field);
            return;
        }
        // Reading only looks at the counter; it is SaveRow, through CountLaunch, that counts the
        // launch.
        case Form::launches:
            // A damaged counter still stands for at least one launch.
            *std::get<int*>(row.held) = LaunchesBefore(*engine::PreferenceStore::Current(), row.key).value_or(1);
            return;
    }
}

// A track point in thousandths, "-" in front when negative.
std::string PointText(float point) { return std::to_string(engine::Mathf::RoundToInt(point * 1000.0f)); }

// The text of a row that is not banked.
std::string Text(const Ledger::Row& row) {
    switch (row.form) {
        case Form::count: return std::to_string(*std::get<int*>(row.held));
        case Form::text:
        case Form::onlineName: return *std::get<std::string*>(row.held);
        case Form::list: return JoinEntries(*std::get<StringList*>(row.held));
        case Form::point: return PointText(*std::get<float*>(row.held));
        case Form::counts: {
            StringList parts;
            for (int* count : std::get<std::vector<int*>>(row.held)) parts.push_back(std::to_string(*count));
            return JoinEntries(parts);
        }
        case Form::language:
            // The short codes must be loaded before the list below is indexed.
            AllLanguages::EnsureLoaded();
            return AllLanguages::listLangShort[static_cast<std::size_t>(AllLanguages::LanguageToSave())];
        // SaveRow and Bank write these forms in their own ways. A settings row given one of them
        // would be staged by SaveSettings as an empty text.
        case Form::bestScore:
        case Form::plainCount:
        case Form::launches:
        case Form::dateStamp: break;
    }
    return {};
}

// The address a row is known by. A row of several counts goes by its first, so RowHolding finds
// the SaveBonusWinFirst row by bonusFirst but not by bonusWin. Such a list must not be empty.
const void* Address(const Ledger::Field& held) {
    return std::visit(
        [](const auto& field) -> const void* {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<int*>>)
                return field.front();
            else
                return field;
        },
        held);
}

const Ledger::Row* RowHolding(const void* field) {
    auto it =
        std::find_if(kRows.begin(), kRows.end(), [&](const Ledger::Row& row) { return Address(row.held) == field; });
    return it == kRows.end() ? nullptr : &*it;
}

int& HeldCount(const Ledger::Row& row) { return *std::get<int*>(row.held); }

// Counts go through single precision on their way out; the value is what reads back.
int StoredForm(std::int64_t count) {
    // A negative count becomes 0. Above 16777216 a float cannot hold every whole number, so
    // 16777217 comes back as 16777216.
    const auto clamped = static_cast<int>(std::clamp<std::int64_t>(count, 0, INT_MAX));
    return engine::Mathf::RoundToInt(std::min(static_cast<float>(clamped), kHighestScore));
}

// What the store holds after this copy's change since it last read or wrote the stock.
int Banked(const Ledger::Row& row, int stored) {
    if (*row.banked < 0) return StoredForm(HeldCount(row));  // never read: this copy's total is all it knows
    // With 120 held, 100 banked and 250 in the store, the change is 20 and the store is to hold
    // 270: the other copy's 150 stay. A spend gives a negative change in the same way.
    const std::int64_t change = static_cast<std::int64_t>(HeldCount(row)) - *row.banked;
    // The sum is made in 64 bits so that it cannot wrap before StoredForm limits it. With a cap of
    // 10, a gain of 5 turns a stored 8 into 10 and leaves a stored 12 at 12.
    std::int64_t result = stored + change;
    // A gain stops at the cap; what the store already holds above it stays.
    if (change > 0 && row.cap) result = std::max<std::int64_t>(stored, std::min<std::int64_t>(result, *row.cap));
    return StoredForm(result);
}

// A change of 0 posts nothing, as when a grant meets a full stock.
void Changed(Stock kind, int delta, std::string_view source) {
    if (delta != 0) GameEvents::Post(event::StockChanged{kind, delta, std::string(source)});
}

}  // namespace

std::string_view ToString(Stock kind) {
    switch (kind) {
        case Stock::coins: return "coins";
        case Stock::keys: return "keys";
        case Stock::boards: return "boards";
        case Stock::headStarts: return "headStarts";
        case Stock::scoreBoosters: return "scoreBoosters";
    }
    return "?";
}

std::span<const Ledger::Row> Ledger::Rows() { return kRows; }

const Ledger::Row& Ledger::RowOf(Stock kind) {
    // Dereferenced unchecked: each value of Stock needs a row in kRows that carries it as its
    // kind.
    return *std::find_if(kRows.begin(), kRows.end(), [&](const Row& row) { return row.kind == kind; });
}

void Ledger::Load() {
    // Without a store the fields and the banked marks keep what they had.
    if (!engine::PreferenceStore::Current()) return;
    for (const Row& row : kRows) Read(row);
}

// The row is found by the field's address, so the caller must pass the very field the table points
// to, not a copy of its value. False when no row has it.
bool Ledger::Save(const void* field) {
    const Row* row = RowHolding(field);
    return row && SaveRow(*row);
}

bool Ledger::SaveRow(const Row& row) {
    // Stocks and the best score go through Bank, which merges them with the store; writing their
    // held values straight out would undo what another copy saved.
    if (row.kind) return Bank({*row.kind}, false);
    if (row.form == Form::bestScore) return Bank({}, true);
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return false;
    // Each call counts one more launch, so this row is to be saved once per start.
    if (row.form == Form::launches) return CountLaunch(row, *store);
    if (row.form == Form::plainCount) {
        store->SetInt(row.key, *std::get<int*>(row.held));
        return store->Flush();
    }
    if (row.form == Form::dateStamp) {
        const engine::LocalDateTime& stamp = *std::get<engine::LocalDateTime*>(row.held);
        const std::string prefix(row.key);
        for (const auto& [part, field] : kStampParts) store->SetInt(prefix + part, stamp.*field);
        return store->Flush();
    }
    SaveLoadData::Stage(row.key, Text(row), true);
    return store->Flush();
}

namespace {
const Ledger::Row* StampRow(std::string_view prefix) {
    auto it = std::find_if(kRows.begin(), kRows.end(),
                           [&](const Ledger::Row& row) { return row.form == Form::dateStamp && row.key == prefix; });
    if (it == kRows.end()) {
        engine::Log::Line("Saved progress: no date stamp is kept under '" + std::string(prefix) + "'");
        return nullptr;
    }
    return &*it;
}
}  // namespace

engine::LocalDateTime Ledger::ReadStamp(std::string_view prefix) {
    const Row* row = StampRow(prefix);
    // Without a row or a store the answer is the present, as if the stamp had just been taken.
    if (!row || !engine::PreferenceStore::Current()) return engine::Clock::Current().Now();
    Read(*row);
    return *std::get<engine::LocalDateTime*>(row->held);
}

bool Ledger::Stamp(std::string_view prefix) {
    const Row* row = StampRow(prefix);
    if (!row) return false;
    *std::get<engine::LocalDateTime*>(row->held) = engine::Clock::Current().Now();
    // The held stamp is already set at this point, so false speaks only of the store.
    return SaveRow(*row);
}

// Stages all settings and flushes once, instead of a flush for each as with Save.
void Ledger::SaveSettings() {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return;
    for (const Row& row : kRows)
        if (row.group == Group::settings) SaveLoadData::Stage(row.key, Text(row), true);
    store->Flush();
}

void Ledger::ForgetTrackPosition() {
    for (const Row& row : kRows)
        if (row.group == Group::trackPosition) {
            // Deleted before it is read: the read then finds nothing stored and puts the row's
            // fallback into the field, so game and store agree again.
            SaveLoadData::DeleteVar(row.key);
            Read(row);
        }
}

// Merges the named stocks, and the best score when asked, into the store in one transaction, then
// takes the merged numbers over. When the store keeps nothing, fields and marks stay untouched, so
// the same change is still due at the next call.
bool Ledger::Bank(std::initializer_list<Stock> kinds, bool bestScore) {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return false;
    // Sized by the last value of Stock: one added after scoreBoosters needs this bound moved.
    std::array<int, static_cast<std::size_t>(Stock::scoreBoosters) + 1> results{};  // by kind
    int storedBest = 0;
    // Dereferenced unchecked, so the row of totalScore must stay in the table.
    const Row& best = *RowHolding(&Modules::totalScore);
    const bool kept = store->Transact([&] {
        for (Stock kind : kinds) {
            const Row& row = RowOf(kind);
            int& result = results[static_cast<std::size_t>(kind)];
            // Read inside the transaction, because another copy may have written since this one
            // last looked.
            result = Banked(row, ReadCount(row));
            SaveLoadData::Stage(row.key, std::to_string(result), true);
        }
        if (!bestScore) return;
        const int mine = engine::Mathf::RoundToInt(std::min(Modules::totalScore, kHighestScore));
        // None stored yet: nothing to keep but this copy's own, which stays as it is (unrounded).
        storedBest = SaveLoadData::LoadData(best.key, true).empty() ? 0 : ReadBest(best);
        // The higher one is written: a stored 900 survives this copy's 700.
        SaveLoadData::Stage(best.key, std::to_string(std::max(storedBest, mine)), true);
    });
    if (!kept) return false;
    for (Stock kind : kinds) {
        const Row& row = RowOf(kind);
        // Held number and mark become equal, which closes the change just banked; setting only one
        // would apply it again or lose it.
        HeldCount(row) = *row.banked = results[static_cast<std::size_t>(kind)];
    }
    // A better score kept by another copy is taken over here, and BankRun relies on that to tell
    // whether its run is still the best.
    if (bestScore) Modules::totalScore = std::max(Modules::totalScore, static_cast<float>(storedBest));
    return true;
}

namespace {
// Finds the row the goods are kept in, or null when they do not fit it. A level must be a count
// that is no stock, since a stock needs its banked mark kept in step; an owned code needs a list.
const Ledger::Row* GoodsRow(const Ledger::Goods& goods) {
    if (const auto* more = std::get_if<Ledger::OneMore>(&goods)) return &Ledger::RowOf(more->kind);
    if (const auto* level = std::get_if<Ledger::NextLevel>(&goods)) {
        const Ledger::Row* row = RowHolding(level->level);
        return row && row->form == Form::count && !row->kind ? row : nullptr;
    }
    const Ledger::Row* row = RowHolding(std::get<Ledger::OwnedCode>(goods).list);
    return row && row->form == Form::list ? row : nullptr;
}

bool Holds(const StringList& list, std::string_view code) { return std::find(list.begin(), list.end(), code) != list.end(); }
}  // namespace

// Takes the price and hands over the goods in one transaction, so that neither is stored without
// the other. `order` works everything out in local values, and the fields follow only after the
// transaction has been kept. Without a store the same steps run on this copy's numbers alone.
Ledger::Purchase Ledger::Buy(int price, const Goods& goods, std::string_view source) {
    // A negative price counts as 0, so buying cannot add coins.
    price = std::max(price, 0);
    const Row& coinRow = RowOf(Stock::coins);
    const Row* row = GoodsRow(goods);
    if (!row) {
        engine::Log::Line("Saved progress: a purchase names goods no row holds; nothing was bought");
        return Purchase::notKept;
    }
    const auto* more = std::get_if<OneMore>(&goods);
    const auto* code = std::get_if<OwnedCode>(&goods);
    // The purchase worked out against the store (with what this copy has not banked yet), or
    // against this copy alone when there is no store: the values before, and the goods after.
    int coinsStored = 0, coins = 0, countStored = 0, count = 0;
    StringList list;
    const auto order = [&](bool fromStore) {
        coinsStored = fromStore ? ReadCount(coinRow) : HeldCount(coinRow);
        // With 100 in the store, 130 held and 110 banked, coinsStored is 100 and coins 120; a
        // price of 50 then leaves 70 to be written.
        coins = fromStore ? Banked(coinRow, coinsStored) : coinsStored;
        // Returns before the goods are looked at, so `list` and `count` are not filled in. That is
        // why the steps after the transaction leave the goods alone for this result.
        if (coins < price) return Purchase::notEnoughCoin;
        if (code) {
            // Starting from the store's list keeps codes bought by another copy, and finds a code
            // that is already owned there.
            list = fromStore ? Split(ReadText(*row)) : *code->list;
            if (Holds(list, code->code)) return Purchase::owned;
            list.emplace_back(code->code);
            return Purchase::bought;
        }
        // A stock is read as it stands, perhaps above its cap, while a level is brought within its
        // cap.
        countStored = !fromStore ? HeldCount(*row) : more ? ReadCount(*row) : ReadBounded(*row);
        // A level is never lowered: the higher of this copy's and the store's is the one reached.
        count = !fromStore ? countStored : more ? Banked(*row, countStored) : std::max(countStored, HeldCount(*row));
        // Checked before the count goes up, so at the cap nothing is staged and no coins are
        // taken.
        if (row->cap && count >= *row->cap) return Purchase::atMost;
        ++count;
        return Purchase::bought;
    };
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    Purchase result = Purchase::notKept;
    // Staged only: Ledger::Save would flush, committing the coins without their goods.
    if (store && !store->Transact([&] {
            result = order(true);
            if (result != Purchase::bought) return;
            SaveLoadData::Stage(coinRow.key, std::to_string(coins - price), true);
            SaveLoadData::Stage(row->key, code ? JoinEntries(list) : std::to_string(count), true);
        }))
        return Purchase::notKept;
    if (!store) result = order(false);

    const bool bought = result == Purchase::bought;
    // What the store holds now; without a store the change is banked with the next save.
    HeldCount(coinRow) = bought ? coins - price : coins;
    // A refused purchase wrote nothing, so the mark takes the store's own number while the held
    // one keeps the unbanked part. In the example above that is 120 held and 100 banked, with 20
    // still to be banked.
    if (store) *coinRow.banked = bought ? coins - price : coinsStored;
    if (code) {
        // This also runs when the code was owned already: one that only the store knew of joins
        // this copy's list without being paid for.
        if (result != Purchase::notEnoughCoin && !Holds(*code->list, code->code)) code->list->emplace_back(code->code);
    } else if (result != Purchase::notEnoughCoin) {
        // Set at the cap as well, so this copy catches up with a level another copy reached.
        HeldCount(*row) = count;
        // Only a stock has a banked mark; a level's row holds none, hence the test of `more`.
        if (store && more) *row->banked = bought ? count : countStored;
    }
    if (!bought) return result;
    // Posted after the fields are set, so whoever reacts finds the new numbers.
    Changed(Stock::coins, -price, source);
    if (more) Changed(more->kind, 1, source);
    return result;
}

bool StockLedger::ClaimOnce(int* flag) {
    // The flag may be any count of its row, so the fields are searched one by one; RowHolding
    // would match only the first.
    const auto holds = [flag](const Ledger::Row& row) {
        if (row.form != Form::counts) return false;
        const auto& fields = std::get<std::vector<int*>>(row.held);
        return std::find(fields.begin(), fields.end(), flag) != fields.end();
    };
    const auto it = std::find_if(kRows.begin(), kRows.end(), holds);
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    // A flag this copy already sees as set is refused without asking the store.
    if (it == kRows.end() || !store || *flag >= 1) return false;
    bool claimed = false;
    const bool kept = store->Transact([&] {
        Read(*it);  // another copy may have claimed it since this one loaded
        claimed = *flag < 1;
        if (!claimed) return;
        *flag = 1;
        // The row is stored as one text, so its other counts go out too, with the values just
        // read.
        SaveLoadData::Stage(it->key, Text(*it), true);
    });
    // Nothing was stored, so the flag goes back to unset and a later call can try again.
    if (!kept && claimed) *flag = 0;
    return kept && claimed;
}

int StockLedger::Grant(Stock kind, int n, std::string_view source) {
    const Ledger::Row& row = Ledger::RowOf(kind);
    int& held = HeldCount(row);
    const int before = held;
    std::int64_t after = static_cast<std::int64_t>(held) + std::max(n, 0);
    // With a cap of 10, a grant of 5 to a held 8 gives 10 and counts as 2 added; a held 12 stays
    // at 12 and counts as 0.
    if (row.cap) after = std::max<std::int64_t>(held, std::min<std::int64_t>(after, *row.cap));
    held = static_cast<int>(std::min<std::int64_t>(after, INT_MAX));
    // Taken before the save, because banking can move `held` by what other copies stored, which is
    // no part of this grant.
    const int added = held - before;
    Ledger::Save(&held);
    Changed(kind, added, source);
    return added;
}

bool StockLedger::Spend(Stock kind, int n, std::string_view source) {
    const Ledger::Row& row = Ledger::RowOf(kind);
    int& held = HeldCount(row);
    // A negative amount counts as 0, so a spend cannot add to the stock.
    n = std::max(n, 0);
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    bool enough = false;
    int stored = 0;
    int result = 0;
    const bool kept = store && store->Transact([&] {
        stored = ReadCount(row);
        // With 3 in the store, 6 held and 5 banked, 4 are available: the one gained here but not
        // yet banked can be spent too.
        const int available = Banked(row, stored);
        enough = available >= n;
        result = enough ? available - n : available;
        // A refused spend stages nothing, so the store stays as it was.
        if (enough) SaveLoadData::Stage(row.key, std::to_string(result), true);
    });
    if (kept) {
        // This copy now holds what the store holds, with what it has not banked yet when the
        // spend was refused.
        held = result;
        *row.banked = enough ? result : stored;
    } else {
        // Decided anew from the held number, since an answer from a transaction that was not kept
        // does not count.
        enough = held >= n;  // no store to ask: spent here, banked with the next bank
        if (enough) held -= n;
    }
    if (enough) Changed(kind, -n, source);
    return enough;
}

int StockLedger::Held(Stock kind) { return HeldCount(Ledger::RowOf(kind)); }

engine::SpritePtr StockLedger::BonusIcon(Stock kind) {
    const Ledger::Row& row = Ledger::RowOf(kind);
    return row.icon ? row.icon() : nullptr;
}

// Adds the run's coins and score to the totals and banks them; true when the run is still the best
// score after the merge. coinPlayer is not cleared here, so this belongs once at the end of a run.
bool Modules::BankRun() {
    totalCoin += coinPlayer;
    // Strictly higher: a run that equals the best is no new best, and the stored score is then
    // left alone.
    const bool beaten = scorePlayer > totalScore;
    if (beaten) totalScore = scorePlayer;
    // All the stocks go out, so changes still waiting from a time without a reachable store are
    // banked here too.
    Ledger::Bank({Stock::coins, Stock::keys, Stock::boards, Stock::headStarts, Stock::scoreBoosters}, beaten);
    // Posted whether or not the store kept the run: the coins are held already, and what was not
    // banked waits for the next bank.
    Changed(Stock::coins, coinPlayer, "run");
    // Another copy may have kept a better one meanwhile.
    return beaten && totalScore == scorePlayer;
}
