#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/GameFlowParts.h"
#include "game/economy/BoosterButtonPartners.h"
#include "game/goals/ChallengeController.h"
#include "game/goals/MissionsController.h"
#include "game/runner/RunnerCommands.h"
#include "game/runner/RunnerPartners.h"
#include "game/ui/BoosterRow.h"
#include "game/ui/DialogOpener.h"
#include "game/ui/StartSequence.h"
#include "game/ui/TouchSurface.h"

#include <optional>
#include <string>
#include <vector>

// The home screen and the in-run overlay, on the main camera: builds the home scene and returns
// to it after a run, starts a run on the tap to play and plays the start sequence, turns touches
// into runner moves, lays out the run's overlay (booster buttons, the score to beat, the banners,
// the first-run guide), has its DialogOpener open the dialogs of its buttons and shows the counters.
class PageMainGame : public engine::Behaviour<PageMainGame>, public IPage, public ISwipeThresholds,
                     public IRecordButton, public IBoosterButtons, public IGoalsOffer, public IRunOverlay {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    // The home screen's buttons and the run's overlay.
    ObjectRef containUIMenu, containUIPlay;
    // Labels.
    TextRef textTotalCoin, textTotalSkis, textTotalKeys, textSkis, textKey, textCoinPlay, textScorePlay, textXPointPlay, textHighScore,
        textTotalKeySave, textNeedKeys, textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero,
        textButShop, textButOnline, textButApply, textButCancel, textButUpVideo, textFindOpponents, textTitleBonusFirst,
        textContentBonusFirst, textButtonBonusFirst, textNoteGetFree;
    // Overlay parts published to Modules.
    ObjectRef containMesItems, containButtonBuy, containEffectAddPoint, panelShowEatItemsLeft, panelShowEatItemsRight,
        panelEffectAddPoint, panelHighScoreNow, panelViewEnemy, panelGameGuide, panelMissions, panelChallenge, panelBonus,
        panelCrackGlass, panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose, itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable, resultOnlineBox,
        parentResultOnline;
    engine::Ref<engine::ParticleSystem> parSpeedFly, parReborn, parSkisCollider;
    // The controllers of the mission and challenge dialogs; the dialogs themselves are in the page table.
    engine::Ref<MissionsController> missionsController;
    engine::Ref<ChallengeController> challengeController;
    // Templates and places.
    ObjectRef panelShowBuyItems, parentSkis, parentKey, buttonPause, imgRecordIcon, butShareVideo;
    engine::Color colorRecordStart{0.94f, 0.28f, 0.28f, 1.0f};
    engine::Color colorRecordStop{1.0f, 1.0f, 1.0f, 1.0f};
    // The pursuer (an EnemyController) waits at pointStartEnemyLeft on the home screen and runs
    // to his near point in the start sequence; the car leaves 5 s into a run.
    ObjectRef createEnemyLeft;
    engine::Vector3 pointStartEnemyLeft{0.0f};
    ObjectRef carPolice;

    // Runtime state.
    float minSwipeDistX = 50.0f, minSwipeDistY = 50.0f;
    float originSwipeDistX = 50.0f, originSwipeDistY = 50.0f;
    int oldValueSkis = 0, oldValueKeys = 0;
    int maxTime = 5;
    int Runtime = 0;
    int statusRecord = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void ResetGame();
    // IPage: the home page opens as a reset of the home screen.
    void CallStart() override { ResetGame(); }
    void CreateCharacters();
    void CheckTapNow();
    void ShowRateBox();
    void ClickPlayGame(bool playAudio);
    void StartMainGame();
    // IRunOverlay: the run's score, coins and pause button go once the run has ended.
    void HideRunOverlay() override;

    // The touch surface's trigger: each finger that lands off the buttons, given to the TouchSurface.
    void InputButtonDown();
    void InputButtonStay();
    void InputButtonUp();

    // IBoosterButtons: in a run, the buttons again with the new counts; the next run builds its own.
    void RebuildBoosterButtons() override;
    void CheckAvatarEnemy();
    void UpdateAvatarEnemy();
    void ShowMissionsChallenge() override;
    void AudoHideChallenge();
    void HideCarPolice();
    void EffectAddSkisKeys();
    void ShowCountChange(int total, int& shown, const ObjectRef& effectAnchor, const char* updateCount);
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    void UpdateKeys();
    void UpdateNeedKeys(int total);
    bool CheckNoMessageShow() const;
    bool HomeScreenUp() const;
    void ChangeAllLanguage();
    void ButtonStopRecord() override;

    // Buttons.
    void ButtonPauseGameClick();
    void ButtonSettingClick();
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonOnlineClick();
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick();
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    void ButtonRateClick();
    void ButtonShareFacebook();
    void ButtonInviteFacebook();
    void ButtonRecord();
    void ButtonUploadVideo();
    void ButtonPlayClick();  // the tap-to-play surface

    // The page or dialog the player is looking at, by name ("home", "run", "mesSetting", ...).
    std::string_view ActivePageName() const;

    // ISwipeThresholds
    engine::Vector2 originSwipeDist() const override { return {originSwipeDistX, originSwipeDistY}; }
    void SetMinSwipeDist(const engine::Vector2& d) override {
        minSwipeDistX = d.x;
        minSwipeDistY = d.y;
        touch_.SetMinSwipe(d);
    }

    ZV_METHODS(PageMainGame, engine::Component, ZV_METHOD(StartMainGame), ZV_METHOD(InputButtonDown),
               ZV_METHOD(InputButtonStay), ZV_METHOD(InputButtonUp),
               ZV_METHOD(ShowRateBox), ZV_METHOD(CheckAvatarEnemy), ZV_METHOD(AudoHideChallenge),
               ZV_METHOD(HideCarPolice), ZV_METHOD(EffectAddSkisKeys), ZV_METHOD(UpdateNewTotalSkis),
               ZV_METHOD(UpdateNewTotalKey), ZV_METHOD(ButtonPauseGameClick), ZV_METHOD(ButtonSettingClick),
               ZV_METHOD(ButtonRankingClick), ZV_METHOD(ButtonHeroClick), ZV_METHOD(ButtonShopClick),
               ZV_METHOD(ButtonOnlineClick), ZV_METHOD(ButtonSkisMenuClick), ZV_METHOD(ButtonKeyMenuClick),
               ZV_METHOD(ButtonMissionsClick), ZV_METHOD(ButtonChallengeClick), ZV_METHOD(ButtonRateClick),
               ZV_METHOD(ButtonShareFacebook), ZV_METHOD(ButtonInviteFacebook), ZV_METHOD(ButtonRecord),
               ZV_METHOD(ButtonUploadVideo), ZV_METHOD(ButtonPlayClick), ZV_METHOD(ChangeAllLanguage))

private:
    BoosterRow Boosters() const;
    void EndStartSequence();
    void ShowPageChange();

    DialogOpener dialogs_;
    TouchSurface touch_;
    StartSequence start_;
    void (PageMainGame::*backOpens_)() = nullptr;  // what this frame's back key opens
    std::string lastPage_;
};
