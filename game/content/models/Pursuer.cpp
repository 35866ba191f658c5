/*
 * Builds the guard who chases the runner, his six animation clips and the police car. A skeleton
 * and a look made of dressing parts go to BuildRig, which fills the guard's root node. Small
 * functions shape single poses, mostly from Planted or NeutralPose, and give each a time;
 * BuildPursuerClips turns these key lists into clips for the same skeleton. The car is independent
 * of him: its mesh functions make the body, lights and wheel, and BuildPoliceCar hangs them under
 * one node. Skeleton, look, clips and car meshes are made on first use and then shared by later
 * calls.
 */
#include "game/content/models/Pursuer.h"

#include "game/content/models/Letters.h"

#include <algorithm>
#include <string_view>

namespace model {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

// ---------------------------------------------------------------- figure

Skeleton MakePursuerSkeleton() {
    // Each offset is measured from the parent bone, so heights add up along the chain: the ankles
    // rest at 1.72 - 0.08 - 0.76 - 0.72 = 0.16, which leaves room for the soles above y = 0.
    // Change a leg length and the hips height must change with it, or the feet sink or float.
    Skeleton s;
    s.name = "Pursuer";
    auto set = [&](Bone b, Vector3 v) { s.offset[BoneIndex(b)] = v; };
    set(Bone::Hips, {0.0f, 1.72f, 0.0f});
    set(Bone::Spine, {0.0f, 0.18f, 0.0f});
    set(Bone::Chest, {0.0f, 0.36f, 0.0f});
    set(Bone::Neck, {0.0f, 0.56f, 0.0f});
    set(Bone::Head, {0.0f, 0.1f, 0.0f});
    // Only the shoulder and hip offsets change sign with the side; the lower limb bones hang
    // straight down and are the same for both.
    for (float out : {-1.0f, 1.0f}) {
        const bool left = out < 0.0f;
        set(left ? Bone::ArmL : Bone::ArmR, {out * 0.62f, 0.46f, 0.0f});
        set(left ? Bone::ForeArmL : Bone::ForeArmR, {0.0f, -0.6f, 0.0f});
        set(left ? Bone::HandL : Bone::HandR, {0.0f, -0.54f, 0.0f});
        set(left ? Bone::UpLegL : Bone::UpLegR, {out * 0.28f, -0.08f, 0.0f});
        set(left ? Bone::LegL : Bone::LegR, {0.0f, -0.76f, 0.0f});
        set(left ? Bone::FootL : Bone::FootR, {0.0f, -0.72f, 0.0f});
    }
    return s;
}

CharacterLook MakePursuerLook() {
    using namespace palette;
    const Color grey{0.55f, 0.53f, 0.5f, 1}, navy{0.16f, 0.22f, 0.45f, 1}, darkNavy{0.1f, 0.13f, 0.28f, 1};
    CharacterLook look;
    look.code = "P01";
    look.bodyCode = "NP1";
    look.name = "Guard";
    look.shape = {0.44f, 1.25f, 1.35f, 0.28f};
    look.skin = {0.95f, 0.72f, 0.6f, 1};
    // The same grey as the cropped hair and moustache parts below, so the three match.
    look.hair = grey;
    look.parts = {{Part::HairCropped, grey},        {Part::Moustache, grey},         {Part::PeakedCap, navy, kYellow},
                  {Part::UniformJacket, navy, kGold}, {Part::Trousers, darkNavy},       {Part::Boots, kInk, kInk},
                  {Part::Belt, kBrown, kGold},       {Part::Badge, kGold},            {Part::Whistle, kSteel, kInk}};
    return look;
}

// ---------------------------------------------------------------- clips

const Skeleton& Sk() { return PursuerSkeleton(); }
constexpr float kSpeed = 0.75f;  // EnemyController's factor on every clip
constexpr float kMenuSpeed = 1.0f;

// The run clip and the opening key of the stun and attack clips share this style, so a change here
// keeps all three on the same stride.
const RunStyle& ChaseStyle() {
    static const RunStyle style{0.7f, 0.85f, 1.2f, 16.0f, 0.09f};
    return style;
}

// Standing pose with the hips lowered by `sink` and each foot set at its own z. The hips move
// before the legs are planted; a caller that shifts the hips afterwards has to plant the legs
// again, as AttackKeys does for its step.
Pose Planted(float sink, float leftZ = 0.05f, float rightZ = 0.05f) {
    Pose p = NeutralPose();
    p.hipsOffset = {0.0f, -sink, 0.0f};
    PlantLeg(p, Sk(), true, leftZ);
    PlantLeg(p, Sk(), false, rightZ);
    return p;
}

// Bent over with hands on the knees, breathing hard; `breath` 0..1.
Pose Panting(float breath) {
    // A breath lowers the hips from 0.25 to 0.28 and bends the spine from 45 to 49 degrees. The
    // head tilts back by 35 against the bend of spine and chest, so he still looks ahead rather
    // than at the ground.
    Pose p = Planted(0.25f + 0.03f * breath, 0.1f, 0.0f);
    p[Bone::Spine] = {45.0f + 4.0f * breath, 0.0f, 0.0f};
    p[Bone::Chest] = {10.0f, 0.0f, 0.0f};
    p[Bone::Head] = {-35.0f, 0.0f, 0.0f};
    SetBoth(p, Bone::ArmL, {-50.0f, 0.0f, -10.0f});
    SetBoth(p, Bone::ForeArmL, {-20.0f, 0.0f, 0.0f});
    return p;
}

PoseKeys StunKeys() {
    Pose skid = Planted(0.15f, 0.45f, -0.1f);
    skid[Bone::Spine] = {-10.0f, 0.0f, 0.0f};
    SetBoth(skid, Bone::ArmL, {-40.0f, 0.0f, -55.0f});
    // Starts from the first key of the chase cycle, so the skid grows out of a running stride. The
    // pose is copied because the key list is a temporary that is gone after this statement.
    const Pose stride = RunCycleKeys(Sk(), ChaseStyle())[0].pose;
    return {{0.0f, stride}, {0.3f, skid}, {0.7f, Panting(0.0f)}, {1.0f, Panting(1.0f)}, {1.3f, Panting(0.0f)}};
}

// Wind-up, step, lunge, grab and hold. Step, grab and hold are copies of earlier poses with a few
// bones changed, so an edit to the lunge carries into all three wherever they don't override it.
PoseKeys AttackKeys() {
    Pose windUp = Planted(0.2f);
    windUp[Bone::Spine] = {10.0f, 0.0f, 0.0f};
    SetBoth(windUp, Bone::ArmL, {-60.0f, 0.0f, -50.0f});
    SetBoth(windUp, Bone::ForeArmL, {-60.0f, 0.0f, 0.0f});
    Pose lunge = NeutralPose();
    lunge.hipsOffset = {0.0f, -0.25f, 0.2f};
    lunge[Bone::Spine] = {25.0f, 0.0f, 0.0f};
    lunge[Bone::Head] = {-20.0f, 0.0f, 0.0f};
    PlantLeg(lunge, Sk(), true, 0.8f);
    // The trailing leg is posed by angles instead of being planted, so it stretches out behind
    // him.
    lunge[Bone::UpLegR] = {35.0f, 0.0f, 0.0f};
    lunge[Bone::LegR] = {20.0f, 0.0f, 0.0f};
    SetBoth(lunge, Bone::ArmL, {-95.0f, 0.0f, -15.0f});
    SetBoth(lunge, Bone::ForeArmL, {-10.0f, 0.0f, 0.0f});
    Pose step = lunge;  // the front foot on its way, clear of the ground
    step.hipsOffset = {0.0f, -0.2f, 0.1f};
    PlantLeg(step, Sk(), true, 0.5f, 0.3f);
    PlantLeg(step, Sk(), false, -0.35f);
    Pose grab = lunge;
    SetBoth(grab, Bone::ArmL, {-85.0f, 25.0f, -5.0f});
    SetBoth(grab, Bone::ForeArmL, {-40.0f, 0.0f, 0.0f});
    Pose hold = grab;
    hold[Bone::Head] = {-30.0f, 0.0f, 0.0f};
    // Only the forward bend eases, from 25 to 18 degrees, so he straightens a little while the
    // arms keep their grip.
    hold[Bone::Spine].x = 18.0f;
    const Pose stride = RunCycleKeys(Sk(), ChaseStyle())[0].pose;
    return {{0.0f, stride}, {0.2f, windUp}, {0.33f, step}, {0.45f, lunge}, {0.8f, grab}, {1.1f, hold}};
}

PoseKeys JumpKeys() {
    Pose crouch = Planted(0.3f);
    crouch[Bone::Spine] = {20.0f, 0.0f, 0.0f};
    SetBoth(crouch, Bone::ArmL, {40.0f, 0.0f, -15.0f});
    Pose up = NeutralPose();
    SetBoth(up, Bone::ArmL, {-130.0f, 0.0f, -30.0f});
    SetBoth(up, Bone::FootL, {25.0f, 0.0f, 0.0f});
    // Keeps the pointed toes of `up`, while the arms are overridden. `ready` starts again from the
    // neutral pose, which drops the toe angle before landing.
    Pose air = up;
    SetBoth(air, Bone::UpLegL, {-40.0f, 0.0f, -6.0f});
    SetBoth(air, Bone::LegL, {70.0f, 0.0f, 0.0f});
    SetBoth(air, Bone::ArmL, {-60.0f, 0.0f, -60.0f});
    Pose ready = NeutralPose();
    SetBoth(ready, Bone::UpLegL, {-20.0f, 0.0f, -5.0f});
    SetBoth(ready, Bone::LegL, {30.0f, 0.0f, 0.0f});
    SetBoth(ready, Bone::ArmL, {-20.0f, 0.0f, -45.0f});
    return {{0.0f, crouch}, {0.12f, up}, {0.4f, air}, {0.8f, ready}};
}

PoseKeys FallKeys() {
    // Phase 0 and 1 are mirror images: the arms swap -120 and -150 degrees, the thighs -30 and
    // -10. At 0.5 both arms are at -135 and both thighs at -20, so the clip ends on an even pose.
    auto flail = [](float phase) {
        Pose p = NeutralPose();
        p[Bone::ArmL] = {-120.0f - 30.0f * phase, 0.0f, -50.0f};
        p[Bone::ArmR] = {-150.0f + 30.0f * phase, 0.0f, 50.0f};
        p[Bone::UpLegL] = {-30.0f + 20.0f * phase, 0.0f, -5.0f};
        p[Bone::UpLegR] = {-10.0f - 20.0f * phase, 0.0f, 5.0f};
        SetBoth(p, Bone::LegL, {45.0f, 0.0f, 0.0f});
        p[Bone::Head] = {-15.0f, 0.0f, 0.0f};
        return p;
    };
    return {{0.0f, NeutralPose()}, {0.2f, flail(0.0f)}, {0.4f, flail(1.0f)}, {0.6f, flail(0.5f)}};
}

// Hands on hips, tapping the right foot, looking about.
Pose Waiting(float tap, float look) {
    Pose p = Planted(0.02f, 0.05f, 0.08f);
    SetBoth(p, Bone::ArmL, {5.0f, 0.0f, -40.0f});
    SetBoth(p, Bone::ForeArmL, {0.0f, 0.0f, 85.0f});
    p[Bone::Head] = {0.0f, look, 0.0f};
    p[Bone::Chest] = {-3.0f, look * 0.2f, 0.0f};
    // Subtracted rather than assigned, so the foot angle left by Planted stays the base of the
    // tap.
    p[Bone::FootR].x -= 18.0f * tap;  // toes up
    return p;
}

PoseKeys IdleKeys() {
    // The foot goes up and down every 0.3 s while the gaze sweeps 0, 20, 0, -20 degrees. The last
    // key is at 2.1 and the loop lasts 2.4 s, which leaves one more 0.3 s step back to the first
    // key; adding or moving keys means changing that length in BuildPursuerClips too.
    return {{0.0f, Waiting(0.0f, 0.0f)}, {0.3f, Waiting(1.0f, 10.0f)}, {0.6f, Waiting(0.0f, 20.0f)},
            {0.9f, Waiting(1.0f, 10.0f)}, {1.2f, Waiting(0.0f, 0.0f)}, {1.5f, Waiting(1.0f, -10.0f)},
            {1.8f, Waiting(0.0f, -20.0f)}, {2.1f, Waiting(1.0f, -10.0f)}};
}

PursuerClips BuildPursuerClips() {
    PursuerClips c;
    const RunStyle& chase = ChaseStyle();
    c.aniRun = MakeLoop("PursuerRun", Sk(), RunCycleKeys(Sk(), chase), chase.cycleSeconds, kSpeed);
    c.aniJump = MakeClip("PursuerJump", Sk(), JumpKeys(), kSpeed);
    c.aniFall = MakeClip("PursuerFall", Sk(), FallKeys(), kSpeed);
    c.aniStun = MakeClip("PursuerStun", Sk(), StunKeys(), kSpeed);
    c.aniAttack = MakeClip("PursuerAttack", Sk(), AttackKeys(), kSpeed);
    // The idle plays at the menu's speed, unlike the five chase clips, so it takes kMenuSpeed.
    c.aniIdleStart = MakeLoop("PursuerIdleStart", Sk(), IdleKeys(), 2.4f, kMenuSpeed);
    return c;
}

// ---------------------------------------------------------------- police car

constexpr float kCarLength = 8.0f, kCarWidth = 3.4f, kWheelRadius = 0.62f;
// With tyres 0.5 wide, their outer faces reach 1.45 + 0.25 = 1.7, flush with the car's side.
constexpr float kAxleX = 1.45f, kAxleZ = 2.6f;

// Letters laid along the car's side, reading front to back when seen from that side.
void SideLettering(MeshBuilder& b, std::string_view text, float side, float height, const Color& color) {
    // A first pass measures the text so that the second can centre it. Both skip characters
    // without a glyph and use the same advance, (width + 0.1) * height; if they differed, the word
    // would sit off centre.
    float width = 0.0f;
    for (char ch : text)
        if (const Glyph* g = FindGlyph(ch)) width += (g->width + 0.1f) * height;
    // Seen from -x the reading direction is -z, seen from +x it is +z.
    b.Push(Vector3(side * (kCarWidth * 0.5f + 0.02f), 1.05f, 0.0f), Vector3(0.0f, side < 0.0f ? 90.0f : -90.0f, 0.0f));
    float x = -width * 0.5f;
    for (char ch : text) {
        const Glyph* g = FindGlyph(ch);
        if (!g) continue;
        const float advance = (g->width + 0.1f) * height;
        b.Push(Vector3(x + advance * 0.5f, 0.0f, 0.0f));
        AddGlyph(b, *g, height, 0.04f, color);
        b.Pop();
        x += advance;
    }
    b.Pop();
}

engine::MeshPtr CarBodyMesh() {
    using namespace palette;
    const Color glass{0.2f, 0.28f, 0.38f, 1};
    MeshBuilder b;
    const float halfL = kCarLength * 0.5f;
    // Details overlap the panel they sit on and stand slightly proud of it, so that faces never
    // share a plane and flicker. The cabin front is at -0.4 + 1.95 = 1.55, for example, and the
    // windscreen spans 1.53 to 1.59.
    b.Box(Vector3(0.0f, 1.05f, 0.0f), Vector3(kCarWidth, 1.1f, kCarLength), kWhite, 0.22f);                 // lower body
    b.Box(Vector3(0.0f, 1.25f, 0.0f), Vector3(kCarWidth + 0.04f, 0.42f, 3.6f), kNavy, 0.05f);             // door band
    b.Box(Vector3(0.0f, 2.05f, -0.4f), Vector3(kCarWidth - 0.5f, 0.95f, 3.9f), kWhite, 0.25f);             // cabin
    b.Box(Vector3(0.0f, 2.1f, 1.56f), Vector3(kCarWidth - 0.75f, 0.62f, 0.06f), glass);                     // windscreen
    b.Box(Vector3(0.0f, 2.1f, -2.36f), Vector3(kCarWidth - 0.75f, 0.6f, 0.06f), glass);                     // rear window
    for (float side : {-1.0f, 1.0f}) {
        b.Box(Vector3(side * (kCarWidth * 0.5f - 0.24f), 2.1f, -0.4f), Vector3(0.06f, 0.6f, 3.3f), glass);  // side windows
        b.Box(Vector3(side * (kCarWidth * 0.5f + 0.1f), 1.75f, 1.35f), Vector3(0.22f, 0.16f, 0.12f), kInk);  // mirrors
        b.Box(Vector3(side * 1.2f, 1.05f, -halfL - 0.01f), Vector3(0.6f, 0.22f, 0.06f), kRed);               // tail lights
        for (float axle : {-kAxleZ, kAxleZ})  // arches
            b.Box(Vector3(side * (kCarWidth * 0.5f - 0.01f), 0.75f, axle), Vector3(0.06f, 0.5f, 1.7f), kDarkGrey);
    }
    b.Box(Vector3(0.0f, 0.55f, halfL + 0.05f), Vector3(kCarWidth + 0.06f, 0.34f, 0.22f), kDarkGrey, 0.06f);   // bumpers
    b.Box(Vector3(0.0f, 0.55f, -halfL - 0.05f), Vector3(kCarWidth + 0.06f, 0.34f, 0.22f), kDarkGrey, 0.06f);
    b.Box(Vector3(0.0f, 1.0f, halfL + 0.01f), Vector3(1.3f, 0.3f, 0.06f), kInk);                              // grille
    for (float side : {-1.0f, 1.0f})  // headlight bezels
        b.Box(Vector3(side * 1.1f, 1.1f, halfL + 0.01f), Vector3(0.62f, 0.32f, 0.05f), kDarkGrey, 0.02f);
    b.Box(Vector3(0.0f, 2.58f, -0.4f), Vector3(2.1f, 0.12f, 0.6f), kInk);                                     // light bar base
    // The letters lie at x = 1.7 + 0.02 = 1.72, the outer face of the navy door band, so resizing
    // the band means moving them as well.
    for (float side : {-1.0f, 1.0f}) SideLettering(b, "POLICE", side, 0.34f, kWhite);
    return b.Build("PoliceCar");
}

engine::MeshPtr LightMesh(float side, const Color& color) {
    MeshBuilder b;
    // Placed in car space, just sunk into the light bar base: the bottom is at 2.63 and the base
    // top at 2.64. Each lamp spans 0.05 to 0.95 from the middle, which leaves a 0.1 gap between
    // the two.
    b.Box(Vector3(side * 0.5f, 2.78f, -0.4f), Vector3(0.9f, 0.3f, 0.5f), color, 0.06f);
    return b.Build(side < 0.0f ? "PoliceLightRed" : "PoliceLightBlue");
}

engine::MeshPtr HeadlightMesh() {
    MeshBuilder b;
    // Smaller than the dark bezels in the body mesh and further forward, so a rim shows round each
    // lamp.
    for (float side : {-1.0f, 1.0f})
        b.Box(Vector3(side * 1.1f, 1.1f, kCarLength * 0.5f + 0.03f), Vector3(0.5f, 0.22f, 0.06f), {1.0f, 0.92f, 0.55f, 1}, 0.03f);
    return b.Build("PoliceHeadlights");
}

engine::MeshPtr WheelMesh() {
    MeshBuilder b;
    // Lays the cylinders' axis along x, the axle. The mesh is centred on the origin, so one mesh
    // serves all four wheels.
    b.Push(Vector3(0.0f), Vector3(0.0f, 0.0f, 90.0f));
    b.Cylinder(Vector3(0.0f), kWheelRadius, 0.5f, palette::kInk, 12);
    b.Cylinder(Vector3(0.0f), kWheelRadius * 0.55f, 0.54f, palette::kSteel, 8);
    // Slightly wider than the hub, 0.56 against 0.54, so it shows on both faces.
    b.Box(Vector3(0.0f), Vector3(kWheelRadius * 0.8f, 0.56f, 0.12f), palette::kGrey);  // spoke, shows the spin
    b.Pop();
    return b.Build("PoliceWheel");
}

}  // namespace

const Skeleton& PursuerSkeleton() {
    // The clips and the rig must use the same skeleton, and this single instance guarantees it.
    static const Skeleton skeleton = MakePursuerSkeleton();
    return skeleton;
}

const CharacterLook& PursuerLook() {
    static const CharacterLook look = MakePursuerLook();
    return look;
}

engine::GameObject* BuildPursuer(engine::GameObject* parent) {
    engine::GameObject* root = Node("Pursuer", parent, Vector3(0.0f));
    BuildRig(PursuerLook(), PursuerSkeleton(), root);
    return root;
}

// A clip added to the struct has to be added here by hand as well.
ClipList PursuerClips::All() const { return {aniRun, aniJump, aniFall, aniStun, aniAttack, aniIdleStart}; }

const PursuerClips& PursuerClipSet() {
    static const PursuerClips clips = BuildPursuerClips();
    return clips;
}

engine::GameObject* BuildPoliceCar(engine::GameObject* parent) {
    // Built on the first call and shared by every car after that; only the nodes are made anew.
    static const engine::MeshPtr body = CarBodyMesh(), red = LightMesh(-1.0f, palette::kRed),
                                 blue = LightMesh(1.0f, palette::kBlue), headlights = HeadlightMesh(),
                                 wheel = WheelMesh();
    engine::GameObject* car = Node("PoliceCar", parent, Vector3(0.0f));
    MeshObject("Body", body, car);
    MeshObject("LightRed", red, car, GlowMaterial("PoliceRed", {0.9f, 0.1f, 0.08f, 1}));
    MeshObject("LightBlue", blue, car, GlowMaterial("PoliceBlue", {0.1f, 0.3f, 0.95f, 1}));
    MeshObject("Headlights", headlights, car, GlowMaterial("Headlight", {0.8f, 0.78f, 0.6f, 1}));
    const struct {
        const char* name;
        float x, z;
    } wheels[] = {{"WheelFL", -kAxleX, kAxleZ}, {"WheelFR", kAxleX, kAxleZ}, {"WheelRL", -kAxleX, -kAxleZ},
                  {"WheelRR", kAxleX, -kAxleZ}};
    for (const auto& w : wheels) {
        // The node sits one wheel radius up, so the tyre touches y = 0. Turning this node spins
        // the mesh below it about the axle.
        engine::GameObject* axle = Node(w.name, car, Vector3(w.x, kWheelRadius, w.z));
        MeshObject(std::string(w.name) + "Mesh", wheel, axle);
    }
    return car;
}

}  // namespace model
