// The runner's power-ups: what a collected item or a used booster does, the hoverboard ride
// on a double tap, the run-mode changes between power-ups, the flights' look, and each end.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/core/StockLedger.h"
#include "game/goals/GoalProgress.h"
#include "game/localisation/AllLanguages.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/TimerPanels.h"
#include "game/track/HighItemsController.h"

#include <algorithm>
#include <vector>

namespace {

// A label that is not set is skipped, so the multiplier still changes when there is no text to
// show it.
void SetHudText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// Callers pass fixed positions: 0 hoverboard, 1 sneaker, 2 magnet, 3 jetpack, 4 xpoint, 5
// hoverbike, so the list must keep that order. An index outside the list gives a null sprite
// instead of reading past its end.
engine::SpritePtr IconItem(int index) {
    return index >= 0 && index < static_cast<int>(Modules::listIconItem.size())
               ? Modules::listIconItem[static_cast<std::size_t>(index)]
               : nullptr;
}

void Started(TypeItems kind) { GameEvents::Post(event::PowerUpStarted{ToString(kind)}); }
void Ended(TypeItems kind) { GameEvents::Post(event::PowerUpEnded{ToString(kind)}); }

// Open timer panels of the run's overlay: the children of its panel column (asked every frame
// at the top of a flight, so no search of the whole scene).
template <class F>
void ForEachPanel(F&& f) {
    // Without a panel column nothing is visited, so RemoveProgress does nothing and
    // FlightPanelOpen answers false.
    if (!Modules::containMesItems) return;
    // The panel found on a child is cast across to its component to ask for its state. Hidden,
    // disabled or destroyed panels are skipped, so a closed one cannot pass for a flight still
    // running.
    for (engine::Transform* child : Modules::containMesItems->transform().children())
        if (auto* panel = child->gameObject().GetComponent<ITimerPanel>())
            if (auto* c = dynamic_cast<engine::Component*>(panel); c && c->isActiveAndEnabled() && !c->destroyed()) f(*panel);
}

}  // namespace

// Timed items share one pattern: hang the model only if the use flag is still off, set the flag,
// show the timer panel, change the clip, post the start. Taking the same item again therefore
// shows its panel and posts again but hangs no second model. Only the flights, the trampoline, the
// balloon and the bonus road read pointXItems, and only the score booster reads useBuy.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    engine::GameObject* self = &gameObject();
    switch (codeItem) {
    case TypeItems::coin: CollectCoin(transform().position(), numberLaneNew); break;
    case TypeItems::key: StockLedger::Grant(Stock::keys, 1, "track"); break;
    case TypeItems::sneaker:
        // Tested before the flag is set below; the other way round the shoes would never be put
        // on.
        if (!Modules::usePower) {
            Modules::SetModelUseItem(self, codeBody, Modules::itemShoeLeft.get(), "ShoeLeft", true);
            Modules::SetModelUseItem(self, codeBody, Modules::itemShoeRight.get(), "ShoeRight", true);
        }
        Modules::usePower = true;
        TimerPanels::Show(static_cast<int>(TypeItems::sneaker), IconItem(1));
        Started(codeItem);
        break;
    case TypeItems::magnet:
        if (!Modules::useMagnet) Modules::SetModelUseItem(self, codeBody, Modules::itemMagnet.get(), "Magnet", true);
        Modules::useMagnet = true;
        TimerPanels::Show(static_cast<int>(TypeItems::magnet), IconItem(2));
        SetAniAddMagnet();
        Started(codeItem);
        break;
    case TypeItems::jetpack:
        if (!Modules::useRocket) Modules::SetModelUseItem(self, codeBody, Modules::itemRocket.get(), "Rocket", true);
        SetLaneFollowItem(pointXItems);
        Modules::distanceEnemy = 2;
        Modules::useRocket = true;
        TimerPanels::Show(static_cast<int>(TypeItems::jetpack), IconItem(3));
        // Set before SetAniAddRocket, which ends a running hoverbike or trampoline without
        // touching the flight's speed, particles or wide body.
        CreateEffectItemFly(1.0f);
        SetAniAddRocket();
        JumpHero();
        Started(codeItem);
        break;
    case TypeItems::trampoline:
        SetLaneFollowItem(pointXItems);
        Modules::distanceEnemy = 2;
        Modules::useJumper = true;
        // The flight it replaces takes its look with it, so the trampoline's comes after.
        SetAniAddJumper();
        CreateEffectItemFly(0.75f);
        JumpHero();
        Started(codeItem);
        break;
    case TypeItems::xpoint:
        // Doubles the multiplier once and keeps the amount added, so the end can take off exactly
        // that. At 3 it adds 3 and gives 6; a second pickup while it runs only shows the panel
        // again, so 6 does not become 12.
        if (!Modules::useXPoint) {
            Modules::numberXpoint = Modules::xPointPlayer;
            Modules::xPointPlayer += Modules::numberXpoint;
            Modules::ShowPanelEffectAddPoint(Modules::numberXpoint, engine::Vector3(0.0f),
                                             Modules::containEffectAddPoint.get(), 0.3f);
            // The multiplier itself has already changed; only its label waits 0.3 s.
            Invoke("UpdateXPoint", 0.3f);
        }
        Modules::useXPoint = true;
        TimerPanels::Show(static_cast<int>(TypeItems::xpoint), IconItem(4));
        Started(codeItem);
        break;
    case TypeItems::hoverboard: StockLedger::Grant(Stock::boards, 1, "track"); break;
    case TypeItems::scoreBooster:
        // A booster used from stock raises the multiplier by one, with no timer, flag or end
        // event, while one found on the track only goes into the stock.
        if (useBuy) {
            Modules::xPointPlayer += 1;
            Modules::ShowPanelEffectAddPoint(1, engine::Vector3(0.0f), Modules::containEffectAddPoint.get(), 0.3f);
            Invoke("UpdateXPoint", 0.3f);
        } else {
            StockLedger::Grant(Stock::scoreBoosters, 1, "track");
        }
        break;
    case TypeItems::headStart: StockLedger::Grant(Stock::headStarts, 1, "track"); break;
    case TypeItems::mysteryBox: ++Modules::totalMysteryBox; break;
    case TypeItems::hoverbike:
        if (!Modules::useCable) Modules::SetModelUseItem(self, codeBody, Modules::itemCable.get(), "Cable", true);
        SetLaneFollowItem(pointXItems);
        Modules::distanceEnemy = 2;
        Modules::useCable = true;
        TimerPanels::Show(static_cast<int>(TypeItems::hoverbike), IconItem(5));
        CreateEffectItemFly(1.0f);
        SetAniAddCable();
        JumpHero();
        Started(codeItem);
        break;
    case TypeItems::balloon: StartBalloon(pointXItems); break;
    case TypeItems::missions: goals::CollectMissionItem(); break;
    case TypeItems::challenge:
        // Only a letter that advances the challenge touches the hide timer; any other result
        // leaves a pending hide as it is.
        if (goals::CollectChallengeLetter(indexChallenge, valueChallenge) == goals::Progress::advanced) {
            CancelInvoke("AudoHideChallenge");  // two letters close together: 2 s from the last
            Invoke("AudoHideChallenge", 2.0f);
        }
        break;
    case TypeItems::boxBonus:
        // Pays only while the bonus road is on; elsewhere the box gives neither sound nor reward.
        if (!Modules::useBonus) break;
        Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
        {
            static constexpr int kAmount[] = {15, 15, 10, 7};  // keys, boards, head starts, score boosters
            // k picks both the kind of reward and its amount, so it must stay within 1 to 4, the
            // size of kAmount: k = 3 reads kAmount[2] and gives 10.
            const int k = engine::Random::Range(1, 5);
            Modules::BonusMissionsChallenge(k, "", kAmount[k - 1], engine::Vector3(0.0f));
        }
        SetDownBonusRoad(2);
        break;
    case TypeItems::roadBonus: StartBonusRoad(pointXItems); break;
    default: break;  // gates and markers act when touched
    }
}

// The balloon, just taken (its copy already hangs on the runner): up into the sky, where the
// world changes scene; FlyBalloon takes over once the lift-off clip has played.
void HeroController::StartBalloon(float pointX) {
    SetLaneFollowItem(pointX);
    // Resets flight speed and body width to fixed values, so it does no harm when no flight was
    // running.
    RemoveEffectItemFly();
    // Start flags are cleared and done flags set together, so no move or jump from before the
    // pickup still counts as under way.
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
    Modules::distanceEnemy = 2;
    Modules::SetStatusGame(StatusGame::flyScene);
    SetAniAddBalloon();
    // Added to the offset the camera has now, not set: a second call without an undo in between
    // would raise it by 6 units in all.
    if (CameraController* camera = FollowCamera()) camera->deltaPoint += engine::Vector3(0.0f, 3.0f, 0.0f);
    if (HighItemsController* trail = OnPoolOthers<HighItemsController>()) trail->ResetAllItems();
    Started(TypeItems::balloon);
}

// Panels are closed first, then the flights still flagged are ended with setAni false, so no fall
// clip starts just before the balloon's own clip. SetAniAfterFall is called here because those
// endings skip it.
void HeroController::SetAniAddBalloon() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideBoardForFlight();
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    if (Modules::useJumper) RemoveJumperItem(false);
    SetAniAfterFall();
    CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, 1.0f, 0.0f, -1.0f);
}

// The bonus road's entry: every power-up ends, the runner is launched, and the stream lays the
// golden road out while it hangs in the air.
void HeroController::StartBonusRoad(float pointX) {
    // The flags are set before the clip and the jump. From here useBonus makes UseSkis refuse a
    // board and lets bonus boxes pay.
    SetLaneFollowItem(pointX);
    Modules::distanceEnemy = 2;
    Modules::useBonus = true;
    Modules::SetAllowHoverbike(false);
    Modules::SetStatusGame(StatusGame::bonusEffect);
    Modules::runAffterDownBonus = false;
    SetAniAddBonus();
    JumpHero();
    Started(TypeItems::roadBonus);
}

void HeroController::SetAniAddBonus() {
    for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                           TypeItems::jetpack, TypeItems::hoverbike})
        RemoveProgress(kind);
    // Each end is told not to play its clip, since the bonus clip follows at once. The tests skip
    // whatever is no longer flagged by the time its panel has been closed.
    if (Modules::useSkis) RemoveSkisItem(false);
    if (Modules::usePower) RemovePowerItem();
    if (Modules::useMagnet) RemoveMagnetItem(false);
    if (Modules::useXPoint) RemoveXPointItem();
    if (Modules::useRocket) RemoveRocketItem(false);
    if (Modules::useCable) RemoveCableItem(false);
    // Set by hand because the silent endings above leave the mode alone: a runner on a board with
    // a magnet would otherwise stay in runSkisMagnet with neither.
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1.0f, 0.0f, -1.0f);
}

void HeroController::SetLaneFollowItem(float pointItems) {
    const int r = engine::Mathf::RoundToInt(pointItems);
    // The comparisons are strict, so a rounded -1 or 1 still means the middle lane. An item at x =
    // 1.4 rounds to 1 and gives lane 0; one at 2.6 rounds to 3 and gives lane 1.
    const int lane = r < -1 ? -1 : r > 1 ? 1 : 0;
    // Old and new lane are made equal so that the snap leaves no lane change pending.
    numberLaneOld = numberLaneNew = lane;
    SetLane(lane);
    engine::Vector3 p = Position();
    p.x = moveLeftRight * static_cast<float>(lane);
    p.z = 0.0f;
    SetPosition(p);
    // Moved along with the runner, so the snap is not taken for distance travelled since the last
    // remembered point.
    oldPointBefore = p;
}

// Speed and width are worked out from base values, not from the current ones, so a flight taken
// during another does not build up: the body stays at twice originScaleX, never four times. With
// speedAddUseRocket at 2, a trampoline's 0.75 gives 1.5.
void HeroController::CreateEffectItemFly(float speedMore) {
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    if (Modules::parSpeedFly) Modules::parSpeedFly->Play();
    if (myCollider) myCollider->transform().localScale.x = 2.0f * originScaleX;
}

void HeroController::RemoveEffectItemFly() {
    Modules::speedAddMoreUse = 1.0f;
    if (Modules::parSpeedFly) Modules::parSpeedFly->Stop();
    if (myCollider) myCollider->transform().localScale.x = originScaleX;
}

// --- the hoverboard ----------------------------------------------------------------------------

void HeroController::UseSkis() {
    if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() || Modules::totalSkis < 1)
        return;
    // Calling the board is what guide step 4 waits for. Without a head start to show next, the
    // guide ends and is saved as done; otherwise step 5 goes on to explain the hoverbike.
    if (Modules::gameGuide == "YES" && Modules::stepGuide == 4) {
        Modules::stepGuide = 5;
        if (Modules::totalHeadStart < 1) {
            Modules::SetGuideText(AllLanguages::playBeginMove);
            Modules::gameGuide = "NO";
            Modules::SaveGameGuide();
            Invoke("RemoveGuide", 1.0f);
        } else {
            Modules::SetAllowHoverbike(true);
            Modules::SetGuideText(AllLanguages::playUseHoverbike);
            if (engine::GameObject* icon = Modules::GetChildGameObject(Modules::panelGameGuide.get(), "IconItemBuy"))
                if (auto* image = icon->GetComponent<engine::Image>()) image->SetEnabled(true);
        }
    }
    // During the guide a board can be ridden at step 5 only, which the block above has just set
    // when the runner was at step 4. A guide switched to "NO" passes as well.
    if (Modules::gameGuide == "YES" && Modules::stepGuide != 5) return;
    if (!StockLedger::Spend(Stock::boards, 1, "ride")) return;  // another copy of the game rode the last
    Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
    TimerPanels::Show(static_cast<int>(TypeItems::hoverboard), IconItem(0));
    Modules::useSkis = true;
    skisNow = Modules::SetModelUseItem(&gameObject(), codeBody, mySkis.get(), "Skis", true);
    Started(TypeItems::hoverboard);
    // With a call clip, the mode moves to its board version without playing that version's clip,
    // as the call clip plays in its place. Without one, the board's run clip starts directly.
    // Modes other than runNormal and runMagnet are left as they are.
    if (aniCallSkis) {
        if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
        else if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
        CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1.0f, 0.0f, -1.0f);
    } else {
        RemoveSpeedSlow();
        if (typeAniRun == TypeAniRun::runMagnet) {
            typeAniRun = TypeAniRun::runSkisMagnet;
            CallAniNew(aniRunSkisMagnet, typeAniRun, false, 1.0f, 0.0f, -1.0f);
        } else if (typeAniRun == TypeAniRun::runNormal) {
            typeAniRun = TypeAniRun::runSkis;
            CallAniNew(aniRunSkis, typeAniRun, false, 1.0f, 0.0f, -1.0f);
        }
    }
    ResetDown(false, false);
}

// --- run modes ---------------------------------------------------------------------------------

namespace {

// Modes with no magnet version, such as runJumper and runBonus, come back unchanged, which tells
// SetAniAddMagnet to leave the clip alone.
TypeAniRun WithMagnet(TypeAniRun mode) {
    switch (mode) {
    case TypeAniRun::runNormal: return TypeAniRun::runMagnet;
    case TypeAniRun::runSkis: return TypeAniRun::runSkisMagnet;
    case TypeAniRun::runRocket: return TypeAniRun::runRocketMagnet;
    case TypeAniRun::runCable: return TypeAniRun::runCableMagnet;
    default: return mode;
    }
}

// The exact reverse of WithMagnet over the same four pairs; a new pair has to be added to both, or
// a mode could gain the magnet and never lose it.
TypeAniRun WithoutMagnet(TypeAniRun mode) {
    switch (mode) {
    case TypeAniRun::runMagnet: return TypeAniRun::runNormal;
    case TypeAniRun::runSkisMagnet: return TypeAniRun::runSkis;
    case TypeAniRun::runRocketMagnet: return TypeAniRun::runRocket;
    case TypeAniRun::runCableMagnet: return TypeAniRun::runCable;
    default: return mode;
    }
}

}  // namespace

void HeroController::SetAniAddMagnet() {
    const TypeAniRun mode = WithMagnet(typeAniRun);
    // An unchanged mode means the right clip is already on, so a second magnet does not restart
    // it.
    if (mode != typeAniRun) {
        typeAniRun = mode;
        PlayRunClip(mode);
    }
    ResetDown(false, false);
}

// Works from the current mode, not from useMagnet, which RemoveMagnetItem has already cleared by
// the time it calls this.
void HeroController::SetAniRemoveMagnet() {
    const TypeAniRun mode = WithoutMagnet(typeAniRun);
    if (mode != typeAniRun) {
        typeAniRun = mode;
        PlayRunClip(mode);
    }
    ResetDown(false, false);
}

// Takes away the board and keeps the magnet: runSkisMagnet becomes runMagnet, runSkis becomes
// runNormal. In a flight mode nothing changes, so a board that runs out in the air does not break
// the flight's clip.
void HeroController::SetAniRemoveSkis() {
    const TypeAniRun mode = typeAniRun == TypeAniRun::runSkisMagnet ? TypeAniRun::runMagnet
                            : typeAniRun == TypeAniRun::runSkis     ? TypeAniRun::runNormal
                                                                    : typeAniRun;
    if (mode != typeAniRun) {
        typeAniRun = mode;
        PlayRunClip(mode);
    }
    ResetDown(false, false);
}

// A flight taken from the trail in a trampoline's jump ends the trampoline; its look is the new
// flight's already.
void HeroController::EndTrampolineForFlight() {
    // The flag decides whether an end is posted, so it has to be read before it is cleared.
    if (Modules::useJumper) Ended(TypeItems::trampoline);
    Modules::useJumper = false;
}

void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    HideBoardForFlight();
    // Ended by hand and not through RemoveCableItem, which would call RemoveEffectItemFly and undo
    // the speed and wide body the new flight has just been given.
    if (Modules::useCable) {
        Modules::useCable = false;
        Modules::RemoveModelUseItem(&gameObject(), "Cable");
        Ended(TypeItems::hoverbike);
    }
    EndTrampolineForFlight();
    // Chosen from the magnet flag because the mode being replaced may say nothing about it: a
    // runner who took a magnet during a trampoline jump is still in runJumper.
    typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayRunClip(typeAniRun);
}

void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    HideBoardForFlight();
    // The mirror of the hoverbike's end in SetAniAddRocket, by hand for the same reason: the
    // flight effect already belongs to the hoverbike.
    if (Modules::useRocket) {
        Modules::useRocket = false;
        Modules::RemoveModelUseItem(&gameObject(), "Rocket");
        Ended(TypeItems::jetpack);
    }
    EndTrampolineForFlight();
    typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayRunClip(typeAniRun);
}

void HeroController::SetAniAddJumper() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideBoardForFlight();
    // These full endings reset the flight's speed and width, unlike the by-hand ones for the
    // jetpack and hoverbike, so the caller has to apply the trampoline's effect after this method.
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    // The trampoline has one mode with or without a magnet; useMagnet stays set and keeps the fact
    // for later.
    typeAniRun = TypeAniRun::runJumper;
    CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1.0f, 0.0f, -1.0f);
    ResetDown(false, false);
}

// Picks the fall by run mode, because the Remove methods have already cleared their use flags when
// they call this. Outside a flight mode no fall is chosen and only SetAniAfterFall runs.
void HeroController::SetAniRemoveJumperRocketCable() {
    const Clip* fall = nullptr;
    TypeAniRun kind = TypeAniRun::none;
    if (typeAniRun == TypeAniRun::runRocket || typeAniRun == TypeAniRun::runRocketMagnet) {
        fall = &aniFallRocket;
        kind = TypeAniRun::fallRocket;
    } else if (typeAniRun == TypeAniRun::runJumper) {
        fall = &aniFallJumper;
        kind = TypeAniRun::fallJumper;
    } else if (typeAniRun == TypeAniRun::runCable || typeAniRun == TypeAniRun::runCableMagnet) {
        fall = &aniFallCable;
        kind = TypeAniRun::fallCable;
    }
    // A fall clip that is not loaded is skipped, and the runner goes straight to what follows the
    // fall.
    if (fall && *fall) CallAniNew(*fall, kind, false, 1.0f, 0.0f, -1.0f);
    SetAniAfterFall();
}

// --- endings -----------------------------------------------------------------------------------

void HeroController::RemoveSkisItem(bool setAni) {
    // As in the other endings, the end is posted only if the flag was still on, so a second call
    // posts nothing more and only repeats the clean-up.
    if (Modules::useSkis) Ended(TypeItems::hoverboard);
    Modules::useSkis = false;
    Modules::RemoveModelUseItem(&gameObject(), "Skis");
    skisNow = skisHide = nullptr;  // a board hidden for a flight does not come back after it
    // Callers about to play a clip of their own pass false, which leaves typeAniRun for them to
    // set.
    if (setAni) SetAniRemoveSkis();
}

void HeroController::RemovePowerItem() {
    if (Modules::usePower) Ended(TypeItems::sneaker);
    Modules::usePower = false;
    Modules::RemoveModelUseItem(&gameObject(), "ShoeLeft");
    Modules::RemoveModelUseItem(&gameObject(), "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    if (Modules::useMagnet) Ended(TypeItems::magnet);
    Modules::useMagnet = false;
    Modules::RemoveModelUseItem(&gameObject(), "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

// The fall is chosen while typeAniRun still names the jetpack. Flight speed and width are reset
// whatever setAni says, so a caller starting another flight has to apply its effect afterwards.
void HeroController::RemoveRocketItem(bool setAni) {
    if (Modules::useRocket) Ended(TypeItems::jetpack);
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(&gameObject(), "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
    if (Modules::useJumper) Ended(TypeItems::trampoline);
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    if (Modules::useCable) Ended(TypeItems::hoverbike);
    Modules::useCable = false;
    Modules::RemoveModelUseItem(&gameObject(), "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveXPointItem() {
    if (Modules::useXPoint) {
        // Takes off the stored amount instead of halving, so a score booster used meanwhile is
        // kept: 3 doubled to 6, plus 1 is 7, minus 3 leaves 4.
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
        Ended(TypeItems::xpoint);
    }
    Modules::useXPoint = false;
}

// Closes every open panel with this code and does nothing if there is none. The use flags are not
// touched here, so callers end the power-up itself separately.
void HeroController::RemoveProgress(TypeItems codeItem) {
    ForEachPanel([&](ITimerPanel& panel) {
        if (panel.codeItem() == codeItem) panel.RemovePanel(true);
    });
}

namespace {

// Pairs a model with the name it hangs under, the same name later used to remove it. The pointer
// is borrowed and used only within DressForHome.
struct ItemModel {
    const char* name;
    engine::GameObject* model;
};

}  // namespace

// Removes models only: use flags and timer panels stay as they are and no end event is posted.
void HeroController::TakeOffItemModels() {
    // These names must match the ones the models were hung under; a new item model has to be added
    // here and in DressForHome.
    for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Cable"})
        Modules::RemoveModelUseItem(&gameObject(), name);
    skisNow = skisHide = nullptr;
    // Cancelled before the direct call, so a pending removal does not run a second time later.
    CancelInvoke("DestroyBalloon");
    DestroyBalloon();
}

void HeroController::DressForHome() {
    const ItemModel models[] = {{"Skis", mySkis.get()},
                                {"ShoeLeft", Modules::itemShoeLeft.get()},
                                {"ShoeRight", Modules::itemShoeRight.get()},
                                {"Magnet", Modules::itemMagnet.get()},
                                {"Rocket", Modules::itemRocket.get()},
                                {"Cable", Modules::itemCable.get()}};
    // Each model is put on once and taken off again right below, so the runner ends up wearing
    // none of them.
    for (const ItemModel& item : models) Modules::SetModelUseItem(&gameObject(), codeBody, item.model, item.name, true);
    TakeOffItemModels();
    RemoveEffectItemFly();  // a run that ended in a flight leaves its wide body behind
    // Only the mode is reset; no clip is started here.
    typeAniRun = TypeAniRun::runNormal;
}

// Asks the open panels, not the use flags. A trampoline opens no panel in RunFunctionItem and does
// not count here.
bool HeroController::FlightPanelOpen() const {
    bool open = false;
    ForEachPanel([&](ITimerPanel& panel) {
        open = open || panel.codeItem() == TypeItems::jetpack || panel.codeItem() == TypeItems::hoverbike;
    });
    return open;
}

void HeroController::PlaySparksSkis(bool left) {
    // The board's sparks against the wall it rides, if the board carries them.
    engine::GameObject* board = skisNow.get();
    // skisNow is empty when no board is being ridden, as RemoveSkisItem and TakeOffItemModels
    // clear it.
    if (!board) return;
    if (engine::GameObject* sparks = Modules::GetChildGameObject(board, left ? "SparksLeft" : "SparksRight"))
        if (auto* particles = sparks->GetComponent<engine::ParticleSystem>()) particles->Play();
}

// A flight taken during another keeps the board the first one hid.
void HeroController::HideBoardForFlight() {
    if (engine::GameObject* board = Modules::HideModelUseItem(&gameObject(), "Skis")) skisHide = board;
}

// The reference is dropped once used, so a second call cannot bring back a board hidden for an
// earlier flight.
void HeroController::ShowHiddenBoard() {
    if (skisHide) skisHide->SetActive(true);
    skisHide = nullptr;
}

// Reads the multiplier when it runs, so a call delayed by 0.3 s still shows the right number if
// the power-up has ended meanwhile.
void HeroController::UpdateXPoint() { SetHudText(Modules::textXPointPlay, "x" + std::to_string(Modules::xPointPlayer)); }

// Called by name through Invoke, so its spelling must match the strings in RunFunctionItem.
void HeroController::AudoHideChallenge() {
    if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
}
