#pragma once
// Keyframed motion for the character rig: a small pose toolkit, and the runner's clip set
// with one member per clip field the runner plays.
//
// Every clip keys the rotation of every bone and the positions of Root and Hips, so a clip
// that starts never inherits a limb from the one before. Clips never touch the animated
// object itself (path ""), which physics moves.
//
// Lengths are authored in on-screen seconds and stretched by the speed the clip is played
// at, so a run cycle lasts about 0.6 s at the run clip speed and a jump about 0.9 s at the
// jump speed; see clipspeed below.
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "game/content/models/Characters.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace model {

using ClipList = std::vector<engine::AnimationClipPtr>;

// Playback speeds the runner's clips are authored for (base clip speed 3 times each action's
// factor; run clips capped at 1.75; menu pages play at 1).
namespace clipspeed {
inline constexpr float kRun = 1.75f;
inline constexpr float kAction = 3.0f;    // rolls, falls, crashes, balloon, glances, summon, wall rides
inline constexpr float kSideStep = 2.25f;
inline constexpr float kJump = 5.25f;
inline constexpr float kJumpPower = 6.0f;  // sneaker jumps without the board
inline constexpr float kMenu = 1.0f;
}  // namespace clipspeed

// ---------------------------------------------------------------- pose toolkit

// A full pose: every bone's rotation (degrees), plus Root's position and Hips' offset from
// its rest place. Root's rotation is pose[Bone::Root].
struct Pose {
    engine::Vector3 rootPosition{0.0f};
    engine::Vector3 hipsOffset{0.0f};
    std::array<engine::Vector3, kBoneCount> euler{};

    engine::Vector3& operator[](Bone bone) { return euler[BoneIndex(bone)]; }
    const engine::Vector3& operator[](Bone bone) const { return euler[BoneIndex(bone)]; }
};

// Arms a little away from the body, elbows soft: what poses start from.
Pose NeutralPose();
// The same pose seen in a mirror across the body's midline (left and right swap).
Pose MirrorPose(const Pose& pose);
// Sets a left bone's rotation and its mirrored value on the right bone.
void SetBoth(Pose& pose, Bone leftBone, const engine::Vector3& leftEuler);
// Turns the whole body by `euler` about `pivot` (in Root's parent space) instead of the soles.
void TurnAbout(Pose& pose, const engine::Vector3& euler, const engine::Vector3& pivot);
// Bends one leg so its ankle reaches `ankleZ` forward and `lift` above the soles' rest height
// (in Root's space), with the foot kept level. `left` picks the leg.
void PlantLeg(Pose& pose, const Skeleton& skeleton, bool left, float ankleZ, float lift = 0.0f);

// The height of the pose's lowest point above the soles' rest plane (joints padded by the
// body's thickness, feet by their soles and toes); negative when something dips below it.
float LowestPoint(const Pose& pose, const Skeleton& skeleton);
// Moves the body up or down so that its lowest point rests on the ground (lying, rolling).
void SettleOnGround(Pose& pose, const Skeleton& skeleton);

struct PoseKey {
    float seconds;  // on-screen time at the clip's playback speed
    Pose pose;
};
using PoseKeys = std::vector<PoseKey>;

// A clip through the poses; clip time is seconds x `speed`. A pose that would dip below the
// ground is lifted onto it.
engine::AnimationClipPtr MakeClip(const std::string& name, const Skeleton& skeleton, const PoseKeys& keys, float speed,
                                  engine::WrapMode wrap = engine::WrapMode::Once);
// A seamless loop: the first pose is repeated at `cycleSeconds`.
engine::AnimationClipPtr MakeLoop(const std::string& name, const Skeleton& skeleton, PoseKeys keys, float cycleSeconds,
                                  float speed);

// How a figure runs; the runner and the pursuer share the cycle with different styles.
struct RunStyle {
    float cycleSeconds = 0.6f;  // two steps
    float stride = 1.0f;        // factor on leg swing
    float armSwing = 1.0f;      // factor on arm swing
    float lean = 10.0f;         // forward lean of the spine, degrees
    float bob = 0.07f;          // rise and fall of the hips
};
// One cycle (stride, passing, mirrored stride, mirrored passing) without its closing key.
PoseKeys RunCycleKeys(const Skeleton& skeleton, const RunStyle& style);

// ---------------------------------------------------------------- the runner's clips

// One member per clip field of the runner; lists hold the alternatives a random pick chooses
// from, never empty. Clips are shared by every character on the runner skeleton.
struct CharacterClips {
    engine::AnimationClipPtr aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet,
        aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
    ClipList aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet, aniJumpPower, aniJumpMagnetPower,
        aniJumpSkisPower, aniJumpSkisMagnetPower;
    ClipList aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
    engine::AnimationClipPtr aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket, aniRightRocket,
        aniLeftRocketMagnet, aniRightRocketMagnet, aniLeftSkis, aniRightSkis, aniLeftSkisMagnet, aniRightSkisMagnet;
    ClipList aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
    engine::AnimationClipPtr aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
    engine::AnimationClipPtr aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket, aniFallJumper,
        aniFallCable;
    engine::AnimationClipPtr aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    engine::AnimationClipPtr aniMoveUp, aniMoveDown, aniDriver;
    engine::AnimationClipPtr aniIdleMenu, aniActionMenu, aniOhNoMenu;
    engine::AnimationClipPtr aniSideLeft, aniSideRight, aniCallSkis;

    // The clips of a field ("aniJumpNormal"): a single clip as a list of one; empty when unknown.
    ClipList Find(std::string_view field) const;
    // Every field name, in declaration order.
    static const std::vector<std::string_view>& FieldNames();
    // Every distinct clip of the set.
    ClipList All() const;
};

const CharacterClips& RunnerClips();

// A clip player on `figure` holding `clips` under their own names, starting with
// `defaultClip` (the runner's "IdleMenu", the pursuer's "PursuerIdleStart").
engine::Animation* AddClipPlayer(engine::GameObject* figure, const ClipList& clips, const std::string& defaultClip);

}  // namespace model
