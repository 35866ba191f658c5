/*
 * Builds the low-poly meshes and scene objects for what the runner picks up or rides, from coins
 * and item boxes to mission items. Mesh functions fill a body builder and often a second one for
 * glowing parts, then return both with a colour. BuildPickup and BuildMissionItem look a kind up
 * in a table, fetch its meshes through SharedLook under a key made from the table's name, and hang
 * them under a fresh root. Names therefore serve as cache keys as well as labels and must stay
 * unique within each table. The tables are function statics, filled on first use and constant
 * afterwards.
 */
#include "game/content/models/Pickups.h"

#include "game/content/models/Boards.h"
#include "game/content/models/PowerUpModels.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace model {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
namespace pal = palette;

constexpr float kPi = 3.14159265f;

constexpr Color Rgb(float r, float g, float b) {
    return {r, g, b, 1};
}
constexpr Color kCoinEdge = Rgb(0.92f, 0.62f, 0.08f);
constexpr Color kCoinFace = Rgb(1.0f, 0.78f, 0.16f);
constexpr Color kCoinMark = Rgb(1.0f, 0.93f, 0.45f);
constexpr Color kKey = Rgb(0.35f, 0.78f, 1.0f);
constexpr Color kHalo = Rgb(1.0f, 0.95f, 0.6f);

// A solid of revolution about y: `profile` holds (radius, height) from bottom to top, and
// `colorOf` colours each of the `segments` slices (stripes, gores).
template <class ColorOf>
void Lathe(MeshBuilder& b, const std::vector<Vector2>& profile, int segments, ColorOf colorOf) {
    // Slice i starts at angle 2π·i/segments, measured from +x towards +z. Passing i = segments
    // gives a full turn, which closes the ring on slice 0.
    auto at = [&](const Vector2& p, int i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3(p.x * std::cos(a), p.y, p.x * std::sin(a));
    };
    // Writing k + 1 < size() keeps an empty profile from wrapping the unsigned count. The corner
    // order matters: a profile section that climbs gets its right-hand normal pointing away from
    // the axis, one that descends gets it pointing inwards. At radius 0 two corners coincide, so
    // the quad shrinks to a triangle and closes the end.
    for (std::size_t k = 0; k + 1 < profile.size(); ++k)
        for (int i = 0; i < segments; ++i)
            b.QuadFace(at(profile[k], i), at(profile[k + 1], i), at(profile[k + 1], i + 1), at(profile[k], i + 1),
                       colorOf(i));
}
void Lathe(MeshBuilder& b, const std::vector<Vector2>& profile, int segments, const Color& color) {
    Lathe(b, profile, segments, [&](int) { return color; });
}

// Facing the runner: a flat shape in the xy plane, `depth` thick along z.
void Plate(MeshBuilder& b, const Outline& outline, float depth, const Color& color, float z = 0.0f) {
    b.Push({0.0f, 0.0f, z});
    b.Extrude(outline, depth, color);
    b.Pop();
}

// The twelve edges of a cube `size` across, bars `bar` thick.
void CubeFrame(MeshBuilder& b, float size, float bar, const Color& color) {
    // Bar centres sit half a bar inside the cube, so the outer faces land on size / 2. With size
    // 1.46 and bar 0.16, h is 0.65 and the outside is at 0.73.
    const float h = (size - bar) * 0.5f;
    // The four sign pairs of u and v each place one bar per axis, which makes twelve. Bars run the
    // full size and overlap at the corners, leaving no notches.
    for (float u : {-h, h})
        for (float v : {-h, h}) {
            b.Box({u, 0.0f, v}, {bar, size, bar}, color);
            b.Box({0.0f, u, v}, {size, bar, bar}, color);
            b.Box({u, v, 0.0f}, {bar, bar, size}, color);
        }
}

// Another prop's two meshes, moved so that their middle sits at `at` and their largest
// extent is `size`.
void AppendFitted(MeshBuilder& body, MeshBuilder& glow, const PropMeshes& prop, const Vector3& at, float size,
                  const Vector3& euler) {
    // A copy, because it grows below to take in the glow. The body must not be null here, while
    // the glow may be null or empty.
    engine::Bounds box = prop.body->bounds();
    // An empty glow mesh has no extent worth merging; its bounds could shift the centre or change
    // the scale.
    if (prop.glow && prop.glow->triangleCount() > 0) {
        box.min = glm::min(box.min, prop.glow->bounds().min);
        box.max = glm::max(box.max, prop.glow->bounds().max);
    }
    const Vector3 extent = box.size();
    // One uniform factor keeps the proportions: extents of 2, 1 and 0.5 fitted to 1.25 are scaled
    // by 0.625. The extents are taken before the turn, so `size` measures the prop along its own
    // axes, and at least one of them must be above zero.
    const float scale = size / std::max({extent.x, extent.y, extent.z});
    // The inner push acts on the vertices first: the prop is centred on the origin, then scaled
    // and turned about that centre, then moved to `at`. Both builders get the same transforms, or
    // the glowing parts would drift off the body.
    for (MeshBuilder* b : {&body, &glow}) b->Push(at, euler, Vector3(scale)).Push(-box.center());
    body.Append(*prop.body);
    if (prop.glow) glow.Append(*prop.glow);
    // Undoes both pushes on each builder, so the caller's own transform is current again.
    for (MeshBuilder* b : {&body, &glow}) b->Pop().Pop();
}

// ---- item boxes -------------------------------------------------------------------------

using IconBuilder = void (*)(MeshBuilder& body, MeshBuilder& glow);

void IconSneaker(MeshBuilder& body, MeshBuilder& glow) {
    AppendFitted(body, glow, SneakerMeshes(false), Vector3(0.0f), 1.25f, {0.0f, -70.0f, 0.0f});
}
void IconMagnet(MeshBuilder& body, MeshBuilder& glow) {
    AppendFitted(body, glow, MagnetMeshes(), Vector3(0.0f), 1.0f, {-90.0f, 0.0f, 0.0f});  // poles up
}
void IconJetpack(MeshBuilder& body, MeshBuilder& glow) {
    AppendFitted(body, glow, JetpackMeshes(), Vector3(0.0f), 1.1f, {0.0f, 150.0f, 0.0f});
}
void IconHoverboard(MeshBuilder& body, MeshBuilder& glow) {
    AppendFitted(body, glow, BoardMeshes("001"), Vector3(0.0f), 1.2f, {-60.0f, 30.0f, 0.0f});
}
void IconHoverbike(MeshBuilder& body, MeshBuilder& glow) {
    AppendFitted(body, glow, HoverbikeMeshes(), Vector3(0.0f), 1.3f, {0.0f, -60.0f, 0.0f});
}
// Draws in the glow alone; the unnamed body parameter is there to fit the IconBuilder signature.
void IconMultiplier(MeshBuilder&, MeshBuilder& glow) {
    glow.Push({-0.3f, -0.36f, 0.0f});
    // FindGlyph's result is dereferenced without a check, so a character used here must exist in
    // the glyph set.
    AddGlyph(glow, *FindGlyph('X'), 0.5f, 0.22f, pal::kYellow);
    glow.Pop().Push({0.28f, -0.4f, 0.0f});
    AddGlyph(glow, *FindGlyph('2'), 0.8f, 0.22f, pal::kYellow);
    glow.Pop();
}
void IconScoreBooster(MeshBuilder& body, MeshBuilder& glow) {
    Plate(body, StarOutline(0.55f, 0.25f, 5), 0.22f, pal::kYellow);
    // One plus on each side of the star. The sign is mirror-symmetric, so the far copy reads
    // correctly without being turned round.
    for (float z : {-0.12f, 0.12f}) {
        glow.Push({0.0f, -0.2f, z});
        AddGlyph(glow, *FindGlyph('+'), 0.4f, 0.04f, pal::kWhite);
        glow.Pop();
    }
}

// One row per boxed pick-up. The frame colour is also handed on as the colour of the finished
// PropMeshes.
struct ItemBox {
    Pickup kind;
    Color frame;
    IconBuilder icon;
};

// HeadStart and Hoverbike share one icon, so only the gold or teal frame tells them apart.
const std::vector<ItemBox>& ItemBoxes() {
    static const std::vector<ItemBox> boxes = {
        {Pickup::Sneakers, pal::kGreen, IconSneaker},     {Pickup::Magnet, pal::kRed, IconMagnet},
        {Pickup::Jetpack, pal::kOrange, IconJetpack},     {Pickup::Multiplier, pal::kYellow, IconMultiplier},
        {Pickup::Hoverboard, pal::kBlue, IconHoverboard}, {Pickup::ScoreBooster, pal::kPurple, IconScoreBooster},
        {Pickup::HeadStart, pal::kGold, IconHoverbike},   {Pickup::Hoverbike, pal::kTeal, IconHoverbike},
    };
    return boxes;
}

// Null means the kind is not shown as a boxed icon, which BuildPickupMeshes uses to choose its
// path. The pointer stays valid because the static table is not changed after it is built.
const ItemBox* FindItemBox(Pickup kind) {
    for (const ItemBox& box : ItemBoxes())
        if (box.kind == kind) return &box;
    return nullptr;
}

PropMeshes ItemBoxMeshes(const ItemBox& box) {
    MeshBuilder body, glow;
    CubeFrame(body, kItemBoxSize, 0.13f, box.frame);
    // Corner studs in white make the frame read as a box from any side.
    const float c = kItemBoxSize * 0.5f - 0.065f;
    // c equals the bar centre offset of CubeFrame for a 0.13 bar, so each stud is centred where
    // three bars meet. At 0.2 across it stands 0.035 proud of them on every side.
    for (float x : {-c, c})
        for (float y : {-c, c})
            for (float z : {-c, c}) body.Box({x, y, z}, Vector3(0.2f), pal::kWhite, 0.04f);
    box.icon(body, glow);
    return {body.Build("ItemBox"), glow.Build("ItemBoxGlow"), box.frame};
}

// ---- the other pick-ups -----------------------------------------------------------------

PropMeshes CoinMeshes() {
    // A disc facing the runner with a raised rim and a raised star on both faces.
    MeshBuilder body;
    // Cylinders and tori are built around y; the quarter turn about x lays that axis along z, so
    // the flat face looks at the runner.
    body.Push(Vector3(0.0f), {90.0f, 0.0f, 0.0f});
    body.Cylinder({0.0f, 0.0f, 0.0f}, kCoinDiameter * 0.5f, 0.12f, kCoinEdge, 16);
    body.Torus({0.0f, 0.0f, 0.0f}, kCoinDiameter * 0.42f, 0.05f, kCoinFace, 16, 4);
    body.Pop();
    // A single plate runs right through the disc: 0.2 deep against 0.12, it stands out 0.04 on
    // either face. It is added after the Pop because outlines already lie in the xy plane.
    Plate(body, StarOutline(0.27f, 0.12f, 5), 0.2f, kCoinMark);
    return {body.Build("Coin"), nullptr, kCoinMark};
}

PropMeshes KeyMeshes() {
    MeshBuilder body, glow;
    // The ring's lowest centre line is at 0.36 - 0.26 = 0.10, while the shank reaches up to 0.19,
    // so the two overlap and the key reads as one piece.
    body.Push({0.0f, 0.36f, 0.0f}, {90.0f, 0.0f, 0.0f});
    body.Torus({0.0f, 0.0f, 0.0f}, 0.26f, 0.09f, kKey, 12, 5);  // the bow
    body.Pop();
    body.Box({0.0f, -0.22f, 0.0f}, {0.13f, 0.82f, 0.13f}, kKey, 0.02f);
    body.Box({0.13f, -0.56f, 0.0f}, {0.18f, 0.12f, 0.12f}, kKey, 0.02f);  // bit
    body.Box({0.12f, -0.36f, 0.0f}, {0.14f, 0.1f, 0.12f}, kKey, 0.02f);
    body.Box({0.0f, 0.06f, 0.0f}, {0.26f, 0.08f, 0.16f}, kKey, 0.02f);  // collar
    // The star's 0.13 radius fits the ring's hole of 0.26 - 0.09 = 0.17, so it floats in the
    // middle without touching.
    Plate(glow, StarOutline(0.13f, 0.06f, 4, {0.0f, 0.36f}), 0.08f, pal::kWhite);
    return {body.Build("Key"), glow.Build("KeyGlow"), kKey};
}

PropMeshes MysteryBoxMeshes() {
    MeshBuilder body, glow;
    body.Box(Vector3(0.0f), Vector3(1.36f), pal::kPurple, 0.06f);
    // The frame's outside is at 0.73 and the box faces are at 0.68, so the faces lie 0.05 behind
    // the gold bars.
    CubeFrame(body, 1.46f, 0.16f, pal::kGold);
    // A question mark on each side.
    for (int side = 0; side < 4; ++side) {
        // The shift is applied before the turn, so the same offset reaches all four sides. At 0.69
        // the glyph sits just off the box face at 0.68; any closer in and it would start to sink
        // into the box.
        glow.Push(Vector3(0.0f), {0.0f, 90.0f * side, 0.0f}).Push({0.0f, -0.4f, 0.69f});
        AddGlyph(glow, *FindGlyph('?'), 0.8f, 0.06f, pal::kYellow);
        glow.Pop().Pop();
    }
    return {body.Build("MysteryBox"), glow.Build("MysteryBoxGlow"), pal::kYellow};
}

PropMeshes BonusBoxMeshes() {
    // A treasure chest with a rounded lid, light spilling from under the lid.
    MeshBuilder body, glow;
    const Color wood = pal::kBrown, band = pal::kGold;
    body.Box({0.0f, -0.25f, 0.0f}, {1.6f, 0.8f, 1.0f}, wood, 0.04f);
    // Turned about z, the cylinder lies along x. Its centre is level with the chest's top at 0.15
    // and its radius is half the chest's depth, so the visible upper half meets the front and back
    // walls flush.
    body.Push({0.0f, 0.15f, 0.0f}, {0.0f, 0.0f, 90.0f});
    body.Cylinder({0.0f, 0.0f, 0.0f}, 0.5f, 1.6f, wood, 10);  // the lid: its lower half sinks into the chest
    body.Pop();
    for (float x : {-0.6f, 0.0f, 0.6f}) {
        // The straps are 0.04 larger than the chest in height and depth, and the hoops 0.03 larger
        // in radius than the lid. Equal sizes would put two surfaces in the same plane and make
        // them flicker.
        body.Box({x, -0.25f, 0.0f}, {0.14f, 0.84f, 1.04f}, band);
        AddCylinderX(body, {x, 0.15f, 0.0f}, 0.53f, 0.14f, band, 10);
    }
    body.Box({0.0f, 0.05f, -0.52f}, {0.22f, 0.3f, 0.08f}, band, 0.02f);  // lock plate
    // Deeper than the chest (1.06 against 1.0) but shorter than its 1.6 width, so the light shows
    // along the front and back and not at the ends.
    glow.Box({0.0f, 0.16f, 0.0f}, {1.5f, 0.06f, 1.06f}, pal::kYellow);   // the gleam at the seam
    return {body.Build("BonusBox"), glow.Build("BonusBoxGlow"), pal::kYellow};
}

PropMeshes BalloonMeshes() {
    MeshBuilder body, glow;
    // Basket: the runner stands on its floor at the origin.
    const Color wicker = Rgb(0.72f, 0.5f, 0.28f);
    body.Box({0.0f, 0.7f, 0.0f}, {2.2f, 1.4f, 2.2f}, wicker, 0.08f);
    body.Box({0.0f, 1.45f, 0.0f}, {2.35f, 0.16f, 2.35f}, pal::kBrown, 0.05f);
    for (float y : {0.4f, 0.9f}) body.Box({0.0f, y, 0.0f}, {2.24f, 0.08f, 2.24f}, pal::kBrown);
    // Ropes from the basket corners up to the envelope's mouth, with the burner between.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) AddStrut(body, {x, 1.5f, z}, {x * 0.62f, 4.9f, z * 0.62f}, 0.06f, pal::kInk);
    body.Cylinder({0.0f, 4.5f, 0.0f}, 0.3f, 0.4f, pal::kSteel, 8);
    // The closing 0.0 tapers the flame to a point. Its base is at 5.0 - 0.3 = 4.7, exactly the top
    // of the burner.
    glow.Cylinder({0.0f, 5.0f, 0.0f}, 0.22f, 0.6f, pal::kOrange, 8, 0.0f);  // burner flame
    // Envelope: gores in alternating colours, mouth at the bottom.
    const std::vector<Vector2> profile = {{0.0f, 4.6f}, {0.7f, 4.6f},  {0.8f, 5.0f},  {2.2f, 6.4f},  {3.3f, 8.0f},
                                          {3.6f, 9.4f}, {3.3f, 10.9f}, {2.4f, 12.0f}, {1.0f, 12.6f}, {0.0f, 12.7f}};
    const Color gores[] = {pal::kRed, pal::kYellow, pal::kOrange, pal::kWhite};
    // Sixteen slices are a multiple of the four colours, so the pattern repeats evenly and no two
    // neighbours match where the ring closes. Another slice count should keep that.
    Lathe(body, profile, 16, [&](int i) { return gores[i % 4]; });
    return {body.Build("Balloon"), glow.Build("BalloonGlow"), pal::kOrange};
}

PropMeshes TrampolineMeshes() {
    MeshBuilder body, glow;
    const float size = 3.8f, top = 0.85f;
    const float h = size * 0.5f;
    for (float s : {-h, h}) {
        body.Box({s, top, 0.0f}, {0.24f, 0.2f, size}, pal::kRed, 0.05f);
        body.Box({0.0f, top, s}, {size, 0.2f, 0.24f}, pal::kRed, 0.05f);
    }
    for (float x : {-h + 0.15f, h - 0.15f})
        for (float z : {-h + 0.15f, h - 0.15f}) body.Cylinder({x, top * 0.5f, z}, 0.09f, top, pal::kSteel, 6);
    // The mat's surface ends up at 0.84, just below `top`, and its edge at 1.55 leaves a gap to
    // the frame that the springs bridge.
    body.Box({0.0f, top - 0.04f, 0.0f}, {size - 0.7f, 0.06f, size - 0.7f}, pal::kInk);  // the mat
    // Springs between frame and mat, six a side.
    for (int i = 0; i < 6; ++i) {
        // Spreads the six springs evenly from -1.4 to 1.4, 0.56 apart, keeping clear of the
        // corners.
        const float t = -h + 0.5f + (size - 1.0f) * i / 5.0f;
        for (float s : {-1.0f, 1.0f}) {
            // Centred at 1.63 and 0.3 long, a spring runs from 1.48, under the mat's edge, to
            // 1.78, the inner face of the frame. The next line swaps x and z for the other two
            // sides.
            body.Box({s * (h - 0.27f), top - 0.02f, t}, {0.3f, 0.05f, 0.06f}, pal::kSteel);
            body.Box({t, top - 0.02f, s * (h - 0.27f)}, {0.06f, 0.05f, 0.3f}, pal::kSteel);
        }
    }
    // A glowing target on the mat shows where to land.
    glow.Torus({0.0f, top, 0.0f}, 0.9f, 0.07f, pal::kYellow, 16, 4);
    // Spans 0.835 to 0.855 in height, so it shows 0.015 above the mat instead of sharing its
    // surface.
    glow.Box({0.0f, top - 0.005f, 0.0f}, {0.5f, 0.02f, 0.5f}, pal::kYellow);
    return {body.Build("Trampoline"), glow.Build("TrampolineGlow"), pal::kYellow};
}

PropMeshes BonusRoadMeshes() {
    // A rainbow arch over the lane with chevrons on the ground pointing the way in.
    MeshBuilder body, glow;
    const float halfSpan = 2.3f, pillar = 3.4f;
    for (float s : {-1.0f, 1.0f}) {
        body.Box({s * halfSpan, pillar * 0.5f, 0.0f}, {0.6f, pillar, 0.6f}, pal::kWhite, 0.08f);
        body.Box({s * halfSpan, 0.12f, 0.0f}, {0.9f, 0.24f, 0.9f}, pal::kPurple, 0.05f);
    }
    const Color bands[] = {pal::kRed, pal::kYellow, pal::kGreen, pal::kBlue};
    glow.Push({0.0f, pillar, 0.0f});
    for (int i = 0; i < 4; ++i) {
        // Radii run 2.75, 2.45, 2.15 and 1.85, red outermost. The step of 0.3 is twice the 0.15
        // half-width, so the bands touch without gaps, and their middle radius of 2.3 is centred
        // on the pillars. The crown is at 3.4 + 2.9 = 6.3, the size listed in the catalogue.
        const float radius = halfSpan + 0.45f - 0.3f * i;
        ExtrudeAll(glow, ArcOutlines(Vector2(0.0f), radius, radius, 0.15f, 0.0f, 180.0f), 0.5f, bands[i]);
    }
    glow.Pop();
    for (int i = 0; i < 3; ++i) {
        // Rows at -1.2, -2.3 and -3.4 lie on the -z side, where the runner comes from, so they are
        // met before the arch.
        const float z = -1.2f - 1.1f * i;
        for (float s : {-1.0f, 1.0f}) {
            // Two bars with mirrored offsets and opposite turns meet near the lane's middle to
            // form one chevron.
            glow.Push({s * 0.55f, 0.03f, z}, {0.0f, s * 40.0f, 0.0f});
            glow.Box({0.0f, 0.0f, 0.0f}, {1.4f, 0.05f, 0.32f}, pal::kYellow);
            glow.Pop();
        }
    }
    return {body.Build("BonusRoad"), glow.Build("BonusRoadGlow"), Rgb(0.5f, 0.5f, 0.5f)};
}

// ---- mission items ----------------------------------------------------------------------

PropMeshes CrownMeshes() {
    MeshBuilder body;
    body.Cylinder({0.0f, -0.3f, 0.0f}, 0.55f, 0.4f, pal::kGold, 12);
    body.Cylinder({0.0f, -0.48f, 0.0f}, 0.58f, 0.08f, kCoinEdge, 12);
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * kPi * i / 6.0f;
        const Vector3 at(0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a));
        body.Cylinder(at + Vector3(0.0f, 0.2f, 0.0f), 0.17f, 0.4f, pal::kGold, 5, 0.0f);
        body.Sphere(at + Vector3(0.0f, 0.44f, 0.0f), 0.07f, pal::kWhite, 6, 4);
        // An angle of 0.52 is about 30 degrees, half the step between spikes, so each jewel falls
        // between two of them. The 0.57 radius lets it bulge out of the 0.55 band.
        body.Sphere({0.57f * std::cos(a + 0.52f), -0.3f, 0.57f * std::sin(a + 0.52f)}, 0.08f,
                    i % 2 ? pal::kRed : pal::kBlue, 6, 4);
    }
    return {body.Build("Crown"), nullptr, pal::kGold};
}

PropMeshes TrophyMeshes() {
    MeshBuilder body;
    // Base, stem, cup and, going back down the inside, the cup's hollow.
    const std::vector<Vector2> profile = {{0.0f, -0.7f},  {0.36f, -0.7f},  {0.36f, -0.56f}, {0.14f, -0.48f},
                                          {0.09f, -0.2f}, {0.16f, -0.12f}, {0.46f, 0.1f},   {0.52f, 0.62f},
                                          {0.44f, 0.62f}, {0.38f, 0.16f},  {0.0f, 0.05f}};
    // The order of the points matters: once past the rim at 0.62 the profile descends, which turns
    // the faces inwards so that the hollow is seen from above.
    Lathe(body, profile, 12, pal::kGold);
    for (float s : {-1.0f, 1.0f}) {
        body.Push({s * 0.5f, 0.28f, 0.0f}, {90.0f, 0.0f, 0.0f});
        body.Torus({0.0f, 0.0f, 0.0f}, 0.2f, 0.05f, kCoinEdge, 10, 4);
        body.Pop();
    }
    // Set on the -z side just beyond the base's 0.36 radius, so it faces the runner.
    body.Box({0.0f, -0.63f, -0.37f}, {0.3f, 0.1f, 0.02f}, pal::kInk);  // plaque
    return {body.Build("Trophy"), nullptr, pal::kGold};
}

PropMeshes GemMeshes() {
    MeshBuilder glow;
    const std::vector<Vector2> profile = {{0.0f, -0.65f}, {0.6f, 0.15f}, {0.42f, 0.5f}, {0.0f, 0.5f}};
    const Color facets[] = {Rgb(0.3f, 0.9f, 1.0f), Rgb(0.55f, 0.95f, 1.0f)};
    Lathe(glow, profile, 8, [&](int i) { return facets[i % 2]; });
    // The whole gem glows, so the body is an empty mesh rather than null; AppendFitted, for one,
    // reads the body without checking it.
    return {MeshBuilder().Build("GemBody"), glow.Build("Gem"), Rgb(0.3f, 0.9f, 1.0f)};
}

PropMeshes StarMeshes() {
    MeshBuilder body, glow;
    Plate(body, StarOutline(0.72f, 0.32f, 5), 0.28f, pal::kOrange);
    // Smaller in outline but 0.1 deeper than the orange star, so it breaks through both faces and
    // leaves an orange border.
    Plate(glow, StarOutline(0.5f, 0.22f, 5), 0.38f, pal::kYellow);
    return {body.Build("Star"), glow.Build("StarGlow"), pal::kYellow};
}

PropMeshes HeartMeshes() {
    MeshBuilder body;
    const Color red = Rgb(0.95f, 0.2f, 0.35f);
    // Circles of radius 0.34 centred 0.3 either side of the middle overlap there, so the lobes
    // join without a slit.
    for (float s : {-1.0f, 1.0f}) Plate(body, CircleOutline(0.34f, 12, {s * 0.3f, 0.22f}), 0.34f, red);
    // The points are listed clockwise, hence the call that fixes their winding before extruding.
    Plate(body, CounterClockwise({{-0.62f, 0.14f}, {0.62f, 0.14f}, {0.0f, -0.66f}}), 0.34f, red);
    Plate(body, CircleOutline(0.09f, 8, {-0.34f, 0.32f}), 0.4f, pal::kWhite);  // a shine
    return {body.Build("Heart"), nullptr, red};
}

PropMeshes SprayCanMeshes() {
    MeshBuilder body, glow;
    body.Cylinder({0.0f, -0.2f, 0.0f}, 0.3f, 0.9f, pal::kBlue, 12);
    // A radius 0.01 above the can's keeps the band visible over the blue.
    body.Cylinder({0.0f, -0.2f, 0.0f}, 0.31f, 0.3f, pal::kWhite, 12);  // label band
    // The shoulder narrows from 0.3 to 0.18 and starts at 0.25, exactly where the can's straight
    // side ends.
    body.Cylinder({0.0f, 0.32f, 0.0f}, 0.3f, 0.14f, pal::kSteel, 12, 0.18f);
    body.Cylinder({0.0f, 0.46f, 0.0f}, 0.14f, 0.16f, pal::kSteel, 10);
    // Pushed towards +z, the side the paint leaves from; the puffs continue that way, each larger
    // and farther out than the one before.
    body.Box({0.0f, 0.58f, 0.06f}, {0.1f, 0.1f, 0.14f}, pal::kInk);  // nozzle
    // A puff of paint from the nozzle.
    for (int i = 0; i < 3; ++i)
        glow.Sphere({0.0f, 0.6f + 0.02f * i, 0.22f + 0.14f * i}, 0.06f + 0.03f * i, pal::kPink, 6, 4);
    return {body.Build("SprayCan"), glow.Build("SprayCanGlow"), pal::kPink};
}

PropMeshes DonutMeshes() {
    MeshBuilder body;
    body.Push(Vector3(0.0f), {90.0f, 0.0f, 0.0f});
    body.Torus({0.0f, 0.0f, 0.0f}, 0.42f, 0.22f, Rgb(0.82f, 0.56f, 0.3f), 14, 6);
    body.Push({0.0f, -0.07f, 0.0f}, Vector3(0.0f), {1.0f, 0.6f, 1.0f});
    body.Torus({0.0f, 0.0f, 0.0f}, 0.42f, 0.21f, pal::kPink, 14, 6);  // icing on the front face
    body.Pop();
    body.Pop();
    const Color sprinkles[] = {pal::kYellow, pal::kTeal, pal::kWhite};
    for (int i = 0; i < 9; ++i) {
        const float a = 2.0f * kPi * i / 9.0f;
        // Sprinkles are placed after both Pops, so in upright xy space. Nine of them are 40
        // degrees apart and each is turned by the same angle, so it lies along its own radius. At
        // z -0.24 their backs just touch the dough's front at -0.22.
        body.Push({0.42f * std::cos(a), 0.42f * std::sin(a), -0.24f}, {0.0f, 0.0f, 40.0f * i});
        body.Box({0.0f, 0.0f, 0.0f}, {0.12f, 0.04f, 0.04f}, sprinkles[i % 3]);
        body.Pop();
    }
    return {body.Build("Donut"), nullptr, pal::kPink};
}

PropMeshes BoltMeshes() {
    MeshBuilder body, glow;
    const std::vector<Outline> pieces = {
        CounterClockwise({{0.05f, 0.7f}, {0.45f, 0.7f}, {0.12f, 0.08f}, {-0.26f, 0.08f}}),
        CounterClockwise({{-0.3f, 0.12f}, {0.34f, 0.12f}, {0.26f, -0.04f}, {-0.38f, -0.04f}}),
        CounterClockwise({{-0.1f, 0.0f}, {0.3f, 0.0f}, {-0.2f, -0.72f}}),
    };
    // The pieces overlap in height (down to 0.08, from 0.12 to -0.04, from 0 down), so the zigzag
    // has no gaps. Each is drawn twice: grown by 0.05 in orange as a border, and at its own size
    // but deeper in yellow, so the yellow stands out from the border.
    for (const Outline& piece : pieces) {
        Plate(body, CounterClockwise(GrowOutline(piece, 0.05f)), 0.2f, pal::kOrange);
        Plate(glow, piece, 0.3f, pal::kYellow);
    }
    return {body.Build("Bolt"), glow.Build("BoltGlow"), pal::kYellow};
}

using MeshesBuilder = PropMeshes (*)();

// One row ties a mission item to its mesh function. `name` goes into both the cache key and the
// root object's name.
struct MissionRecord {
    MissionItem kind;
    const char* name;
    MeshesBuilder build;
};

// The order of these rows is also the order of MissionItemCatalogue and of the templates built
// from it.
const std::vector<MissionRecord>& MissionRecords() {
    static const std::vector<MissionRecord> records = {
        {MissionItem::Crown, "Crown", CrownMeshes}, {MissionItem::Trophy, "Trophy", TrophyMeshes},
        {MissionItem::Gem, "Gem", GemMeshes},       {MissionItem::Star, "Star", StarMeshes},
        {MissionItem::Heart, "Heart", HeartMeshes}, {MissionItem::SprayCan, "SprayCan", SprayCanMeshes},
        {MissionItem::Donut, "Donut", DonutMeshes}, {MissionItem::Bolt, "Bolt", BoltMeshes},
    };
    return records;
}

// Builds from scratch on every call; PickupMeshes is the shared way in. Boxed kinds are settled by
// the table first, so the switch lists just the rest, and a kind found in neither yields an empty
// PropMeshes.
PropMeshes BuildPickupMeshes(Pickup kind) {
    if (const ItemBox* box = FindItemBox(kind)) return ItemBoxMeshes(*box);
    switch (kind) {
        case Pickup::Coin:
            return CoinMeshes();
        case Pickup::Key:
            return KeyMeshes();
        case Pickup::MysteryBox:
            return MysteryBoxMeshes();
        case Pickup::BonusBox:
            return BonusBoxMeshes();
        case Pickup::Balloon:
            return BalloonMeshes();
        case Pickup::Trampoline:
            return TrampolineMeshes();
        case Pickup::BonusRoad:
            return BonusRoadMeshes();
        default:
            return {};
    }
}

// The root, its "Show" child carrying the meshes, and for airborne copies a "Halo" under it.
engine::GameObject* BuildShown(const std::string& name, const PropMeshes& meshes, engine::GameObject* parent, bool halo,
                               float size) {
    engine::GameObject* root = Node(name, parent, Vector3(0.0f));
    // The meshes hang on "Show" rather than on the root, so that child can be moved or turned
    // without moving the root or the halo.
    AttachPropMeshes(meshes, name, Node("Show", root, Vector3(0.0f)));
    if (halo) {
        // The key holds the name but not the size, so one name must always come with one size, or
        // copies would share a ring made for another.
        const engine::MeshPtr& ring = SharedLook<engine::MeshPtr>("Halo/" + name, [&] {
            MeshBuilder b;
            // The ring lies flat below the item, in proportion to it: for the key's size of 1.3 it
            // is 0.81 below the centre with a radius of 0.78.
            b.Torus({0.0f, -size * 0.62f, 0.0f}, size * 0.6f, 0.06f, kHalo, 16, 4);
            return b.Build(name + "Halo");
        });
        MeshObject("Halo", ring, root, GlowMaterial("Halo", kHalo));
    }
    return root;
}

}  // namespace

// Rows hold kind, name, grounded flag and size. Grounded kinds get no halo, and the size scales
// the halo of the others. Coin must stay first, since FindPickup falls back on the front row.
const std::vector<PickupInfo>& PickupCatalogue() {
    static const std::vector<PickupInfo> catalogue = {
        {Pickup::Coin, "Coin", false, kCoinDiameter},
        {Pickup::Key, "Key", false, 1.3f},
        {Pickup::Sneakers, "ItemSneakers", false, kItemBoxSize},
        {Pickup::Magnet, "ItemMagnet", false, kItemBoxSize},
        {Pickup::Jetpack, "ItemJetpack", false, kItemBoxSize},
        {Pickup::Multiplier, "ItemMultiplier", false, kItemBoxSize},
        {Pickup::Hoverboard, "ItemHoverboard", false, kItemBoxSize},
        {Pickup::ScoreBooster, "ItemScoreBooster", false, kItemBoxSize},
        {Pickup::HeadStart, "ItemHeadStart", false, kItemBoxSize},
        {Pickup::Hoverbike, "ItemHoverbike", false, kItemBoxSize},
        {Pickup::MysteryBox, "MysteryBox", false, 1.5f},
        {Pickup::BonusBox, "BonusBox", false, 1.7f},
        {Pickup::Balloon, "Balloon", true, 12.7f},
        {Pickup::Trampoline, "Trampoline", true, 3.9f},
        {Pickup::BonusRoad, "BonusRoad", true, 6.3f},
    };
    return catalogue;
}

// Always returns a valid reference: a kind without a row gets the first one.
const PickupInfo& FindPickup(Pickup kind) {
    for (const PickupInfo& info : PickupCatalogue())
        if (info.kind == kind) return info;
    return PickupCatalogue().front();
}

// The key comes from the catalogue name, so a new kind needs its own row; without one it would
// take the coin's name and share the coin's entry.
PropMeshes PickupMeshes(Pickup kind) {
    return SharedLook<PropMeshes>("Pickup/" + FindPickup(kind).name, [kind] { return BuildPickupMeshes(kind); });
}

engine::GameObject* BuildPickup(Pickup kind, engine::GameObject* parent, bool airborne) {
    const PickupInfo& info = FindPickup(kind);
    // A halo needs both an airborne request and a kind that does not stand on the ground, so
    // asking for an airborne trampoline still gives none.
    return BuildShown(info.name, PickupMeshes(kind), parent, airborne && !info.grounded, info.size);
}

const std::vector<MissionItemInfo>& MissionItemCatalogue() {
    // Derived from MissionRecords instead of being written out again, so the public list cannot
    // disagree with the builders. The lambda runs once, when the static is initialised.
    static const std::vector<MissionItemInfo> catalogue = [] {
        std::vector<MissionItemInfo> out;
        for (const MissionRecord& record : MissionRecords()) out.push_back({record.kind, record.name});
        return out;
    }();
    return catalogue;
}

PropMeshes MissionItemMeshes(MissionItem kind) {
    // The name is a plain C string, so the prefix has to be a std::string for + to join them.
    for (const MissionRecord& record : MissionRecords())
        if (record.kind == kind) return SharedLook<PropMeshes>(std::string("Mission/") + record.name, record.build);
    return {};
}

// Returns null for a kind that has no record, without creating any object.
engine::GameObject* BuildMissionItem(MissionItem kind, engine::GameObject* parent) {
    for (const MissionRecord& record : MissionRecords())
        if (record.kind == kind)
            return BuildShown(std::string("Mission") + record.name, MissionItemMeshes(kind), parent, false,
                              kMissionItemSize);
    return nullptr;
}

std::vector<engine::GameObject*> BuildMissionItemTemplates(engine::GameObject* parent) {
    std::vector<engine::GameObject*> templates;
    for (const MissionItemInfo& info : MissionItemCatalogue()) {
        // Not null here, because the kinds come from the same records that BuildMissionItem
        // searches.
        engine::GameObject* model = BuildMissionItem(info.kind, parent);
        // Templates are switched off so that they do not show in the scene themselves; a copy may
        // have to be switched on by whoever makes it.
        model->SetActive(false);
        templates.push_back(model);
    }
    return templates;
}

}  // namespace model
