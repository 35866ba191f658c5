/*
 * Drives the pursuer from two clocks. FixedUpdate queues the runner's position and state and turns
 * the oldest entry into an x and y target and a wanted clip; Update eases towards that target,
 * starts clips and slides z between the near and far points. The queues, pointNewEnemy and the
 * pair mesRunAniNow and mesRunAniOld carry the data between them. ReStart has to run before
 * following, since it empties the queues and measures the offset that FixedUpdate subtracts.
 */
#include "game/chase/EnemyController.h"

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/HeroController.h"
#include "game/track/ShadowFixed.h"

#include <algorithm>

void EnemyController::Start() { CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, -1.0f); }

// Only ReStart fills myHero; until then each call looks the runner up again, and the result can
// still be null.
HeroController* EnemyController::Hero() const {
    if (HeroController* hero = myHero.get()) return hero;
    return OnMainCharacter<HeroController>();
}

// The over and stop states do not count as paused, so the pursuer keeps moving and can react after
// a crash.
bool EnemyController::Paused() const {
    if (engine::Time::timeScale() == 0.0f) return true;
    const StatusGame s = Modules::statusGame;
    return s == StatusGame::menu || s == StatusGame::start || s == StatusGame::pause;
}

// --- restart and placement -------------------------------------------------------------------

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    SetNearFarPoint(true);
    myHero = OnMainCharacter<HeroController>();
    // Measured after SetNearFarPoint has placed the pursuer. With the runner at x 0 and pointX
    // -1.2 the offset is 1.2, so a recorded x of 2 later gives a target of 0.8.
    if (HeroController* hero = Hero()) detalPoint = hero->transform().position() - transform().position();
    if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const engine::Vector3 now = transform().position();
    const HeroController* hero = Hero();
    const float x = newPointX ? pointX : now.x;
    const float y = hero ? hero->transform().position().y : now.y;
    const float z = Modules::distanceEnemy > 1 ? pointZFar : pointZNear;
    transform().SetPosition({x, y, z});
    // The target moves along with the body, or the easing in Update would pull it back to the old
    // place.
    pointNewEnemy = {x, y, z};
    // Placing at once supersedes a move still under way.
    mesMoveNearFar = false;
    if (Modules::distanceEnemy < 2)
        ShowMesh();
    else
        HideMesh();
    GameEvents::Post(event::PursuerDistance{oldDistanceEnemy, Modules::distanceEnemy, true});
}

void EnemyController::StandForMenu(const engine::Vector3& point) {
    mesMoveNearFar = false;
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    transform().SetPosition(point);
    pointNewEnemy = point;
    ShowMesh();
    CallAniMenu(aniIdleStart, 1.0f);
    // CallAniMenu leaves these two alone. Setting them equal keeps Update from seeing a change of
    // state until a newly recorded one is played back.
    mesRunAniNow = mesRunAniOld = StatusHero::idle;
}

// --- visibility -------------------------------------------------------------------------------

void EnemyController::SetMeshActive(bool active) {
    // Only the children are switched, so this object stays active while its figure is hidden.
    for (engine::Transform* child : transform().children()) child->gameObject().SetActive(active);
    // The blob shadow lies on the ground apart from the figure.
    if (auto* shadow = gameObject().GetComponent<ShadowFixed>()) {
        shadow->SetEnabled(active);
        if (!active) shadow->SetActiveShadow(false);
    }
}

void EnemyController::ShowMesh() {
    // Leaves the meshes as they are, so a request made during the bonus is dropped, not
    // remembered.
    if (Modules::useBonus) return;
    SetMeshActive(true);
}

void EnemyController::HideMesh() { SetMeshActive(false); }

bool EnemyController::meshShown() const {
    const auto& children = transform().children();
    // all_of is true for an empty list, so a pursuer without children has to be ruled out first.
    return !children.empty() && std::all_of(children.begin(), children.end(), [](const engine::Transform* c) {
        return c->gameObject().activeSelf();
    });
}

// --- clips ------------------------------------------------------------------------------------

void EnemyController::CallAniNew(const Clip& clip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                                 float maxSpeed) {
    engine::Animation* player = aniEnemy.get();
    if (!player || !clip) return;
    mesRunAniNow = typeAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    // A maxSpeed of -1 means no cap. With numEditSpeed 0.75, speedMore 1 and speedAdd 0.5 the
    // speed is 1.25, which a cap of 1 brings down to 1.
    if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
    engine::AnimationState* state = player->GetState(clip->name);
    if (!state) state = &player->AddClip(clip, clip->name);
    state->speed = speed;
    state->wrapMode = loopAni ? engine::WrapMode::Loop : engine::WrapMode::Once;
    player->PlayFromStart(clip->name);
}

float EnemyController::CallAniMenu(const Clip& clip, float speedAni) {
    engine::Animation* player = aniEnemy.get();
    if (!player || !clip) return 0.0f;
    engine::AnimationState* state = player->GetState(clip->name);
    if (!state) state = &player->AddClip(clip, clip->name);
    state->speed = speedAni;
    state->wrapMode = clip->wrapMode;
    player->PlayFromStart(clip->name);
    // A clip of 3 seconds at speed 1.5 gives 2; speed 0 gives 0 instead of a division by zero.
    return speedAni != 0.0f ? clip->length / speedAni : 0.0f;
}

void EnemyController::PlayAnimation(StatusHero state) {
    switch (state) {
        case StatusHero::run:
            CallAniNew(aniRun, state, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
            break;
        case StatusHero::jump: CallAniNew(aniJump, state, false, 1.0f, 0.0f, -1.0f); break;
        case StatusHero::fall: CallAniNew(aniFall, state, false, 1.0f, 0.0f, -1.0f); break;
        default: break;  // a roll or a lane change: the run goes on under it
    }
}

bool EnemyController::ClipPlaying() const {
    const engine::Animation* player = aniEnemy.get();
    return player && player->isPlaying();
}

// --- following --------------------------------------------------------------------------------

void EnemyController::FixedUpdate() {
    if (Paused()) return;
    HeroController* hero = Hero();
    if (!hero) return;
    stepHero.push_back(hero->transform().position());
    aniHero.push_back(hero->statusHero);
    // With a delay of 10, nine steps only fill the queue; the tenth takes the first entry, and
    // nine remain from then on. Both queues are pushed, popped and cleared together, so one size
    // speaks for both.
    if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
    engine::Vector3 p = stepHero.front();
    if (Modules::statusGame == StatusGame::over) p.x = hero->oldPointBefore.x;  // stays in the crash lane
    p -= detalPoint;
    pointNewEnemy = {p.x, p.y, transform().position().z};
    mesRunAniNow = aniHero.front();
    stepHero.pop_front();
    aniHero.pop_front();
}

void EnemyController::Update() {
    if (Paused()) return;
    const StatusGame status = Modules::statusGame;
    // overGame lets the attack or stun clip start once per run. While the runner is in none of the
    // three fall states it stays false, and the next frame checks again.
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) {
        if (HeroController* hero = Hero()) {
            const StatusHero s = hero->statusHero;
            if (s == StatusHero::fallC) {
                CallAniNew(aniAttack, s, false, 1.0f, 0.0f, -1.0f);
                overGame = true;
            } else if (s == StatusHero::fallA || s == StatusHero::fallB) {
                CallAniNew(aniStun, s, false, 1.0f, 0.0f, -1.0f);
                overGame = true;
            }
        }
    }
    // A distance of 0 is ignored. The event goes out before oldDistanceEnemy is overwritten, so it
    // carries both values, and StartMoveNearFar then reads the new one.
    if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
        GameEvents::Post(event::PursuerDistance{oldDistanceEnemy, Modules::distanceEnemy, false});
        oldDistanceEnemy = Modules::distanceEnemy;
        StartMoveNearFar();
    }
    RunMoveNearFar();

    // Read after RunMoveNearFar, because p.z is written back below and an earlier copy would undo
    // the z step.
    const engine::Vector3 p = transform().position();
    // At 60 frames a second this covers a third of the remaining way each frame; from 0.05 seconds
    // a frame the cap stops it overshooting.
    const float t = std::min(20.0f * engine::Time::deltaTime(), 1.0f);
    transform().SetPosition({engine::Mathf::Lerp(p.x, pointNewEnemy.x, t), engine::Mathf::Lerp(p.y, pointNewEnemy.y, t), p.z});

    if (status == StatusGame::play && mesRunAniNow != mesRunAniOld) {
        PlayAnimation(mesRunAniNow);
        mesRunAniOld = mesRunAniNow;
    }
    // Starts the current state's clip again once it has run out, except for a fall. Nothing is
    // restarted while the game is over, so the crash clip is not replaced.
    if (status != StatusGame::over && !ClipPlaying() && mesRunAniNow != StatusHero::fall) PlayAnimation(mesRunAniNow);
}

// --- near and far -----------------------------------------------------------------------------

void EnemyController::StartMoveNearFar() {
    // Fixed for the whole move: at game speed 1 and the default 15, the 25 units between the
    // points take about 1.7 seconds.
    speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
    if (oldDistanceEnemy == 2) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
    } else {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        // Shown before the approach begins, whereas on the way out the figure is hidden only on
        // arrival.
        ShowMesh();
    }
    mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFar() {
    if (!mesMoveNearFar) return;
    engine::Vector3 p = transform().position();
    p.z = engine::Mathf::MoveTowards(p.z, pointFinalMove, speedMove * engine::Time::deltaTime());
    transform().SetPosition(p);
    // The sign makes the remaining way positive in both directions: going far, at z -20 with the
    // target -32, it is -12 times -1, so 12 are left.
    if ((pointFinalMove - p.z) * static_cast<float>(sightCheckMove) > 0.0f) return;
    mesMoveNearFar = false;
    if (oldDistanceEnemy == 2) HideMesh();
}
