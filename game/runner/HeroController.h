#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/PhysicsQueries.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameFlowParts.h"
#include "game/runner/HeroTypes.h"
#include "game/runner/RunnerPartners.h"
#include "game/localisation/AllLanguages.h"
#include "game/track/BarrierInformation.h"
#include "game/track/TrackPartners.h"

#include <string>
#include <vector>

namespace engine {
class Animation;
class Rigidbody;
class Collider;
struct Collision;
}  // namespace engine

class CameraController;


using Clip = engine::AnimationClipPtr;
using ClipList = std::vector<engine::AnimationClipPtr>;

// The runner's clip fields: single clips and lists of alternatives picked at random.
#define ZV_HERO_CLIPS(X)                                                                              \
    X(aniRunNormal) X(aniRunMagnet) X(aniRunSkis) X(aniRunSkisMagnet) X(aniRunRocket)                  \
    X(aniRunRocketMagnet) X(aniRunJumper) X(aniRunCable) X(aniRunCableMagnet) X(aniRunBonus)            \
    X(aniLeftNormal) X(aniRightNormal) X(aniLeftMagnet) X(aniRightMagnet) X(aniLeftRocket)              \
    X(aniRightRocket) X(aniLeftRocketMagnet) X(aniRightRocketMagnet) X(aniLeftSkis) X(aniRightSkis)    \
    X(aniLeftSkisMagnet) X(aniRightSkisMagnet) X(aniLeftSkisWall) X(aniRightSkisWall)                  \
    X(aniLeftSkisWallMagnet) X(aniRightSkisWallMagnet) X(aniFallNormal) X(aniFallMagnet)               \
    X(aniFallSkis) X(aniFallSkisMagnet) X(aniFallRocket) X(aniFallJumper) X(aniFallCable)              \
    X(aniDieFront) X(aniDieBack) X(aniDieBackScene) X(aniDieCatch) X(aniMoveUp) X(aniMoveDown)         \
    X(aniDriver) X(aniIdleMenu) X(aniActionMenu) X(aniOhNoMenu) X(aniSideLeft) X(aniSideRight)         \
    X(aniCallSkis)
#define ZV_HERO_CLIP_LISTS(X)                                                                         \
    X(aniJumpNormal) X(aniJumpMagnet) X(aniJumpSkis) X(aniJumpSkisMagnet) X(aniJumpPower)              \
    X(aniJumpMagnetPower) X(aniJumpSkisPower) X(aniJumpSkisMagnetPower) X(aniDownNormal)               \
    X(aniDownMagnet) X(aniDownSkis) X(aniDownSkisMagnet) X(aniLeftCable) X(aniRightCable)              \
    X(aniLeftCableMagnet) X(aniRightCableMagnet)

// The player's character: lanes, jumps, rolls, falls, contacts, crashes and the camera's follow
// settings. One instance runs the game (Modules::mainCharacter); display copies on menu pages
// are switched to a passive mode with SetupShowMenu.
class HeroController : public engine::Behaviour<HeroController>, public IRevivableRunner, public IRunnerPowerUps,
                       public IHoverboardRider, public IRunnerGround {
public:
    // Identity and presentation.
    std::string idHero = "001";
    std::string codeBody = "N01";
    int costHero = 10000;

    // Clips (one per action, or a list of alternatives).
#define ZV_DECLARE_CLIP(name) Clip name;
#define ZV_DECLARE_CLIP_LIST(name) ClipList name;
    ZV_HERO_CLIPS(ZV_DECLARE_CLIP)
    ZV_HERO_CLIP_LISTS(ZV_DECLARE_CLIP_LIST)
#undef ZV_DECLARE_CLIP
#undef ZV_DECLARE_CLIP_LIST
    engine::Ref<engine::Animation> aniHero;

    // Tuning.
    float numSpeedAni = 3.0f;
    float numSpeedAct = 2.0f;
    float moveLeftRight = 5.0f;
    float speedMoveLeftRight = 1.0f;
    float speedMoveBack = 1.0f;
    float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
    float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
    float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
    float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
    float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
    float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
    float balloonHeight = 100.0f, speedBalloonFly = 1.0f;

    // Scene references.
    engine::Ref<engine::GameObject> pointCheckRay;
    engine::Ref<engine::GameObject> pointShowHero;
    engine::Ref<engine::GameObject> mySkis;
    engine::Ref<engine::GameObject> myCollider;

    // Run state.
    StatusHero statusHero = StatusHero::run;
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
    TypeAniRun typeAniRun = TypeAniRun::runNormal;
    int onlyShowMenu = 0;
    int numberLaneOld = 0;
    int numberLaneNew = 0;
    int addMoreMove = 0;  // 0 none, 1 left, 2 right, 3 jump, 4 roll
    bool mesStartMove = false;
    bool doneMoveLeftRight = true;
    bool stopMoveLeftRight = false;
    int sightCheckMove = 1;
    float speedMove = 1.0f;
    engine::Vector3 oldPointBefore{0.0f};
    float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.5f;

    // Jump, roll and fall state.
    float speedJump = 1.0f;
    float maxHeightJump = 100.0f;
    float timeLerpJump = 100.0f;
    float timeBeginJump = 1.0f;
    float timeFallJumper = 2.0f, countTimeFallJumper = 0.0f;
    float timeFallPower = 0.3f, countTimeFallPower = 0.0f;
    float timeFallNormal = 0.2f, countTimeFallNormal = 0.0f;
    bool mesStartJump = false;
    bool doneJumpHero = true;
    bool checkFalling = false;
    bool isDown = false;
    bool hideMeshBonus = false;
    bool overBonusRoad = false;
    engine::Ref<engine::GameObject> myHotAirBalloon;
    float speedFlying = 1.0f;
    float timeFlying = 0.0f;
    float runTimeFlying = 0.0f;
    bool isFlying = false;
    bool mesFlyBalloon = false;

    // Contact and bounce state.
    TypeCollider typeCollider = TypeCollider::front;
    engine::ObjectId checkEnterExitCol;  // the surface the runner stands on
    std::string lastContact;             // the object of the latest contact, for the crash report
    std::vector<engine::Ref<engine::Collider>> listCollCheck;
    static constexpr std::size_t kMostBounceHits = 64;
    bool mesStartBack = false;
    bool doneBackHero = true;
    float speedBack = 1.0f;
    int sightCheckBack = 1;
    int handleJumpSkisWall = 0;  // 0 none, 1 riding a wall on the left, 2 on the right
    engine::Ref<engine::GameObject> itemCamera;

    // Power-ups: the board model hidden during a flight, the one attached for this ride, and
    // the letter of the last challenge item touched.
    engine::Ref<engine::GameObject> skisHide;
    engine::Ref<engine::GameObject> skisNow;
    std::string valueChallenge;
    int indexChallenge = -1;

    // The methods live in six files, one section each below: HeroController.cpp (the run's
    // lifecycle, lanes, state tests, clips), HeroBody.cpp (the body, the clip player and the
    // scene parts the runner drives), HeroJump.cpp (jump, roll, fall, balloon, bonus road),
    // HeroCollisions.cpp (contacts, bounce, crash), HeroItems.cpp (items touched) and
    // HeroPowerUps.cpp (what an item or booster does, and its end).

    // ---- HeroController.cpp: lifecycle, run state, lanes, state tests, clips -------------------
    void Start() override;
    void Update() override;

    // Run lifecycle; a revive calls ResetItemUse, ReStart and SetStatusRun in that order.
    void ReStart() override;
    void ResetStatus();
    void SetStatusRun() override { SetStatusHero(StatusHero::run); }
    // The runner's state and lane change through these, which tell the event queue.
    void SetStatusHero(StatusHero status);
    void SetLane(int lane);
    void ResetItemUse() override;

    // Lanes.
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveHero(bool moveLeft);
    void RunMoveHero();
    void SetDoneMoveLeftRight();
    void AutoControlLast();
    engine::Vector3 GetOldPoint() const { return oldPointBefore; }

    // State tests and the return to running.
    bool CheckAniRunBasic() const;
    bool CheckAniAllowReturnRun() const;
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    bool CheckAniAllowSkis() const;
    void ReturnRunBasic();
    void SetReturnRunBasic(bool autoReturn);
    void RemoveGuide();

    // Clips.
    float CallAniMenu(const Clip& aniClip, float speedAni, bool loopAni);
    void CallAniNew(const Clip& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);

private:
    void PostRunnerChanged() const;
    void MoveSideways(bool left, bool checkMoreMove);
    bool FlightActive() const;  // trampoline, jetpack or hoverbike
    const Clip& RunClip(TypeAniRun mode) const;
    const Clip& Pick(const ClipList& list) const;
    void PlayRunClip(TypeAniRun mode);
    // The tutorial moves on once per move, only at its own step.
    void AdvanceGuide(int atStep, const LangRow& text, engine::Vector3 arrowAngle, bool hideArrow);

public:
    // ---- HeroBody.cpp: the body, the clip player, display copies, scene parts --------------------
    void SetupShowMenu(int indexValue);
    // While a page shows its own copy of the character, the runner on the track is not drawn;
    // showing it again draws only what was drawn before.
    void HideLook(bool hidden);
    void SetRigibodyNormal();
    void RemoveForceHero(bool sleep);
    void AddForceHero(float value);

private:
    std::vector<engine::Ref<engine::MeshRenderer>> hiddenLook_;
    bool shadowHidden_ = false;
    // Body settings; all do nothing without a body (display copies).
    void SetKinematic(bool kinematic);
    void SetGravity(bool gravity);
    void SetInterpolation(bool interpolate);
    void WakeBodyIfSleeping();
    engine::Rigidbody* Body() const;
    // Where the runner is; moving it also moves its body.
    engine::Vector3 Position() const;
    void SetPosition(const engine::Vector3& position);
    void MoveTowardsPoint(const engine::Vector3& target, float maxStep);
    void LandBalloon(engine::GameObject& ground);
    engine::Animation* ClipPlayer() const;
    void PlayClip(const Clip& clip, float speed, bool loop, bool rewind);
    bool AnyClipPlaying() const;
    CameraController* FollowCamera() const;
    void ResetCameraFollowTime();
    IRunnerPowerUps* PowerUps() const;
    void SetShadowVisible(bool visible);
    void SetChildrenActive(bool active);
    void SetTrigger(const engine::Ref<engine::GameObject>& object, const char* trigger);
    bool InAnimatorState(const engine::Ref<engine::GameObject>& object, const char* state) const;

public:
    // ---- HeroJump.cpp: jump, roll, fall, balloon, bonus road ------------------------------------
    void MoveUp(bool checkMoreMove);
    void JumpHero();
    void RunJumpHero();
    void SetFallJumpHero();
    void MoveDown(bool checkMoreMove);
    bool ResetDown(bool addFore, bool checkDown);
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool CheckNearGround(float heightCheck);
    void SetAniFalling();
    void SetAniAfterFall();
    void HandleOnTerrain();
    float GetGroundNear() override;

    // Balloon and bonus road.
    void FlyBalloon();
    void RunFlyBalloon();
    void SetFallBalloon();
    void DestroyBalloon();
    void SetDownBonusRoad(int typeAni);
    void CheckEffectBonusDone();

private:
    engine::Vector3 ProbePoint() const;
    unsigned WorldMask() const;
    bool RayFromProbe(const engine::Vector3& direction, engine::RaycastHit& hit) const;
    void ShrinkCollider(bool shrink);

public:
    // ---- HeroCollisions.cpp: contacts, bounce, crash --------------------------------------------
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void GetCollWhenBack();
    void BackHero(float timeMore);
    void HandleBackHero(float timeMore);
    void RunBackHero();
    void SetDoneBackHero();
    void ColliderObjectSlowSpeed();
    void RemoveSpeedSlow();
    void UpdateFarEnemy();
    void ColliderWithBarrier(TypeFalling typeDie);
    void ShowBoxSaveMe();
    void ShowPanelCrack();
    void RebornSkis();
    void CheckCeintBlock();
    void SetBackObjectFollow();
    void SetStopGame();

private:
    TypeCollider Classify(const engine::Collision& collision, const BarrierInformation* barrier) const;
    bool SameLaneAsOldPoint(const engine::GameObject& other) const;
    void StartWallRide(bool left);

public:
    // ---- HeroItems.cpp: items on the track (coins, keys, power-ups, markers) touched ------------
    void OnTriggerEnter(engine::Collider& other) override;
    // A coin taken at `at` by the runner in `lane`, touched or drawn in by the magnet: its
    // effect and sound, the run's count and its label, and the pick-up event.
    static void CollectCoin(const engine::Vector3& at, int lane);

    // ---- HeroPowerUps.cpp: a collected item or a used booster takes effect, and its end ---------
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    void UseSkis() override;
    void SetLaneFollowItem(float pointItems);
    void StartBalloon(float pointX);
    void SetAniAddBalloon();
    void StartBonusRoad(float pointX);
    void SetAniAddBonus();
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    void RemoveSkisItem(bool setAni);
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveRocketItem(bool setAni) override;
    void RemoveJumperItem(bool setAni) override;
    void RemoveCableItem(bool setAni) override;
    void RemoveXPointItem();
    void RemoveProgress(TypeItems codeItem);
    void SetAniAddMagnet();
    void SetAniRemoveMagnet();
    void SetAniRemoveSkis();
    void SetAniAddRocket();
    void SetAniAddCable();
    void SetAniAddJumper();
    void SetAniRemoveJumperRocketCable();
    void UpdateXPoint();
    void AudoHideChallenge();
    // Every power-up model and the balloon off the runner; their copies stay for the next wear.
    void TakeOffItemModels();
    // On the home screen: the runner as new, with a copy of each power-up model made ready on its
    // bone, so that no run has to make one.
    void DressForHome();
    // IRunnerPowerUps
    void RemoveHoverboardPanels() override { RemoveProgress(TypeItems::hoverboard); }
    bool FlightPanelOpen() const override;
    void PlaySparksSkis(bool left) override;
    void ShowHiddenBoard() override;

private:
    std::vector<engine::Collider*> bounceHits_;  // the scan of a bounce, kept
    void EndTrampolineForFlight();
    void HideBoardForFlight();

public:
    // The methods timers and messages call by name.
    ZV_METHODS(HeroController, engine::Component, ZV_METHOD(UpdateFarEnemy), ZV_METHOD(CheckCeintBlock),
               ZV_METHOD(ShowBoxSaveMe), ZV_METHOD(SetBackObjectFollow), ZV_METHOD(DestroyBalloon),
               ZV_METHOD(CheckEffectBonusDone), ZV_METHOD(RemoveGuide), ZV_METHOD(UpdateXPoint),
               ZV_METHOD(AudoHideChallenge))
};
