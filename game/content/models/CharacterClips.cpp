/*
 * Turns hand-written body poses into the runner's animation clips and offers them by field name or
 * as one list. Small pose functions set bone angles in degrees, key functions place those poses in
 * time, and MakeClip writes them as curves after lifting a pose that sinks below the floor.
 * Left-hand motions are written once; MirrorPose gives the right-hand twin and WithMagnet
 * overrides the right arm afterwards. Within a pose the order matters: PlantLeg reads the hips
 * already set, and TurnAbout replaces the root. The finished set is built once on first use and
 * then shared.
 */
#include "game/content/models/CharacterClips.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace model {

using engine::Vector3;

// ================================================================ pose toolkit

Pose NeutralPose() {
    // Signs used by the poses here: negative x swings an arm or thigh forward, positive x leans
    // the spine forward or bends a knee. Negative z spreads a left limb outward, and the right
    // limb needs the opposite sign. Positive z on the root leans the body left, negative y turns
    // it left.
    Pose p;
    SetBoth(p, Bone::ArmL, {0.0f, 0.0f, -7.0f});
    SetBoth(p, Bone::ForeArmL, {-12.0f, 0.0f, 0.0f});
    return p;
}

// Reflects the pose in the plane x = 0. Such a reflection keeps turns about x and reverses turns
// about y and z, so mirroring twice gives the first pose back.
Pose MirrorPose(const Pose& pose) {
    Pose m;
    m.rootPosition = {-pose.rootPosition.x, pose.rootPosition.y, pose.rootPosition.z};
    m.hipsOffset = {-pose.hipsOffset.x, pose.hipsOffset.y, pose.hipsOffset.z};
    for (Bone bone : AllBones()) {
        const Vector3& e = pose[bone];
        // The angles go to the opposite bone, so a left arm at z = -40 becomes a right arm at z =
        // +40.
        m[MirrorBone(bone)] = {e.x, -e.y, -e.z};
    }
    return m;
}

// Replaces all three angles on both sides. Calling this on the thighs after PlantLeg would wipe
// out the solved pitch, so set the sideways spread first.
void SetBoth(Pose& pose, Bone leftBone, const Vector3& leftEuler) {
    pose[leftBone] = leftEuler;
    pose[MirrorBone(leftBone)] = {leftEuler.x, -leftEuler.y, -leftEuler.z};
}

// A turn q about a pivot maps a point v to q*v + (pivot - q*pivot); the bracket is the root
// position. For a half turn about x through (0, 1.6, 0) it is (0, 3.2, 0). Both root values are
// overwritten, so extra shifts have to be added after this call. A pivot at the origin leaves the
// position at zero.
void TurnAbout(Pose& pose, const Vector3& euler, const Vector3& pivot) {
    pose[Bone::Root] = euler;
    pose.rootPosition = pivot - engine::Euler(euler) * pivot;
}

// Solves hip, knee and ankle pitch so that the ankle reaches `ankleZ` at `lift` above standing
// height. It works in the y-z plane, before any root turn, and needs hipsOffset and the hips'
// pitch to be final. Just the x angles are written, so a sideways spread set earlier survives.
void PlantLeg(Pose& pose, const Skeleton& skeleton, bool left, float ankleZ, float lift) {
    const Bone upLeg = left ? Bone::UpLegL : Bone::UpLegR;
    const Bone leg = left ? Bone::LegL : Bone::LegR;
    const Bone foot = left ? Bone::FootL : Bone::FootR;
    // The offsets are added without the hips' own rotation, so a yaw or roll of the hips does not
    // enter the solution.
    const Vector3 hip = skeleton[Bone::Hips] + pose.hipsOffset + skeleton[upLeg];
    const float dy = skeleton.ankleHeight() + lift - hip.y;
    const float dz = ankleZ - hip.z;
    const float t = skeleton.thigh(), s = skeleton.shin();
    // The lower limit keeps the divisor below from reaching zero; the upper one leaves the knee
    // minutely bent. A target beyond the leg's length is therefore not reached: the leg stretches
    // towards it and stops.
    const float reach = std::clamp(std::sqrt(dy * dy + dz * dz), std::fabs(t - s) + 1e-3f, t + s - 1e-4f);
    // Zero when the ankle is straight below the hip and positive when it is ahead: dy = -1, dz = 1
    // gives 45 degrees.
    const float towards = std::atan2(dz, -dy);  // forward of straight down
    // Law of cosines for the angle between the thigh and the line from hip to ankle. With thigh
    // and shin both 1 and a reach of 1.414 it is 45 degrees, and the inside angle of the knee is
    // 90. The inner clamp guards acos against rounding just past 1.
    const float atHip = std::acos(std::clamp((t * t + reach * reach - s * s) / (2.0f * t * reach), -1.0f, 1.0f));
    const float atKnee = std::acos(std::clamp((t * t + s * s - reach * reach) / (2.0f * t * s), -1.0f, 1.0f));
    // The knee points forward: the thigh swings ahead of the line to the ankle.
    const float thighForward = glm::degrees(towards + atHip);
    // The thigh's angle is relative to the hips, so their pitch is taken out again. In the example
    // the thigh ends 45 + 45 = 90 degrees forward, which gives x = -90 for level hips.
    const float parentPitch = pose[Bone::Hips].x;
    pose[upLeg].x = -thighForward - parentPitch;
    // A straight leg has an inside angle of 180 degrees and needs no bend; the 90 of the example
    // becomes a bend of 90, leaving the shin vertical.
    pose[leg].x = 180.0f - glm::degrees(atKnee);
    // Cancels the pitch summed down the leg so that the sole stays level: 0 - 90 + 90 leaves the
    // foot at 0.
    pose[foot].x = -(parentPitch + pose[upLeg].x + pose[leg].x);
}

namespace {

// How far the body reaches past each joint, roughly its half thickness there.
float JointPadding(Bone bone) {
    // These distances are subtracted from a joint's height. The root's huge negative value would
    // push it far up, so it could not win as the lowest point even if it were considered.
    switch (bone) {
        case Bone::Root: return -1e6f;  // not a body point
        case Bone::Hips: case Bone::Spine: case Bone::Chest: return 0.26f;
        case Bone::UpLegL: case Bone::UpLegR: return 0.18f;
        case Bone::LegL: case Bone::LegR: case Bone::FootL: case Bone::FootR: return 0.15f;
        default: return 0.14f;
    }
}

}  // namespace

// Walks the skeleton from the root, building each bone's world matrix, and keeps the lowest padded
// point. The result is a height relative to the floor at y = 0; a negative value means the body
// sinks into it.
float LowestPoint(const Pose& pose, const Skeleton& skeleton) {
    std::array<glm::mat4, kBoneCount> world{};
    float lowest = std::numeric_limits<float>::max();
    auto consider = [&](Bone bone, const Vector3& local, float padding) {
        lowest = std::min(lowest, Vector3(world[BoneIndex(bone)] * glm::vec4(local, 1.0f)).y - padding);
    };
    for (Bone bone : AllBones()) {
        // The root stands at the pose's own position, while other bones start from their fixed
        // skeleton offset. The hips add the pose's shift, matching what MakeClip writes into the
        // curves.
        Vector3 offset = bone == Bone::Root ? pose.rootPosition : skeleton[bone];
        if (bone == Bone::Hips) offset += pose.hipsOffset;
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(engine::Euler(pose[bone]));
        const Bone parent = BoneParent(bone);
        // A bone that is its own parent is the root. Others read their parent's matrix, so
        // AllBones must list parents before children.
        world[BoneIndex(bone)] = parent == bone ? local : world[BoneIndex(parent)] * local;
        if (bone != Bone::Root) consider(bone, Vector3(0.0f), JointPadding(bone));
    }
    // Matters when the body is upside down: the point then reaches 0.45 + 0.58 = 1.03 below the
    // head joint, far more than the joint's own padding.
    consider(Bone::Head, Vector3(0.0f, 0.45f, -0.05f), 0.58f);  // room for tall hair
    // In the foot's own frame the sole lies one ankle height below the joint. Toe and heel are
    // tested separately because a pitched foot touches with just one of them.
    const float sole = -skeleton.ankleHeight();
    for (Bone hand : {Bone::HandL, Bone::HandR}) consider(hand, Vector3(0.0f, -0.2f, 0.0f), 0.07f);
    for (Bone foot : {Bone::FootL, Bone::FootR}) {
        consider(foot, Vector3(0.0f, sole, 0.34f), 0.0f);   // toe
        consider(foot, Vector3(0.0f, sole, -0.14f), 0.0f);  // heel
    }
    return lowest;
}

// Moves the pose up or down until its lowest point is exactly at y = 0. MakeClip, by contrast,
// only lifts, so this is needed where a pose must not hover.
void SettleOnGround(Pose& pose, const Skeleton& skeleton) { pose.rootPosition.y -= LowestPoint(pose, skeleton); }

// Key times are multiplied by `speed`, so a key at 0.5 seconds with a speed of 2 lands at 1.0 in
// the clip: a larger value stretches it. The keys are copied one by one, leaving the caller's
// poses as they were.
engine::AnimationClipPtr MakeClip(const std::string& name, const Skeleton& skeleton, const PoseKeys& keys, float speed,
                                  engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    for (PoseKey key : keys) {
        // A lowest point of -0.1 raises the pose by 0.1, while one of +0.3 changes nothing, so
        // airborne poses keep their height.
        key.pose.rootPosition.y -= std::min(0.0f, LowestPoint(key.pose, skeleton));
        const float t = key.seconds * speed;
        clip->Key(BonePath(Bone::Root), engine::CurveProperty::LocalPosition, t, key.pose.rootPosition);
        // The curve holds the whole local position, so the skeleton's offset has to be included.
        // Root and hips are the two bones with position curves; the rest move by rotation alone.
        clip->Key(BonePath(Bone::Hips), engine::CurveProperty::LocalPosition, t, skeleton[Bone::Hips] + key.pose.hipsOffset);
        for (Bone bone : AllBones()) clip->Key(BonePath(bone), engine::CurveProperty::LocalEuler, t, key.pose[bone]);
    }
    // Has to follow the loop above, since the length depends on the keys added there.
    clip->FitLengthToKeys();
    return clip;
}

engine::AnimationClipPtr MakeLoop(const std::string& name, const Skeleton& skeleton, PoseKeys keys, float cycleSeconds,
                                  float speed) {
    // Repeats the first pose at the end of the cycle so that the loop closes without a jump.
    // `cycleSeconds` must lie after the last key: board keys at 0 and 0.6 with a cycle of 1.2 get
    // a third at 1.2. An empty list has no first pose and stays empty.
    if (!keys.empty()) keys.push_back({cycleSeconds, keys.front().pose});
    return MakeClip(name, skeleton, keys, speed, engine::WrapMode::Loop);
}

namespace {

// Left foot forward and planted, right leg pushing off behind, right arm forward.
Pose RunStride(const Skeleton& sk, const RunStyle& st) {
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, -st.bob, 0.0f};
    // The hips yaw one way and the chest the other, so the shoulders counter the legs.
    p[Bone::Hips] = {0.0f, 8.0f * st.stride, 0.0f};
    p[Bone::Spine] = {st.lean, 0.0f, 0.0f};
    p[Bone::Chest] = {st.lean * 0.3f, -14.0f * st.armSwing, 0.0f};
    // Neck and head take back most of the forward lean. With a lean of 10 the sum is 10 + 3 - 6 -
    // 5 = 2 degrees, so the face stays nearly upright.
    p[Bone::Neck] = {-st.lean * 0.6f, 0.0f, 0.0f};
    p[Bone::Head] = {-st.lean * 0.5f, 6.0f, 0.0f};
    // The left leg is solved from the lowered hips set above. The right leg is off the ground and
    // takes plain angles instead.
    PlantLeg(p, sk, true, 0.4f * st.stride, 0.03f);
    p[Bone::UpLegR] = {32.0f * st.stride, 0.0f, 0.0f};
    p[Bone::LegR] = {75.0f, 0.0f, 0.0f};
    p[Bone::FootR] = {35.0f, 0.0f, 0.0f};
    p[Bone::ArmR] = {-55.0f * st.armSwing, 0.0f, 8.0f};
    p[Bone::ForeArmR] = {-80.0f, 0.0f, 0.0f};
    p[Bone::ArmL] = {45.0f * st.armSwing, 0.0f, -8.0f};
    p[Bone::ForeArmL] = {-50.0f, 0.0f, 0.0f};
    return p;
}

// Left leg under the body, right knee swinging through high, arms passing the hips.
Pose RunPassing(const Skeleton& sk, const RunStyle& st) {
    Pose p = NeutralPose();
    // The hips rise here and drop in RunStride. A bob of 0.1 moves them from -0.1 to +0.04, which
    // is the up and down of the run.
    p.hipsOffset = {0.0f, st.bob * 0.4f, 0.0f};
    p[Bone::Spine] = {st.lean, 0.0f, 0.0f};
    p[Bone::Chest] = {st.lean * 0.3f, 0.0f, 0.0f};
    p[Bone::Neck] = {-st.lean * 0.6f, 0.0f, 0.0f};
    p[Bone::Head] = {-st.lean * 0.5f, 0.0f, 0.0f};
    PlantLeg(p, sk, true, -0.02f, 0.0f);
    p[Bone::UpLegR] = {-40.0f * st.stride, 0.0f, 0.0f};
    p[Bone::LegR] = {100.0f, 0.0f, 0.0f};
    p[Bone::FootR] = {25.0f, 0.0f, 0.0f};
    p[Bone::ArmR] = {-12.0f * st.armSwing, 0.0f, 8.0f};
    p[Bone::ForeArmR] = {-90.0f, 0.0f, 0.0f};
    p[Bone::ArmL] = {10.0f * st.armSwing, 0.0f, -8.0f};
    p[Bone::ForeArmL] = {-80.0f, 0.0f, 0.0f};
    return p;
}

}  // namespace

PoseKeys RunCycleKeys(const Skeleton& skeleton, const RunStyle& style) {
    const float q = style.cycleSeconds * 0.25f;
    const Pose stride = RunStride(skeleton, style), passing = RunPassing(skeleton, style);
    return {{0.0f, stride}, {q, passing}, {2.0f * q, MirrorPose(stride)}, {3.0f * q, MirrorPose(passing)}};
}

// ================================================================ the runner's motion

namespace {

using engine::WrapMode;

// The same skeleton plants the feet and goes into MakeClip. Leg angles from PlantLeg fit only the
// bone lengths they were solved with.
const Skeleton& Sk() { return RunnerSkeleton(); }

// Applies a pose-to-pose function to each key and leaves the times alone. The list is a copy, so
// the caller's keys stay unchanged.
template <class F>
PoseKeys Map(PoseKeys keys, F change) {
    for (PoseKey& key : keys) key.pose = change(key.pose);
    return keys;
}

// Keys moved later by `delay` seconds (for joining pieces).
PoseKeys Shifted(PoseKeys keys, float delay) {
    for (PoseKey& key : keys) key.seconds += delay;
    return keys;
}

// A whole turn of `pose` about `axis` through `pivot`, from `start` to `end` seconds, in
// steps fine enough that the body's path between keys stays on the circle.
PoseKeys Spin(const Pose& pose, const Vector3& axis, const Vector3& pivot, float start, float end) {
    // Twelve steps give thirteen keys, 30 degrees apart, with both ends included.
    constexpr int kSteps = 12;
    PoseKeys keys;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        Pose p = pose;
        // The angle runs on to 360 instead of returning to 0, so keys that follow must stay at 360
        // or the body would unwind. Any root turn already in `pose` is replaced.
        TurnAbout(p, axis * (360.0f * t), pivot);
        keys.push_back({start + (end - start) * t, p});
    }
    return keys;
}

// Times are neither shifted nor sorted here, so the pieces must already be in order; use Shifted
// when the second one starts at zero.
PoseKeys Joined(PoseKeys first, const PoseKeys& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The magnet is held out in front in the right hand.
Pose WithMagnet(const Pose& pose) {
    // Replaces the right arm, forearm and hand and keeps the rest of the motion, including the
    // root and the left arm.
    Pose p = pose;
    p[Bone::ArmR] = {-78.0f, 0.0f, 6.0f};
    p[Bone::ForeArmR] = {-18.0f, 0.0f, 0.0f};
    p[Bone::HandR] = {0.0f, 0.0f, 0.0f};
    return p;
}

// Left-handed keys turned into their right-hand twin, magnet in hand when asked.
PoseKeys Variant(PoseKeys keys, bool right, bool magnet) {
    // Mirroring comes first. The other way round, the stretched magnet arm would end up on the
    // left.
    if (right) keys = Map(std::move(keys), MirrorPose);
    if (magnet) keys = Map(std::move(keys), WithMagnet);
    return keys;
}

// Key times and loop lengths both come from this one style, so a changed cycle length stays
// consistent between them.
const RunStyle& RunnerStyle() {
    static const RunStyle style{};
    return style;
}
// The first pose of the run. Many single-shot motions start or end with it so that they join onto
// the run cycle.
Pose Stride() { return RunCycleKeys(Sk(), RunnerStyle())[0].pose; }

// ---------------------------------------------------------------- postures

Pose Crouch(float depth) {
    // `depth` is how far the hips sink. At 0.5 the spine leans 30 degrees while neck and head take
    // back 22.5, so the face stays nearly level.
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, -depth, 0.0f};
    p[Bone::Spine] = {60.0f * depth, 0.0f, 0.0f};
    p[Bone::Neck] = {-25.0f * depth, 0.0f, 0.0f};
    p[Bone::Head] = {-20.0f * depth, 0.0f, 0.0f};
    SetBoth(p, Bone::ArmL, {-60.0f * depth, 0.0f, -10.0f});
    SetBoth(p, Bone::ForeArmL, {-30.0f, 0.0f, 0.0f});
    // Solved after the hips are lowered: the feet stay on the floor and the knees absorb the drop.
    PlantLeg(p, Sk(), true, 0.06f);
    PlantLeg(p, Sk(), false, 0.06f);
    return p;
}

Pose CrouchArmsBack(float depth) {
    Pose p = Crouch(depth);
    SetBoth(p, Bone::ArmL, {45.0f, 0.0f, -12.0f});
    return p;
}

// Knees to the chest in the air.
Pose Tuck() {
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, 0.35f, 0.0f};
    p[Bone::Spine] = {35.0f, 0.0f, 0.0f};
    p[Bone::Chest] = {15.0f, 0.0f, 0.0f};
    p[Bone::Neck] = {10.0f, 0.0f, 0.0f};
    SetBoth(p, Bone::UpLegL, {-110.0f, 0.0f, -8.0f});
    SetBoth(p, Bone::LegL, {125.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::FootL, {20.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::ArmL, {-70.0f, 0.0f, -12.0f});
    SetBoth(p, Bone::ForeArmL, {-70.0f, 0.0f, 0.0f});
    return p;
}

// Curled into a ball on the ground, arms round the shins.
Pose Ball() {
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, -0.85f, 0.1f};
    p[Bone::Spine] = {50.0f, 0.0f, 0.0f};
    p[Bone::Chest] = {25.0f, 0.0f, 0.0f};
    p[Bone::Neck] = {15.0f, 0.0f, 0.0f};
    p[Bone::Head] = {10.0f, 0.0f, 0.0f};
    SetBoth(p, Bone::UpLegL, {-125.0f, 0.0f, -6.0f});
    SetBoth(p, Bone::LegL, {140.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::FootL, {20.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::ArmL, {-75.0f, 0.0f, -15.0f});
    SetBoth(p, Bone::ForeArmL, {-95.0f, 0.0f, 0.0f});
    return p;
}

// Legs a little ahead and soft, arms out: ready to land; jumps end and hold here.
Pose LandReady() {
    Pose p = NeutralPose();
    p[Bone::Spine] = {8.0f, 0.0f, 0.0f};
    SetBoth(p, Bone::UpLegL, {-22.0f, 0.0f, -4.0f});
    SetBoth(p, Bone::LegL, {32.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::FootL, {-5.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::ArmL, {-25.0f, 0.0f, -38.0f});
    SetBoth(p, Bone::ForeArmL, {-30.0f, 0.0f, 0.0f});
    return p;
}

// Arms and legs spread wide in the air.
Pose Star() {
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, 0.1f, 0.0f};
    p[Bone::Spine] = {-6.0f, 0.0f, 0.0f};
    p[Bone::Head] = {-15.0f, 0.0f, 0.0f};
    SetBoth(p, Bone::ArmL, {-10.0f, 0.0f, -135.0f});
    SetBoth(p, Bone::ForeArmL, {-10.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::UpLegL, {-8.0f, 0.0f, -22.0f});
    SetBoth(p, Bone::LegL, {20.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::FootL, {25.0f, 0.0f, 0.0f});
    return p;
}

// Dropping through the air, arms flung up. `phase` 0..1 varies the flail.
Pose Falling(float phase) {
    // The two arms move in opposite directions: phase 0 gives -110 left and -130 right, phase 1
    // gives -135 and -105. The thighs move 12 degrees against each other in the same way.
    Pose p = NeutralPose();
    p[Bone::Spine] = {-5.0f, 0.0f, 0.0f};
    p[Bone::Head] = {-10.0f, 0.0f, 0.0f};
    p[Bone::ArmL] = {-110.0f - 25.0f * phase, 0.0f, -45.0f};
    p[Bone::ArmR] = {-130.0f + 25.0f * phase, 0.0f, 45.0f};
    SetBoth(p, Bone::ForeArmL, {-30.0f, 0.0f, 0.0f});
    p[Bone::UpLegL] = {-35.0f + 12.0f * phase, 0.0f, -4.0f};
    p[Bone::LegL] = {45.0f, 0.0f, 0.0f};
    p[Bone::UpLegR] = {5.0f - 12.0f * phase, 0.0f, 4.0f};
    p[Bone::LegR] = {55.0f, 0.0f, 0.0f};
    SetBoth(p, Bone::FootL, {20.0f, 0.0f, 0.0f});
    return p;
}

// On the hoverboard: side-on stance, left foot forward, knees bent by `depth`, arms out.
// `sway` -1..1 shifts the arms and the lean a little.
Pose BoardStance(float depth, float sway = 0.0f) {
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, -depth, 0.0f};
    // The hips turn 25 degrees side-on, and spine, chest, neck and head turn back 8 + 8 + 5 + 6 =
    // 27, so the rider still looks almost straight ahead.
    p[Bone::Hips] = {0.0f, 25.0f, 0.0f};
    // A depth of 0.3 gives a lean of 12 degrees, and 0.45 gives 15: a deeper stance leans further
    // over the board.
    p[Bone::Spine] = {12.0f + 20.0f * (depth - 0.3f), -8.0f, 0.0f};
    p[Bone::Chest] = {4.0f, -8.0f, 0.0f};
    p[Bone::Neck] = {0.0f, -5.0f, 0.0f};
    p[Bone::Head] = {-6.0f, -6.0f, 0.0f};
    PlantLeg(p, Sk(), true, 0.38f);
    PlantLeg(p, Sk(), false, -0.34f);
    p[Bone::ArmL] = {-35.0f + 10.0f * sway, 0.0f, -40.0f};
    p[Bone::ForeArmL] = {-35.0f, 0.0f, 0.0f};
    p[Bone::ArmR] = {25.0f - 10.0f * sway, 0.0f, 38.0f};
    p[Bone::ForeArmR] = {-30.0f, 0.0f, 0.0f};
    // The root position stays zero, so this small roll turns about the floor under the feet.
    // BoardStanceTurned overwrites it, which costs nothing there because its sway is zero.
    p[Bone::Root] = {0.0f, 0.0f, 3.0f * sway};
    return p;
}

// A zero pivot tilts the rider about the deck under the soles; other pivots give the ollie and the
// flip their centre of turn.
Pose BoardStanceTurned(float depth, const Vector3& euler, const Vector3& pivot) {
    Pose p = BoardStance(depth);
    TurnAbout(p, euler, pivot);
    return p;
}

// Flying with the jetpack: leaning into the flight, legs trailing. `kick` -1..1.
Pose Flying(float kick, const Vector3& bank = Vector3(0.0f)) {
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, 0.05f * kick, 0.0f};
    // The spine bends further into the bank while the head rolls back by the same share, keeping
    // the eyes closer to level.
    p[Bone::Spine] = {18.0f, 0.0f, bank.z * 0.3f};
    p[Bone::Chest] = {6.0f, 0.0f, 0.0f};
    p[Bone::Neck] = {-14.0f, 0.0f, 0.0f};
    p[Bone::Head] = {-10.0f, 0.0f, -bank.z * 0.3f};
    p[Bone::UpLegL] = {14.0f + 8.0f * kick, 0.0f, -4.0f};
    p[Bone::UpLegR] = {14.0f - 8.0f * kick, 0.0f, 4.0f};
    p[Bone::LegL] = {35.0f - 10.0f * kick, 0.0f, 0.0f};
    p[Bone::LegR] = {35.0f + 10.0f * kick, 0.0f, 0.0f};
    SetBoth(p, Bone::FootL, {35.0f, 0.0f, 0.0f});
    // A positive bank spreads both arms, as SetBoth mirrors the value: 28 gives 22 + 33.6 = 55.6
    // degrees. A negative bank adds its spread to the right arm alone, in the next statement,
    // which must come second because it adds to the value written here.
    SetBoth(p, Bone::ArmL, {-25.0f, 0.0f, -22.0f - std::max(0.0f, bank.z) * 1.2f});
    p[Bone::ArmR].z += std::max(0.0f, -bank.z) * 1.2f;
    SetBoth(p, Bone::ForeArmL, {-55.0f, 0.0f, 0.0f});
    // The 12 degree forward pitch is present in all flying poses. The pivot 1.6 up keeps the
    // middle of the body in place, so the legs swing opposite to the head; bank.y is not used.
    TurnAbout(p, Vector3(12.0f + bank.x, 0.0f, bank.z), Vector3(0.0f, 1.6f, 0.0f));
    return p;
}

// Astride the hoverbike, hands on the bars. `bob` -1..1; `lean` rolls the body to the left.
Pose Seated(float bob, float lean = 0.0f) {
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, -0.12f + 0.03f * bob, 0.0f};
    p[Bone::Spine] = {22.0f + 2.0f * bob, 0.0f, 0.0f};
    p[Bone::Chest] = {8.0f, 0.0f, 0.0f};
    p[Bone::Neck] = {-16.0f, 0.0f, 0.0f};
    p[Bone::Head] = {-10.0f, 0.0f, -lean * 0.4f};
    SetBoth(p, Bone::UpLegL, {-82.0f, 0.0f, -6.0f});
    SetBoth(p, Bone::LegL, {78.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::FootL, {4.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::ArmL, {-62.0f, 0.0f, -12.0f});
    SetBoth(p, Bone::ForeArmL, {-28.0f, 0.0f, 0.0f});
    SetBoth(p, Bone::HandL, {10.0f, 0.0f, 0.0f});
    // `bob` rocks the body by 2 degrees besides raising it. With the pivot 1.2 up, a lean moves
    // the head left and the feet right, instead of swinging the whole body over the floor.
    TurnAbout(p, Vector3(0.0f, 0.0f, lean + 2.0f * bob), Vector3(0.0f, 1.2f, 0.0f));
    return p;
}

// Hanging from the balloon's ropes, legs swinging; `swing` -1..1 moves it like a pendulum.
Pose Hanging(float swing) {
    Pose p = NeutralPose();
    SetBoth(p, Bone::ArmL, {-172.0f, 0.0f, -12.0f});
    SetBoth(p, Bone::ForeArmL, {-8.0f, 0.0f, 0.0f});
    p[Bone::Spine] = {-4.0f, 0.0f, 0.0f};
    p[Bone::Head] = {-15.0f, 0.0f, 0.0f};
    p[Bone::UpLegL] = {-15.0f + 18.0f * swing, 0.0f, 0.0f};
    p[Bone::UpLegR] = {-15.0f - 18.0f * swing, 0.0f, 0.0f};
    p[Bone::LegL] = {30.0f - 10.0f * swing, 0.0f, 0.0f};
    p[Bone::LegR] = {30.0f + 10.0f * swing, 0.0f, 0.0f};
    SetBoth(p, Bone::FootL, {30.0f, 0.0f, 0.0f});
    // The pivot lies high above the floor, so the body swings below it like a pendulum. At a swing
    // of 1 the root moves about 4.4 * sin 3 = 0.23 sideways and 4.4 * sin 4 = 0.31 back.
    TurnAbout(p, Vector3(4.0f * swing, 0.0f, 3.0f * swing), Vector3(0.0f, 4.4f, 0.0f));
    return p;
}

// Standing at ease; `shift` -1..1 moves the weight, `look` turns the head (degrees).
Pose Idle(float shift, float look) {
    Pose p = NeutralPose();
    p.hipsOffset = {0.04f * shift, -0.02f, 0.0f};
    // The hips roll with the shifted weight and the spine rolls back by the same 3 degrees, so the
    // shoulders stay level.
    p[Bone::Hips] = {0.0f, 0.0f, 3.0f * shift};
    p[Bone::Spine] = {2.0f, 0.0f, -3.0f * shift};
    p[Bone::Chest] = {-2.0f + 2.0f * std::fabs(shift), 0.0f, 0.0f};
    p[Bone::Head] = {0.0f, look, 2.0f * shift};
    // The sideways spread goes in before the planting, which then replaces just the pitch. In the
    // reverse order this call would reset the solved thighs to zero.
    SetBoth(p, Bone::UpLegL, {0.0f, 0.0f, -4.0f});
    PlantLeg(p, Sk(), true, 0.04f);
    PlantLeg(p, Sk(), false, -0.02f);
    SetBoth(p, Bone::ArmL, {3.0f * shift, 0.0f, -9.0f});
    return p;
}

// Warming up on the spot: bounce `bounce` 0..1, right hand waving `wave` -1..1, left hand on the hip.
Pose WarmUp(float bounce, float wave) {
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, -0.05f - 0.1f * bounce, 0.0f};
    p[Bone::Spine] = {5.0f * bounce, 0.0f, 0.0f};
    p[Bone::Head] = {0.0f, 8.0f, -6.0f * wave};
    // As in Idle, the spread precedes PlantLeg so that both survive. The hips sink from 0.05 to
    // 0.15 with the bounce, and the knees follow from the planting.
    SetBoth(p, Bone::UpLegL, {0.0f, 0.0f, -5.0f});
    PlantLeg(p, Sk(), true, 0.05f);
    PlantLeg(p, Sk(), false, 0.0f);
    p[Bone::ArmL] = {10.0f, 0.0f, -40.0f};
    p[Bone::ForeArmL] = {0.0f, 0.0f, 85.0f};
    p[Bone::ArmR] = {0.0f, 0.0f, 150.0f};
    p[Bone::ForeArmR] = {0.0f, 0.0f, 20.0f + 35.0f * wave};
    p[Bone::HandR] = {0.0f, 0.0f, 10.0f * wave};
    return p;
}

// ---------------------------------------------------------------- runs and flights

PoseKeys RunKeys() { return RunCycleKeys(Sk(), RunnerStyle()); }

// Holds half of the sway; MakeLoop adds the way back. Its first pose is also where SummonBoardKeys
// ends, so change both with care.
PoseKeys BoardGlideKeys() { return {{0.0f, BoardStance(0.3f, -1.0f)}, {0.6f, BoardStance(0.4f, 1.0f)}}; }

// JetpackBankKeys and JetpackFallKeys start from this first pose, a kick of -1, which lines them
// up with the beginning of the flight loop.
PoseKeys JetpackKeys() { return {{0.0f, Flying(-1.0f)}, {0.5f, Flying(1.0f)}}; }

// The lean, look and fall keys of the bike likewise begin at this bob of -1.
PoseKeys HoverbikeKeys() { return {{0.0f, Seated(-1.0f)}, {0.5f, Seated(1.0f)}}; }

// The trampoline launch: spring up, star, a front flip, then spread out for the drop.
PoseKeys TrampolineKeys() {
    const Vector3 centre(0.0f, 1.6f, 0.0f);
    Pose spread = Star();
    // Looks the same as Star without a turn, but its angle continues from the 360 at which the
    // flip ends. With 0 here the body would spin a whole turn backwards between 0.9 and 1.15
    // seconds.
    TurnAbout(spread, Vector3(360.0f, 0.0f, 0.0f), centre);
    return Joined(Joined({{0.0f, CrouchArmsBack(0.35f)}, {0.15f, Star()}}, Spin(Tuck(), {1, 0, 0}, centre, 0.4f, 0.9f)),
                  {{1.15f, spread}});
}

// Launch onto the bonus road: a leap with both arms up in a V.
PoseKeys BonusLeapKeys() {
    Pose leap = NeutralPose();
    leap.hipsOffset = {0.0f, 0.15f, 0.0f};
    leap[Bone::Spine] = {-12.0f, 0.0f, 0.0f};
    leap[Bone::Head] = {-20.0f, 0.0f, 0.0f};
    SetBoth(leap, Bone::ArmL, {-160.0f, 0.0f, -35.0f});
    SetBoth(leap, Bone::UpLegL, {10.0f, 0.0f, -5.0f});
    SetBoth(leap, Bone::LegL, {80.0f, 0.0f, 0.0f});
    SetBoth(leap, Bone::FootL, {30.0f, 0.0f, 0.0f});
    Pose relaxed = leap;
    SetBoth(relaxed, Bone::ArmL, {-150.0f, 0.0f, -45.0f});
    // Setting x directly on both legs needs no mirroring, as pitch has the same sign left and
    // right.
    relaxed[Bone::LegL].x = relaxed[Bone::LegR].x = 60.0f;
    return {{0.0f, Stride()}, {0.15f, Crouch(0.3f)}, {0.3f, leap}, {0.7f, relaxed}};
}

// ---------------------------------------------------------------- jumps

PoseKeys TuckJumpKeys() {
    Pose up = NeutralPose();
    up.hipsOffset = {0.0f, 0.1f, 0.0f};
    SetBoth(up, Bone::ArmL, {-140.0f, 0.0f, -15.0f});
    SetBoth(up, Bone::FootL, {30.0f, 0.0f, 0.0f});
    // Begins as the landing pose and opens wider, so spine, feet and forearms need no further
    // movement between this key and the last.
    Pose open = LandReady();
    SetBoth(open, Bone::UpLegL, {-30.0f, 0.0f, -6.0f});
    SetBoth(open, Bone::LegL, {45.0f, 0.0f, 0.0f});
    SetBoth(open, Bone::ArmL, {-30.0f, 0.0f, -65.0f});
    return {{0.0f, CrouchArmsBack(0.32f)}, {0.1f, up}, {0.3f, Tuck()}, {0.55f, open}, {0.85f, LandReady()}};
}

PoseKeys SplitLeapKeys() {
    // `amount` is added to both thighs, so the split opens by twice that: 85 + 45 = 130 degrees at
    // 0 and 150 at 10. The leap thus keeps widening slowly while in the air.
    auto split = [](float amount) {
        Pose p = NeutralPose();
        p[Bone::Spine] = {8.0f, 0.0f, 0.0f};
        p[Bone::Head] = {-10.0f, 0.0f, 0.0f};
        p[Bone::UpLegL] = {-85.0f - amount, 0.0f, 0.0f};
        p[Bone::LegL] = {10.0f, 0.0f, 0.0f};
        p[Bone::FootL] = {25.0f, 0.0f, 0.0f};
        p[Bone::UpLegR] = {45.0f + amount, 0.0f, 0.0f};
        p[Bone::LegR] = {35.0f, 0.0f, 0.0f};
        p[Bone::FootR] = {30.0f, 0.0f, 0.0f};
        p[Bone::ArmR] = {-150.0f, 0.0f, 15.0f};
        p[Bone::ArmL] = {30.0f, 0.0f, -60.0f};
        return p;
    };
    return {{0.0f, CrouchArmsBack(0.3f)}, {0.12f, split(0.0f)}, {0.45f, split(10.0f)}, {0.8f, LandReady()}};
}

// Sneaker jumps loop: running on air with big strides.
PoseKeys AirRunKeys() {
    // One half of the cycle; its mirror follows at 0.25 seconds, and the loop is closed at 0.5
    // where the clip is built.
    Pose p = NeutralPose();
    p[Bone::Spine] = {5.0f, 0.0f, 0.0f};
    p[Bone::Head] = {-10.0f, 0.0f, 0.0f};
    p[Bone::UpLegL] = {-70.0f, 0.0f, 0.0f};
    p[Bone::LegL] = {40.0f, 0.0f, 0.0f};
    p[Bone::FootL] = {10.0f, 0.0f, 0.0f};
    p[Bone::UpLegR] = {40.0f, 0.0f, 0.0f};
    p[Bone::LegR] = {90.0f, 0.0f, 0.0f};
    p[Bone::FootR] = {30.0f, 0.0f, 0.0f};
    p[Bone::ArmR] = {-150.0f, 0.0f, 20.0f};
    p[Bone::ForeArmR] = {-20.0f, 0.0f, 0.0f};
    p[Bone::ArmL] = {50.0f, 0.0f, -30.0f};
    p[Bone::ForeArmL] = {-40.0f, 0.0f, 0.0f};
    return {{0.0f, p}, {0.25f, MirrorPose(p)}};
}

// Sneaker jumps loop: tucked front flips, one turn per cycle.
PoseKeys FlipLoopKeys() { return Spin(Tuck(), {1, 0, 0}, Vector3(0.0f, 2.0f, 0.0f), 0.0f, 0.7f); }

PoseKeys BoardOllieKeys() {
    // Pitching back about a point 0.8 behind the middle keeps the tail down and lifts the nose: a
    // point at z = 0.8 rises about 1.6 * sin 18 = 0.49.
    Pose pop = BoardStanceTurned(0.2f, Vector3(-18.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -0.8f));
    SetBoth(pop, Bone::ArmL, {-60.0f, 0.0f, -60.0f});
    Pose wide = BoardStance(0.3f);
    SetBoth(wide, Bone::ArmL, {-20.0f, 0.0f, -75.0f});
    return {{0.0f, BoardStance(0.45f)}, {0.12f, pop}, {0.35f, BoardStance(0.55f)}, {0.6f, wide}, {0.85f, BoardStance(0.35f)}};
}

PoseKeys BoardGrabKeys() {
    Pose grab = BoardStanceTurned(0.7f, Vector3(0.0f, 0.0f, 10.0f), Vector3(0.0f));
    // Bends further than BoardStance would by itself, which gives 20 degrees at this depth, to
    // bring the right hand down. Only x is replaced, so the side-on twist stays. The pose is keyed
    // twice below to hold the grab for 0.25 seconds.
    grab[Bone::Spine].x = 35.0f;
    grab[Bone::ArmR] = {-20.0f, 0.0f, 20.0f};
    grab[Bone::ForeArmR] = {-10.0f, 0.0f, 0.0f};
    return {{0.0f, BoardStance(0.45f)}, {0.12f, BoardStance(0.25f)}, {0.3f, grab}, {0.55f, grab}, {0.8f, BoardStance(0.35f)}};
}

// A whole turn of the board and rider about `axis` through `pivot`, between `start` and `end` seconds.
PoseKeys BoardTrickKeys(const Vector3& axis, const Vector3& pivot, float start, float end) {
    Pose crouched = BoardStance(0.6f);
    SetBoth(crouched, Bone::ArmL, {-30.0f, 0.0f, -70.0f});
    // The last stance carries a full 360 about the same axis, so the board settles from where the
    // turn ended instead of unwinding. It follows 0.2 seconds after the turn: a turn ending at
    // 0.65 settles at 0.85.
    return Joined(Joined({{0.0f, BoardStance(0.45f)}}, Spin(crouched, axis, pivot, start, end)),
                  {{end + 0.2f, BoardStanceTurned(0.35f, axis * 360.0f, pivot)}});
}

// ---------------------------------------------------------------- rolls

PoseKeys BallRollKeys() {
    // The ball's middle stays low on the ground while the body turns round it.
    const Vector3 middle(0.0f, 0.9f, 0.2f), placed(0.0f, 0.55f, 0.15f);
    PoseKeys roll = Spin(Ball(), {1, 0, 0}, middle, 0.08f, 0.42f);
    // Spin keeps `middle` fixed, so one common shift moves the whole circle: 0.35 down and 0.05
    // back. It must come after the spin, which sets the root position itself.
    for (PoseKey& key : roll) key.pose.rootPosition += placed - middle;
    Pose rise = Crouch(0.4f), stride = Stride();
    // The roll ends at 360 degrees, so rising and running on stay at 360. A whole turn needs no
    // root position, which is why that is left at zero.
    rise[Bone::Root] = stride[Bone::Root] = {360.0f, 0.0f, 0.0f};
    Pose dropping = Crouch(0.5f);
    // Puts the lowest point on the floor before the roll starts, whether that means raising or
    // lowering the crouch.
    SettleOnGround(dropping, Sk());
    return Joined(Joined({{0.0f, Stride()}, {0.04f, dropping}}, roll), {{0.52f, rise}, {0.65f, stride}});
}

PoseKeys SlideKeys() {
    // Feet first along the ground, lying well back, one leg tucked under.
    auto slide = [](float extra) {
        Pose p = NeutralPose();
        p[Bone::Spine] = {10.0f, 0.0f, 0.0f};
        p[Bone::Head] = {25.0f, 0.0f, 0.0f};
        p[Bone::UpLegL] = {-15.0f - extra, 0.0f, 0.0f};
        p[Bone::LegL] = {10.0f, 0.0f, 0.0f};
        p[Bone::UpLegR] = {20.0f, 0.0f, 0.0f};
        p[Bone::LegR] = {100.0f, 0.0f, 0.0f};
        p[Bone::ArmR] = {-150.0f, 0.0f, 20.0f};
        p[Bone::ArmL] = {30.0f, 0.0f, -30.0f};
        const Vector3 hips(0.0f, 1.56f, 0.0f);
        // The body is laid back about the hips, then the hips are brought from 1.56 down to 0.45
        // above the floor. The shift has to follow TurnAbout, which overwrites the root position.
        TurnAbout(p, Vector3(-70.0f - extra, 0.0f, 0.0f), hips);
        p.rootPosition += Vector3(0.0f, 0.45f, 0.0f) - hips;
        return p;
    };
    return {{0.0f, Stride()}, {0.1f, slide(0.0f)}, {0.45f, slide(5.0f)}, {0.58f, Crouch(0.35f)}, {0.68f, Stride()}};
}

PoseKeys BoardDuckKeys() {
    // At this depth the stance would lean 23 degrees; the next statement deepens that to 55 and
    // keeps the twist. The pose is keyed at 0.1 and 0.45 to stay low in between.
    Pose duck = BoardStance(0.85f);
    duck[Bone::Spine].x = 55.0f;
    duck[Bone::Neck].x = -20.0f;
    duck[Bone::ArmR] = {-40.0f, 0.0f, 30.0f};
    return {{0.0f, BoardStance(0.3f)}, {0.1f, duck}, {0.45f, duck}, {0.6f, BoardStance(0.3f)}};
}

// ---------------------------------------------------------------- side steps (towards the left)

PoseKeys SideHopKeys() {
    Pose hop = NeutralPose();
    // Rolls 14 degrees to the left about the floor; the spine adds 8 more and the head takes back
    // 10. The root turn and the hips' offset are separate fields, so their order does not matter.
    TurnAbout(hop, Vector3(0.0f, 0.0f, 14.0f), Vector3(0.0f));
    hop.hipsOffset = {0.0f, 0.05f, 0.0f};
    hop[Bone::Spine] = {8.0f, 0.0f, 8.0f};
    hop[Bone::Head] = {0.0f, 0.0f, -10.0f};
    hop[Bone::UpLegL] = {-45.0f, 0.0f, -8.0f};
    hop[Bone::LegL] = {70.0f, 0.0f, 0.0f};
    hop[Bone::UpLegR] = {5.0f, 0.0f, 14.0f};
    hop[Bone::LegR] = {15.0f, 0.0f, 0.0f};
    hop[Bone::ArmR] = {-10.0f, 0.0f, 55.0f};
    hop[Bone::ForeArmR] = {-30.0f, 0.0f, 0.0f};
    hop[Bone::ArmL] = {20.0f, 0.0f, -25.0f};
    hop[Bone::ForeArmL] = {-50.0f, 0.0f, 0.0f};
    Pose land = NeutralPose();
    TurnAbout(land, Vector3(0.0f, 0.0f, 5.0f), Vector3(0.0f));
    land.hipsOffset = {0.0f, -0.12f, 0.0f};
    land[Bone::Spine] = {10.0f, 0.0f, 4.0f};
    // The hips' drop is set before this, since the knee bend is worked out from it. The leg is
    // solved upright, and the 5 degree roll then tilts the whole figure, foot included.
    PlantLeg(land, Sk(), true, 0.1f);
    land[Bone::UpLegR] = {-20.0f, 0.0f, 6.0f};
    land[Bone::LegR] = {60.0f, 0.0f, 0.0f};
    land[Bone::ArmR] = {-20.0f, 0.0f, 30.0f};
    land[Bone::ArmL] = {25.0f, 0.0f, -15.0f};
    return {{0.0f, Stride()}, {0.12f, hop}, {0.26f, land}, {0.4f, Stride()}};
}

PoseKeys BoardCarveKeys() {
    // Leans 18 degrees into the turn, eases to 12 and is upright again at 0.4 seconds, the same
    // length as SideHopKeys.
    Pose carve = BoardStanceTurned(0.45f, Vector3(0.0f, 0.0f, 18.0f), Vector3(0.0f));
    carve[Bone::ArmL] = {-10.0f, 0.0f, -20.0f};
    Pose ease = BoardStanceTurned(0.4f, Vector3(0.0f, 0.0f, 12.0f), Vector3(0.0f));
    return {{0.0f, BoardStance(0.3f)}, {0.12f, carve}, {0.28f, ease}, {0.4f, BoardStance(0.3f)}};
}

PoseKeys JetpackBankKeys() {
    // Starts and ends at the first pose of the flight loop. The bank peaks at 28 degrees early on
    // and then eases off.
    return {{0.0f, Flying(-1.0f)},
            {0.14f, Flying(0.0f, Vector3(0.0f, 0.0f, 28.0f))},
            {0.28f, Flying(0.5f, Vector3(0.0f, 0.0f, 18.0f))},
            {0.4f, Flying(-1.0f)}};
}

PoseKeys HoverbikeLeanKeys() {
    return {{0.0f, Seated(-1.0f)}, {0.14f, Seated(0.0f, 22.0f)}, {0.28f, Seated(0.0f, 14.0f)}, {0.4f, Seated(-1.0f)}};
}

// Leaning into the turn and looking along it.
PoseKeys HoverbikeLookKeys() {
    auto look = [](float lean) {
        Pose p = Seated(0.0f, lean);
        // Chest and head together turn 55 degrees to the left. Just the yaw is set, so the head's
        // counter-roll from Seated is kept.
        p[Bone::Chest].y = -20.0f;
        p[Bone::Head].y = -35.0f;
        return p;
    };
    return {{0.0f, Seated(-1.0f)}, {0.14f, look(26.0f)}, {0.3f, look(16.0f)}, {0.45f, Seated(-1.0f)}};
}

// Riding up the wall on the left: the board turns its deck away from the wall.
PoseKeys WallRideKeys() {
    auto ride = [](float depth, float tilt) {
        // The roll is negated, unlike in the carve: with the wall on the left, the deck has to
        // face right. The zero pivot keeps the soles in place while the body tips away.
        Pose p = BoardStanceTurned(depth, Vector3(0.0f, 0.0f, -tilt), Vector3(0.0f));
        p[Bone::ArmL] = {-20.0f, 0.0f, -30.0f};
        p[Bone::ArmR] = {-30.0f, 0.0f, 70.0f};
        return p;
    };
    return {{0.0f, BoardStance(0.3f)}, {0.12f, ride(0.45f, 55.0f)}, {0.4f, ride(0.5f, 58.0f)},
            {0.7f, ride(0.45f, 55.0f)}, {0.9f, ride(0.35f, 15.0f)}, {1.0f, BoardStance(0.3f)}};
}

// ---------------------------------------------------------------- falls

PoseKeys FallKeys() { return {{0.0f, Stride()}, {0.15f, Falling(0.0f)}, {0.35f, Falling(1.0f)}, {0.5f, Falling(0.6f)}}; }

PoseKeys BoardFallKeys() {
    // Stays in the board stance instead of using Falling, so the feet remain in their places on
    // the board while the arms balance.
    Pose balance = BoardStance(0.5f);
    SetBoth(balance, Bone::ArmL, {-40.0f, 0.0f, -75.0f});
    return {{0.0f, BoardStance(0.3f)}, {0.15f, balance}, {0.4f, BoardStance(0.4f)}};
}

PoseKeys JetpackFallKeys() { return {{0.0f, Flying(-1.0f)}, {0.25f, Falling(0.0f)}, {0.5f, Falling(1.0f)}}; }

// Picks up where the trampoline launch ends (spread out, one whole flip done).
PoseKeys TrampolineFallKeys() { return {{0.0f, Star()}, {0.3f, Falling(0.5f)}, {0.5f, Falling(1.0f)}}; }

PoseKeys HoverbikeFallKeys() { return {{0.0f, Seated(-1.0f)}, {0.25f, Falling(0.0f)}, {0.5f, Falling(1.0f)}}; }

// ---------------------------------------------------------------- crashes

// Lying flat after tipping over the soles by `pitch` (+ forward, - backward), raised off the floor.
Pose Toppled(Pose p, float pitch, float raise) {
    // The raise is added after the turn, because TurnAbout resets the root position. It makes room
    // for the body's thickness once it lies flat; MakeClip still lifts whatever remains below the
    // floor.
    TurnAbout(p, Vector3(pitch, 0.0f, 0.0f), Vector3(0.0f));
    p.rootPosition.y += raise;
    return p;
}

// Knocked backwards onto the back.
PoseKeys DieBackKeys() {
    Pose hit = NeutralPose();
    hit[Bone::Spine] = {-15.0f, 0.0f, 0.0f};
    hit[Bone::Head] = {-25.0f, 0.0f, 0.0f};
    SetBoth(hit, Bone::ArmL, {-80.0f, 0.0f, -30.0f});
    SetBoth(hit, Bone::ForeArmL, {-20.0f, 0.0f, 0.0f});
    hit = Toppled(hit, -12.0f, 0.0f);
    Pose tipping = NeutralPose();
    SetBoth(tipping, Bone::ArmL, {-150.0f, 0.0f, -50.0f});
    tipping[Bone::UpLegL] = {-30.0f, 0.0f, 0.0f};
    tipping[Bone::LegL] = {40.0f, 0.0f, 0.0f};
    tipping[Bone::UpLegR] = {-10.0f, 0.0f, 0.0f};
    tipping[Bone::LegR] = {30.0f, 0.0f, 0.0f};
    tipping[Bone::Head] = {20.0f, 0.0f, 0.0f};
    Pose flat = NeutralPose();
    SetBoth(flat, Bone::ArmL, {-150.0f, 0.0f, -70.0f});
    SetBoth(flat, Bone::UpLegL, {-8.0f, 0.0f, -5.0f});
    SetBoth(flat, Bone::LegL, {10.0f, 0.0f, 0.0f});
    // A copy of the flat pose with just the head and the right leg changed, so the rest lies still
    // during the last key.
    Pose dazed = flat;
    dazed[Bone::Head] = {10.0f, 20.0f, 0.0f};
    dazed[Bone::UpLegR] = {-40.0f, 0.0f, 5.0f};
    dazed[Bone::LegR] = {70.0f, 0.0f, 0.0f};
    // The pitch goes 0, -12, -50, -88. At -88 the raise runs from 0.24 to 0.34 and back, a small
    // bounce on impact.
    return {{0.0f, Stride()},
            {0.1f, hit},
            {0.35f, Toppled(tipping, -50.0f, 0.0f)},
            {0.6f, Toppled(flat, -88.0f, 0.24f)},
            {0.7f, Toppled(flat, -88.0f, 0.34f)},
            {0.85f, Toppled(dazed, -88.0f, 0.24f)}};
}

// Tripped: pitches forward onto the front.
PoseKeys DieFrontKeys() {
    Pose trip = NeutralPose();
    trip[Bone::Spine] = {20.0f, 0.0f, 0.0f};
    trip[Bone::UpLegL] = {30.0f, 0.0f, 0.0f};
    trip[Bone::LegL] = {60.0f, 0.0f, 0.0f};
    SetBoth(trip, Bone::ArmL, {-70.0f, 0.0f, -20.0f});
    Pose dive = NeutralPose();
    SetBoth(dive, Bone::ArmL, {-120.0f, 0.0f, -25.0f});
    dive[Bone::Head] = {-20.0f, 0.0f, 0.0f};
    dive[Bone::UpLegR] = {20.0f, 0.0f, 0.0f};
    dive[Bone::LegR] = {40.0f, 0.0f, 0.0f};
    Pose flat = NeutralPose();
    SetBoth(flat, Bone::ArmL, {-150.0f, 0.0f, -60.0f});
    SetBoth(flat, Bone::UpLegL, {10.0f, 0.0f, -4.0f});
    SetBoth(flat, Bone::LegL, {20.0f, 0.0f, 0.0f});
    // The head is tilted back so that the face stays off the floor while lying on the front.
    flat[Bone::Head] = {-30.0f, 0.0f, 0.0f};
    Pose settled = flat;
    settled[Bone::LegL] = {60.0f, 0.0f, 0.0f};
    settled[Bone::Head] = {-10.0f, 0.0f, 0.0f};
    // The same course as DieBackKeys with the pitch reversed: 15, 50, then 88 degrees forward, and
    // a bounce from 0.28 to 0.36.
    return {{0.0f, Stride()},
            {0.12f, Toppled(trip, 15.0f, 0.0f)},
            {0.35f, Toppled(dive, 50.0f, 0.0f)},
            {0.55f, Toppled(flat, 88.0f, 0.28f)},
            {0.65f, Toppled(flat, 88.0f, 0.36f)},
            {0.8f, Toppled(settled, 88.0f, 0.28f)}};
}

// Slammed back towards the camera: turns round, splats spread-eagled, slides down.
PoseKeys DieBackSceneKeys() {
    Pose stagger = Falling(0.5f);
    TurnAbout(stagger, Vector3(-15.0f, 0.0f, 0.0f), Vector3(0.0f));
    // `sink` folds the body as it slides down: at 0.45 the hips are at -0.35, the thighs at -36,
    // the knees at 67.5 and the head at 30.5 degrees. `spread` just opens the arms. The 175 degree
    // yaw turns the runner's front backwards.
    auto facingCamera = [](float lean, float spread, float sink) {
        Pose p = NeutralPose();
        p.hipsOffset = {0.0f, 0.1f - sink, 0.0f};
        SetBoth(p, Bone::ArmL, {-100.0f + 40.0f * sink, 0.0f, -70.0f - spread});
        SetBoth(p, Bone::UpLegL, {-80.0f * sink, 0.0f, -18.0f});
        SetBoth(p, Bone::LegL, {150.0f * sink, 0.0f, 0.0f});
        p[Bone::Head] = {-10.0f + 90.0f * sink, 0.0f, 0.0f};
        TurnAbout(p, Vector3(lean, 175.0f, 0.0f), Vector3(0.0f));
        return p;
    };
    Pose turning = facingCamera(20.0f, 0.0f, 0.0f);
    // A step on the way from 0 to 175 degrees, so the turn keeps going in one direction. The angle
    // can be changed on its own because the pivot was the origin and the root position is zero for
    // any turn.
    turning[Bone::Root].y = 100.0f;
    return {{0.0f, Stride()},
            {0.15f, stagger},
            {0.32f, turning},
            {0.45f, facingCamera(20.0f, 0.0f, 0.0f)},
            {0.55f, facingCamera(30.0f, 15.0f, 0.0f)},
            {0.9f, facingCamera(25.0f, 10.0f, 0.45f)},
            {1.1f, facingCamera(25.0f, 5.0f, 0.5f)}};
}

// Caught by the pursuer: hands up, a look back, then a slump.
PoseKeys DieCatchKeys() {
    Pose startled = NeutralPose();
    startled.hipsOffset = {0.0f, 0.05f, 0.0f};
    startled[Bone::Spine] = {-8.0f, 0.0f, 0.0f};
    startled[Bone::Head] = {-10.0f, 0.0f, 0.0f};
    SetBoth(startled, Bone::ArmL, {-165.0f, 0.0f, -15.0f});
    SetBoth(startled, Bone::ForeArmL, {-20.0f, 0.0f, 0.0f});
    Pose surrender = startled;
    SetBoth(surrender, Bone::ArmL, {-150.0f, 0.0f, -25.0f});
    SetBoth(surrender, Bone::ForeArmL, {-60.0f, 0.0f, 0.0f});
    surrender[Bone::Head] = {0.0f, -40.0f, 0.0f};
    Pose slump = NeutralPose();
    slump.hipsOffset = {0.0f, -0.1f, 0.0f};
    slump[Bone::Spine] = {25.0f, 0.0f, 0.0f};
    slump[Bone::Head] = {30.0f, 0.0f, 0.0f};
    SetBoth(slump, Bone::ArmL, {-20.0f, 0.0f, -10.0f});
    SetBoth(slump, Bone::ForeArmL, {-20.0f, 0.0f, 0.0f});
    // The hips are lowered before planting so that the slump bends the knees. `deeper` copies the
    // solved legs, and so the feet hold still while the head sinks.
    PlantLeg(slump, Sk(), true, 0.05f);
    PlantLeg(slump, Sk(), false, 0.05f);
    Pose deeper = slump;
    deeper[Bone::Head].x = 38.0f;
    return {{0.0f, Stride()}, {0.15f, startled}, {0.45f, surrender}, {0.8f, slump}, {1.0f, deeper}};
}

// ---------------------------------------------------------------- balloon

PoseKeys BalloonGrabKeys() {
    // Goes from the run to an upward reach and ends in the first pose of BalloonHangKeys, so the
    // hanging loop can take over.
    Pose reach = NeutralPose();
    reach.hipsOffset = {0.0f, 0.1f, 0.0f};
    reach[Bone::Head] = {-25.0f, 0.0f, 0.0f};
    SetBoth(reach, Bone::ArmL, {-170.0f, 0.0f, -10.0f});
    SetBoth(reach, Bone::ForeArmL, {-10.0f, 0.0f, 0.0f});
    Pose lifted = reach;
    lifted[Bone::Spine] = {-5.0f, 0.0f, 0.0f};
    lifted[Bone::UpLegL] = {-25.0f, 0.0f, 0.0f};
    lifted[Bone::LegL] = {40.0f, 0.0f, 0.0f};
    lifted[Bone::UpLegR] = {-10.0f, 0.0f, 0.0f};
    lifted[Bone::LegR] = {25.0f, 0.0f, 0.0f};
    SetBoth(lifted, Bone::FootL, {30.0f, 0.0f, 0.0f});
    return {{0.0f, Stride()}, {0.15f, reach}, {0.4f, lifted}, {0.7f, Hanging(-1.0f)}};
}

PoseKeys BalloonHangKeys() { return {{0.0f, Hanging(-1.0f)}, {0.8f, Hanging(1.0f)}}; }

PoseKeys BalloonLandKeys() {
    // Takes the hanging arms at mid-swing and replaces the legs, so both hang nearly straight
    // before the feet meet the ground.
    Pose drop = Hanging(0.0f);
    SetBoth(drop, Bone::UpLegL, {-5.0f, 0.0f, -4.0f});
    SetBoth(drop, Bone::LegL, {10.0f, 0.0f, 0.0f});
    Pose land = Crouch(0.5f);
    SetBoth(land, Bone::ArmL, {-50.0f, 0.0f, -25.0f});
    return {{0.0f, Hanging(-1.0f)}, {0.15f, drop}, {0.3f, land}, {0.55f, Idle(0.0f, 0.0f)}, {0.75f, Stride()}};
}

// ---------------------------------------------------------------- menus and small moments

PoseKeys IdleKeys() {
    // The weight goes right, back, left, with the head turning along. The return to the middle
    // comes from the loop's closing key at 2.4 seconds.
    return {{0.0f, Idle(0.0f, 0.0f)}, {0.6f, Idle(1.0f, 12.0f)}, {1.2f, Idle(0.0f, 0.0f)}, {1.8f, Idle(-1.0f, -12.0f)}};
}

PoseKeys WarmUpKeys() {
    // Two equal bounces of 0.6 seconds; the closing key at 1.2 completes the second.
    return {{0.0f, WarmUp(0.0f, -1.0f)}, {0.3f, WarmUp(1.0f, 1.0f)}, {0.6f, WarmUp(0.0f, -1.0f)}, {0.9f, WarmUp(1.0f, 1.0f)}};
}

// The pursuer shows up at the start: a startled hop, a look back, then off running.
PoseKeys OhNoKeys() {
    Pose startle = NeutralPose();
    startle.hipsOffset = {0.0f, 0.18f, 0.0f};
    startle[Bone::Spine] = {-10.0f, 0.0f, 0.0f};
    startle[Bone::Head] = {-15.0f, 0.0f, 0.0f};
    SetBoth(startle, Bone::UpLegL, {-15.0f, 0.0f, -4.0f});
    SetBoth(startle, Bone::LegL, {30.0f, 0.0f, 0.0f});
    SetBoth(startle, Bone::ArmL, {-120.0f, 0.0f, -35.0f});
    SetBoth(startle, Bone::ForeArmL, {-100.0f, 0.0f, 0.0f});
    // Chest, neck and head turn 35 + 20 + 40 = 95 degrees to the left in all. The assignments also
    // drop the pitch that Crouch gave neck and head.
    Pose lookBack = Crouch(0.1f);
    lookBack[Bone::Chest] = {0.0f, -35.0f, 0.0f};
    lookBack[Bone::Neck] = {0.0f, -20.0f, 0.0f};
    lookBack[Bone::Head] = {0.0f, -40.0f, 0.0f};
    SetBoth(lookBack, Bone::ArmL, {-90.0f, 0.0f, -30.0f});
    SetBoth(lookBack, Bone::ForeArmL, {-110.0f, 0.0f, 0.0f});
    Pose cheeks = lookBack;
    SetBoth(cheeks, Bone::ArmL, {-60.0f, 0.0f, -20.0f});
    SetBoth(cheeks, Bone::ForeArmL, {-140.0f, 0.0f, 0.0f});
    Pose ready = Crouch(0.3f);
    ready[Bone::Spine].x = 30.0f;
    ready[Bone::ArmR] = {-40.0f, 0.0f, 8.0f};
    ready[Bone::ArmL] = {40.0f, 0.0f, -8.0f};
    // Three of the run's keys are reused with times of their own, 0.15 seconds apart. The clip
    // therefore ends half a cycle in, on the mirrored stride.
    const PoseKeys run = RunKeys();
    return {{0.0f, Idle(0.0f, 0.0f)}, {0.15f, startle},      {0.35f, lookBack},     {0.75f, cheeks},
            {1.0f, ready},            {1.25f, run[0].pose}, {1.4f, run[1].pose}, {1.55f, run[2].pose}};
}

// Two run cycles with a look back over one shoulder (left; the right one mirrors it).
PoseKeys GlanceKeys() {
    PoseKeys keys = Joined(RunKeys(), Shifted(RunKeys(), RunnerStyle().cycleSeconds));
    const float total = 2.0f * RunnerStyle().cycleSeconds;
    // This clip plays once, so the closing key that MakeLoop would add has to be put in by hand,
    // before the look back is blended in.
    keys.push_back({total, keys.front().pose});
    for (PoseKey& key : keys) {
        // A weight that rises over the first 0.25 seconds and falls over the last: 0 at the start,
        // 0.4 at 0.1 seconds, 1 in the middle, 0 at the end. Both ends are thus the plain run.
        const float w = std::clamp(std::min(key.seconds, total - key.seconds) / 0.25f, 0.0f, 1.0f);
        // Added to the run's angles, not put in their place, so the shoulders keep swinging during
        // the look back.
        key.pose[Bone::Chest].y += -30.0f * w;
        key.pose[Bone::Neck].y += -15.0f * w;
        key.pose[Bone::Head] += Vector3(-5.0f, -40.0f, 0.0f) * w;
    }
    return keys;
}

// A hop as the board appears under the feet, landing in the board stance.
PoseKeys SummonBoardKeys() {
    Pose hop = NeutralPose();
    hop.hipsOffset = {0.0f, 0.25f, 0.0f};
    SetBoth(hop, Bone::UpLegL, {-60.0f, 0.0f, -5.0f});
    SetBoth(hop, Bone::LegL, {90.0f, 0.0f, 0.0f});
    SetBoth(hop, Bone::ArmL, {-120.0f, 0.0f, -40.0f});
    return {{0.0f, Stride()}, {0.15f, hop}, {0.32f, BoardStance(0.5f)}, {0.5f, BoardGlideKeys().front().pose}};
}

// ---------------------------------------------------------------- the set

using engine::AnimationClipPtr;
using namespace clipspeed;

// Uses MakeClip's default wrap mode.
AnimationClipPtr Once(const std::string& name, const PoseKeys& keys, float speed) { return MakeClip(name, Sk(), keys, speed); }
AnimationClipPtr Loop(const std::string& name, const PoseKeys& keys, float cycle, float speed) {
    return MakeLoop(name, Sk(), keys, cycle, speed);
}
// Loops whose last key closes a whole turn (not a copy of the first key).
AnimationClipPtr TurnLoop(const std::string& name, const PoseKeys& keys, float speed) {
    // MakeLoop would append the first key, with the root at 0, after the last one at 360, and the
    // body would whirl back. The last key already looks like the first, so the loop closes as it
    // is.
    return MakeClip(name, Sk(), keys, speed, WrapMode::Loop);
}

// Left and right clips (named with the side) from left-hand keys.
void Sides(const std::string& name, const PoseKeys& left, bool magnet, float speed, AnimationClipPtr& leftClip,
           AnimationClipPtr& rightClip) {
    // Both clips are made from the same left-hand keys; the magnet stays in the right hand on
    // either side because Variant mirrors first.
    leftClip = Once("Left" + name, Variant(left, false, magnet), speed);
    rightClip = Once("Right" + name, Variant(left, true, magnet), speed);
}

// Clip names are the field names without their "ani", followed by a number where a list holds
// several. Magnet versions reuse the plain keys with the right arm replaced, so timing stays the
// same in both.
CharacterClips BuildRunnerClips() {
    CharacterClips c;
    const float cycle = RunnerStyle().cycleSeconds;
    const auto magnet = [](const PoseKeys& keys) { return Map(keys, WithMagnet); };

    c.aniRunNormal = Loop("RunNormal", RunKeys(), cycle, kRun);
    c.aniRunMagnet = Loop("RunMagnet", magnet(RunKeys()), cycle, kRun);
    // A cycle here is twice the spacing of the two keys, so the way back takes as long as the way
    // out: 0.6 and 0.6 for the board, 0.5 and 0.5 for jetpack and bike.
    c.aniRunSkis = Loop("RunSkis", BoardGlideKeys(), 1.2f, kRun);
    c.aniRunSkisMagnet = Loop("RunSkisMagnet", magnet(BoardGlideKeys()), 1.2f, kRun);
    c.aniRunRocket = Loop("RunRocket", JetpackKeys(), 1.0f, kRun);
    c.aniRunRocketMagnet = Loop("RunRocketMagnet", magnet(JetpackKeys()), 1.0f, kRun);
    c.aniRunCable = Loop("RunCable", HoverbikeKeys(), 1.0f, kRun);
    c.aniRunCableMagnet = Loop("RunCableMagnet", magnet(HoverbikeKeys()), 1.0f, kRun);
    c.aniRunJumper = Once("RunJumper", TrampolineKeys(), kAction);
    c.aniRunBonus = Once("RunBonus", BonusLeapKeys(), kAction);

    // Plain and magnet lists keep the same order, so an index means the same jump in both.
    c.aniJumpNormal = {Once("JumpNormal1", TuckJumpKeys(), kJump), Once("JumpNormal2", SplitLeapKeys(), kJump)};
    c.aniJumpMagnet = {Once("JumpMagnet1", magnet(TuckJumpKeys()), kJump),
                       Once("JumpMagnet2", magnet(SplitLeapKeys()), kJump)};
    c.aniJumpSkis = {Once("JumpSkis1", BoardOllieKeys(), kJump), Once("JumpSkis2", BoardGrabKeys(), kJump)};
    c.aniJumpSkisMagnet = {Once("JumpSkisMagnet1", magnet(BoardOllieKeys()), kJump),
                           Once("JumpSkisMagnet2", magnet(BoardGrabKeys()), kJump)};
    // The air run needs MakeLoop's closing key, while the flip already ends in a full turn and
    // goes through TurnLoop.
    c.aniJumpPower = {Loop("JumpPower1", AirRunKeys(), 0.5f, kJumpPower), TurnLoop("JumpPower2", FlipLoopKeys(), kJumpPower)};
    c.aniJumpMagnetPower = {Loop("JumpMagnetPower1", magnet(AirRunKeys()), 0.5f, kJumpPower),
                            TurnLoop("JumpMagnetPower2", magnet(FlipLoopKeys()), kJumpPower)};
    // The spin about the vertical needs no pivot height. The flip turns about a point 1.4 up, so
    // rider and board circle round the body instead of the floor.
    const PoseKeys spin = BoardTrickKeys({0, 1, 0}, Vector3(0.0f), 0.1f, 0.65f);
    const PoseKeys flip = BoardTrickKeys({1, 0, 0}, Vector3(0.0f, 1.4f, 0.0f), 0.1f, 0.55f);
    c.aniJumpSkisPower = {Once("JumpSkisPower1", spin, kJump), Once("JumpSkisPower2", flip, kJump)};
    c.aniJumpSkisMagnetPower = {Once("JumpSkisMagnetPower1", magnet(spin), kJump),
                                Once("JumpSkisMagnetPower2", magnet(flip), kJump)};

    c.aniDownNormal = {Once("DownNormal1", BallRollKeys(), kAction), Once("DownNormal2", SlideKeys(), kAction)};
    c.aniDownMagnet = {Once("DownMagnet1", magnet(BallRollKeys()), kAction), Once("DownMagnet2", magnet(SlideKeys()), kAction)};
    c.aniDownSkis = {Once("DownSkis", BoardDuckKeys(), kAction)};
    c.aniDownSkisMagnet = {Once("DownSkisMagnet", magnet(BoardDuckKeys()), kAction)};

    Sides("Normal", SideHopKeys(), false, kSideStep, c.aniLeftNormal, c.aniRightNormal);
    Sides("Magnet", SideHopKeys(), true, kSideStep, c.aniLeftMagnet, c.aniRightMagnet);
    Sides("Rocket", JetpackBankKeys(), false, kSideStep, c.aniLeftRocket, c.aniRightRocket);
    Sides("RocketMagnet", JetpackBankKeys(), true, kSideStep, c.aniLeftRocketMagnet, c.aniRightRocketMagnet);
    Sides("Skis", BoardCarveKeys(), false, kSideStep, c.aniLeftSkis, c.aniRightSkis);
    Sides("SkisMagnet", BoardCarveKeys(), true, kSideStep, c.aniLeftSkisMagnet, c.aniRightSkisMagnet);
    // Each side's list gets the lean first and the look second. Index 0 of the small arrays is the
    // left clip and index 1 the right.
    for (bool withMagnet : {false, true}) {
        const std::string tag = withMagnet ? "CableMagnet" : "Cable";
        AnimationClipPtr lean[2], look[2];
        Sides(tag + "1", HoverbikeLeanKeys(), withMagnet, kSideStep, lean[0], lean[1]);
        Sides(tag + "2", HoverbikeLookKeys(), withMagnet, kSideStep, look[0], look[1]);
        (withMagnet ? c.aniLeftCableMagnet : c.aniLeftCable) = {lean[0], look[0]};
        (withMagnet ? c.aniRightCableMagnet : c.aniRightCable) = {lean[1], look[1]};
    }
    Sides("SkisWall", WallRideKeys(), false, kAction, c.aniLeftSkisWall, c.aniRightSkisWall);
    Sides("SkisWallMagnet", WallRideKeys(), true, kAction, c.aniLeftSkisWallMagnet, c.aniRightSkisWallMagnet);

    c.aniFallNormal = Once("FallNormal", FallKeys(), kAction);
    c.aniFallMagnet = Once("FallMagnet", magnet(FallKeys()), kAction);
    c.aniFallSkis = Once("FallSkis", BoardFallKeys(), kAction);
    c.aniFallSkisMagnet = Once("FallSkisMagnet", magnet(BoardFallKeys()), kAction);
    c.aniFallRocket = Once("FallRocket", JetpackFallKeys(), kAction);
    c.aniFallJumper = Once("FallJumper", TrampolineFallKeys(), kAction);
    c.aniFallCable = Once("FallCable", HoverbikeFallKeys(), kAction);

    c.aniDieFront = Once("DieFront", DieFrontKeys(), kAction);
    c.aniDieBack = Once("DieBack", DieBackKeys(), kAction);
    c.aniDieBackScene = Once("DieBackScene", DieBackSceneKeys(), kAction);
    c.aniDieCatch = Once("DieCatch", DieCatchKeys(), kAction);

    c.aniMoveUp = Once("MoveUp", BalloonGrabKeys(), kAction);
    c.aniMoveDown = Once("MoveDown", BalloonLandKeys(), kAction);
    c.aniDriver = Loop("Driver", BalloonHangKeys(), 1.6f, kRun);

    c.aniIdleMenu = Loop("IdleMenu", IdleKeys(), 2.4f, kMenu);
    c.aniActionMenu = Loop("ActionMenu", WarmUpKeys(), 1.2f, kMenu);
    c.aniOhNoMenu = Once("OhNoMenu", OhNoKeys(), kMenu);

    c.aniSideLeft = Once("SideLeft", GlanceKeys(), kAction);
    // Mirrors the run as well as the look, so this clip begins with the other foot forward.
    c.aniSideRight = Once("SideRight", Map(GlanceKeys(), MirrorPose), kAction);
    c.aniCallSkis = Once("CallSkis", SummonBoardKeys(), kAction);
    return c;
}

// ---------------------------------------------------------------- field table

struct Field {
    // Exactly one of the two member pointers is set, and Find relies on that. The names come from
    // string literals, so the views stay valid for the whole program.
    std::string_view name;
    AnimationClipPtr CharacterClips::*single;
    ClipList CharacterClips::*list;
};

// The name and the member pointer come from the same token, so they cannot drift apart.
#define ZV_CLIP(f) Field{#f, &CharacterClips::f, nullptr}
#define ZV_LIST(f) Field{#f, nullptr, &CharacterClips::f}

// The table through which clips are looked up and listed. A new clip member has to be added here
// too, or Find, FieldNames and All will not see it.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = {
        ZV_CLIP(aniRunNormal), ZV_CLIP(aniRunMagnet), ZV_CLIP(aniRunSkis), ZV_CLIP(aniRunSkisMagnet),
        ZV_CLIP(aniRunRocket), ZV_CLIP(aniRunRocketMagnet), ZV_CLIP(aniRunJumper), ZV_CLIP(aniRunCable),
        ZV_CLIP(aniRunCableMagnet), ZV_CLIP(aniRunBonus),
        ZV_LIST(aniJumpNormal), ZV_LIST(aniJumpMagnet), ZV_LIST(aniJumpSkis), ZV_LIST(aniJumpSkisMagnet),
        ZV_LIST(aniJumpPower), ZV_LIST(aniJumpMagnetPower), ZV_LIST(aniJumpSkisPower), ZV_LIST(aniJumpSkisMagnetPower),
        ZV_LIST(aniDownNormal), ZV_LIST(aniDownMagnet), ZV_LIST(aniDownSkis), ZV_LIST(aniDownSkisMagnet),
        ZV_CLIP(aniLeftNormal), ZV_CLIP(aniRightNormal), ZV_CLIP(aniLeftMagnet), ZV_CLIP(aniRightMagnet),
        ZV_CLIP(aniLeftRocket), ZV_CLIP(aniRightRocket), ZV_CLIP(aniLeftRocketMagnet), ZV_CLIP(aniRightRocketMagnet),
        ZV_CLIP(aniLeftSkis), ZV_CLIP(aniRightSkis), ZV_CLIP(aniLeftSkisMagnet), ZV_CLIP(aniRightSkisMagnet),
        ZV_LIST(aniLeftCable), ZV_LIST(aniRightCable), ZV_LIST(aniLeftCableMagnet), ZV_LIST(aniRightCableMagnet),
        ZV_CLIP(aniLeftSkisWall), ZV_CLIP(aniRightSkisWall), ZV_CLIP(aniLeftSkisWallMagnet),
        ZV_CLIP(aniRightSkisWallMagnet),
        ZV_CLIP(aniFallNormal), ZV_CLIP(aniFallMagnet), ZV_CLIP(aniFallSkis), ZV_CLIP(aniFallSkisMagnet),
        ZV_CLIP(aniFallRocket), ZV_CLIP(aniFallJumper), ZV_CLIP(aniFallCable),
        ZV_CLIP(aniDieFront), ZV_CLIP(aniDieBack), ZV_CLIP(aniDieBackScene), ZV_CLIP(aniDieCatch),
        ZV_CLIP(aniMoveUp), ZV_CLIP(aniMoveDown), ZV_CLIP(aniDriver),
        ZV_CLIP(aniIdleMenu), ZV_CLIP(aniActionMenu), ZV_CLIP(aniOhNoMenu),
        ZV_CLIP(aniSideLeft), ZV_CLIP(aniSideRight), ZV_CLIP(aniCallSkis),
    };
    return fields;
}

#undef ZV_CLIP
#undef ZV_LIST

}  // namespace

// Searches the table in order and returns a list in either case: a single clip comes wrapped in a
// list of one. An unknown name gives an empty list.
ClipList CharacterClips::Find(std::string_view field) const {
    for (const Field& f : Fields()) {
        if (f.name != field) continue;
        // An unset single field yields a list holding one null pointer, not an empty list; All
        // filters those out.
        if (f.single) return {this->*f.single};
        return this->*f.list;
    }
    return {};
}

// Collected once from the table, in its order, and shared by later calls.
const std::vector<std::string_view>& CharacterClips::FieldNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Field& f : Fields()) out.push_back(f.name);
        return out;
    }();
    return names;
}

// Gathers the clips in table order, skipping nulls and any clip already taken, so one shared by
// several fields appears once.
ClipList CharacterClips::All() const {
    ClipList all;
    for (std::string_view name : FieldNames())
        for (const auto& clip : Find(name))
            if (clip && std::find(all.begin(), all.end(), clip) == all.end()) all.push_back(clip);
    return all;
}

// Built on the first call and kept until the program ends; later callers get the same clip
// objects.
const CharacterClips& RunnerClips() {
    static const CharacterClips clips = BuildRunnerClips();
    return clips;
}

// `figure` must not be null. The default name is stored without checking that one of the clips
// carries it.
engine::Animation* AddClipPlayer(engine::GameObject* figure, const ClipList& clips, const std::string& defaultClip) {
    auto* player = figure->AddComponent<engine::Animation>();
    for (const auto& clip : clips) player->AddClip(clip);
    player->defaultClip = defaultClip;
    return player;
}

}  // namespace model
