/*
 * Lays track segments end to end, moves them each frame and swaps the one that is done with for
 * the next of the scene's sequence. The reset and scene-change methods set scene, direction and
 * sequence position, then fill listShowTerrain through AddNewTerrain, which picks a segment,
 * perhaps swaps in a variant, and hands it to Place. From then on LateUpdate shifts the list and
 * calls Retire, which places one more. The sign of runFront steers all of this: 1 counts positions
 * up and builds towards +z, -1 counts down and builds towards -z. Timers started with Invoke raise
 * the game speed alongside, so a reset cancels them first.
 */
#include "game/track/TerrainController.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/core/TextEntries.h"
#include "game/localisation/AllLanguages.h"
#include "game/online/RemoteImage.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainInformation.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr int kScoreDigits = 7;

float ZOf(const TerrainInformation* segment) { return segment->transform().localPosition.z; }

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// The cast to unsigned char matters for bytes above 127: toupper is undefined for negative values
// other than EOF.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Pads with leading zeros up to kScoreDigits, so 1234.4 gives "0001234"; a longer number is kept
// whole rather than cut.
std::string TerrainController::ScoreText(float score) {
    std::string digits = std::to_string(engine::Mathf::RoundToInt(score));
    if (digits.size() < kScoreDigits) digits.insert(0, kScoreDigits - digits.size(), '0');
    return digits;
}

void TerrainController::Start() {
    EnsurePool();
    // Keeps the configured count, because SetBonusScene raises maxShowTerrainFront and the other
    // scene methods restore it from this copy.
    originMaxShowFront = maxShowTerrainFront;
}

void TerrainController::EnsurePool() {
    if (!poolTerrains) poolTerrains = OnPoolTerrains<CreatePoolTerrains>();
}

int TerrainController::SceneLength() const { return poolTerrains ? poolTerrains->SceneLength(indexScenesNow) : 0; }

bool TerrainController::InNormalScenes(int scene) const {
    return std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), scene) != listIndexScenesNormal.end();
}

// Segments belong to the pool, so they are switched off and not destroyed. Being inactive also
// makes them available to ChooseVariant again.
void TerrainController::ClearShown() {
    for (TerrainInformation* segment : listShowTerrain) segment->gameObject().SetActive(false);
    listShowTerrain.clear();
}

void TerrainController::SetFakeCity(bool shown) {
    if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(shown);
}

void TerrainController::PostSceneChange() {
    // Whatever is not listed as a normal scene counts as bonus here. An index outside the pool's
    // names is still posted, with an empty name.
    const bool bonus = !InNormalScenes(indexScenesNow);
    std::string name;
    if (poolTerrains && indexScenesNow >= 0 && indexScenesNow < static_cast<int>(poolTerrains->sceneNames.size()))
        name = poolTerrains->sceneNames[indexScenesNow];
    GameEvents::Post(event::TrackSceneChanged{indexScenesNow, name, bonus});
}

void TerrainController::ResetTerrain() {
    EnsurePool();
    // Both timers re-arm themselves. Left pending from the last run, UpdateSpeedMap would tick
    // twice per interval beside the one started below.
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    // -1 means no scene is waiting to be returned to; a leftover index would make SetNewScene go
    // back to it.
    oldIndexScenesNow = -1;
    SetFakeCity(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    indexScenesNow = Modules::indexTypeTerrain;
    runCodeTerrain = Modules::indexRunTerrain;
    pointCodeTerrain = Modules::pointRunTerrain;
    // The saved codes become a queue: each segment placed below takes one from the front in
    // ChooseVariant, which rebuilds the stretch as it was.
    listCodeTerrain = Modules::listCodeTerrain;
    // The saved place comes from the store: one from another catalogue starts the first scene.
    if (!InNormalScenes(indexScenesNow) || runCodeTerrain < 0 || !std::isfinite(pointCodeTerrain) ||
        std::abs(pointCodeTerrain) > 1000.0f) {
        indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
        runCodeTerrain = 0;
        pointCodeTerrain = 0.0f;
        listCodeTerrain.clear();
    }
    runFront = 1;
    distanceRun = 0.0f;
    ClearShown();
    PostSceneChange();
    // The first segment is restarted with handleSafe false, the following ones with true.
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i > 0);
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// A scene remembered by SetBonusScene wins over the argument, so leaving a bonus road leads back
// to where the run came from. Otherwise a negative index draws a normal scene at random, different
// from the current one if there is one.
void TerrainController::SetNewScene(int indexScene) {
    EnsurePool();
    SetFakeCity(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    runFront = 1;
    ClearShown();
    const int before = indexScenesNow;
    if (oldIndexScenesNow != -1) {
        indexScenesNow = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    } else {
        indexScenesNow = indexScene;
        if (indexScenesNow < 0 && !listIndexScenesNormal.empty()) {
            // A single normal scene has nothing different to draw.
            const bool another = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                             [before](int scene) { return scene != before; });
            do {
                indexScenesNow = listIndexScenesNormal[engine::Random::Range(0, static_cast<int>(listIndexScenesNormal.size()))];
            } while (another && indexScenesNow == before);
        }
    }
    pointCodeTerrain = 0.0f;
    // Drops codes left over from a restore; they belong to the old scene and would otherwise be
    // used up by the segments placed here.
    listCodeTerrain.clear();
    PostSceneChange();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
    EnsurePool();
    // Leaves before changing anything, so without a bonus scene the run goes on in its present
    // one.
    if (listIndexScenesBonus.empty()) return;
    SetFakeCity(false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    // EndBonusPreview gives this speed back. Until UpdateSpeedBack first fires the road stands
    // still at speed 0.
    oldSpeedGame = Modules::speedGame;
    Modules::speedGame = 0.0f;
    runFront = -1;
    ClearShown();
    // Must be stored before the next line replaces indexScenesNow, since SetNewScene uses it to
    // return.
    oldIndexScenesNow = indexScenesNow;
    indexScenesNow = listIndexScenesBonus[engine::Random::Range(0, static_cast<int>(listIndexScenesBonus.size()))];
    // The preview counts down from the road's end: a road of 10 places 9, 8, 7 and so on, each
    // behind the one before. Reaching -1 is what tells AddNewTerrain that the preview is over.
    runCodeTerrain = SceneLength() - 1;
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
    PostSceneChange();
    // A road no longer than the layout is laid out whole; placing past its first segment here
    // would end the preview before it has run.
    for (int i = 0; i < maxShowTerrainBack && runCodeTerrain >= 0; ++i) AddNewTerrain(true);
    Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

void TerrainController::ShowScene(int indexScene) {
    EnsurePool();
    // An unknown or empty scene leaves the present layout untouched.
    if (!poolTerrains || poolTerrains->SceneLength(indexScene) == 0) return;
    SetFakeCity(InNormalScenes(indexScene));
    maxShowTerrainFront = originMaxShowFront;
    runFront = 1;
    ClearShown();
    indexScenesNow = indexScene;
    runCodeTerrain = 0;
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
    PostSceneChange();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i > 0);
}

// Decides whether another segment stands in for `base`, first from the restore queue and otherwise
// by chance. It returns `base` when no variant is chosen or when no inactive copy with the wanted
// code can be borrowed, so the caller gets a usable segment either way.
TerrainInformation* TerrainController::ChooseVariant(int position, TerrainInformation* base) {
    const std::vector<std::string>& variants = base->listTerrainRan;
    int k = -1;
    if (!listCodeTerrain.empty()) {
        // Restoring: the first queued code is used up whether or not it fits here.
        const std::vector<std::string_view> entries = SplitEntries(listCodeTerrain);
        // Copied into strings before listCodeTerrain, the text they were split from, is
        // overwritten below.
        const std::vector<std::string> codes(entries.begin(), entries.end());
        auto found = std::find(variants.begin(), variants.end(), codes.front());
        // A saved code that is not among the variants, such as the base's own, leaves k at -1 and
        // so yields the base.
        if (found != variants.end()) k = static_cast<int>(found - variants.begin());
        listCodeTerrain = JoinEntries(std::span(codes).subspan(1));
    } else {
        // The draw runs from 0 to 99, so percentRan 30 succeeds for 0 to 29, 0 never does and 100
        // does each time.
        const int r = engine::Random::Range(0, 100);
        if (r < base->percentRan && !variants.empty()) k = engine::Random::Range(0, static_cast<int>(variants.size()));
    }
    if (k < 0) return base;
    const int n = SceneLength();
    auto borrowable = [&](int p) -> TerrainInformation* {
        TerrainInformation* candidate = poolTerrains->SegmentAt(indexScenesNow, p);
        // Being inactive is required because a segment is one object: borrowing one that is shown
        // would pull it out of its place on the track.
        if (candidate && candidate->codeTerrain == variants[k] && !candidate->gameObject().activeSelf()) return candidate;
        return nullptr;
    };
    // The next few positions are never borrowed: they are about to be placed themselves. Near
    // the end of the sequence they go on with its first positions, which come again next.
    for (int p = std::max(0, position + maxShowTerrainFront - n); p < position; ++p)
        if (TerrainInformation* found = borrowable(p)) return found;
    for (int p = position + maxShowTerrainFront; p < n; ++p)
        if (TerrainInformation* found = borrowable(p)) return found;
    return base;
}

// Places the next segment and moves runCodeTerrain one step in the running direction. The position
// is checked first: below zero ends the bonus preview, past the end wraps to the start on a normal
// scene.
void TerrainController::AddNewTerrain(bool handleSafe) {
    EnsurePool();
    if (!poolTerrains) return;
    const int n = SceneLength();
    if (runCodeTerrain < 0) {
        EndBonusPreview(handleSafe);
        return;
    }
    if (runCodeTerrain >= n) {
        if (Modules::useBonus) return;  // the bonus road has ended
        runCodeTerrain = 0;
    }
    // The guide repeats the opening positions: with 4 shown ahead it runs 0, 1, 2, 3 and then 0
    // again.
    if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
    const int i = runCodeTerrain;
    TerrainInformation* segment = poolTerrains->SegmentAt(indexScenesNow, i);
    if (!segment) return;
    // Variants are for the forward direction; the reversed preview shows the scene's own segments.
    if (runFront >= 1) segment = ChooseVariant(i, segment);
    Place(segment, handleSafe);
    // Position i is that of the sequence, while the code is that of the segment really placed,
    // which may be a variant.
    GameEvents::Post(event::SegmentPlaced{segment->codeTerrain, indexScenesNow, i, ZOf(segment)});
    runCodeTerrain += runFront >= 1 ? 1 : -1;
}

void TerrainController::Place(TerrainInformation* segment, bool handleSafe) {
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
        const TerrainInformation* last = listShowTerrain.back();
        // Centres lie half of both lengths apart, so the edges touch. After a segment of length 40
        // at z 80, one of length 60 goes to 130 when running forward and to 30 in the preview.
        z = ZOf(last) + static_cast<float>(runFront) * 0.5f * (last->lengthTerrain + segment->lengthTerrain);
    }
    segment->transform().localPosition = {0.0f, 0.0f, z};
    segment->gameObject().SetActive(true);
    segment->Restart(handleSafe);
    listShowTerrain.push_back(segment);
    ++segmentsPlaced;
}

// Turns the preview into the forward run. It is reached from AddNewTerrain once position 0 has
// been placed, with the list holding the road's first positions in descending order.
void TerrainController::EndBonusPreview(bool handleSafe) {
    // With 5 shown, Retire has just removed one, leaving positions 3, 2, 1, 0. Reversed they read
    // 0 to 3, so the next to place is 4, the size of the list.
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    // The speed-up must stop before the old speed is restored, or its next tick would add to it.
    CancelInvoke("UpdateSpeedBack");
    Modules::speedGame = oldSpeedGame;
    Modules::startBonusRoad = true;
    runFront = 1;
    // This calls back into AddNewTerrain, but runCodeTerrain is no longer negative, so it cannot
    // end up here again.
    AddNewTerrain(handleSafe);
    Modules::ShowMessageBonusRoad(2);
}

// Returns scene, sequence position, z of the first segment and the runner's ground height, and
// fills listCodeTerrain when the shown variants are to be kept. A stretch is kept only if its
// segments allow a restart; otherwise an earlier position is offered. On a bonus road the result
// is all zeros.
engine::Vector4 TerrainController::GetPointRunTerrain() {
    if (!InNormalScenes(indexScenesNow)) return {0.0f, 0.0f, 0.0f, 0.0f};
    const float x = static_cast<float>(indexScenesNow);
    // The first shown segment lies maxShowTerrainFront positions before the next one. In a scene
    // of 10 with 4 shown and 2 next, 2 - 4 = -2 wraps to 8.
    int p = runCodeTerrain - maxShowTerrainFront;
    if (p < 0) p += Modules::gameGuide == "YES" ? maxShowTerrainFront : SceneLength();
    IRunnerGround* runner = OnMainCharacter<IRunnerGround>();
    const float w = runner ? runner->GetGroundNear() : 0.0f;
    listCodeTerrain.clear();
    const std::size_t shown = listShowTerrain.size();
    const TerrainInformation* first = shown > 0 ? listShowTerrain[0] : nullptr;
    const TerrainInformation* second = shown > 1 ? listShowTerrain[1] : nullptr;
    // The exact place is kept if both front segments allow a restart, or if the second is still
    // far off: its near edge must be destanShowMore ahead. At length 40 and the default 15 its
    // centre must be at 35 or more.
    if (shown < 2 || (first->supportMenu && second->supportMenu) ||
        (first->supportMenu && ZOf(second) >= 0.5f * second->lengthTerrain + destanShowMore)) {
        if (shown > 0) GetListCodeTerrainNow();
        return {x, static_cast<float>(p), first ? ZOf(first) : 0.0f, w};
    }
    // The second segment is too close, so the restart is moved back to the centre of the first.
    if (first->supportMenu) {
        GetListCodeTerrainNow();
        return {x, static_cast<float>(p), 0.0f, 0.0f};
    }
    // Searches back for a segment that allows a restart. The code list stays empty here, so
    // variants will be drawn by chance.
    for (int q = p - 1; q >= 0; --q) {
        const TerrainInformation* earlier = poolTerrains ? poolTerrains->SegmentAt(indexScenesNow, q) : nullptr;
        if (earlier && earlier->supportMenu) return {x, static_cast<float>(q), 0.0f, 0.0f};
    }
    // A negative position is one that ResetTerrain refuses, which sends the run to the start of
    // the first normal scene.
    return {x, -1.0f, 0.0f, 0.0f};
}

// Appends front to back, the order in which ChooseVariant takes the codes out. It does not clear
// the list first, so the caller must.
void TerrainController::GetListCodeTerrainNow() {
    for (const TerrainInformation* segment : listShowTerrain) {
        if (!listCodeTerrain.empty()) listCodeTerrain += ';';
        listCodeTerrain += segment->codeTerrain;
    }
}

// Re-arms itself even while play is paused, just without a step. With the defaults of 0.001 every
// 3 seconds, a minute of play adds 0.02.
void TerrainController::UpdateSpeedMap() {
    if (Modules::statusGame == StatusGame::play) {
        if (Modules::speedGame > Modules::maxSpeedGame) {
            Modules::speedGame = Modules::maxSpeedGame;
            return;  // no further steps until the next reset
        }
        Modules::speedGame += stepSpeedMove;
    }
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// Starting from 0, the 14th step reaches 10.5 and ends the chain, 3.25 seconds after the first,
// unless EndBonusPreview cancels it earlier.
void TerrainController::UpdateSpeedBack() {
    Modules::speedGame += 0.75f;
    if (Modules::speedGame < 10.0f) Invoke("UpdateSpeedBack", 0.25f);
}

void TerrainController::CreateEffectAvatar(const engine::SpritePtr& sprite, const std::string& name) {
    const float now = engine::Time::time();
    // An oldTimeEffect of 0 means no effect has been shown yet, so the first is not held back by
    // the spacing.
    if (now - oldTimeEffect < kAvatarEffectSpacing && oldTimeEffect > 0.0f) return;
    oldTimeEffect = now;
    if (!effectAvatar || !containEffectAvatar) return;
    engine::GameObject* copy = engine().Instantiate(*effectAvatar, containEffectAvatar.get());
    copy->transform().localPosition = {0.0f, 0.0f, 0.0f};
    copy->SetActive(true);
    if (engine::GameObject* avatar = Modules::GetChildGameObject(copy, "Avatar"))
        if (auto* image = avatar->GetComponent<engine::Image>()) image->sprite = sprite;
    if (engine::GameObject* label = Modules::GetChildGameObject(copy, "TextHighScore"))
        SetText(label->GetComponent<engine::Text>(), name);
    engine().Destroy(copy, kAvatarEffectLife);
}

void TerrainController::MoveShown(float dz) {
    for (TerrainInformation* segment : listShowTerrain) segment->transform().localPosition.z += dz;
}

// Pushes the road away from the runner by a fixed step per frame, not scaled by time, until the
// front segment has moved more than distanEffect. Setting runGameOverEffect then stops further
// calls from LateUpdate.
void TerrainController::CrashSlide() {
    if (listShowTerrain.empty()) return;
    // The starting point is taken once per crash; taken each frame, the distance would never add
    // up.
    if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst = ZOf(listShowTerrain.front());
    }
    MoveShown(speedEffect);
    if (ZOf(listShowTerrain.front()) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
}

// Needs a non-empty list. The segment has to leave the list before AddNewTerrain, because
// EndBonusPreview derives the next position from the list's size.
void TerrainController::Retire() {
    TerrainInformation* first = listShowTerrain.front();
    first->gameObject().SetActive(false);
    listShowTerrain.erase(listShowTerrain.begin());
    ++segmentsRetired;
    GameEvents::Post(event::SegmentRetired{first->codeTerrain, indexScenesNow});
    AddNewTerrain(true);
}

void TerrainController::CountScore(float distance) {
    Modules::scorePlayer += distance * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
    SetText(Modules::textScorePlay.get(), ScoreText(Modules::scorePlayer));
}

// Shows the points still missing, or on reaching the target celebrates it and moves on to the
// next. The current target is the last entry of the lists and the next one stands before it: with
// {900, 500}, reaching 500 makes 900 the target and leaves {900}. Reaching that hides the panel.
void TerrainController::UpdateScoreToBeat() {
    engine::GameObject* panel = Modules::panelHighScoreNow.get();
    if (!panel || !panel->activeInHierarchy()) return;
    if (Modules::scorePlayer < Modules::totalScoreNow) {
        SetText(Modules::textHighScore.get(),
                std::to_string(engine::Mathf::RoundToInt(Modules::totalScoreNow - Modules::scorePlayer)));
        return;
    }
    engine::GameObject* avatarObject = Modules::GetChildGameObject(panel, "Avatar");
    engine::Image* avatar = avatarObject ? avatarObject->GetComponent<engine::Image>() : nullptr;
    // Taken before the panel changes, so the effect shows the picture of the score just beaten.
    const engine::SpritePtr sprite = avatar ? avatar->sprite : nullptr;
    if (Modules::fbHighScore.empty()) {
        // The target was the player's own best.
        CreateEffectAvatar(sprite, AllLanguages::playHighScore[AllLanguages::CurrentIndex()]);
        panel->SetActive(false);
        return;
    }
    engine::GameObject* labelObject = Modules::GetChildGameObject(panel, "TextHighScore");
    engine::Text* label = labelObject ? labelObject->GetComponent<engine::Text>() : nullptr;
    CreateEffectAvatar(sprite, label ? label->text : std::string());
    const std::size_t left = Modules::fbHighScore.size();
    if (left < 2) {
        panel->SetActive(false);
    } else {
        if (avatar) avatar->sprite = Modules::iconAvatarNull;
        if (avatar && Modules::fbAvatarEnemy.size() >= 2)
            StartRoutine(remote_image::LoadImage(Modules::fbAvatarEnemy[Modules::fbAvatarEnemy.size() - 2], avatar));
        if (label && Modules::fbNameEnemy.size() >= 2) label->text = Upper(Modules::fbNameEnemy[Modules::fbNameEnemy.size() - 2]);
        Modules::totalScoreNow = Modules::fbHighScore[left - 2];
    }
    // Popped last, because the lines above read the next entry at size - 2.
    Modules::fbHighScore.pop_back();
    if (!Modules::fbNameEnemy.empty()) Modules::fbNameEnemy.pop_back();
    if (!Modules::fbAvatarEnemy.empty()) Modules::fbAvatarEnemy.pop_back();
}

void TerrainController::LateUpdate() {
    if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect) CrashSlide();
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return;
    if (Modules::panelBGEffectBonus && Modules::panelBGEffectBonus->activeInHierarchy() && !Modules::runAffterDownBonus)
        return;
    if (listShowTerrain.empty()) return;
    // At speed 30, game speed 1 and no extra factor, a frame of 0.02 seconds moves the road 0.6
    // units.
    const float d = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * engine::Time::deltaTime();
    // The frame whose retirement ends the bonus preview still moved the road backwards.
    const bool forward = runFront >= 1;
    MoveShown(-static_cast<float>(runFront) * d);
    if (forward) {
        const TerrainInformation* first = listShowTerrain.front();
        // The far edge must be destanShowMore behind the runner: a segment of length 40 goes when
        // its centre reaches -35, with the default 15.
        if (ZOf(first) <= -0.5f * first->lengthTerrain - destanShowMore) Retire();
    } else if (ZOf(listShowTerrain.back()) >= -destanShowMore) {
        Retire();
    }
    if (forward) distanceRun += d;
    if (Modules::gameGuide != "YES" && forward) CountScore(d);
    UpdateScoreToBeat();
}
