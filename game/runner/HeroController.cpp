// The runner's state, clip player, lane changes, move queue, restart and per-frame order.
#include "game/runner/HeroController.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/runner/RunnerPartners.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/localisation/AllLanguages.h"
#include "game/runner/CameraController.h"

namespace {

// The runner leaves the world beyond these bounds.
constexpr float kWorldBottom = -50.0f;
// At the default spacing the outer lanes lie at x = -5 and x = 5, so the limit is one more lane
// width to each side.
constexpr float kWorldSide = 10.0f;
constexpr float kBonusRoadBottom = -5.0f;

}  // namespace

void HeroController::SetStatusHero(StatusHero status) {
    // Setting the same status again posts no event, so callers need not test for a change first.
    if (status == statusHero) return;
    statusHero = status;
    PostRunnerChanged();
}

// numberLaneOld is the lane the runner has reached, not the one it is heading for, so listeners
// hear of a lane change on arrival.
void HeroController::SetLane(int lane) {
    if (lane == numberLaneOld) return;
    numberLaneOld = lane;
    PostRunnerChanged();
}

void HeroController::PostRunnerChanged() const {
    // Display copies on menu pages, and any instance other than the main character, stay silent.
    if (onlyShowMenu == 0 && Modules::mainCharacter.get() == &gameObject())
        GameEvents::Post(event::RunnerChanged{numberLaneOld, statusHero});
}

void HeroController::Start() {
    // Room for the barriers of a crowded bounce: a bounce in a run allocates nothing.
    listCollCheck.reserve(kMostBounceHits);
    bounceHits_.reserve(kMostBounceHits);
    if (myCollider) {
        originScaleY = myCollider->transform().localScale.y;
        originScaleX = myCollider->transform().localScale.x;
        originPointY = myCollider->transform().localPosition.y;
    }
}

void HeroController::Update() {
    // Status over does not stop the steps below: the crash clip, a bounce and the cracked glass
    // still have to play out.
    if (onlyShowMenu >= 1 || Modules::statusGame == StatusGame::stop) return;
    ReturnRunBasic();
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    RunFlyBalloon();
    WakeBodyIfSleeping();
    // The fall limits below apply in play alone, so a crashed runner or a balloon flight cannot
    // trigger them.
    if (Modules::statusGame != StatusGame::play) return;
    const engine::Vector3 p = Position();
    // Tested before the world limits, and ended with a return: at y = -6 on the bonus road the
    // runner is sent down from the road, while on the normal track nothing happens until y is
    // below -50.
    if (Modules::useBonus && p.y < kBonusRoadBottom) {
        SetDownBonusRoad(0);
        return;
    }
    if (p.y < kWorldBottom || p.x > kWorldSide || p.x < -kWorldSide) {
        Modules::startViewOnline = false;
        Modules::SetStatusGame(StatusGame::over);
        Modules::HandleGameOver();
    }
}

// --- clips ------------------------------------------------------------------------------------

float HeroController::CallAniMenu(const Clip& aniClip, float speedAni, bool loopAni) {
    // Leaves mesAniRunNow alone, unlike CallAniNew. The result is the playing time in seconds: a
    // clip of length 2 at speed 0.5 takes 4. A missing clip or player, or speed 0, gives 0.
    if (!aniClip || !ClipPlayer()) return 0.0f;
    PlayClip(aniClip, speedAni, loopAni, false);
    return speedAni != 0.0f ? aniClip->length / speedAni : 0.0f;
}

// Speed is numSpeedAni times speedMore plus speedAdd, and a maxSpeed of -1 means no cap. With the
// default numSpeedAni of 3, a side clip at 0.75 plays at 2.25.
void HeroController::CallAniNew(const Clip& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    if (!aniClip || !ClipPlayer()) return;
    // Set after the test above, so a missing clip leaves both the playing clip and its recorded
    // kind unchanged.
    mesAniRunNow = typeAni;
    float speed = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != -1.0f && speed > maxSpeed) speed = maxSpeed;
    PlayClip(aniClip, speed, loopAni, true);
}

const Clip& HeroController::RunClip(TypeAniRun mode) const {
    // A shared empty clip gives the reference something to point to; CallAniNew ignores it, so a
    // mode with no run clip changes nothing.
    static const Clip none;
    switch (mode) {
        case TypeAniRun::runNormal: return aniRunNormal;
        case TypeAniRun::runMagnet: return aniRunMagnet;
        case TypeAniRun::runSkis: return aniRunSkis;
        case TypeAniRun::runSkisMagnet: return aniRunSkisMagnet;
        case TypeAniRun::runRocket: return aniRunRocket;
        case TypeAniRun::runRocketMagnet: return aniRunRocketMagnet;
        case TypeAniRun::runCable: return aniRunCable;
        case TypeAniRun::runCableMagnet: return aniRunCableMagnet;
        case TypeAniRun::runJumper: return aniRunJumper;
        default: return none;
    }
}

const Clip& HeroController::Pick(const ClipList& list) const {
    static const Clip none;
    if (list.empty()) return none;
    // The upper bound is exclusive, so the index stays inside the list; a list of one gives index
    // 0.
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void HeroController::PlayRunClip(TypeAniRun mode) {
    CallAniNew(RunClip(mode), mode, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// --- state tests --------------------------------------------------------------------------------

bool HeroController::CheckAniRunBasic() const {
    // This test and the two like it rely on the order of the TypeAniRun values: a kind added
    // between the two ends becomes part of the range.
    return InRange(mesAniRunNow, TypeAniRun::runNormal, TypeAniRun::runJumper);
}

bool HeroController::CheckAniAllowReturnRun() const {
    return !InRange(mesAniRunNow, TypeAniRun::jumpNormal, TypeAniRun::fallJumper);
}

bool HeroController::FlightActive() const { return Modules::useRocket || Modules::useJumper || Modules::useCable; }

bool HeroController::CheckAniAllowJump() const {
    return !InRange(mesAniRunNow, TypeAniRun::jumpNormal, TypeAniRun::jumpSkisMagnetPower) && !FlightActive();
}

bool HeroController::CheckAniAllowDown() const { return !FlightActive(); }

bool HeroController::CheckAniAllowSkis() const { return !Modules::useSkis && !FlightActive(); }

// --- returning to the run clip -------------------------------------------------------------------

void HeroController::SetReturnRunBasic(bool autoReturn) {
    // When ResetDown returns true it has dealt with the end of the roll, and the run clip must not
    // be started over it.
    if (isDown && ResetDown(true, true)) return;
    if (overBonusRoad) return;
    // The automatic return from Update must not cut into a jump or fall; a landing passes false,
    // because it ends just those.
    if (autoReturn && !CheckAniAllowReturnRun()) return;
    // The clip of calling the board has ended. This path lifts any slow-down, but skips
    // ShowHiddenBoard and the queued move.
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (typeAniRun == TypeAniRun::runSkisMagnet || typeAniRun == TypeAniRun::runSkis) PlayRunClip(typeAniRun);
        RemoveSpeedSlow();
        SetStatusHero(StatusHero::run);
        return;
    }
    PlayRunClip(typeAniRun);
    if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) {
        if (IRunnerPowerUps* powerUps = PowerUps()) powerUps->ShowHiddenBoard();
    }
    SetStatusHero(StatusHero::run);
    // A swipe held back while the last clip ran gets its turn now.
    AutoControlLast();
}

void HeroController::ReturnRunBasic() {
    // Asked afresh at each step: a step may have started a clip.
    if (Modules::statusGame == StatusGame::flyScene && !AnyClipPlaying()) {
        // The run clip is started while the status is still flyScene, so AutoControlLast does
        // nothing in that call; play begins right after.
        if (mesAniRunNow == TypeAniRun::balloonDown) {
            SetReturnRunBasic(true);
            Modules::SetStatusGame(StatusGame::play);
            GameEvents::Post(event::PowerUpEnded{ToString(TypeItems::balloon)});
        } else if (mesAniRunNow == TypeAniRun::balloonUp) {
            CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules::maxSpeedAni);
            FlyBalloon();
        }
    }
    // A backScene crash sets fallB, and its clip has to finish before the glass cracks.
    if (Modules::statusGame == StatusGame::over && statusHero == StatusHero::fallB && !AnyClipPlaying()) ShowPanelCrack();
    // A side, wall or look-around clip plays once and is not followed by another; this is where
    // its end is noticed and the run clip comes back.
    if (Modules::statusGame == StatusGame::play && !CheckAniRunBasic() && !AnyClipPlaying()) SetReturnRunBasic(true);
}

// --- lane changes --------------------------------------------------------------------------------

void HeroController::MoveLeft(bool checkMoreMove) { MoveSideways(true, checkMoreMove); }
void HeroController::MoveRight(bool checkMoreMove) { MoveSideways(false, checkMoreMove); }

void HeroController::MoveSideways(bool left, bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    // During a lane change or bounce the swipe is not lost but kept in addMoreMove. It holds a
    // single move, so a later swipe replaces an earlier one.
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = left ? 1 : 2;
        return;
    }
    // In the plain run a swipe out of an outer lane goes ahead; it is refused in the tutorial, on
    // the bonus road and in flights.
    const bool atEdge = left ? numberLaneOld < 0 : numberLaneOld > 0;
    if (atEdge && (Modules::gameGuide == "YES" || Modules::useBonus || Modules::useJumper || Modules::useRocket ||
                   Modules::useCable))
        return;
    if (left)
        AdvanceGuide(0, AllLanguages::playSwipeRight, {0, 0, 180}, false);
    else
        AdvanceGuide(1, AllLanguages::playSwipeUp, {0, 0, 270}, false);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(left);
    if (!doneJumpHero && !FlightActive()) return;  // no side clip in the air
    // The lane change has already started by now; a fall just keeps its own clip instead of the
    // side clip.
    if (checkFalling) return;

    struct SideClips {
        TypeAniRun mode;
        const Clip* leftClip;
        TypeAniRun leftKind;
        const Clip* rightClip;
        TypeAniRun rightKind;
    };
    // The rows point to the clip fields, so nothing is copied. The cable modes are handled below,
    // because they pick from lists. runJumper has neither a row nor a branch, so a trampoline
    // flight changes lanes without a side clip.
    const SideClips table[] = {
        {TypeAniRun::runNormal, &aniLeftNormal, TypeAniRun::moveNormalLeft, &aniRightNormal, TypeAniRun::moveNormalRight},
        {TypeAniRun::runMagnet, &aniLeftMagnet, TypeAniRun::moveMagnetLeft, &aniRightMagnet, TypeAniRun::moveMagnetRight},
        {TypeAniRun::runSkis, &aniLeftSkis, TypeAniRun::moveSkisLeft, &aniRightSkis, TypeAniRun::moveSkisRight},
        {TypeAniRun::runSkisMagnet, &aniLeftSkisMagnet, TypeAniRun::moveSkisMagnetLeft, &aniRightSkisMagnet,
         TypeAniRun::moveSkisMagnetRight},
        {TypeAniRun::runRocket, &aniLeftRocket, TypeAniRun::moveRocketLeft, &aniRightRocket, TypeAniRun::moveRocketRight},
        {TypeAniRun::runRocketMagnet, &aniLeftRocketMagnet, TypeAniRun::moveRocketMagnetLeft, &aniRightRocketMagnet,
         TypeAniRun::moveRocketMagnetRight},
    };
    for (const SideClips& row : table) {
        if (row.mode != typeAniRun) continue;
        CallAniNew(left ? *row.leftClip : *row.rightClip, left ? row.leftKind : row.rightKind, false, 0.75f, 0.0f, -1.0f);
        return;
    }
    if (typeAniRun == TypeAniRun::runCable)
        CallAniNew(Pick(left ? aniLeftCable : aniRightCable), left ? TypeAniRun::moveCableLeft : TypeAniRun::moveCableRight,
                   false, 0.75f, 0.0f, -1.0f);
    else if (typeAniRun == TypeAniRun::runCableMagnet)
        CallAniNew(Pick(left ? aniLeftCableMagnet : aniRightCableMagnet),
                   left ? TypeAniRun::moveCableMagnetLeft : TypeAniRun::moveCableMagnetRight, false, 0.75f, 0.0f, -1.0f);
}

void HeroController::MoveHero(bool moveLeft) {
    // The ride broke off a lane change, so the target goes back to the old lane first. A swipe
    // into the wall stops here; one away from it is counted from that old lane.
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
    }
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    ResetCameraFollowTime();
    // The middle of the old lane, even if the runner stands between lanes after a wall ride.
    // BackHero returns to this x if the move ends in a bounce.
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), Position().y, 0.0f};
    doneMoveLeftRight = false;
    // From lane 0 a left move gives lane -1, sight -1 and, at the default spacing, a target of x =
    // -5.
    numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
    sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = 0;
}

void HeroController::RunMoveHero() {
    // These scenes drop an unfinished lane change, so it does not resume after them.
    if (Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect)
        mesStartMove = false;
    if (stopMoveLeftRight || !mesStartMove) return;
    const engine::Vector3 target(moveLeftRight * static_cast<float>(numberLaneNew), Position().y, 0.0f);
    MoveTowardsPoint(target, speedMove * engine::Time::deltaTime());
    // Zero or less means the target is reached or passed. Heading for x = -5 with sign -1, x = -3
    // gives 2 and goes on, while x = -5 gives 0 and ends the move.
    if ((target.x - Position().x) * static_cast<float>(sightCheckMove) <= 0.0f) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    // Removes any overshoot, so that small errors do not add up over many lane changes.
    SetPosition({moveLeftRight * static_cast<float>(numberLaneNew), Position().y, 0.0f});
    // Until now the lane number was still the old one, which is what a bounce in mid-move falls
    // back on.
    SetLane(numberLaneNew);
    oldPointBefore = Position();
    // OnCollisionExit ignores a surface left during a lane change, so the check for ground
    // underfoot is made here.
    SetFallingAfterAction(true, true);
    // Comes last, because a queued swipe is accepted only with doneMoveLeftRight set, and it
    // starts from the new lane.
    AutoControlLast();
}

// Replays the swipe kept in addMoreMove. Passing true lets it be queued again if the runner is
// still busy. MoveHero clears the queue when a lane change starts.
void HeroController::AutoControlLast() {
    if (Modules::statusGame != StatusGame::play) return;
    switch (addMoreMove) {
        case 1:
            // A queued swipe out of an outer lane is not carried out, though a direct one may be.
            if (numberLaneOld != -1) MoveLeft(true);
            break;
        case 2:
            if (numberLaneOld != 1) MoveRight(true);
            break;
        case 3: MoveUp(true); break;
        case 4: MoveDown(true); break;
        default: break;
    }
}

// --- tutorial ------------------------------------------------------------------------------------

void HeroController::AdvanceGuide(int atStep, const LangRow& text, engine::Vector3 arrowAngle, bool hideArrow) {
    if (Modules::gameGuide != "YES" || Modules::stepGuide != atStep) return;
    // The step advances even if the panel or its label is absent, so the tutorial does not depend
    // on what is on screen.
    Modules::stepGuide = atStep + 1;
    if (!Modules::panelGameGuide) return;
    if (engine::GameObject* label = Modules::GetChildGameObject(Modules::panelGameGuide.get(), "TextGuide")) {
        if (auto* t = label->GetComponent<engine::Text>()) {
            AllLanguages::EnsureLoaded();
            t->text = text[AllLanguages::CurrentIndex()];
        }
    }
    if (engine::GameObject* arrow = Modules::GetChildGameObject(Modules::panelGameGuide.get(), "ArrowGuide")) {
        if (hideArrow)
            arrow->SetActive(false);
        else
            arrow->transform().SetLocalEulerAngles(arrowAngle);
    }
}

void HeroController::RemoveGuide() {
    if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
}

// --- restart ---------------------------------------------------------------------------------------

void HeroController::ResetStatus() {
    // Each start flag is cleared together with setting its done flag; a done flag left false would
    // make MoveSideways queue swipes for a move that no longer runs.
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

void HeroController::ResetItemUse() {
    if (auto* runner = OnMainCharacter<HeroController>())
        runner->TakeOffItemModels();
    // Without the score multiplier the rest is skipped. With it, a player value of 5 and a
    // numberXpoint of 2 leave 3, shown as "x3".
    if (!Modules::useXPoint) return;
    Modules::xPointPlayer -= Modules::numberXpoint;
    if (Modules::textXPointPlay) Modules::textXPointPlay->text = "x" + std::to_string(Modules::xPointPlayer);
}

void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    ResetCameraFollowTime();
    ResetStatus();
    ResetDown(false, false);
    handleJumpSkisWall = 0;
    SetLane(0);
    addMoreMove = 0;
    // The height is kept and just the lane is reset; oldPointBefore follows, so a first bounce
    // leads back to the middle lane.
    SetPosition({0.0f, Position().y, 0.0f});
    oldPointBefore = Position();
    overBonusRoad = false;
    checkFalling = false;
    AddForceHero(7.0f);
    SetStatusHero(StatusHero::run);
    typeAniRun = TypeAniRun::runNormal;
    PlayRunClip(TypeAniRun::runNormal);
    // Must come before the two timers below: it removes those left from the last run, which would
    // otherwise go on beside the new ones.
    CancelInvoke();
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    // The first ceiling probe comes after half a second and repeats at that interval until
    // CancelInvoke, on a crash or a stop.
    InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}
