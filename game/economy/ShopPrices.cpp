/*
 * Reads the shop's prices from JSON and keeps one set of them for the whole program. Load fetches
 * the text, LoadFromText parses it and Read checks the entries in a fixed order. The first error
 * ends the work and travels back up as text, gaining the source's name on the way. Current hands
 * out the kept set, loading it first if need be.
 */
#include "game/economy/ShopPrices.h"

#include "engine/core/AssetPaths.h"
#include "engine/core/TextFile.h"
#include "game/economy/ShopPurchase.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// A whole number of coins (or keys) from 0, under `name` of `object`.
std::optional<std::string> ReadCount(const Json& object, const std::string& path, std::string_view name, int& into) {
    // The path serves the message only: "items." and "chestBox" give "items.chestBox: missing".
    const std::string entry = path + std::string(name);
    const auto it = object.find(name);
    if (it == object.end()) return entry + ": missing";
    // The type is tested first because get would throw on a string. A price written as 300.0 is
    // refused too, since JSON reads it as a float. Comparing as long long lets 3000000000 be
    // refused instead of being cut down to an int.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > INT_MAX)
        return entry + ": must be a whole number from 0, not " + it->dump();
    into = static_cast<int>(it->get<long long>());
    return std::nullopt;
}

std::optional<std::string> ReadPackages(const Json& root, std::string_view name, std::array<int, 3>& into) {
    const std::string entry(name);
    const auto it = root.find(name);
    if (it == root.end()) return entry + ": missing";
    // The length must match exactly, so a list of two or four amounts is refused as a whole.
    if (!it->is_array() || it->size() != into.size())
        return entry + ": must be a list of " + std::to_string(into.size()) + " amounts, not " + it->dump();
    for (std::size_t i = 0; i < into.size(); ++i) {
        const Json& amount = (*it)[i];
        if (!amount.is_number_integer() || amount.get<long long>() < 1 || amount.get<long long>() > INT_MAX)
            return entry + "[" + std::to_string(i) + "]: must be a whole number from 1, not " + amount.dump();
        // Amounts are stored as they pass, so an error at [1] leaves [0] already written.
        // LoadFromText hides this by reading into a spare object.
        into[i] = static_cast<int>(amount.get<long long>());
    }
    return std::nullopt;
}

std::optional<std::string> Read(const Json& root, ShopPrices& into) {
    if (!root.is_object()) return std::string("the file must hold an object");
    const auto items = root.find("items");
    if (items == root.end() || !items->is_object()) return std::string("items: missing or not an object");
    // Each name is tied to the field it fills; a new single-use item needs a row here as well as a
    // case in PriceOf.
    const std::pair<std::string_view, int*> prices[] = {{"hoverboard", &into.hoverboard},
                                                        {"chestBox", &into.chestBox},
                                                        {"headStart", &into.headStart},
                                                        {"scoreBooster", &into.scoreBooster}};
    for (const auto& [name, field] : prices)
        if (auto error = ReadCount(*items, "items.", name, *field)) return error;
    if (auto error = ReadCount(root, "", "upgradeMaxCost", into.upgradeMaxCost)) return error;
    if (auto error = ReadPackages(root, "coinPackages", into.coinPackages)) return error;
    return ReadPackages(root, "keyPackages", into.keyPackages);
}

}  // namespace

std::optional<int> ShopPrices::PriceOf(int codeItem) const {
    switch (codeItem) {
    case shop::kItemHoverboard: return hoverboard;
    case shop::kItemChestBox: return chestBox;
    case shop::kItemHeadStart: return headStart;
    case shop::kItemScoreBooster: return scoreBooster;
    // None, not 0, because 0 is a valid price.
    default: return std::nullopt;
    }
}

std::optional<std::string> ShopPrices::LoadFromText(std::string_view json, std::string_view source, ShopPrices& into) {
    // The false turns off parse exceptions; bad text comes back as a discarded value, tested next.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) return std::string(source) + ": not JSON";
    // Filled aside and copied over only when every entry has passed, so a failed load leaves the
    // caller's prices as they were.
    ShopPrices read;
    if (auto error = Read(root, read)) return std::string(source) + ": " + *error;
    into = read;
    return std::nullopt;
}

std::optional<std::string> ShopPrices::Load(const std::filesystem::path& file, ShopPrices& into) {
    auto text = engine::ReadTextFile(file);
    if (!text) return file.string() + ": cannot be read";
    return LoadFromText(*text, file.string(), into);
}

namespace {
// Empty until a load succeeds. A later successful LoadCurrent overwrites it in place, so
// references from Current then show the new prices.
std::optional<ShopPrices> gCurrent;
}

std::optional<std::string> ShopPrices::LoadCurrent() {
    ShopPrices read;
    if (auto error = Load(engine::AssetPaths::Resolve("shop.json"), read)) return error;
    gCurrent = read;
    return std::nullopt;
}

const ShopPrices& ShopPrices::Current() {
    // A failed load keeps nothing, so the next call reads the file again.
    if (!gCurrent)
        if (auto error = LoadCurrent()) throw std::runtime_error(*error);
    return *gCurrent;
}
