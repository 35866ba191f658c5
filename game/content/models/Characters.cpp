/*
 * Turns a character look (colours, measures, a list of parts) into a tree of scene objects with
 * one rigid mesh per bone. A Dresser holds a mesh builder per bone: the bare body goes in first,
 * in colours from PaintFor, then each part adds its pieces through the recipe table. The meshes
 * are cached per skeleton and look code, and BuildRig hangs them on nodes placed at the skeleton's
 * offsets. Geometry is written in its bone's local frame, with +z towards the face, +x to the R
 * side and limbs running down -y.
 */
#include "game/content/models/Characters.h"

#include "game/content/models/Letters.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace model {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

// ---------------------------------------------------------------- bones

struct BoneInfo {
    // Must equal the row's own index in the table, because Info looks rows up by BoneIndex and
    // never compares this field.
    Bone bone;
    // The root names itself as parent; BonePath and BuildRig use that self-reference to recognise
    // the top of the tree.
    Bone parent;
    // The same bone on the other side, or the bone itself on the centre line. The relation is
    // symmetric: ArmL gives ArmR and ArmR gives ArmL.
    Bone mirror;
    // Ends up in node names, mesh names and the slash-separated paths, so renaming a bone changes
    // all three.
    const char* name;
};

// Row order carries two rules. Rows follow the Bone enum, since lookups go by index, and a parent
// comes before its children, since BonePath and BuildRig read the parent's result while handling
// the child.
constexpr std::array<BoneInfo, kBoneCount> kBoneTable = {{
    {Bone::Root, Bone::Root, Bone::Root, "Root"},
    {Bone::Hips, Bone::Root, Bone::Hips, "Hips"},
    {Bone::Spine, Bone::Hips, Bone::Spine, "Spine"},
    {Bone::Chest, Bone::Spine, Bone::Chest, "Chest"},
    {Bone::Neck, Bone::Chest, Bone::Neck, "Neck"},
    {Bone::Head, Bone::Neck, Bone::Head, "Head"},
    {Bone::ArmL, Bone::Chest, Bone::ArmR, "ArmL"},
    {Bone::ForeArmL, Bone::ArmL, Bone::ForeArmR, "ForeArmL"},
    {Bone::HandL, Bone::ForeArmL, Bone::HandR, "HandL"},
    {Bone::ArmR, Bone::Chest, Bone::ArmL, "ArmR"},
    {Bone::ForeArmR, Bone::ArmR, Bone::ForeArmL, "ForeArmR"},
    {Bone::HandR, Bone::ForeArmR, Bone::HandL, "HandR"},
    {Bone::UpLegL, Bone::Hips, Bone::UpLegR, "UpLegL"},
    {Bone::LegL, Bone::UpLegL, Bone::LegR, "LegL"},
    {Bone::FootL, Bone::LegL, Bone::FootR, "FootL"},
    {Bone::UpLegR, Bone::Hips, Bone::UpLegL, "UpLegR"},
    {Bone::LegR, Bone::UpLegR, Bone::LegL, "LegR"},
    {Bone::FootR, Bone::LegR, Bone::FootL, "FootR"},
}};

// Plain array indexing with no range check, so the argument has to be a real bone and not a count
// or sentinel value.
const BoneInfo& Info(Bone bone) { return kBoneTable[BoneIndex(bone)]; }

// The limbs of one side, with the direction that points away from the body.
struct Side {
    // Each member is the child of the one before it within its limb, so the offset of foreArm
    // gives the upper arm's length and the offset of foot gives the shin's.
    Bone arm, foreArm, hand, upLeg, leg, foot;
    // Multiplying an x offset or a z rotation by this mirrors a piece, so one loop body can build
    // both sides.
    float out;  // -1 left (x < 0), +1 right
};
// Left comes first, but nothing here depends on that order; the loops treat both entries alike.
constexpr std::array<Side, 2> kSides = {{
    {Bone::ArmL, Bone::ForeArmL, Bone::HandL, Bone::UpLegL, Bone::LegL, Bone::FootL, -1.0f},
    {Bone::ArmR, Bone::ForeArmR, Bone::HandR, Bone::UpLegR, Bone::LegR, Bone::FootR, 1.0f},
}};

// ---------------------------------------------------------------- painting

// Body segments a garment can colour; both sides share one colour.
enum class Segment : std::uint8_t { Face, Neck, Chest, Belly, Pelvis, UpperArm, ForeArm, Hand, UpperLeg, LowerLeg, Foot, Count };
// Eleven segments today. The masks below hold one bit per segment in 16 bits, so more than sixteen
// segments would need a wider type.
constexpr int kSegmentCount = static_cast<int>(Segment::Count);
using Paint = std::array<Color, kSegmentCount>;

// Maps a segment to its mask bit, for example Chest, with value 2, to 4. PaintFor tests the same
// bit position with its own shift.
constexpr std::uint16_t Bit(Segment s) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(s)); }
// Chest is bit 2 and Belly bit 3, so the mask is 4 + 8 = 12. The pelvis is left out because
// bottoms normally colour it.
constexpr std::uint16_t kTorso = Bit(Segment::Chest) | Bit(Segment::Belly);
constexpr std::uint16_t kLongSleeves = Bit(Segment::UpperArm) | Bit(Segment::ForeArm);
constexpr std::uint16_t kLongLegs = Bit(Segment::UpperLeg) | Bit(Segment::LowerLeg);

// Scales the colour channels and keeps alpha. Factors below 1 darken and above 1 brighten; nothing
// is clamped, so a factor such as the 1.8 used for leather lapels suits dark colours only.
Color Shade(const Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// ---------------------------------------------------------------- dressing context

// Everything a part builder needs: one mesh builder per bone and the figure's measures.
struct Dresser {
    // Held by reference, like the skeleton, so both must outlive the Dresser. BuildRigMeshes keeps
    // it as a local and finishes with it before returning.
    const CharacterLook& look;
    const Skeleton& skeleton;
    // Final colour of each body segment, computed before any geometry is added. Parts therefore
    // cannot recolour the body from their dress function; they do it through the covers mask of
    // their recipe.
    Paint paint;
    // One builder per bone, each with its own transform stack. The origin is the joint itself, so
    // a piece turns with the bone it was added to and has to be split where it spans a joint.
    std::array<MeshBuilder, kBoneCount> mesh;

    // Hands out a reference, so a local alias such as `h` and a later `d[Bone::Head]` share one
    // stack: PushHead(d) also affects what is then drawn through `h`.
    MeshBuilder& operator[](Bone bone) { return mesh[BoneIndex(bone)]; }
    const BodyShape& shape() const { return look.shape; }
    Color Colour(Segment s) const { return paint[static_cast<int>(s)]; }
    // Takes the child because an offset is measured from the parent: the length of the upper arm
    // is Length(foreArm), not Length(arm).
    float Length(Bone child) const { return glm::length(skeleton[child]); }

    // Measures every builder shares.
    float R() const { return shape().headRadius; }
    // The head joint sits at the top of the neck, so the skull's centre is raised in proportion to
    // its radius. A radius of 0.42 gives 0.36, and 0.21 would give 0.18.
    Vector3 HeadCentre() const { return {0.0f, 0.36f * R() / 0.42f, 0.02f}; }
    // With the runner's shoulders at x = 0.5 and torsoWidth 1 this is 0.86, so the chest ends at
    // 0.43 on each side. The arm, of radius 0.13, reaches in to 0.37 and overlaps it without a
    // gap.
    float ChestWidth() const { return 1.72f * std::fabs(skeleton[Bone::ArmL].x) * shape().torsoWidth; }
    float ChestTop() const { return Length(Bone::Neck) + 0.02f; }
    // Depth follows torsoWidth at only 40 percent strength, so a broad figure does not become
    // equally thick. A torsoWidth of 1.5 gives 0.46 * 1.2 = 0.552 rather than 0.69.
    float ChestDepth() const { return 0.46f * (0.6f + 0.4f * shape().torsoWidth); }
    // The belly value is added at full size on top of the scaled depth; BuildTorso then shifts the
    // box so that most of it shows in front.
    float BellyDepth() const { return 0.42f * (0.6f + 0.4f * shape().torsoWidth) + shape().belly; }
    // Hip spacing plus 0.34 for the thighs: 2 * 0.22 + 0.34 = 0.78 on the runner. The square root
    // softens the width factor, so 1.21 widens the pelvis by only 1.1.
    float PelvisWidth() const { return (2.0f * std::fabs(skeleton[Bone::UpLegL].x) + 0.34f) * std::sqrt(shape().torsoWidth); }
    float ArmRadius() const { return 0.13f * shape().limbWidth; }
    float ForeArmRadius() const { return 0.11f * shape().limbWidth; }
    float ThighRadius() const { return 0.17f * shape().limbWidth; }
    float ShinRadius() const { return 0.14f * shape().limbWidth; }
    // Height of the foot joint above the ground, which makes -AnkleHeight() the floor level in a
    // foot's local frame.
    float AnkleHeight() const { return skeleton.ankleHeight(); }
};

// A sphere cap around the local +y axis, from the pole down to `maxPhi` degrees, open at its
// rim. Rings alternate between the two colours (stripes when they differ).
void Dome(MeshBuilder& b, const Vector3& c, float radius, float maxPhi, const Color& color, const Color& stripe,
          int segments = 10, int rings = 4) {
    // The cap is split into equal angles: 100 degrees over 4 rings puts the ring edges at 0, 25,
    // 50, 75 and 100 degrees from the pole.
    const float phiMax = glm::radians(maxPhi);
    // Ring 0 collapses to the pole whatever the segment. Segment `segments` lands back on segment
    // 0, up to rounding, which closes the cap without a wrap-around case.
    auto point = [&](int ring, int seg) {
        const float phi = phiMax * static_cast<float>(ring) / static_cast<float>(rings);
        const float theta = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
        return c + radius * Vector3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
    };
    for (int r = 0; r < rings; ++r) {
        const Color& ringColor = (r % 2 == 0) ? color : stripe;
        for (int s = 0; s < segments; ++s) {
            const Vector3 a = point(r, s), bb = point(r, s + 1), cc = point(r + 1, s + 1), d = point(r + 1, s);
            // At the pole `a` and `bb` are the same point, so a quad would have a zero-length
            // edge; a single triangle fills the slice. Both shapes run in the same rotational
            // order, which keeps their faces turned outwards.
            if (r == 0)
                b.Triangle(a, cc, d, ringColor);
            else
                b.QuadFace(a, bb, cc, d, ringColor);
        }
    }
}

// An open cone along local y (a skirt, a flared sleeve): both sides visible from outside.
void Flare(MeshBuilder& b, const Vector3& c, float radiusBottom, float radiusTop, float height, const Color& color,
           int segments = 10) {
    // `c` is the middle of the cone's height, not its hem: a centre at -0.2 with height 0.5 spans
    // -0.45 to 0.05. The final false leaves the ends open so the legs can pass through.
    b.Cylinder(c, radiusBottom, height, color, segments, radiusTop, false);
}

// A pointed spike from `base` along the direction given by `euler` (degrees; +y at rest).
void Spike(MeshBuilder& b, const Vector3& base, const Vector3& euler, float radius, float length, const Color& color) {
    // Moving to the base first and then centring the cone at half its length makes the spike
    // rotate about its base instead of its middle. The top radius of 0 makes the point, and five
    // sides keep it cheap.
    b.Push(base, euler);
    b.Cylinder(Vector3(0.0f, length * 0.5f, 0.0f), radius, length, color, 5, 0.0f, false);
    b.Pop();
}

// Pushes the head's frame: origin at the head centre, features placed on a unit-ish sphere.
void PushHead(Dresser& d) { d[Bone::Head].Push(d.HeadCentre(), Vector3(0.0f), Vector3(1.0f, 1.04f, 0.96f)); }

// ---------------------------------------------------------------- the bare figure

void BuildTorso(Dresser& d) {
    // The chest, belly, pelvis and neck boxes belong to different bones and overlap at the joints.
    // On the runner the chest reaches down to -0.08 in its own frame and the belly rises 0.03 past
    // the chest joint, so bending the spine opens no gap.
    const float w = d.ChestWidth();
    const float top = d.ChestTop();
    d[Bone::Chest].Box(Vector3(0.0f, top * 0.5f - 0.05f, 0.0f), Vector3(w, top + 0.06f, d.ChestDepth()),
                       d.Colour(Segment::Chest), 0.1f);
    const float belly = d.Length(Bone::Chest);
    // The box gains the full belly depth but moves forward by 0.4 of it, so a belly of 0.2 pushes
    // the front out by 0.18 and the back by only 0.02.
    d[Bone::Spine].Box(Vector3(0.0f, belly * 0.5f, 0.02f + d.shape().belly * 0.4f),
                       Vector3(w * 0.86f, belly + 0.06f, d.BellyDepth()), d.Colour(Segment::Belly), 0.08f);
    d[Bone::Hips].Box(Vector3(0.0f, -0.02f, 0.0f), Vector3(d.PelvisWidth(), 0.36f, 0.44f * (0.7f + 0.3f * d.shape().torsoWidth)),
                      d.Colour(Segment::Pelvis), 0.08f);
    // Spans -0.04 to 0.20 along the neck, while the head joint sits at 0.12 on the runner, so both
    // ends are buried in the chest and the skull.
    d[Bone::Neck].Cylinder(Vector3(0.0f, 0.08f, 0.0f), 0.12f * std::sqrt(d.shape().limbWidth), 0.24f,
                           d.Colour(Segment::Neck), 6);
}

// Features are placed as multiples of the head radius inside the frame from PushHead, so they
// follow the head size. Every nested Push needs its Pop before the next feature, or the offsets
// would add up.
void BuildFace(Dresser& d) {
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    const Color skin = d.Colour(Segment::Face);
    PushHead(d);
    h.Sphere(Vector3(0.0f), r, skin, 10, 8);
    for (float out : {-1.0f, 1.0f}) {
        const Vector3 eye(out * 0.36f * r, 0.08f * r, 0.86f * r);
        // The scale flattens the eyeball to half its depth and stretches it upwards. It applies
        // only until the Pop, so the iris and brow below keep their own proportions.
        h.Push(eye, Vector3(0.0f), Vector3(1.0f, 1.25f, 0.5f));
        h.Sphere(Vector3(0.0f), 0.2f * r, palette::kWhite, 6, 4);
        h.Pop();
        // The flattened white reaches z = 0.96r. The iris is centred at 0.94r and extends 0.03
        // further, so it stands just proud of the white; moving it back by much would hide it.
        h.Box(eye + Vector3(0.0f, -0.01f, 0.08f * r), Vector3(0.15f * r, 0.22f * r, 0.06f), d.look.eyes);
        // Brows take the look's hair colour rather than a part's colour, so they are there even
        // when a hat replaces the hair.
        h.Box(eye + Vector3(out * 0.02f, 0.28f * r, 0.04f), Vector3(0.34f * r, 0.06f * r, 0.06f), Shade(d.look.hair, 0.8f));
        h.Push(Vector3(out * 0.98f * r, 0.0f, 0.0f), Vector3(0.0f), Vector3(0.5f, 1.0f, 0.8f));
        h.Sphere(Vector3(0.0f), 0.2f * r, skin, 6, 4);  // ear
        h.Pop();
    }
    h.Box(Vector3(0.0f, -0.12f * r, 0.98f * r), Vector3(0.16f * r, 0.2f * r, 0.14f * r), Shade(skin, 0.94f), 0.02f);
    h.Box(Vector3(0.0f, -0.4f * r, 0.9f * r), Vector3(0.34f * r, 0.08f * r, 0.1f), Shade(skin, 0.5f));  // mouth
    h.Pop();
}

// Limb pieces hang from their joint along -y, centred at half the distance to the next joint. The
// proportions come from the skeleton and the thickness from limbWidth, so either can change alone.
void BuildLimbs(Dresser& d) {
    for (const Side& side : kSides) {
        const float upper = d.Length(side.foreArm), lower = d.Length(side.hand);
        // The capsule is longer than the bone by a multiple of its radius, so its rounded ends
        // pass both joints and fill the elbow and shoulder when they bend. The other limb capsules
        // use the same idea with smaller margins.
        d[side.arm].Capsule(Vector3(0.0f, -upper * 0.5f, 0.0f), d.ArmRadius(), upper + 2.0f * d.ArmRadius(),
                            d.Colour(Segment::UpperArm), 6);
        d[side.foreArm].Capsule(Vector3(0.0f, -lower * 0.5f, 0.0f), d.ForeArmRadius(), lower + d.ForeArmRadius(),
                                d.Colour(Segment::ForeArm), 6);
        MeshBuilder& hand = d[side.hand];
        const float s = d.shape().limbWidth;
        // The hand is scaled by limbWidth in every direction, so it keeps its shape and stays in
        // proportion to the wrist.
        hand.Box(Vector3(0.0f, -0.1f * s, 0.01f), Vector3(0.13f, 0.22f, 0.2f) * s, d.Colour(Segment::Hand), 0.035f);
        hand.Box(Vector3(-side.out * 0.06f * s, -0.06f * s, 0.1f * s), Vector3(0.06f, 0.12f, 0.07f) * s,
                 d.Colour(Segment::Hand));  // thumb, towards the body

        const float thigh = d.Length(side.leg), shin = d.Length(side.foot);
        d[side.upLeg].Capsule(Vector3(0.0f, -thigh * 0.5f, 0.0f), d.ThighRadius(), thigh + 1.6f * d.ThighRadius(),
                              d.Colour(Segment::UpperLeg), 6);
        d[side.leg].Capsule(Vector3(0.0f, -shin * 0.5f, 0.0f), d.ShinRadius(), shin + d.ShinRadius(),
                            d.Colour(Segment::LowerLeg), 6);
        const float ankle = d.AnkleHeight();
        // Shifted 0.1 forward so the heel stays near the ankle and the toes point to +z. The
        // height covers the ankle height plus a little, which buries the top in the shin and
        // brings the underside to 0.01 below floor level.
        d[side.foot].Box(Vector3(0.0f, -ankle * 0.5f + 0.01f, 0.1f), Vector3(0.26f * s, ankle + 0.04f, 0.46f),
                         d.Colour(Segment::Foot), 0.05f);
    }
}

// ---------------------------------------------------------------- hair

// A hair cap on the head, tilted back so the forehead stays clear.
void HairCap(Dresser& d, const Color& color, float reach = 100.0f, float tilt = -32.0f, float grow = 1.07f) {
    // The tilt moves the whole rim. With reach 100 and tilt -32 the front edge lies 100 - 32 = 68
    // degrees from straight up, clear of the brows, while the back edge runs to 132 degrees, down
    // to the nape. `grow` keeps the cap outside the skull so the two surfaces do not coincide.
    MeshBuilder& h = d[Bone::Head];
    PushHead(d);
    h.Push(Vector3(0.0f, 0.02f, -0.02f), Vector3(tilt, 0.0f, 0.0f));
    Dome(h, Vector3(0.0f), d.R() * grow, reach, color, color, 10, 4);
    h.Pop();
    h.Pop();
}

// The cap hides the roots of the spikes, so both use the same colour. HairCap restores the stack
// itself, which is why the head frame is pushed again for the spikes.
void HairSpiky(Dresser& d, const PartLook& p) {
    HairCap(d, p.main);
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    // Tilts of each spike from straight up: x leans it forward (negative: back), z to the left.
    const Vector2 tilts[] = {{-10, 0}, {-35, 28}, {-35, -28}, {-60, 0}, {-75, 40}, {-75, -40}, {10, 18}, {10, -18}};
    PushHead(d);
    for (const Vector2& t : tilts) {
        const Vector3 euler(t.x, 0.0f, t.y);
        // Uses the same angles for the position as for the lean, so each spike points straight out
        // from the skull. {-60, 0} gives a direction of about (0, 0.5, -0.87), up and back.
        const Vector3 dir = engine::Euler(euler) * Vector3(0, 1, 0);
        // Starting at 0.95r sinks the base below the cap at 1.07r. The tip ends at 1.35r, so 0.28r
        // of each spike is visible.
        Spike(h, dir * (r * 0.95f), euler, 0.13f * r, 0.4f * r, p.main);
    }
    h.Pop();
}

// Band and tail have separate frames because they tilt differently. The tail is turned about a
// point behind the head, and its 28 degrees swing the lower end further back, away from the neck.
void HairPonytail(Dresser& d, const PartLook& p) {
    HairCap(d, p.main, 100.0f, -30.0f);
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    h.Push(Vector3(0.0f, 0.55f * r, -0.9f * r), Vector3(60.0f, 0.0f, 0.0f));
    h.Torus(Vector3(0.0f), 0.13f * r, 0.05f, p.accent, 8, 4);  // scrunchie
    h.Pop();
    h.Push(Vector3(0.0f, 0.3f * r, -1.2f * r), Vector3(28.0f, 0.0f, 0.0f));
    h.Capsule(Vector3(0.0f, -0.35f * r, 0.0f), 0.17f * r, 1.3f * r, p.main, 6);
    h.Pop();
    h.Box(Vector3(-0.2f * r, 0.62f * r, 0.74f * r), Vector3(0.8f * r, 0.16f * r, 0.2f * r), p.main, 0.03f);  // side fringe
    h.Pop();
}

// Each braid is a chain of four shrinking balls that drifts outwards and forwards as it falls. The
// heights run -0.45r, -0.75r, -1.05r and -1.35r, with the tie below them at -1.55r.
void HairBraids(Dresser& d, const PartLook& p) {
    HairCap(d, p.main, 105.0f, -35.0f);
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    for (float out : {-1.0f, 1.0f}) {
        for (int i = 0; i < 4; ++i) {
            const float t = static_cast<float>(i);
            const Vector3 at(out * (0.9f * r + 0.04f * t), -0.45f * r - 0.3f * r * t, -0.05f * r + 0.12f * r * t);
            h.Sphere(at, (0.19f - 0.015f * t) * r, p.main, 6, 4);
        }
        // The size is written for a head radius of 0.42 and scaled from there, the same reference
        // radius that HeadCentre uses.
        h.Box(Vector3(out * 1.06f * r, -1.55f * r, 0.32f * r), Vector3(0.16f, 0.08f, 0.16f) * r / 0.42f, p.accent);
    }
    h.Pop();
}

// Three overlapping locks form the fringe: each is 0.34r wide at a spacing of 0.32r. The outer two
// roll by 12 degrees in opposite directions, so the fringe follows the round forehead.
void HairNeat(Dresser& d, const PartLook& p) {
    HairCap(d, p.main, 100.0f, -30.0f);
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    for (int i = -1; i <= 1; ++i) {
        const float x = static_cast<float>(i) * 0.32f * r;
        h.Push(Vector3(x, 0.6f * r, 0.76f * r), Vector3(-20.0f, 0.0f, static_cast<float>(i) * 12.0f));
        h.Box(Vector3(0.0f), Vector3(0.34f * r, 0.3f * r, 0.16f * r), p.main, 0.02f);
        h.Pop();
    }
    h.Pop();
}

void HairMohawk(Dresser& d, const PartLook& p) {
    // Built from the darkened skin colour and only 2 percent larger than the skull, so it reads as
    // stubble; p.main is kept for the fins.
    HairCap(d, Shade(d.look.skin, 0.82f), 80.0f, -20.0f, 1.02f);  // shaved sides
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    // A row of flat fins over the crown, from the forehead to the back of the head.
    const Outline fin = {{-0.22f * r, 0.0f}, {0.22f * r, 0.0f}, {0.0f, 0.7f * r}};
    PushHead(d);
    for (int i = 0; i < 5; ++i) {
        // Gives 25, 55, 85, 115 and 145 degrees, measured from the face over the crown towards the
        // back.
        const float fromFront = 25.0f + 30.0f * static_cast<float>(i);  // degrees over the top
        const float a = glm::radians(fromFront);
        // The fins at 55 and 85 degrees are 15 percent taller, which puts the peak of the crest
        // just ahead of the crown.
        const float grow = i == 1 || i == 2 ? 1.15f : 1.0f;
        // sin and cos place the fin on the arc, and the 90 - fromFront rotation turns its up axis
        // to the same direction. At 85 degrees it sits almost on top and leans forward by just 5
        // degrees.
        h.Push(Vector3(0.0f, std::sin(a), std::cos(a)) * (r * 0.9f), Vector3(90.0f - fromFront, 0.0f, 0.0f),
               Vector3(1.0f, grow, 1.0f));
        // The outline is drawn in the x-y plane; the quarter turn about y lays its width along the
        // front-to-back line. It needs a second Push so that it acts inside the lean already
        // applied.
        h.Push(Vector3(0.0f), Vector3(0.0f, -90.0f, 0.0f));
        h.Extrude(fin, 0.13f * r, p.main);
        h.Pop();
        h.Pop();
    }
    h.Pop();
}

// The buns sit high on both sides and sink into the cap. Each band leans 40 degrees outwards,
// following the line from the head to its bun.
void HairBuns(Dresser& d, const PartLook& p) {
    HairCap(d, p.main, 100.0f, -30.0f);
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    for (float out : {-1.0f, 1.0f}) {
        h.Sphere(Vector3(out * 0.62f * r, 0.9f * r, -0.1f * r), 0.5f * r, p.main, 8, 6);
        h.Push(Vector3(out * 0.5f * r, 0.72f * r, -0.08f * r), Vector3(0.0f, 0.0f, -out * 40.0f));
        h.Torus(Vector3(0.0f), 0.26f * r, 0.035f, p.accent, 8, 4);
        h.Pop();
    }
    h.Pop();
}

// A cap just 3 percent over the skull, with two flat boxes in front of the ears. No loose pieces
// stand out, so the outline stays close to the head.
void HairCropped(Dresser& d, const PartLook& p) {
    HairCap(d, p.main, 95.0f, -28.0f, 1.03f);
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    for (float out : {-1.0f, 1.0f})
        h.Box(Vector3(out * 0.93f * r, 0.05f * r, 0.35f * r), Vector3(0.1f * r, 0.5f * r, 0.25f * r), p.main);  // sideburns
    h.Pop();
}

// ---------------------------------------------------------------- head and face wear

// A ring round the head at brow height, its back a little higher.
void BrowRing(Dresser& d, const Color& color, float tube, float height = 0.45f) {
    // `height` is a fraction of the head radius, whereas `tube` is an absolute thickness that does
    // not change with the head. Callers that add details to the band, such as Headband, must match
    // that height themselves.
    MeshBuilder& h = d[Bone::Head];
    PushHead(d);
    h.Push(Vector3(0.0f, height * d.R(), -0.02f), Vector3(-12.0f, 0.0f, 0.0f));
    h.Torus(Vector3(0.0f), d.R() * 0.95f, tube, color, 12, 4);
    h.Pop();
    h.Pop();
}

void Headband(Dresser& d, const PartLook& p) {
    BrowRing(d, p.main, 0.05f);
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    // The outer two ornaments sit 0.12r further back than the middle one, so the row follows the
    // curve of the forehead instead of leaving it at the ends.
    for (int i = -1; i <= 1; ++i)
        h.Box(Vector3(0.3f * r * static_cast<float>(i), 0.46f * r, 0.98f * r - std::fabs(static_cast<float>(i)) * 0.12f * r),
              Vector3(0.1f, 0.1f, 0.05f), p.accent);
    h.Pop();
}

void Feather(Dresser& d, const PartLook& p) {
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    // The outline is centred 0.3 up its own axis, so the frame pushed below turns the feather
    // about its quill end rather than its middle.
    const Outline vane = EllipseOutline(0.08f, 0.3f, 8, Vector2(0.0f, 0.3f));
    PushHead(d);
    h.Push(Vector3(0.25f * r, 0.55f * r, -0.95f * r), Vector3(-25.0f, 90.0f, -20.0f));
    h.Extrude(vane, 0.03f, p.main);
    // Slightly thicker than the vane, 0.04 against 0.03, so the tip colour shows on both faces.
    h.Box(Vector3(0.0f, 0.52f, 0.0f), Vector3(0.07f, 0.14f, 0.04f), p.accent);  // dark tip
    h.Pop();
    h.Pop();
}

void Hachimaki(Dresser& d, const PartLook& p) {
    BrowRing(d, p.main, 0.06f, 0.5f);
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    h.Box(Vector3(0.0f, 0.62f * r, -0.98f * r), Vector3(0.16f, 0.14f, 0.1f), p.main, 0.02f);  // knot
    for (float out : {-1.0f, 1.0f}) {
        h.Push(Vector3(out * 0.08f, 0.58f * r, -1.02f * r), Vector3(-35.0f, 0.0f, out * 18.0f));
        // Half its length below the pivot, so the upper end stays at the knot whatever angle the
        // tail is given.
        h.Box(Vector3(0.0f, -0.28f, 0.0f), Vector3(0.1f, 0.56f, 0.03f), p.main);  // tails
        h.Pop();
    }
    h.Box(Vector3(0.0f, 0.55f * r, 0.99f * r), Vector3(0.12f, 0.12f, 0.03f), p.accent);
    h.Pop();
}

// The cloth is a larger dome, 12 percent over the skull, with 6 rings of 18 degrees each
// alternating between the main and accent colours. It stands in for a hair part and calls no
// HairCap.
void Nemes(Dresser& d, const PartLook& p) {
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    h.Push(Vector3(0.0f, 0.05f * r, -0.05f * r), Vector3(-35.0f, 0.0f, 0.0f));
    Dome(h, Vector3(0.0f), r * 1.12f, 108.0f, p.main, p.accent, 12, 6);
    h.Pop();
    // Striped lappets falling in front of the shoulders, and the cloth behind the neck.
    for (float out : {-1.0f, 1.0f}) {
        h.Push(Vector3(out * 0.92f * r, -0.55f * r, 0.15f * r), Vector3(8.0f, 0.0f, out * 6.0f));
        // Five bands continue the stripes downwards. Each is 0.19r high at a step of 0.18r, so
        // neighbours overlap by 0.01r and no slit appears between the colours.
        for (int i = 0; i < 5; ++i)
            h.Box(Vector3(0.0f, -0.18f * r * static_cast<float>(i), 0.0f), Vector3(0.42f * r, 0.19f * r, 0.14f * r),
                  i % 2 == 0 ? p.main : p.accent);
        h.Pop();
    }
    h.Box(Vector3(0.0f, -0.55f * r, -0.8f * r), Vector3(1.3f * r, 0.8f * r, 0.3f * r), p.main, 0.05f);
    h.Cylinder(Vector3(0.0f, 0.62f * r, 1.08f * r), 0.05f, 0.22f, palette::kGold, 5);  // rearing cobra
    h.Sphere(Vector3(0.0f, 0.78f * r, 1.1f * r), 0.07f, palette::kGold, 6, 4);
    h.Pop();
}

// Crown, band, peak and badge share one frame tilted by 8 degrees, so the cap can be moved or
// tilted as a whole by changing that single Push.
void PeakedCap(Dresser& d, const PartLook& p) {
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    h.Push(Vector3(0.0f, 0.62f * r, -0.02f), Vector3(-8.0f, 0.0f, 0.0f));
    // The top radius of 1.1r is larger than the 0.98r at the rim, which gives the crown its
    // outward flare.
    h.Cylinder(Vector3(0.0f, 0.12f * r, 0.0f), r * 0.98f, 0.34f * r, Shade(p.main, 0.8f), 12, r * 1.1f);
    h.Cylinder(Vector3(0.0f, -0.02f * r, 0.0f), r * 1.0f, 0.12f * r, p.accent, 12, -1.0f, false);  // band
    // A second frame for the peak alone: turning 18 degrees about x lowers the front edge. It must
    // be popped before the badge, which belongs to the crown's frame.
    h.Push(Vector3(0.0f, -0.06f * r, 0.95f * r), Vector3(18.0f, 0.0f, 0.0f));
    h.Box(Vector3(0.0f), Vector3(1.2f * r, 0.05f, 0.55f * r), palette::kInk, 0.02f);  // peak
    h.Pop();
    h.Box(Vector3(0.0f, 0.14f * r, 1.06f * r), Vector3(0.22f * r, 0.2f * r, 0.05f), palette::kGold, 0.01f);  // badge
    h.Pop();
    h.Pop();
}

// The lenses are centred at 1.0r and are as thick as the iris boxes at 0.94r, so they cover the
// eyes by 0.06r. Moving them back would let the iris show through.
void Sunglasses(Dresser& d, const PartLook& p) {
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    h.Box(Vector3(0.0f, 0.1f * r, 0.98f * r), Vector3(1.4f * r, 0.07f * r, 0.06f), p.main);
    for (float out : {-1.0f, 1.0f})
        h.Box(Vector3(out * 0.36f * r, 0.04f * r, 1.0f * r), Vector3(0.5f * r, 0.3f * r, 0.06f), p.main, 0.02f);
    h.Pop();
}

void StarGlasses(Dresser& d, const PartLook& p) {
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    // Built once outside the loop, since the same star serves both eyes; only the frame changes
    // from side to side.
    const Outline star = StarOutline(0.3f * r, 0.15f * r, 5);
    PushHead(d);
    for (float out : {-1.0f, 1.0f}) {
        h.Push(Vector3(out * 0.38f * r, 0.08f * r, 1.0f * r), Vector3(0.0f));
        h.Extrude(star, 0.05f, p.main);
        h.Box(Vector3(0.0f, 0.0f, 0.03f), Vector3(0.22f * r, 0.18f * r, 0.02f), p.accent);  // lens
        h.Pop();
    }
    h.Box(Vector3(0.0f, 0.12f * r, 1.02f * r), Vector3(0.25f * r, 0.05f * r, 0.04f), p.main);
    h.Pop();
}

// Two bars that overlap in the middle, rolled by 18 degrees in opposite directions so that their
// outer ends differ in height from the inner ones.
void Moustache(Dresser& d, const PartLook& p) {
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    for (float out : {-1.0f, 1.0f}) {
        h.Push(Vector3(out * 0.2f * r, -0.3f * r, 0.95f * r), Vector3(0.0f, 0.0f, out * 18.0f));
        h.Box(Vector3(0.0f), Vector3(0.45f * r, 0.15f * r, 0.14f * r), p.main, 0.03f);
        h.Pop();
    }
    h.Pop();
}

// Each line is turned 35 degrees about y towards its own side, so it lies along the curve of the
// face beyond the eye instead of sticking straight out.
void Kohl(Dresser& d, const PartLook& p) {
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    for (float out : {-1.0f, 1.0f}) {
        h.Push(Vector3(out * 0.6f * r, 0.02f * r, 0.8f * r), Vector3(0.0f, out * 35.0f, out * 15.0f));
        h.Box(Vector3(0.0f), Vector3(0.3f * r, 0.04f * r, 0.04f), p.main);
        h.Pop();
    }
    h.Pop();
}

void Earrings(Dresser& d, const PartLook& p) {
    MeshBuilder& h = d[Bone::Head];
    const float r = d.R();
    PushHead(d);
    for (float out : {-1.0f, 1.0f}) {
        h.Push(Vector3(out * 1.0f * r, -0.35f * r, 0.05f * r), Vector3(90.0f, 90.0f, 0.0f));
        h.Torus(Vector3(0.0f), 0.12f * r, 0.02f, p.main, 8, 3);
        h.Pop();
    }
    h.Pop();
}

// ---------------------------------------------------------------- tops

// A band round a limb at `y` along it (cuffs, sleeve ends, arm rings).
void LimbBand(MeshBuilder& b, float y, float radius, float height, const Color& color) {
    // The radius has to exceed that of the limb beneath, or the band disappears inside it; callers
    // pass the limb's own radius plus a margin. `y` is negative for points down the limb.
    b.Cylinder(Vector3(0.0f, y, 0.0f), radius, height, color, 8);
}

// The cloth itself is the painted body, coloured through the recipe mask; only the hood, strings,
// pocket and bands are geometry. Pieces are shared out between chest, spine and forearms so that
// each moves with the bone under it.
void Hoodie(Dresser& d, const PartLook& p) {
    const float top = d.ChestTop();
    d[Bone::Chest].Push(Vector3(0.0f, top - 0.02f, -d.ChestDepth() * 0.5f), Vector3(-20.0f, 0.0f, 0.0f),
                        Vector3(1.0f, 0.55f, 0.7f));
    d[Bone::Chest].Sphere(Vector3(0.0f), d.ChestWidth() * 0.36f, Shade(p.main, 0.85f), 8, 5);  // hood
    d[Bone::Chest].Pop();
    for (float out : {-1.0f, 1.0f})
        d[Bone::Chest].Box(Vector3(out * 0.09f, top - 0.22f, d.ChestDepth() * 0.5f + 0.01f), Vector3(0.035f, 0.26f, 0.03f),
                           p.accent);  // drawstrings
    d[Bone::Spine].Box(Vector3(0.0f, 0.14f, d.BellyDepth() * 0.5f + 0.02f), Vector3(0.42f, 0.18f, 0.04f),
                       Shade(p.main, 0.85f));  // pocket
    d[Bone::Spine].Box(Vector3(0.0f, 0.0f, 0.02f), Vector3(d.ChestWidth() * 0.9f, 0.1f, d.BellyDepth() + 0.04f), p.accent,
                       0.03f);  // waistband
    for (const Side& side : kSides) LimbBand(d[side.foreArm], -d.Length(side.hand) + 0.06f, d.ForeArmRadius() + 0.025f, 0.1f, p.accent);
}

void TankTop(Dresser& d, const PartLook& p) {
    const float w = d.ChestWidth();
    d[Bone::Chest].Box(Vector3(0.0f, d.ChestTop() * 0.45f, d.ChestDepth() * 0.5f + 0.01f), Vector3(w * 0.8f, 0.08f, 0.03f),
                       p.accent);  // stripe
    for (float out : {-1.0f, 1.0f})
        d[Bone::Chest].Box(Vector3(out * w * 0.3f, d.ChestTop() + 0.01f, 0.0f), Vector3(0.1f, 0.06f, d.ChestDepth() * 0.9f),
                           p.main);  // straps
}

void FringedTunic(Dresser& d, const PartLook& p) {
    MeshBuilder& hips = d[Bone::Hips];
    const float w = d.PelvisWidth();
    // The cone hangs from the hips and spans y = -0.50 to -0.14. Its lower edge is where the
    // fringe loop starts its spikes, so the two heights must change together.
    Flare(hips, Vector3(0.0f, -0.32f, 0.0f), w * 0.68f, w * 0.58f, 0.36f, p.main, 10);
    for (int i = 0; i < 12; ++i) {  // fringe round the hem
        // The half step puts the first spike at 15 degrees and the rest 30 degrees apart, so they
        // are spread evenly and none lies exactly on the front axis.
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / 12.0f;
        const Vector3 at(std::cos(a) * w * 0.66f, -0.5f, std::sin(a) * w * 0.66f);
        // Spikes point along +y at rest, so half a turn about x makes them hang down.
        Spike(hips, at, Vector3(180.0f, 0.0f, 0.0f), 0.035f, 0.14f, Shade(p.main, 0.85f));
    }
    d[Bone::Chest].Box(Vector3(0.0f, d.ChestTop() * 0.5f, d.ChestDepth() * 0.5f + 0.01f),
                       Vector3(d.ChestWidth() * 0.85f, 0.1f, 0.03f), p.accent);  // woven band
    for (const Side& side : kSides)
        for (int i = 0; i < 3; ++i)
            Spike(d[side.arm], Vector3(side.out * (d.ArmRadius() + 0.01f), -d.Length(side.foreArm) + 0.05f + 0.12f * i, 0.0f),
                  Vector3(0.0f, 0.0f, -side.out * 150.0f), 0.03f, 0.14f, Shade(p.main, 0.85f));
}

void Gi(Dresser& d, const PartLook& p) {
    const float top = d.ChestTop(), z = d.ChestDepth() * 0.5f + 0.01f;
    for (float out : {-1.0f, 1.0f}) {  // crossing lapels
        // Each lapel starts on its own side and leans across the chest. With a chest top of 0.5 it
        // is 0.475 long, so its lower end moves 0.12 sideways from x = 0.1 and just crosses the
        // centre line.
        d[Bone::Chest].Push(Vector3(out * 0.1f, top * 0.55f, z), Vector3(0.0f, 0.0f, -out * 30.0f));
        d[Bone::Chest].Box(Vector3(0.0f), Vector3(0.09f, top * 0.95f, 0.03f), p.accent);
        d[Bone::Chest].Pop();
    }
    for (const Side& side : kSides)
        Flare(d[side.foreArm], Vector3(0.0f, -d.Length(side.hand) * 0.55f, 0.0f), d.ForeArmRadius() + 0.06f,
              d.ForeArmRadius() + 0.02f, 0.2f, p.main, 8);  // wide sleeve ends
}

void BroadCollar(Dresser& d, const PartLook& p) {
    MeshBuilder& c = d[Bone::Chest];
    const float top = d.ChestTop();
    const float reach = d.ChestWidth() * 0.5f;
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i);
        c.Cylinder(Vector3(0.0f, top - 0.02f - 0.02f * t, 0.04f), reach * (1.0f - 0.22f * t), 0.05f,
                   i % 2 == 0 ? p.main : p.accent, 12);
    }
}

void LeatherJacket(Dresser& d, const PartLook& p) {
    MeshBuilder& c = d[Bone::Chest];
    const float top = d.ChestTop(), z = d.ChestDepth() * 0.5f;
    // The shirt panel is split in two, one on the chest and one on the spine, so that it bends
    // with the waist instead of cutting through the belly.
    c.Box(Vector3(0.0f, top * 0.45f, z + 0.005f), Vector3(0.28f, top * 0.9f, 0.03f), p.accent);       // tee
    d[Bone::Spine].Box(Vector3(0.0f, 0.18f, d.BellyDepth() * 0.5f + 0.005f), Vector3(0.26f, 0.34f, 0.03f), p.accent);
    for (float out : {-1.0f, 1.0f}) {
        c.Push(Vector3(out * 0.18f, top * 0.7f, z + 0.02f), Vector3(0.0f, 0.0f, out * 22.0f));
        c.Box(Vector3(0.0f), Vector3(0.1f, top * 0.5f, 0.03f), Shade(p.main, 1.8f));  // lapels
        c.Pop();
        for (int i = 0; i < 3; ++i)  // studs along the shoulder
            c.Box(Vector3(out * (0.16f + 0.08f * i), top + 0.03f, 0.0f), Vector3(0.05f), palette::kSteel);
    }
    c.Box(Vector3(0.0f, top + 0.04f, -z + 0.06f), Vector3(d.ChestWidth() * 0.5f, 0.14f, 0.08f), p.main);  // collar up
}

// The upper arms are painted by the recipe, and the band at 55 percent of their length adds the
// loose hem of the short sleeve.
void StarTee(Dresser& d, const PartLook& p) {
    MeshBuilder& c = d[Bone::Chest];
    c.Push(Vector3(0.0f, d.ChestTop() * 0.5f, d.ChestDepth() * 0.5f + 0.01f), Vector3(0.0f));
    c.Extrude(StarOutline(0.18f, 0.08f, 5), 0.03f, p.accent);
    c.Pop();
    for (const Side& side : kSides) LimbBand(d[side.arm], -d.Length(side.foreArm) * 0.55f, d.ArmRadius() + 0.03f, 0.12f, p.main);
}

void UniformJacket(Dresser& d, const PartLook& p) {
    MeshBuilder& c = d[Bone::Chest];
    const float top = d.ChestTop(), z = d.ChestDepth() * 0.5f;
    // The chest buttons sit at 0.2, 0.45 and 0.7 of the chest height; the fourth goes on the spine
    // bone so it follows the belly.
    for (int i = 0; i < 3; ++i)
        c.Box(Vector3(0.0f, top * (0.2f + 0.25f * i), z + 0.01f), Vector3(0.06f, 0.06f, 0.03f), p.accent);  // buttons
    // Repeats the forward shift of the belly box, 0.02 + 0.4 * belly, plus 0.01, so the button
    // stays on the surface for any belly size. A change to that shift in BuildTorso has to be made
    // here too.
    d[Bone::Spine].Box(Vector3(0.0f, d.Length(Bone::Chest) * 0.55f, d.BellyDepth() * 0.5f + 0.03f + d.shape().belly * 0.4f),
                       Vector3(0.06f, 0.06f, 0.03f), p.accent);
    for (float out : {-1.0f, 1.0f})
        c.Box(Vector3(out * d.ChestWidth() * 0.38f, top + 0.02f, 0.0f), Vector3(0.22f, 0.05f, 0.22f), p.accent);  // epaulettes
    c.Box(Vector3(0.0f, top + 0.02f, 0.0f), Vector3(0.34f, 0.1f, d.ChestDepth() * 0.7f), Shade(p.main, 0.8f), 0.03f);
    for (const Side& side : kSides) LimbBand(d[side.foreArm], -d.Length(side.hand) + 0.08f, d.ForeArmRadius() + 0.02f, 0.08f, p.accent);
}

// ---------------------------------------------------------------- bottoms

void Trousers(Dresser& d, const PartLook& p) {
    // Only the cuff is geometry; the legs are coloured by the mask. RippedJeans calls this as its
    // base layer.
    for (const Side& side : kSides) LimbBand(d[side.leg], -d.Length(side.foot) + 0.06f, d.ShinRadius() + 0.03f, 0.12f, p.main);
}

void WideTrousers(Dresser& d, const PartLook& p) {
    for (const Side& side : kSides) {
        const float shin = d.Length(side.foot);
        // Centred at 0.55 of the shin with a height of 0.9, so the cone covers the shin from 0.1
        // of its length down to the ankle. Thigh and shin have separate cones, so the knee can
        // still bend.
        Flare(d[side.leg], Vector3(0.0f, -shin * 0.55f, 0.0f), d.ShinRadius() + 0.14f, d.ShinRadius() + 0.03f, shin * 0.9f,
              p.main, 8);
        Flare(d[side.upLeg], Vector3(0.0f, -d.Length(side.leg) * 0.5f, 0.0f), d.ThighRadius() + 0.06f,
              d.ThighRadius() + 0.03f, d.Length(side.leg) * 0.8f, p.main, 8);
    }
}

void RippedJeans(Dresser& d, const PartLook& p) {
    Trousers(d, p);
    const Color skin = d.look.skin;
    for (const Side& side : kSides) {
        // Patches in the look's skin colour imitate holes. At limbWidth 1 the knee patch reaches
        // 0.92 * 0.14 + 0.025 = 0.154, just beyond the shin radius of 0.14, so it shows above the
        // painted denim.
        d[side.leg].Box(Vector3(0.0f, -0.05f, d.ShinRadius() * 0.92f), Vector3(0.14f, 0.1f, 0.05f), skin);
        d[side.upLeg].Box(Vector3(side.out * 0.04f, -d.Length(side.leg) * 0.45f, d.ThighRadius() * 0.92f),
                          Vector3(0.1f, 0.06f, 0.05f), skin);
    }
}

void Shorts(Dresser& d, const PartLook& p) {
    for (const Side& side : kSides)
        LimbBand(d[side.upLeg], -d.Length(side.leg) * 0.5f, d.ThighRadius() + 0.035f, 0.16f, p.accent);
}

void FlaredSkirt(Dresser& d, const PartLook& p) {
    MeshBuilder& hips = d[Bone::Hips];
    const float w = d.PelvisWidth();
    // Spans y = -0.45 to 0.05 on the hips. The frill uses the same lower height and radius, so
    // both calls must change together. Being on the hips, the skirt does not follow the legs.
    Flare(hips, Vector3(0.0f, -0.2f, 0.0f), w * 0.85f, w * 0.55f, 0.5f, p.main, 12);
    hips.Torus(Vector3(0.0f, -0.45f, 0.0f), w * 0.85f, 0.035f, p.accent, 12, 4);  // frill
}

void Kilt(Dresser& d, const PartLook& p) {
    MeshBuilder& hips = d[Bone::Hips];
    const float w = d.PelvisWidth();
    Flare(hips, Vector3(0.0f, -0.26f, 0.0f), w * 0.7f, w * 0.58f, 0.44f, p.main, 10);
    // Leaning the panel by -8 degrees brings its lower edge forward, in line with the cone that
    // widens downwards behind it.
    hips.Push(Vector3(0.0f, -0.26f, w * 0.62f), Vector3(-8.0f, 0.0f, 0.0f));
    hips.Box(Vector3(0.0f), Vector3(0.24f, 0.42f, 0.04f), p.accent);  // front panel
    hips.Pop();
}

// Leggings only paint the legs.
void NoPieces(Dresser&, const PartLook&) {}

// ---------------------------------------------------------------- footwear

void Sole(Dresser& d, const Side& side, const Color& color, float thickness) {
    const float s = d.shape().limbWidth;
    const float ankle = d.AnkleHeight();
    // The underside lies at 0.005 below floor level whatever the thickness, so thicker soles grow
    // upwards into the foot. The box is wider and longer than the foot, which leaves a visible rim
    // around it.
    d[side.foot].Box(Vector3(0.0f, -ankle + thickness * 0.5f - 0.005f, 0.1f), Vector3(0.29f * s, thickness, 0.5f), color, 0.02f);
}

void Sneakers(Dresser& d, const PartLook& p) {
    for (const Side& side : kSides) {
        Sole(d, side, p.accent, 0.08f);
        // side.out puts the stripe on the outer face of each shoe, and limbWidth keeps it at the
        // edge of the foot box, whose half width is 0.13 at limbWidth 1.
        d[side.foot].Box(Vector3(side.out * 0.13f * d.shape().limbWidth, -0.04f, 0.06f), Vector3(0.03f, 0.06f, 0.24f), p.accent);
        d[side.foot].Box(Vector3(0.0f, 0.0f, 0.2f), Vector3(0.14f, 0.04f, 0.16f), palette::kWhite);  // laces
    }
}

void Boots(Dresser& d, const PartLook& p) {
    for (const Side& side : kSides) {
        Sole(d, side, p.accent, 0.07f);
        // The shaft belongs to the shin bone, not the foot. It runs from 0.01 below the ankle
        // joint to 0.33 above it, so it overlaps the painted shoe and the ankle can turn without a
        // gap.
        LimbBand(d[side.leg], -d.Length(side.foot) + 0.16f, d.ShinRadius() + 0.04f, 0.34f, p.main);
    }
}

void Moccasins(Dresser& d, const PartLook& p) {
    // Adds no sole, unlike the other footwear: the painted foot is the shoe, with a soft cuff on
    // the shin and one bead ornament.
    for (const Side& side : kSides) {
        LimbBand(d[side.leg], -d.Length(side.foot) + 0.05f, d.ShinRadius() + 0.05f, 0.1f, Shade(p.main, 0.9f));
        d[side.foot].Box(Vector3(0.0f, 0.0f, 0.22f), Vector3(0.08f, 0.04f, 0.08f), p.accent);  // beadwork
    }
}

void Sandals(Dresser& d, const PartLook& p) {
    for (const Side& side : kSides) {
        // The recipe covers no segment, so the foot stays skin-coloured or keeps the colour an
        // earlier part gave it; sole and straps are all there is of the shoe.
        Sole(d, side, p.main, 0.05f);
        d[side.foot].Box(Vector3(0.0f, -0.03f, 0.14f), Vector3(0.28f, 0.04f, 0.06f), p.accent);  // strap
        LimbBand(d[side.leg], -d.Length(side.foot) + 0.04f, d.ShinRadius() + 0.01f, 0.05f, p.accent);
    }
}

// ---------------------------------------------------------------- extras

void Wristbands(Dresser& d, const PartLook& p) {
    // Placed 0.1 up from the wrist, slightly higher than the hoodie's cuff and 0.005 larger in
    // radius.
    for (const Side& side : kSides)
        LimbBand(d[side.foreArm], -d.Length(side.hand) + 0.1f, d.ForeArmRadius() + 0.03f, 0.12f, p.main);
}

void ArmBands(Dresser& d, const PartLook& p) {
    // Reuses the wristbands, so listing both parts in one look would draw the same bands twice.
    Wristbands(d, p);
    for (const Side& side : kSides) LimbBand(d[side.arm], -d.Length(side.foreArm) * 0.3f, d.ArmRadius() + 0.02f, 0.08f, p.main);
}

void BeadNecklace(Dresser& d, const PartLook& p) {
    MeshBuilder& c = d[Bone::Chest];
    const float top = d.ChestTop();
    for (int i = 0; i < 9; ++i) {
        // Nine beads run from -60 to 60 degrees. The middle one, at 0, hangs lowest at top - 0.06,
        // while the ends rise to top + 0.01 at x = +-0.21, which draws a curve open towards the
        // neck.
        const float a = glm::radians(-60.0f + 15.0f * static_cast<float>(i));
        const Vector3 at(std::sin(a) * 0.24f, top - 0.06f - std::cos(a) * 0.14f + 0.14f, d.ChestDepth() * 0.5f + 0.02f);
        c.Box(at, Vector3(0.06f), i % 2 == 0 ? p.main : p.accent);
    }
}

void Belt(Dresser& d, const PartLook& p) {
    MeshBuilder& hips = d[Bone::Hips];
    // Starts from the same depth formula as the pelvis box and adds 0.04 of clearance. The belly
    // adds 0.3 to the depth and 0.15 to the forward shift, so the back of the belt stays put and
    // only the front moves out.
    const float depth = 0.44f * (0.7f + 0.3f * d.shape().torsoWidth) + 0.04f + d.shape().belly * 0.3f;
    hips.Box(Vector3(0.0f, 0.12f, d.shape().belly * 0.15f), Vector3(d.PelvisWidth() + 0.04f, 0.1f, depth), p.main, 0.02f);
    hips.Box(Vector3(0.0f, 0.12f, depth * 0.5f + d.shape().belly * 0.15f), Vector3(0.14f, 0.1f, 0.03f), p.accent);
}

void Guitar(Dresser& d, const PartLook& p) {
    MeshBuilder& c = d[Bone::Chest];
    // Negative z is the figure's back; the further 0.1 keeps the 0.12 thick body clear of the
    // chest box.
    const float top = d.ChestTop(), back = -d.ChestDepth() * 0.5f - 0.1f;
    // Body: a rounded double-cut outline, fanned from its centre.
    const Outline body = {{0.0f, -0.42f}, {0.3f, -0.36f}, {0.4f, -0.12f}, {0.28f, 0.08f}, {0.34f, 0.3f}, {0.18f, 0.34f},
                          {0.0f, 0.16f},  {-0.2f, 0.32f}, {-0.34f, 0.22f}, {-0.3f, 0.0f}, {-0.4f, -0.16f}, {-0.28f, -0.38f}};
    c.Push(Vector3(0.05f, top * 0.35f, back), Vector3(0.0f, 0.0f, -35.0f));
    c.Extrude(body, 0.12f, p.main);
    // On the -z face, which is the one turned away from the wearer and so the one that is seen.
    c.Box(Vector3(0.0f, -0.08f, -0.07f), Vector3(0.24f, 0.3f, 0.02f), p.accent);                   // pickguard
    c.Box(Vector3(0.0f, 0.65f, -0.02f), Vector3(0.09f, 0.9f, 0.07f), palette::kBrown);             // neck
    c.Box(Vector3(0.0f, 1.17f, -0.02f), Vector3(0.16f, 0.22f, 0.06f), p.main, 0.02f);              // headstock
    c.Pop();
    c.Push(Vector3(0.0f, top * 0.45f, 0.0f), Vector3(0.0f, 0.0f, 40.0f));
    // As deep as the chest plus 0.04, so a single box shows as a strap on the front and on the
    // back at once.
    c.Box(Vector3(0.0f), Vector3(0.08f, top * 1.5f, d.ChestDepth() + 0.04f), palette::kInk);  // strap across the chest
    c.Pop();
}

void Badge(Dresser& d, const PartLook& p) {
    MeshBuilder& c = d[Bone::Chest];
    // Negative x places the star on the figure's left side.
    c.Push(Vector3(-d.ChestWidth() * 0.25f, d.ChestTop() * 0.62f, d.ChestDepth() * 0.5f + 0.02f), Vector3(0.0f));
    c.Extrude(StarOutline(0.11f, 0.06f, 6), 0.04f, p.main);
    c.Pop();
}

void Whistle(Dresser& d, const PartLook& p) {
    MeshBuilder& c = d[Bone::Chest];
    const float z = d.ChestDepth() * 0.5f + 0.04f;
    c.Push(Vector3(d.ChestWidth() * 0.22f, d.ChestTop() * 0.42f, z), Vector3(0.0f, 0.0f, 90.0f));
    c.Cylinder(Vector3(0.0f), 0.045f, 0.14f, p.main, 6);
    c.Pop();
    // The cord's centre lies between the neck and the whistle. Turning it by 35 degrees leans the
    // upper end to the middle and the lower end out to the whistle.
    c.Push(Vector3(d.ChestWidth() * 0.11f, d.ChestTop() * 0.7f, z - 0.01f), Vector3(0.0f, 0.0f, 35.0f));
    c.Box(Vector3(0.0f), Vector3(0.02f, 0.32f, 0.02f), p.accent);  // cord
    c.Pop();
}

// ---------------------------------------------------------------- part table

struct PartRecipe {
    // Key for RecipeFor, which takes the first match; a second row for the same part would never
    // be reached.
    Part part;
    // A mask built with Bit. Zero means the part adds pieces but leaves the body's colours alone,
    // as hair, headwear and sandals do.
    std::uint16_t covers;  // segments the part colours in its main colour
    // Runs after the bare body is built. It must leave every transform stack as it found it, since
    // later parts draw into the same builders.
    void (*dress)(Dresser&, const PartLook&);
};

const std::vector<PartRecipe>& Recipes() {
    // Row order has no effect on layering, which follows the order of parts in the look. A new
    // part needs a row here; without one it is accepted and draws nothing.
    static const std::vector<PartRecipe> recipes = {
        {Part::HairSpiky, 0, HairSpiky},
        {Part::HairPonytail, 0, HairPonytail},
        {Part::HairBraids, 0, HairBraids},
        {Part::HairNeat, 0, HairNeat},
        {Part::HairMohawk, 0, HairMohawk},
        {Part::HairBuns, 0, HairBuns},
        {Part::HairCropped, 0, HairCropped},
        {Part::Headband, 0, Headband},
        {Part::Feather, 0, Feather},
        {Part::Hachimaki, 0, Hachimaki},
        {Part::Nemes, 0, Nemes},
        {Part::PeakedCap, 0, PeakedCap},
        {Part::Sunglasses, 0, Sunglasses},
        {Part::StarGlasses, 0, StarGlasses},
        {Part::Moustache, 0, Moustache},
        {Part::Kohl, 0, Kohl},
        {Part::Earrings, 0, Earrings},
        {Part::Hoodie, kTorso | kLongSleeves, Hoodie},
        {Part::TankTop, kTorso, TankTop},
        {Part::FringedTunic, kTorso | Bit(Segment::Pelvis) | Bit(Segment::UpperArm), FringedTunic},
        {Part::Gi, kTorso | kLongSleeves, Gi},
        {Part::BroadCollar, 0, BroadCollar},
        {Part::LeatherJacket, kTorso | kLongSleeves, LeatherJacket},
        {Part::StarTee, kTorso | Bit(Segment::UpperArm), StarTee},
        {Part::UniformJacket, kTorso | kLongSleeves, UniformJacket},
        {Part::Trousers, Bit(Segment::Pelvis) | kLongLegs, Trousers},
        {Part::WideTrousers, Bit(Segment::Pelvis) | kLongLegs, WideTrousers},
        {Part::RippedJeans, Bit(Segment::Pelvis) | kLongLegs, RippedJeans},
        {Part::Shorts, Bit(Segment::Pelvis) | Bit(Segment::UpperLeg), Shorts},
        {Part::FlaredSkirt, Bit(Segment::Pelvis), FlaredSkirt},
        {Part::Kilt, Bit(Segment::Pelvis), Kilt},
        {Part::Leggings, kLongLegs, NoPieces},
        {Part::Sneakers, Bit(Segment::Foot), Sneakers},
        {Part::Boots, Bit(Segment::Foot), Boots},
        {Part::Moccasins, Bit(Segment::Foot), Moccasins},
        {Part::Sandals, 0, Sandals},
        {Part::Gloves, Bit(Segment::Hand), NoPieces},
        {Part::Wristbands, 0, Wristbands},
        {Part::ArmBands, 0, ArmBands},
        {Part::BeadNecklace, 0, BeadNecklace},
        {Part::Belt, 0, Belt},
        {Part::Guitar, 0, Guitar},
        {Part::Badge, 0, Badge},
        {Part::Whistle, 0, Whistle},
    };
    return recipes;
}

const PartRecipe& RecipeFor(Part part) {
    // Fallback for parts without a row: no colours and no pieces, so callers need no null check.
    // They read only covers and dress from the result.
    static const PartRecipe nothing{part, 0, NoPieces};
    const auto& recipes = Recipes();
    auto it = std::find_if(recipes.begin(), recipes.end(), [&](const PartRecipe& r) { return r.part == part; });
    return it == recipes.end() ? nothing : *it;
}

Paint PaintFor(const CharacterLook& look) {
    Paint paint;
    // Everything starts as bare skin, so a segment that no garment covers stays skin.
    paint.fill(look.skin);
    // Parts listed later paint over earlier ones (a skirt over leggings is fine either way).
    for (const PartLook& p : look.parts) {
        // Example from look 002: leggings colour both leg segments plum, then the skirt covers
        // only the pelvis, so plum legs show below a purple pelvis. If two parts cover the same
        // segment, the later one wins.
        const std::uint16_t covers = RecipeFor(p.part).covers;
        for (int s = 0; s < kSegmentCount; ++s)
            if (covers & (1u << s)) paint[s] = p.main;
    }
    return paint;
}

// ---------------------------------------------------------------- meshes per look

using RigMeshes = std::array<engine::MeshPtr, kBoneCount>;

RigMeshes BuildRigMeshes(const CharacterLook& look, const Skeleton& skeleton) {
    // The braces fill the members in declaration order, so reordering the fields of Dresser means
    // changing this line as well.
    Dresser d{look, skeleton, PaintFor(look), {}};
    BuildTorso(d);
    BuildFace(d);
    BuildLimbs(d);
    // Parts come after the body, and all pieces for a bone end up in one mesh, so a dressed
    // character has at most one mesh per bone however many parts it wears.
    for (const PartLook& p : look.parts) RecipeFor(p.part).dress(d, p);
    RigMeshes meshes{};
    for (Bone bone : AllBones()) {
        MeshBuilder& b = d[bone];
        // A bone without geometry keeps a null mesh, which BuildRig skips. This is the case for
        // Root, which no builder draws on.
        if (b.vertexCount() == 0) continue;
        meshes[BoneIndex(bone)] = b.Build(look.code + "/" + BoneName(bone));
    }
    return meshes;
}

const RigMeshes& MeshesFor(const CharacterLook& look, const Skeleton& skeleton) {
    static std::map<std::string, RigMeshes> cache;
    // For example "Runner/001". The look's contents are not part of the key, so two different
    // looks with the same code on the same skeleton would share the meshes built first.
    const std::string key = skeleton.name + "/" + look.code;
    auto it = cache.find(key);
    // Built on first use and kept for the life of the program. References into a std::map survive
    // later insertions, so the result stays valid. The map has no lock, so calls should stay on
    // one thread.
    if (it == cache.end()) it = cache.emplace(key, BuildRigMeshes(look, skeleton)).first;
    return it->second;
}

// ---------------------------------------------------------------- catalogue data

Skeleton MakeRunnerSkeleton() {
    // Offsets are relative to the parent joint in the rest pose. Added up, the head joint is at
    // 1.62 + 0.16 + 0.32 + 0.48 + 0.12 = 2.70, and the foot joint at 1.62 - 0.06 - 0.74 - 0.68 =
    // 0.14 above the ground.
    Skeleton s;
    s.name = "Runner";
    auto set = [&](Bone b, Vector3 v) { s.offset[BoneIndex(b)] = v; };
    set(Bone::Root, {0.0f, 0.0f, 0.0f});
    set(Bone::Hips, {0.0f, 1.62f, 0.0f});
    set(Bone::Spine, {0.0f, 0.16f, 0.0f});
    set(Bone::Chest, {0.0f, 0.32f, 0.0f});
    set(Bone::Neck, {0.0f, 0.48f, 0.0f});
    set(Bone::Head, {0.0f, 0.12f, 0.0f});
    // Only x is mirrored and the arms hang straight down, so both sides have equal lengths.
    // Skeleton's measures read the left leg alone and depend on this.
    for (const Side& side : kSides) {
        set(side.arm, {side.out * 0.5f, 0.4f, 0.0f});
        set(side.foreArm, {0.0f, -0.56f, 0.0f});
        set(side.hand, {0.0f, -0.5f, 0.0f});
        set(side.upLeg, {side.out * 0.22f, -0.06f, 0.0f});
        set(side.leg, {0.0f, -0.74f, 0.0f});
        set(side.foot, {0.0f, -0.68f, 0.0f});
    }
    return s;
}

// Codes must be unique, because FindCharacterLook returns the first match and the mesh cache uses
// the code in its key. The order of parts inside a look matters as well: later parts paint over
// earlier ones.
std::vector<CharacterLook> MakeCatalogue() {
    using namespace palette;
    const Color black{0.1f, 0.08f, 0.08f, 1}, darkBrown{0.28f, 0.17f, 0.1f, 1}, chestnut{0.5f, 0.3f, 0.15f, 1};
    const Color denim{0.28f, 0.4f, 0.68f, 1}, darkDenim{0.2f, 0.26f, 0.45f, 1}, tan{0.84f, 0.66f, 0.44f, 1};
    const Color turquoise{0.1f, 0.75f, 0.72f, 1}, plum{0.36f, 0.2f, 0.5f, 1}, leather{0.16f, 0.15f, 0.18f, 1};
    const Color magenta{0.9f, 0.18f, 0.55f, 1}, lapis{0.14f, 0.3f, 0.78f, 1}, indigo{0.17f, 0.17f, 0.32f, 1};
    // Empty braces for the shape, as in 001, take the defaults of BodyShape. Parts that give a
    // single colour leave the accent at its default.
    return {
        {"001", "N01", "Max", {}, kSkin1, chestnut, kInk,
         {{Part::HairSpiky, chestnut}, {Part::Hoodie, kRed, kWhite}, {Part::Trousers, darkDenim},
          {Part::Sneakers, kWhite, kRed}, {Part::Gloves, kInk}}, 0, 0},
        {"002", "N02", "Stella", {0.41f, 0.92f, 0.92f, 0.0f}, kSkin2, darkBrown, kBrown,
         {{Part::Leggings, plum}, {Part::HairPonytail, darkBrown, kPink}, {Part::Earrings, kGold},
          {Part::TankTop, kPink, kWhite}, {Part::FlaredSkirt, kPurple, kPink}, {Part::Sneakers, kWhite, kPurple},
          {Part::Wristbands, kGold}}, 5000, 1},
        {"003", "N03", "Tadita", {0.41f, 0.94f, 0.95f, 0.0f}, {0.8f, 0.56f, 0.4f, 1}, black, kInk,
         {{Part::HairBraids, black, kRed}, {Part::Headband, kRed, turquoise}, {Part::Feather, kWhite, kInk},
          {Part::FringedTunic, tan, turquoise}, {Part::BeadNecklace, turquoise, kRed}, {Part::Moccasins, kBrown, turquoise}}, 8000, 2},
        {"004", "N04", "Akio", {0.42f, 0.95f, 0.95f, 0.0f}, {0.97f, 0.84f, 0.7f, 1}, black, kInk,
         {{Part::HairNeat, black}, {Part::Hachimaki, kRed, kWhite}, {Part::Gi, kWhite, {0.82f, 0.82f, 0.78f, 1}},
          {Part::WideTrousers, indigo}, {Part::Belt, kInk, kInk}, {Part::Sandals, kBrown, kInk}}, 10000, 3},
        {"005", "N05", "Runubis", {0.42f, 1.05f, 1.0f, 0.0f}, {0.66f, 0.46f, 0.3f, 1}, black, kInk,
         {{Part::Nemes, kGold, lapis}, {Part::Kohl, kInk}, {Part::BroadCollar, kGold, lapis}, {Part::ArmBands, kGold},
          {Part::Kilt, kWhite, kGold}, {Part::Belt, kGold, lapis}, {Part::Sandals, kBrown, kGold}}, 15000, 4},
        {"006", "N06", "Rock Star", {0.41f, 1.0f, 0.95f, 0.0f}, kSkin1, magenta, kInk,
         {{Part::HairMohawk, magenta}, {Part::Sunglasses, kInk}, {Part::LeatherJacket, leather, kRed},
          {Part::RippedJeans, denim}, {Part::Belt, kInk, kSteel}, {Part::Boots, leather, kInk},
          {Part::Guitar, kRed, kWhite}}, 20000, 5},
        {"007", "N07", "Kiki", {0.42f, 0.95f, 0.95f, 0.0f}, {0.45f, 0.3f, 0.22f, 1}, kPink, kInk,
         {{Part::HairBuns, kPink, kYellow}, {Part::StarGlasses, kYellow, kTeal}, {Part::StarTee, kYellow, kPink},
          {Part::Shorts, kTeal, kWhite}, {Part::Wristbands, kPink}, {Part::Sneakers, kPurple, kWhite}}, 25000, 6},
    };
}

}  // namespace

// ---------------------------------------------------------------- public

const std::array<Bone, kBoneCount>& AllBones() {
    // Built once from the table, so the order is the table's, parents before children. Callers in
    // this code rely on that when they walk the skeleton.
    static const std::array<Bone, kBoneCount> bones = [] {
        std::array<Bone, kBoneCount> out{};
        for (int i = 0; i < kBoneCount; ++i) out[i] = kBoneTable[i].bone;
        return out;
    }();
    return bones;
}

const std::string& BoneName(Bone bone) {
    // Real strings are kept so that callers can hold a reference and join names without a
    // conversion each time.
    static const std::array<std::string, kBoneCount> names = [] {
        std::array<std::string, kBoneCount> out;
        for (int i = 0; i < kBoneCount; ++i) out[i] = kBoneTable[i].name;
        return out;
    }();
    return names[BoneIndex(bone)];
}

const std::string& BonePath(Bone bone) {
    static const std::array<std::string, kBoneCount> paths = [] {
        std::array<std::string, kBoneCount> out;
        for (Bone b : AllBones()) {  // parents come first, so their paths are ready
            const Bone parent = BoneParent(b);
            // The parent's path is extended by one name, for example "Root/Hips/Spine/Chest/ArmL"
            // for ArmL. The root is its own parent and starts the chain with its bare name.
            out[BoneIndex(b)] = parent == b ? BoneName(b) : out[BoneIndex(parent)] + "/" + BoneName(b);
        }
        return out;
    }();
    return paths[BoneIndex(bone)];
}

Bone BoneParent(Bone bone) { return Info(bone).parent; }
Bone MirrorBone(Bone bone) { return Info(bone).mirror; }

// The length of a segment is the offset of the bone at its lower end, hence LegL for the thigh and
// FootL for the shin.
float Skeleton::thigh() const { return glm::length((*this)[Bone::LegL]); }
float Skeleton::shin() const { return glm::length((*this)[Bone::FootL]); }
// Height of the hip joint, not of the Hips bone: on the runner 1.62 - 0.06 = 1.56.
float Skeleton::hipHeight() const { return ((*this)[Bone::Hips] + (*this)[Bone::UpLegL]).y; }
// What remains below a straight leg: 1.56 - 0.74 - 0.68 = 0.14 on the runner. Longer legs without
// a higher Hips offset shrink this and sink the feet and soles, which are sized from it.
float Skeleton::ankleHeight() const { return hipHeight() - thigh() - shin(); }

const Skeleton& RunnerSkeleton() {
    static const Skeleton skeleton = MakeRunnerSkeleton();
    return skeleton;
}

const std::vector<CharacterLook>& CharacterCatalogue() {
    static const std::vector<CharacterLook> catalogue = MakeCatalogue();
    return catalogue;
}

// Exact comparison over a short list. The pointer refers into the static catalogue, so it stays
// valid and must not be deleted; an unknown code gives null.
const CharacterLook* FindCharacterLook(std::string_view code) {
    for (const CharacterLook& look : CharacterCatalogue())
        if (look.code == code) return &look;
    return nullptr;
}

engine::GameObject* BuildRig(const CharacterLook& look, const Skeleton& skeleton, engine::GameObject* parent) {
    const RigMeshes& meshes = MeshesFor(look, skeleton);
    std::array<engine::GameObject*, kBoneCount> nodes{};
    for (Bone bone : AllBones()) {
        const Bone up = BoneParent(bone);
        // The root goes under the caller's parent; every other bone finds its parent's node
        // already made, thanks to the order of AllBones.
        engine::GameObject* holder = up == bone ? parent : nodes[BoneIndex(up)];
        nodes[BoneIndex(bone)] = Node(BoneName(bone), holder, skeleton[bone]);
        // The mesh sits on a child object of the bone's node, so the node itself carries only the
        // joint's transform.
        if (const auto& mesh = meshes[BoneIndex(bone)]) MeshObject(BoneName(bone) + "Mesh", mesh, nodes[BoneIndex(bone)]);
    }
    // Returns the Root bone's node, whereas BuildCharacter returns the holder above it.
    return nodes[BoneIndex(Bone::Root)];
}

engine::GameObject* BuildCharacter(const std::string& code, engine::GameObject* parent) {
    const CharacterLook* look = FindCharacterLook(code);
    // Checked before any node is created, so an unknown code leaves the scene unchanged.
    if (!look) return nullptr;
    engine::GameObject* root = Node("Hero" + code, parent, Vector3(0.0f));
    BuildRig(*look, RunnerSkeleton(), root);
    return root;
}

}  // namespace model
