#pragma once
#include "engine/ui/Sprite.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int kLanguageCount = 11;
using LangRow = std::array<std::string, kLanguageCount>;  // one entry per language column
using LangItems = std::vector<LangRow>;                   // read as row[item][language]

// Rows read straight from the table.
#define ZV_TEXT_ROWS(X)                                                                        \
    X(listLanguage) X(listLangShort) X(menuWaitMoment) X(menuTapToPlay) X(menuGetFree)         \
    X(menuOn) X(menuOff) X(menuLow) X(menuMedium) X(menuHigh) X(menuFriend) X(menuCountry)     \
    X(menuApply) X(menuCancel) X(menuUpVideo) X(menuMissions) X(menuChallenge)                 \
    X(menuTitleMissions) X(menuTitleChallenge) X(menuNoMissions) X(menuNoChallenge)           \
    X(menuNoteMissions) X(menuNoteChallenge) X(menuTopRun) X(menuHero) X(menuShop)            \
    X(menuOnline) X(menuPlay) X(menuGetHoverboard) X(menuGetKeys) X(menuShare)                \
    X(menuButtonShare) X(menuNoteShare) X(menuInvite) X(menuButtonInvite)                     \
    X(menuFindOpponents) X(menuRate) X(menuButtonRate) X(menuNoteRate) X(menuNoteHoverboard)  \
    X(menuNoteKeys) X(menuPleaseWait) X(menuClickView) X(menuSetting) X(menuLanguage)         \
    X(menuBGMusic) X(menuActionSound) X(menuLevelEffect) X(menuSkyEffect) X(menuSensitivity)  \
    X(menuSpeedJump) X(menuCompititor) X(menuCurvedWorld) X(menuPrivacyPolicy)                \
    X(menuQuitGame) X(menuMessageInvite) X(menuTitleInvite)                                   \
    X(playBonus) X(playRoad) X(playWinTop) X(playLoseTop) X(playWinDown) X(playLoseDown)      \
    X(playYouWin) X(playYouLose) X(playCoins) X(playWinXTimes) X(playBonusTitle)              \
    X(playBonusButton) X(playBonusContent) X(playHighScore) X(playSwipeLeft)                  \
    X(playSwipeRight) X(playSwipeUp) X(playSwipeDown) X(playUseHoverboard)                    \
    X(playUseHoverbike) X(playBeginMove) X(playSaveMe) X(playSetting) X(playGoHome)           \
    X(playStartIn) X(playKeyNeed) X(playNoThanks) X(playNoKeysNote)                             \
    X(heroCharacters) X(heroHoverboard) X(heroNotEnough) X(heroSelected) X(heroUnlocked)      \
    X(topScore) X(topNoName) X(topDoubleCoin) X(topLoading) X(topTopFriend) X(topTopCountry)  \
    X(topTopWorld) X(topTopMultiplayer) X(topLoginFacebook) X(topNoteGetStart)                \
    X(topNoteGetEnd) X(topNoSocialNetwork)                                                    \
    X(shopButtonBuy) X(shopBuyItem) X(shopUpgrades) X(shopBuyCoin) X(shopBuyKey)              \
    X(shopSingleUse) X(shopTotal) X(shopUseRight) X(shopNotEnough) X(shopMaxLevel)            \
    X(shopMaxNumber) X(shopStartPurchase) X(shopEndCoinPurchase) X(shopEndKeysPurchase)       \
    X(shopHoverboard) X(shopChestBox) X(shopHeadStart) X(shopScoreBooster) X(shopJetpack)     \
    X(shopSneaker) X(shopCoinMagnet) X(shop2xMultiplier) X(shopHoverbike)                     \
    X(shopDetailUpgrades) X(shopDetailHoverboard) X(shopDetailChestbox)                       \
    X(shopDetailHeadstart) X(shopDetailScoreBooster) X(shopNotOnSale) X(shopNoStore)          \
    X(otherNewHighScore) X(otherTapContinue) X(otherTapOpen) X(notifiTitle) X(notifiContent)     \
    X(adMark) X(adNote) X(adCloseIn) X(adRewardIn) X(adRewardReady) X(adClose)

// Rows with one entry per item (characters, boards, packages, prizes), stored as `name.N`.
#define ZV_TEXT_ITEM_ROWS(X) \
    X(heroInfoHero) X(heroInfoHoverboard) X(shopPackage) X(otherNameItemBonus) X(otherInfoItemBonus)

// Rows built from stored parts when the table is filled.
#define ZV_TEXT_COMPOSED_ROWS(X) X(menuNoteInvite) X(menuInforDetail) X(menuInforStart) X(menuInforEnd)

// The game's texts in every language. Filled once before first use, from assets/text/texts.tsv.
class AllLanguages {
public:
    static inline const std::string gameName = "Zorbavel";

#define ZV_DECLARE_ROW(name) static inline LangRow name;
#define ZV_DECLARE_ITEMS(name) static inline LangItems name;
    ZV_TEXT_ROWS(ZV_DECLARE_ROW)
    ZV_TEXT_COMPOSED_ROWS(ZV_DECLARE_ROW)
    ZV_TEXT_ITEM_ROWS(ZV_DECLARE_ITEMS)
#undef ZV_DECLARE_ROW
#undef ZV_DECLARE_ITEMS

    static inline std::array<bool, kLanguageCount> listSupport = {true, true, true, true, true, true,
                                                                  true, true, true, true, true};
    // Filled from the scene's resources at start-up.
    static inline std::vector<std::string> listFontLangA;  // heading font per language
    static inline std::vector<std::string> listFontLangB;  // body font per language
    static inline std::vector<engine::SpritePtr> listIconLang;  // flag picture per language

    // Fills the table from the text file; on failure returns a message naming the file, line
    // and row, and leaves the table as it was.
    static std::optional<std::string> Load(const std::filesystem::path& file);
    static std::optional<std::string> LoadFromText(std::string_view table, std::string_view source);

    // Loads the game's own table unless already filled; throws std::runtime_error on a bad table.
    static void EnsureLoaded();
    static bool IsLoaded() { return loaded_; }

    // A plain or composed row by key, or null; per-item rows as "name.N".
    static const LangRow* Find(std::string_view key);

    // A language chosen for this run of the program only (--language): applied over the saved
    // choice when progress loads and never saved; -1: none. `storedLanguage` is the saved one.
    static inline int languageForRun = -1;
    static inline int storedLanguage = 0;
    // The language index the settings store: the saved one while the run's language shows.
    static int LanguageToSave();
    // The index of a language by its short code ("EN"), or -1; and whether the game offers it.
    static int IndexOfShortCode(std::string_view code);
    static bool Supported(int index);

    // The chosen language (TextSettings), clamped to the languages the table has.
    static int CurrentIndex();
    // A row in the current language, and the current language's heading and body fonts ("" when
    // the fonts are not loaded).
    static const std::string& Now(const LangRow& row) { return row[static_cast<std::size_t>(CurrentIndex())]; }
    static std::string HeadingFont() { return FontOf(listFontLangA); }
    static std::string BodyFont() { return FontOf(listFontLangB); }
    // Figures and Latin letters (counters, scores, the challenge's word): the Latin heading face
    // in every language (its digits are the ones shown, and its lines are not as tall as the
    // Arabic face's).
    static std::string FiguresFont() { return listFontLangA.empty() ? HeadingFont() : listFontLangA.front(); }

private:
    static std::string FontOf(const std::vector<std::string>& fonts) {
        const auto i = static_cast<std::size_t>(CurrentIndex());
        return i < fonts.size() ? fonts[i] : std::string();
    }
    static inline bool loaded_ = false;
};
