#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/Clock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"
#include "game/core/ListChallengeClass.h"
#include "game/core/ListMissionsClass.h"
#include "game/core/PageTable.h"
#include "game/core/StatusGame.h"
#include "game/localisation/AllLanguages.h"

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

using StringList = std::vector<std::string>;
using FloatList = std::vector<float>;
using IntRange = glm::ivec2;  // (min inclusive, max exclusive)
using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;
using ObjectRef = engine::Ref<engine::GameObject>;
using TextRef = engine::Ref<engine::Text>;
using ParticleRef = engine::Ref<engine::ParticleSystem>;

// The values of the game state with their initial values: (type, name, initial).
// One list serves the declarations, the restore to initial values and the report.
#define ZV_MODULES_VALUES(X)                                                          \
    /* persistent totals */                                                          \
    X(int, versionCode, 2)                                                           \
    X(int, totalKey, 10)                                                             \
    X(int, totalCoin, 0)                                                             \
    X(float, totalScore, 100.0f)                                                     \
    X(int, totalSkis, 5)                                                             \
    X(int, totalScoreBooster, 0)                                                     \
    X(int, totalHeadStart, 0)                                                        \
    /* each stock as the store held it when this copy last synced it (-1: never) */  \
    X(int, bankedCoin, -1)                                                           \
    X(int, bankedKey, -1)                                                            \
    X(int, bankedSkis, -1)                                                           \
    X(int, bankedHeadStart, -1)                                                      \
    X(int, bankedScoreBooster, -1)                                                   \
    X(int, levelUpgradePower, 0)                                                     \
    X(int, levelUpgradeMagnet, 0)                                                    \
    X(int, levelUpgradeRocket, 0)                                                    \
    X(int, levelUpgradeXPoint, 0)                                                    \
    X(int, levelUpgradeCable, 0)                                                     \
    X(int, levelUpgradeSkis, 0)                                                      \
    X(std::string, codeHeroUse, "001")                                               \
    X(std::string, codeSkisUse, "001")                                               \
    X(StringList, listHeroUnlock, (StringList{"001"}))                               \
    X(StringList, listSkisUnlock, (StringList{"001"}))                               \
    X(int, bonusFirst, 0)                                                            \
    X(int, bonusWin, 0)                                                              \
    X(int, totalWin, 0)                                                              \
    X(std::string, bonusFacebook, "No")                                              \
    X(int, coinMaxInvite, 5000)                                                      \
    X(std::string, gameGuide, "YES")                                                 \
    /* settings */                                                                   \
    X(int, indexLanguage, 0)                                                         \
    X(int, autoCheckLang, 1)                                                         \
    X(int, volumeBackground, 1)                                                      \
    X(int, volumeAction, 1)                                                          \
    X(int, reducedEffect, 0)                                                         \
    X(int, skyEffect, 0)                                                             \
    X(int, valueSensitivity, 60)                                                     \
    X(int, countryEnemy, 1)                                                          \
    X(int, curvedWorld, 1)                                                           \
    X(int, clickRate, 0)                                                             \
    X(int, totalUseGame, 0)                                                          \
    X(std::string, codeCountry, "")                                                  \
    X(std::string, dayGoalsRenewed, "1;1;2000")                                      \
    X(int, versionTrackPosition, 0) /* the version that wrote the track position */  \
    /* current run */                                                                \
    X(StatusGame, statusGame, StatusGame::menu)                                      \
    X(float, speedGame, 0.78f)                                                       \
    X(float, maxSpeedGame, 1.5f)                                                     \
    X(float, moreSpeedAni, 0.0f)                                                     \
    X(float, maxSpeedAni, 1.75f)                                                     \
    X(float, speedAddMoreUse, 1.0f)                                                  \
    X(float, speedAddUseRocket, 2.0f)                                                \
    X(float, speedSlowCollider, 0.0f)                                                \
    X(float, scorePlayer, 0.0f)                                                      \
    X(int, coinPlayer, 0)                                                            \
    X(int, xPointPlayer, 1)                                                          \
    X(int, numberXpoint, 1)                                                          \
    X(int, timePlayer, 0)                                                            \
    X(int, timeSaveMe, 0)                                                            \
    X(int, totalMysteryBox, 0)                                                       \
    X(float, totalScoreNow, 0.0f)                                                    \
    X(int, distanceEnemy, 1)                                                         \
    X(int, timeFarEnemy, 5)                                                          \
    X(bool, startBonusRoad, false)                                                   \
    X(bool, runAffterDownBonus, false)                                               \
    X(bool, runGameOverEffect, false)                                                \
    X(bool, getPointFirst, false)                                                    \
    X(bool, showScorePlay, false)                                                    \
    X(bool, autoTapPlay, false)                                                      \
    X(std::string, nextPageOpenBox, "ShowAchievement")                               \
    X(bool, startViewOnline, false)                                                  \
    X(int, stepGuide, 0)                                                             \
    /* sound effects and the coin pitch ramp */                                      \
    X(float, pitchCoin, 0.95f)                                                       \
    X(float, oldTime, 0.0f)                                                          \
    X(float, oldTimePlayCoin, 0.0f)                                                  \
    X(float, minPitchCoin, 0.75f)                                                    \
    X(float, maxPitchCoin, 0.95f)                                                    \
    X(float, numChangePith, 0.04f)                                                   \
    /* power-ups */                                                                  \
    X(bool, useSkis, false)                                                          \
    X(bool, usePower, false)                                                         \
    X(bool, useMagnet, false)                                                        \
    X(bool, useRocket, false)                                                        \
    X(bool, useJumper, false)                                                        \
    X(bool, useXPoint, false)                                                        \
    X(bool, useCable, false)                                                         \
    X(bool, useBonus, false)                                                         \
    X(engine::Vector2, timeUseSkis, engine::Vector2(10.0f, 12.0f))                   \
    X(engine::Vector2, timeUsePower, engine::Vector2(5.0f, 10.0f))                   \
    X(engine::Vector2, timeUseMagnet, engine::Vector2(5.0f, 10.0f))                  \
    X(engine::Vector2, timeUseRocket, engine::Vector2(5.0f, 10.0f))                  \
    X(engine::Vector2, timeUseXPoint, engine::Vector2(5.0f, 10.0f))                  \
    X(engine::Vector2, timeUseCable, engine::Vector2(5.0f, 10.0f))                   \
    X(float, timeAddPerLevel, 3.0f)                                                  \
    X(int, maxLevelItem, 10)                                                         \
    X(bool, allowUseHoverbike, true)                                                 \
    X(int, maxHoverboard, 9999)                                                      \
    X(int, maxHeadstart, 10)                                                         \
    X(int, maxScorebooster, 7)                                                       \
    /* world ranges and timings */                                                   \
    X(float, rangeReborn, 100.0f)                                                    \
    X(float, rangeRunObj, 100.0f)                                                    \
    X(float, rangeShowCoin, 50.0f)                                                   \
    X(float, rangeTakeOff, 30.0f)                                                    \
    X(float, rangeHireBack, 10.0f)                                                   \
    X(float, timeShowChest, 1.5f)                                                    \
    X(engine::Vector2, KTCScenes, engine::Vector2(480.0f, 800.0f))                   \
    /* saved track position */                                                       \
    X(int, indexTypeTerrain, 0)                                                      \
    X(int, indexRunTerrain, 0)                                                       \
    X(float, pointRunTerrain, 0.0f)                                                  \
    X(float, pointHeroTerrain, 0.0f)                                                 \
    X(std::string, listCodeTerrain, "")                                              \
    /* missions and challenges */                                                    \
    X(bool, newMissions, false)                                                      \
    X(bool, newChallenge, false)                                                     \
    X(std::string, dataMissionsUse, "")                                              \
    X(std::string, dataChallengeUse, "")                                             \
    X(std::string, dataMissionsNew, "")                                              \
    X(std::string, dataChallengeNew, "")                                             \
    X(std::string, dataMissionsOld, "")                                              \
    X(std::string, dataChallengeOld, "")                                             \
    X(int, indexItemMissions, 0)                                                     \
    X(int, totalItemMissions, 0)                                                     \
    X(int, runItemMissions, 0)                                                       \
    X(int, indexBonusMissions, 0)                                                    \
    X(int, totalBonusMissions, 0)                                                    \
    X(int, indexBonusChallenge, 0)                                                   \
    X(int, totalBonusChallenge, 0)                                                   \
    X(StringList, listTextRequire, StringList{})                                     \
    X(StringList, listTextColect, StringList{})                                      \
    X(bool, autoGetMissions, true)                                                   \
    X(bool, autoGetChallenge, true)                                                  \
    /* opponents and online */                                                       \
    X(std::string, fbID, "Null")                                                     \
    X(std::string, fbName, "Null")                                                   \
    X(std::string, fbLinkAvatar, "Null")                                             \
    X(StringList, fbAvatarEnemy, StringList{})                                       \
    X(StringList, fbNameEnemy, StringList{})                                         \
    X(FloatList, fbHighScore, FloatList{})                                           \
    X(std::string, namePlayOnline, "")                                               \
    X(std::string, nameRoomOnline, "")                                               \
    X(StringList, listNamePlayer, StringList{})                                      \
    X(int, winNow, 0)                                                                \
    X(int, loseNow, 0)                                                               \
    X(int, failNow, 0)                                                               \
    X(engine::Color, colorListLine, (engine::Color{0.921569f, 0.921569f, 0.921569f, 1.0f})) \
    X(int, coinBonusInvite, 300)                                                     \
    /* rewards and ads */                                                            \
    X(std::string, itemBonusViewAds, "Skis")                                         \
    X(IntRange, numberSkisBonus, IntRange(1, 3))                                     \
    X(IntRange, numberKeyBonus, IntRange(1, 2))                                      \
    X(int, timeShowInterstitial, 2)                                                  \
    X(int, runTimeShowInterstitial, 0)                                               \
    X(std::string, codeSkisReward, "002")                                            \
    X(std::string, codeHeroReward, "002")                                            \
    X(StringList, listProductID, (StringList{"ProductCoinA", "ProductKeyA"}))        \
    X(int, oldTypeMessage, 2)                                                        \
    /* score server links (filled from the settings at start-up) */                  \
    X(std::string, linkPost, "")                                                     \
    X(std::string, linkGet, "")                                                      \
    X(std::string, linkGetCountry, "")                                               \
    X(std::string, linkGetDataMultiplayer, "")                                       \
    X(std::string, linkGetMissions, "")                                              \
    X(std::string, linkGetChallenge, "")                                             \
    X(std::string, linkConfig, "") /* the remote configuration, read by path */     \
    X(float, requestTime, 0.1f)                                                      \
    X(float, maxTime, 10.0f)                                                         \
    X(std::string, linkChange, "")                                                   \
    X(std::string, linkStoreGame, "?index=0")                                        \
    X(std::string, linkIconGame, "")                                                 \
    X(std::string, linkShortFB, "")

// Scene references, templates, pictures and sounds handed over when the scene starts:
// (type, name). Modules never owns them; they start empty.
#define ZV_MODULES_REFERENCES(X)                                                      \
    /* the pages and dialogs, added by the scene builder; run HUD, published by the main page */ \
    X(PageTable, pages)                                                              \
    X(TextRef, textCoinPlay) X(TextRef, textScorePlay)                               \
    X(TextRef, textXPointPlay) X(TextRef, textHighScore)                             \
    X(ObjectRef, containMesItems) X(ObjectRef, containButtonBuy)                     \
    X(ObjectRef, containEffectAddPoint)                                              \
    X(ObjectRef, panelShowEatItemsLeft) X(ObjectRef, panelShowEatItemsRight)         \
    X(ObjectRef, panelEffectAddPoint) X(ObjectRef, panelHighScoreNow)                \
    X(ObjectRef, panelViewEnemy) X(ObjectRef, panelGameGuide)                        \
    X(ObjectRef, panelMissions) X(ObjectRef, panelChallenge)                         \
    X(ObjectRef, panelBonus) X(ObjectRef, panelCrackGlass)                           \
    X(ObjectRef, panelBGEffectBonus) X(ObjectRef, panelTextEffectBonus)              \
    X(ObjectRef, panelTextEffectWinLose) X(ObjectRef, panelFakeCity)                 \
    X(ParticleRef, parSpeedFly) X(ParticleRef, parReborn)                            \
    X(ParticleRef, parSkisCollider)                                                  \
    X(ObjectRef, resultOnlineBox)                                                   \
    X(ObjectRef, parentResultOnline)                                                 \
    X(ObjectRef, itemShoeLeft) X(ObjectRef, itemShoeRight) X(ObjectRef, itemMagnet)  \
    X(ObjectRef, itemRocket) X(ObjectRef, itemCable)                                 \
    /* the runner, pools, resources and debug label */                               \
    X(ObjectRef, mainCharacter) X(ObjectRef, listResources)                          \
    X(ObjectRef, poolTerrains) X(ObjectRef, poolOthers) X(TextRef, textDebug)        \
    /* templates and pictures from the resource list and catalogue */                \
    X(std::vector<ObjectRef>, listHeroUse) X(std::vector<ObjectRef>, listSkisUse)    \
    X(std::vector<engine::SpritePtr>, listIconItem)                                 \
    X(std::vector<engine::SpritePtr>, listIconBonus)                                \
    X(engine::SpritePtr, iconHeadStart) X(engine::SpritePtr, iconScoreBooster)     \
    X(engine::SpritePtr, iconAvatarNull)                                            \
    X(engine::SpritePtr, fbMyAvatar) X(engine::SpritePtr, fbEnemyAvatar)           \
    X(std::vector<ListMissionsClass>, listMissions)                                  \
    X(std::vector<ListChallengeClass>, listChallenge)                                \
    /* the effect source pool and the sound clips */                                 \
    X(std::vector<engine::Ref<engine::AudioSource>>, audioSource)                    \
    X(AudioClipPtr, audioBackgrond) X(AudioClipPtr, audioRoadBonus)                  \
    X(AudioClipPtr, audioButton) X(AudioClipPtr, audioTapPlay)                       \
    X(AudioClipPtr, audioOpenBox) X(AudioClipPtr, audioSwipeMove)                    \
    X(AudioClipPtr, audioSwipeUp) X(AudioClipPtr, audioSwipeDown)                    \
    X(AudioClipPtr, audioUpSkis) X(AudioClipPtr, audioCollider)                      \
    X(AudioClipPtr, audioColliderDie) X(AudioClipPtr, audioSurprise)                 \
    X(AudioClipPtr, audioShowMessage) X(AudioClipPtr, audioRocket)                   \
    X(AudioClipPtr, audioCable) X(AudioClipPtr, audioTrapoline)                      \
    X(AudioClipPtr, audioBrokenGlass) X(AudioClipPtr, audioParReborn)                \
    X(AudioClipPtr, audioParColSkis) X(AudioClipPtr, audioBonusText)                 \
    X(AudioClipPtr, audioEatBonusBox) X(AudioClipPtr, audioPoStart)                  \
    X(AudioClipPtr, audioPoNear) X(AudioClipPtr, audioPoFar) X(AudioClipPtr, audioEatCoin)

// The writers of saved progress: (writer, the field whose ledger row it saves). Stocks have
// none; they change through StockLedger.
#define ZV_MODULES_WRITERS(X)                                                                   \
    X(SaveBodyHero, codeHeroUse) X(SaveSkisHero, codeSkisUse)                                    \
    X(SaveLevelRocket, levelUpgradeRocket) X(SaveLevelPower, levelUpgradePower)                  \
    X(SaveLevelMagnet, levelUpgradeMagnet) X(SaveLevelXPoint, levelUpgradeXPoint)                \
    X(SaveLevelCable, levelUpgradeCable) X(SaveLevelSkis, levelUpgradeSkis)                      \
    X(SaveListHeroUnlock, listHeroUnlock) X(SaveListSkisUnlock, listSkisUnlock)                  \
    X(SaveGameGuide, gameGuide) X(SaveDataMissions, dataMissionsUse)                             \
    X(SaveDataChallenge, dataChallengeUse) X(SaveDataMissionsOld, dataMissionsOld)               \
    X(SaveDataChallengeOld, dataChallengeOld) X(SaveRateGame, clickRate)                         \
    X(SaveCheckLanguage, autoCheckLang) X(SaveCheckInviteFB, coinMaxInvite)                      \
    X(SaveIndexTypeTerrain, indexTypeTerrain) X(SaveIndexRunTerrain, indexRunTerrain)            \
    X(SavePointRunTerrain, pointRunTerrain) X(SavePointHeroTerrain, pointHeroTerrain)            \
    X(SaveCodeRunTerrain, listCodeTerrain) X(SaveNetworkNamePlay, namePlayOnline)                \
    X(SaveNetworkNameRoom, nameRoomOnline) X(SaveBonusFacebook, bonusFacebook)                   \
    X(SaveBonusWinFirst, bonusFirst) X(SaveTotalUseGame, totalUseGame) X(SaveCodeCountry, codeCountry) \
    X(SaveOldDay, dayGoalsRenewed) X(SaveVersionCode, versionTrackPosition)

// The one global game state and the flow of a game. Static members only; every part of
// the game reads and writes the fields directly, on the main thread.
class Modules {
public:
#define ZV_DECLARE_VALUE(type, name, initial) static inline type name = initial;
#define ZV_DECLARE_REFERENCE(type, name) static inline type name{};
    // No start value refers to another field, so rows can be reordered without changing what a
    // field starts with. Strings and lists are built while the program starts, so static
    // initialisers in other source files should not read them. An IntRange leaves out its upper
    // end: numberSkisBonus (1, 3) covers 1 and 2, and numberKeyBonus (1, 2) covers just 1. Some
    // switches are text, not bool, and differ in case: bonusFacebook starts as "No" and gameGuide
    // as "YES", so a comparison must use the exact spelling.
    ZV_MODULES_VALUES(ZV_DECLARE_VALUE)
    ZV_MODULES_REFERENCES(ZV_DECLARE_REFERENCE)
#undef ZV_DECLARE_VALUE
#undef ZV_DECLARE_REFERENCE

    // Every field back to the value the program starts with (for test isolation).
    static void RestoreInitialValues();
    // The values as JSON, field name to value, for reports.
    static nlohmann::json ValuesToJson();

    // Game flow. Game code changes the status through SetStatusGame, which tells the event queue.
    static void SetStatusGame(StatusGame status);
    static void ResetGame();
    static bool HandleReborn();
    static void RebornGame();
    static void HandleGameOver();
    static void CheckShowAds();
    static void UpdateIndexRunTerrain();
    static void SetAllowHoverbike(bool valueSet);
    static void UpdateValueSensitivity();
    // The first-run guide's line ("TextGuide" of panelGameGuide) in the current language.
    static void SetGuideText(const LangRow& row);
    // A floating "+N" at `location` under `parent` (an interface box) for `timeDestroy` seconds.
    static void ShowPanelEffectAddPoint(int pointAdd, const engine::Vector3& location, engine::GameObject* parent,
                                        float timeDestroy);
    // Grants a reward of a kind (a Stock: 0 coins, 1 keys, 2 boards, 3 head starts, 4 score
    // boosters) through the ledger and shows the reward pop-up.
    static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                       const engine::Vector3& pointShow);
    // The race result banner (0 win, 1 lose); a title and a bonus above 0 add the bonus lines
    // and pay the bonus.
    static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
    // The bonus-road banner (0 win, 1 lose, 2 bonus style); a win or lose one showing stays.
    static void ShowMessageBonusRoad(int typeMessage);
    // The reward of a watched ad for free keys or boards.
    static void RewardKeysSkis();
    // The one-time bonus at the end of the first lost run.
    static void ShowBonusFirst();
    static bool CheckReceivedFB();
    static void SetStatusButShareVideo(engine::GameObject* button);
    static void ResetMissions();
    // The run's mission banner: the item's icon and the count so far ("2/5").
    static void UpdateValueMissions();
    // The run's challenge banner: the word's letters, those collected in yellow.
    static void UpdateValueChallenge();
    // Clears obstacles and items near a point (a revive, a broken hoverboard); gates and
    // tunnels and obstacles marked to stay are kept.
    static void ClearTrackAround(const engine::Vector3& center, float radius);
    static void ResetChallenge();

    // Sound.
    static void PlayAudioClipFree(const AudioClipPtr& audio, bool typeCoin);
    // Puts the sound on tran itself and not on the shared effect pool, so effects can't cut it
    // off. An AudioSource already on the object is reused and its clip replaced, which means one
    // object carries one loop at a time through this call. The volume is volumeBackground turned
    // into a float, so 1 gives 1.0 and 0 starts a silent loop instead of skipping it. The setting
    // is read once per call: changing volumeBackground later does not touch a running loop until
    // this is called again or the source is adjusted directly. A null tran does nothing.
    static void PlayAudioClipLoop(const AudioClipPtr& audio, engine::GameObject* tran);

    // Hierarchy.
    static engine::GameObject* GetChildGameObject(engine::GameObject* obj, std::string_view name);
    static void SetLayer(engine::GameObject* parent, std::string_view layerName, bool includeChildren);
    static engine::GameObject* SetModelUseItem(engine::GameObject* tran, std::string_view codeBody,
                                               engine::GameObject* itemAdd, std::string_view nameItem,
                                               bool autoScale);
    // The model of that name the runner has on now, or null.
    static engine::GameObject* WornModelUseItem(engine::GameObject* tran, std::string_view nameItem);
    // Takes it off (the copy stays on its bone for the next wear).
    static void RemoveModelUseItem(engine::GameObject* tran, std::string_view nameItem);
    // Takes off one that is worn and returns it, to be shown again later; null if none is worn.
    static engine::GameObject* HideModelUseItem(engine::GameObject* tran, std::string_view nameItem);

    // Parsing and timing.
    static int IntParseFast(std::string_view value);
    // The input is a float but the result is an int, so a fractional part can't reach the caller.
    // Adding up several converted pieces may therefore differ from converting their sum once.
    static int SecondsToTimePerFrame(float seconds);

    // The share action: returns the text it assembles (delivering it is left to the platform).
    static std::string ClickShareFB();

    // Saved progress (the rows of game/economy/Ledger): read once at start-up, one writer per
    // value. Without a preference store (a bare test scene) nothing is read or written.
    // SaveTotalUseGame counts this launch: one more than the store holds, added under its lock.
    static void LoadDataSave();
#define ZV_DECLARE_WRITER(name, field) static void name();
    ZV_MODULES_WRITERS(ZV_DECLARE_WRITER)
#undef ZV_DECLARE_WRITER
    static void SaveSettingValue();
    // Ends a run's part in the saved progress: adds the run's coins to the total, keeps its
    // score when it is the best, and banks every stock in one store transaction. True when
    // the run's score is now the best kept.
    static bool BankRun();
    static void SaveNewDateTime(std::string_view firstSave);
    static engine::LocalDateTime LoadOldDateTime(std::string_view firstSave);
};
