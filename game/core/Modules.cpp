/*
 * Drives a run over static fields that the whole game shares: preparing it, reviving the runner
 * and closing it. ResetGame puts the per-run fields and HUD panels back, HandleReborn charges keys
 * and continues the same run, and HandleGameOver saves the track position, banks the result and
 * opens the next page. Scene parts are reached through small interfaces looked up at the moment of
 * use, so a scene without a given part skips that step. Status changes go through SetStatusGame,
 * which queues an event for readers. The remaining functions push settings and locks to the
 * interface.
 */
#include "game/core/Modules.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/PhysicsQueries.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"
#include "game/core/StockLedger.h"
#include "game/core/SceneLookup.h"
#include "game/localisation/AllLanguages.h"
#include "game/localisation/TextSettings.h"

#include <cmath>

namespace {

using engine::GameObject;

void Deactivate(const ObjectRef& object) {
    if (object) object->SetActive(false);
}

// Only the children are switched off; the parent keeps its own active state.
void HideChildren(const ObjectRef& parent) {
    if (!parent) return;
    for (engine::Transform* child : parent->transform().children()) child->gameObject().SetActive(false);
}

}  // namespace

// Without a physics world nothing is cleared. The hit list is static, so nothing called from the
// loop may call this function again: it would refill the list being walked.
void Modules::ClearTrackAround(const engine::Vector3& center, float radius) {
    engine::PhysicsQueries* physics = engine::PhysicsQueries::Current();
    if (!physics) return;
    // Kept between calls, with room for a crowded track: a revive's scan allocates once at most.
    static std::vector<GameObject*> hits = [] {
        std::vector<GameObject*> room;
        room.reserve(256);
        return room;
    }();
    // Empties the last call's results but keeps the reserved room.
    hits.clear();
    physics->OverlapSphere(center, radius, ~0u, hits);
    for (GameObject* hit : hits) {
        // An obstacle is hit through its collider parts, so the object switched off is the parent,
        // not the hit. Several parts of one obstacle may be hit, and each then repeats the reset.
        if (auto* part = hit->GetComponent<IObstaclePart>()) {
            GameObject* obstacle = part->parentObstacle();
            if (obstacle && !part->keptWhenCleared()) {
                part->ResetParentObstacle();
                obstacle->SetActive(false);
            }
        }
        // Checked separately from the obstacle test, as one object may carry both parts. Here the
        // hit object itself is hidden.
        if (auto* item = hit->GetComponent<IClearableItem>()) {
            if (!item->keptOnRevive()) {
                item->ResetItem();
                hit->SetActive(false);
            }
        }
    }
}

void Modules::SetStatusGame(StatusGame status) {
    // Setting the same status again posts no event, so a reader sees real transitions only.
    if (status == statusGame) return;
    const StatusGame from = statusGame;
    statusGame = status;
    GameEvents::Post(event::StatusChanged{from, status});
}

// Both field lists are expanded into assignments, so a field added to either is restored without a
// change here. The status is assigned directly, without a StatusChanged event.
void Modules::RestoreInitialValues() {
#define ZV_RESTORE_VALUE(type, name, initial) name = initial;
#define ZV_RESTORE_REFERENCE(type, name) name = type{};
    ZV_MODULES_VALUES(ZV_RESTORE_VALUE)
    ZV_MODULES_REFERENCES(ZV_RESTORE_REFERENCE)
    GameEvents::Clear();
#undef ZV_RESTORE_VALUE
#undef ZV_RESTORE_REFERENCE
}

// The run's starting numbers repeat those in ZV_MODULES_VALUES, such as 0.78 for speedGame; change
// them in both places. Totals, settings and the saved track position are left alone.
void Modules::ResetGame() {
    SetStatusGame(StatusGame::menu);
    startBonusRoad = false;
    speedGame = 0.78f;
    speedAddMoreUse = 1.0f;
    timePlayer = 0;
    coinPlayer = 0;
    scorePlayer = 0.0f;
    xPointPlayer = 1;
    numberXpoint = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    allowUseHoverbike = true;
    distanceEnemy = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    oldTime = 0.0f;
    showScorePlay = runGameOverEffect = getPointFirst = false;

    ResetMissions();
    ResetChallenge();

    Deactivate(panelCrackGlass);

    if (listResources) {
        if (auto* targets = listResources->GetComponent<ITargetsLoader>()) targets->CallStart();
    }

    Deactivate(panelHighScoreNow);
    Deactivate(panelViewEnemy);
    Deactivate(panelBonus);
    Deactivate(panelBGEffectBonus);
    Deactivate(panelTextEffectBonus);
    Deactivate(panelTextEffectWinLose);
    Deactivate(parentResultOnline);

    if (gameGuide == "YES") stepGuide = 0;  // the guide's steps count even without its panel
    if (gameGuide == "YES" && panelGameGuide) {
        for (engine::Transform* child : panelGameGuide->transform().children()) child->gameObject().SetActive(true);
        if (GameObject* label = GetChildGameObject(panelGameGuide.get(), "TextGuide")) {
            if (auto* text = label->GetComponent<engine::Text>()) text->text = "Swipe left";
        }
        if (GameObject* arrow = GetChildGameObject(panelGameGuide.get(), "ArrowGuide")) {
            arrow->transform().SetLocalEulerAngles({0, 0, 0});
        }
        // The loop above switched this object on with its siblings, so only its picture is
        // disabled.
        if (GameObject* icon = GetChildGameObject(panelGameGuide.get(), "IconItemBuy")) {
            if (auto* image = icon->GetComponent<engine::Image>()) image->SetEnabled(false);
        }
    }

    HideChildren(containButtonBuy);  // kept for the next run

    if (textXPointPlay) textXPointPlay->text = "x" + std::to_string(xPointPlayer);

    if (auto* highItems = OnPoolOthers<IHighItems>()) highItems->ResetAllItems();
    startViewOnline = false;
}

// Returns false with nothing changed when the keys can't be spent. ResetItemUse runs before
// RebornGame clears the power-up flags.
bool Modules::HandleReborn() {
    // The price doubles with each revive of the run: timeSaveMe 0, 1, 2 costs 1, 2, 4 keys.
    int cost = static_cast<int>(std::pow(2.0, timeSaveMe));
    if (!StockLedger::Spend(Stock::keys, cost, "revive")) return false;
    GameEvents::Post(event::Revived{cost, timeSaveMe + 1});

    IRevivableRunner* runner = OnMainCharacter<IRevivableRunner>();
    if (runner) runner->ResetItemUse();
    RebornGame();
    if (runner) runner->ReStart();

    if (parReborn) parReborn->Play();
    PlayAudioClipFree(audioParReborn, false);

    // Measured after ReStart has moved the runner. The radius grows with speed: 100 * 0.78 = 78 at
    // the starting speed, 150 at speed 1.5.
    if (mainCharacter) ClearTrackAround(mainCharacter->transform().position(), rangeReborn * speedGame);

    if (auto* pursuer = FindPart<IPursuer>()) pursuer->ReStart(false);
    if (runner) runner->SetStatusRun();
    return true;
}

// Unlike ResetGame, this keeps coins, score and speedGame, and puts the pursuer at far (2) instead
// of near (1).
void Modules::RebornGame() {
    SetStatusGame(StatusGame::play);
    speedAddMoreUse = 1.0f;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    distanceEnemy = 2;
    timeSaveMe += 1;
    Deactivate(panelCrackGlass);
    runGameOverEffect = false;
    getPointFirst = false;
}

void Modules::HandleGameOver() {
    CheckShowAds();
    UpdateIndexRunTerrain();
    showScorePlay = true;
    const bool newBest = BankRun();
    GameEvents::Post(event::RunEnded{coinPlayer, scorePlayer, newBest});
    if (!newBest && totalMysteryBox >= 1) nextPageOpenBox = "ShowAchievement";
    if (auto* overlay = OnMainCamera<IRunOverlay>()) overlay->HideRunOverlay();
    pages.OpenAfterRun(newBest, totalMysteryBox);  // start-up made sure a page follows
}

// With timeShowInterstitial at 2, the first call only raises the counter to 1; the second shows
// the ad and starts again from 0. The counter restarts even if no ad controller is found.
void Modules::CheckShowAds() {
    if (runTimeShowInterstitial < timeShowInterstitial - 1) {
        ++runTimeShowInterstitial;
        return;
    }
    if (auto* ads = FindPart<IInterstitialAds>()) ads->ShowInterstitial();
    runTimeShowInterstitial = 0;
}

void Modules::UpdateIndexRunTerrain() {
    ITerrainPosition* terrain = OnMainCamera<ITerrainPosition>();
    if (!terrain) return;
    engine::Vector4 record = terrain->GetPointRunTerrain();
    // A negative position means no active segment, so the position saved earlier stays.
    if (engine::Mathf::RoundToInt(record.y) < 0) return;
    indexTypeTerrain = engine::Mathf::RoundToInt(record.x);
    indexRunTerrain = engine::Mathf::RoundToInt(record.y);
    pointRunTerrain = record.z;
    pointHeroTerrain = record.w;
    listCodeTerrain = terrain->codesShown();
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

// An unchanged value returns before the buttons are touched.
void Modules::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    allowUseHoverbike = valueSet;
    if (!containButtonBuy) return;
    for (engine::Transform* child : containButtonBuy->transform().children()) {
        auto* button = child->gameObject().GetComponent<IBoosterButton>();
        if (!button || button->itemCode() != "headStart") continue;
        GameObject* lock = GetChildGameObject(&child->gameObject(), "IconLock");
        if (!lock) continue;
        bool locked = !allowUseHoverbike;
        if (auto* picture = lock->GetComponent<engine::Image>()) picture->SetEnabled(locked);
        for (engine::Transform* part : lock->transform().children()) part->gameObject().SetActive(locked);
    }
}

void Modules::SetGuideText(const LangRow& row) {
    if (GameObject* label = GetChildGameObject(panelGameGuide.get(), "TextGuide"))
        if (auto* text = label->GetComponent<engine::Text>()) text->text = AllLanguages::Now(row);
}

void Modules::UpdateValueSensitivity() {
    ISwipeThresholds* page = OnMainCamera<ISwipeThresholds>();
    if (!page) return;
    // Sensitivity 50 is neutral; 60 gives 2 * (50 - 60) / 10 = -2, a shorter swipe, and 0 gives
    // +10. The offset is added to the original distance, so repeated calls don't accumulate.
    float d = static_cast<float>(engine::Mathf::RoundToInt(2.0f * (50.0f - valueSensitivity) / 10.0f));
    page->SetMinSwipeDist(page->originSwipeDist() + engine::Vector2(d, d));
}

// True once the reward hero's code is among the unlocked ones.
bool Modules::CheckReceivedFB() {
    for (const std::string& code : listHeroUnlock) {
        if (code == codeHeroReward) return true;
    }
    return false;
}

void Modules::SetStatusButShareVideo(engine::GameObject*) {}

// Read from the live field at each call, so a new language applies from the next one.
int TextSettings::ChosenLanguage() { return Modules::indexLanguage; }
int TextSettings::InviteReward() { return Modules::coinBonusInvite; }
