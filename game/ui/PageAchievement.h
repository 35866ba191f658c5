#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"
#include "game/online/ScoreListBuilder.h"

#include <cstdint>
#include <functional>
#include <string>

// The results and leaderboards page: after a run the run's score and coins count up, with an
// offer to double the coins for a rewarded video; opened from a menu it shows the totals and
// no offer. The character stands beside the leaderboards: the country, world and online-race
// lists of the score server (after the player's score is posted), and the friends tab, which
// has no social network behind it and says so beside the player's own row.
class PageAchievement : public engine::Behaviour<PageAchievement>, public IPage {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;
    enum class Tab : std::uint8_t { friends, country, world, multiplayer };

    // Counters: the totals, and the score and coins that count up.
    TextRef textKey, textCoin, textHighScore, textHighCoin;
    // Where the character stands, in the main camera's frame, and its size there.
    engine::Vector3 pointShowHero{-1.3f, -0.2f, 8.0f}, scaleShowHero{0.54f, 0.54f, 0.54f};
    // The player's own row on the friends tab.
    engine::Ref<engine::Image> fbAvatar;
    TextRef fbName, fbScore, fbIndex;
    engine::Ref<engine::Button> doubleCoin;
    // The three lists of the score server, and the friends tab with its note panel.
    ScoreListView listCountry, listWorld, listMultiplayer;
    ObjectRef parentListFriend, panelFBLogin, panelLoadingA;
    // The tab buttons, in Tab order: the one shown is marked.
    engine::Ref<engine::Button> tabButtons[4];
    ObjectRef mainCharacter;
    // The character's stage, placed before the camera when the page opens.
    ObjectRef stageHero;
    // A display copy of the character with that code under the parent: stunned after a run,
    // idling otherwise; null for an unknown code.
    std::function<engine::GameObject*(const std::string& code, bool stunned, engine::GameObject* parent)> makeShowHero;
    engine::Color colorBlinkCoinA{1, 1, 1, 1}, colorBlinkCoinB{0.235f, 0.784f, 0.29f, 1.0f};
    engine::Color colorBlinkTextA{0.114f, 0.153f, 0.251f, 1.0f}, colorBlinkTextB{1, 1, 1, 1};
    engine::Color colorTabOn{0.18f, 0.545f, 1.0f, 1.0f}, colorTabOff{1, 1, 1, 1};
    engine::Color colorTabTextOn{1, 1, 1, 1}, colorTabTextOff{0.114f, 0.153f, 0.251f, 1.0f};
    bool statusPost = false;  // one of this page's score posts was accepted
    TextRef textPlay, textScore, textDoubleCoin, textTopFriend, textTopCountry, textTopWorld, textTopMultiplayer,
        textLoginFB, textLoadingA, textLoadingB, textLoadingC, textLoadingD;

    void CallStart() override;
    void ChangeAllLanguage();
    // The back key is the home button.
    void LateUpdate() override;
    void OnDisable() override;

    // Buttons.
    void DoubleCoins();
    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();
    // The rewarded video's answer for the opening it was asked in.
    void CallReward(bool obj) { CallReward(obj, opening_); }
    void CallReward(bool obj, std::uint64_t opening);

    // Scheduled by name.
    void BlinkDoubleCoin();
    void PostScoreFacebook();
    void GetBoardScoreFacebook();
    void PostScoreWorld();

    bool Shown() const;
    Tab tabShown() const { return tab_; }

    ZV_METHODS(PageAchievement, engine::Component, ZV_METHOD(DoubleCoins), ZV_METHOD(ButtonTopFacebookClick),
               ZV_METHOD(ButtonTopCountryClick), ZV_METHOD(ButtonTopWorldClick), ZV_METHOD(ButtonTopMultiplayerClick),
               ZV_METHOD(ButtonPlayClick), ZV_METHOD(ButtonGoHomeClick), ZV_METHOD(ButtonShopClick), ZV_METHOD(BlinkDoubleCoin),
               ZV_METHOD(PostScoreFacebook), ZV_METHOD(GetBoardScoreFacebook), ZV_METHOD(PostScoreWorld),
               ZV_METHOD(ChangeAllLanguage))

private:
    void ShowHero(bool afterRun);
    void ShowLoadingUntilLoaded(ScoreListView& view);
    void ChooseTab(Tab tab);  // a tab's button
    void ShowTab(Tab tab);
    void SetDoubleCoinColours(bool blinkOn);
    void CountUp(const TextRef& label, float value);
    engine::Routine FetchList(std::string link, engine::FormFields fields, ScoreListView& view, std::string& answer);

    Tab tab_ = Tab::country;
    std::uint64_t opening_ = 0;   // counts the openings: a reward belongs to the one it was asked in
    bool offerOpen_ = false;      // the double-coins offer of this opening is still to take
    int runCoins_ = 0;
    engine::RoutineId post_ = 0;
    std::string answerCountry_, answerWorld_, answerMultiplayer_;
};
