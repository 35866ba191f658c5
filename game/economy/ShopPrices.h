#pragma once
// What the shop asks for its single-use items, the most an upgrade level costs, and what the
// coin and key packages would hold (assets/shop.json). Every entry is checked as it is read: a
// price that is not a whole number of coins from 0 stops the load with one line naming it.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct ShopPrices {
    int hoverboard = 0, chestBox = 0, headStart = 0, scoreBooster = 0;
    int upgradeMaxCost = 256000;
    std::array<int, 3> coinPackages{}, keyPackages{};

    // The price of a single-use item by its shop code (2..5); none for another code.
    std::optional<int> PriceOf(int codeItem) const;

    // A message naming the source, the entry and what is wrong, or none.
    static std::optional<std::string> LoadFromText(std::string_view json, std::string_view source, ShopPrices& into);
    static std::optional<std::string> Load(const std::filesystem::path& file, ShopPrices& into);
    // Reads the asset's prices for this launch (start-up does, so that a bad file stops it with
    // its message); the message, or none.
    static std::optional<std::string> LoadCurrent();
    // The asset's prices, read at the first call when start-up did not; throws std::runtime_error
    // with the message of a bad file.
    static const ShopPrices& Current();
};
