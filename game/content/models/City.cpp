/*
 * Builds the scenery around the track from code: a seeded city block for one side, a skyline
 * backdrop and a round blob shadow. For a block, CityBlockMesh seeds one Dice, lays ground and
 * street trees, lets PlanLots cut the length into plots, then passes each plot to the builder for
 * its kind. The builders append to one MeshBuilder and draw from that same Dice, so the order of
 * draws is part of the result. They measure x as distance from the track, and Facing puts it on
 * the right side. The public functions at the end wrap the meshes, requested by key through
 * SharedMesh, into objects.
 */
#include "game/content/models/City.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace model {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace {

// Layout draws of its own, so building a block never disturbs the game's random sequence.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        // Zero is a fixed point of the shifts and xors in Next(): from there every draw would be
        // 0.
        if (state_ == 0) state_ = 1;
    }
    // Both ends can come up: the remainder runs from 0 to 10000, so Range(8, 14) moves in steps of
    // 0.0006.
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 10001u) / 10000.0f; }
    // The count must be positive, since it is the divisor; results run from 0 to count - 1.
    int Below(int count) { return static_cast<int>(Next() % static_cast<std::uint32_t>(count)); }
    bool Chance(float p) { return Range(0.0f, 1.0f) < p; }
    // The array size is the divisor, so adding a colour to a palette changes what existing seeds
    // pick from it.
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) { return items[Below(static_cast<int>(N))]; }

private:
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint32_t state_;
};

constexpr Color kWalls[] = {{0.95f, 0.88f, 0.74f, 1}, {0.93f, 0.62f, 0.52f, 1}, {0.62f, 0.78f, 0.92f, 1},
                            {0.66f, 0.86f, 0.72f, 1}, {0.78f, 0.70f, 0.90f, 1}, {0.88f, 0.76f, 0.58f, 1},
                            {0.76f, 0.42f, 0.34f, 1}};
constexpr Color kAccents[] = {palette::kRed, palette::kOrange, palette::kTeal, palette::kBlue, palette::kPurple,
                              palette::kPink, palette::kGreen};
constexpr Color kLeaves[] = {palette::kGreen, palette::kGrass, {0.26f, 0.62f, 0.36f, 1}};
constexpr Color kGlass{0.32f, 0.48f, 0.66f, 1};
constexpr Color kLitWindow{0.99f, 0.90f, 0.60f, 1};
constexpr Color kPlotGround{0.62f, 0.60f, 0.58f, 1};
// Top of the building plots. Heights of lots are measured from here, not from y = 0.
constexpr float kGroundTop = -0.2f;
constexpr float kFloorHeight = 3.0f;
constexpr float kWindowPitch = 2.6f;
// Taken off each lot's width but not off the step to the next one, which leaves a one-unit alley
// between neighbours.
constexpr float kLotGap = 1.0f;

enum class LotKind { Apartment, Shop, Park };

// One building plot along the block, in the block's own terms: `front` is |x| of its face
// towards the track, z runs along the track.
struct Lot {
    LotKind kind;
    float zMin, width, front, depth, height;
    Color wall, accent;
    float zMid() const { return zMin + width * 0.5f; }
};

// Cuts the block into lots from -length/2 upwards. The loop stops once 4 units or less remain, so
// a lot is wider than 3 after its gap and the builders' side margins stay positive. With length 40
// and widths 10, 12 and 14, z goes -20, -10, 2, 16 and the last 4 units stay empty. A length of 4
// or less gives no lots.
std::vector<Lot> PlanLots(float length, Dice& dice) {
    std::vector<Lot> lots;
    for (float z = -length * 0.5f; z < length * 0.5f - 4.0f;) {
        const float width = std::min(dice.Range(8.0f, 14.0f), length * 0.5f - z);
        const float roll = dice.Range(0.0f, 1.0f);
        // Shares are 55% apartments, 30% shops and 15% parks.
        const LotKind kind = roll < 0.55f ? LotKind::Apartment : roll < 0.85f ? LotKind::Shop : LotKind::Park;
        // Apartments get 3 to 9 floors plus one unit of wall above them, so 10 to 28 high.
        // AddApartment recovers the floor count by dividing and truncating: 10 / 3 gives 3, 28 / 3
        // gives 9.
        const float height = kind == LotKind::Apartment ? kFloorHeight * static_cast<float>(3 + dice.Below(7)) + 1.0f
                                                        : dice.Range(4.5f, 6.0f);
        // A braced list evaluates its items left to right, which fixes the order of these draws.
        // Ordinary function arguments have no such guarantee, so elsewhere draws go into locals
        // first or a call holds just one.
        lots.push_back({kind, z, width - kLotGap, kFacadeX + dice.Range(0.0f, 1.5f), dice.Range(9.0f, 15.0f), height,
                        dice.Pick(kWalls), dice.Pick(kAccents)});
        z += width;
    }
    return lots;
}

// Places a block's parts on its side: x grows away from the track.
struct Facing {
    float s;
    Vector3 At(float x, float y, float z) const { return Vector3(s * x, y, z); }
    Vector3 TowardsTrack() const { return Vector3(-s, 0.0f, 0.0f); }
};

// Both slabs reach down to y = -1. The pavement's top is at -0.15, where the street trees stand,
// and the plots' top is at -0.2, which is kGroundTop, so a low kerb shows between them.
void AddBlockGround(MeshBuilder& b, const Facing& f, float length) {
    b.Box(f.At((kCityNearX + kFacadeX) * 0.5f, -0.575f, 0.0f), Vector3(kFacadeX - kCityNearX, 0.85f, length),
          palette::kConcrete);
    b.Box(f.At((kFacadeX + kCityFarX) * 0.5f, -0.6f, 0.0f), Vector3(kCityFarX - kFacadeX, 0.8f, length), kPlotGround);
}

// The trunk ends at one size above the foot. The crown starts lower, at 0.7 sizes for a pine and
// 0.8 for a round tree, so the two overlap without a gap.
void AddTree(MeshBuilder& b, const Vector3& foot, float size, const Color& leaves, bool pine) {
    b.Cylinder(foot + Vector3(0.0f, size * 0.5f, 0.0f), 0.22f * size, size, palette::kBrown, 5);
    if (pine)
        b.Cylinder(foot + Vector3(0.0f, size * 2.0f, 0.0f), size * 1.1f, size * 2.6f, leaves, 6, 0.0f);
    else
        b.Sphere(foot + Vector3(0.0f, size * 1.9f, 0.0f), size * 1.1f, leaves, 6, 4);
}

// Window panes on one wall: rows of floors, columns every kWindowPitch along `along`.
void AddWindowGrid(MeshBuilder& b, const Vector3& wallCenter, const Vector3& normal, const Vector3& along,
                   float wallWidth, int floors, Dice& dice) {
    // A wall narrower than one pitch still gets one column. A wall 11 wide gets 4, at -3.9, -1.3,
    // 1.3 and 3.9 from its middle.
    const int columns = std::max(1, static_cast<int>(wallWidth / kWindowPitch));
    const float first = -kWindowPitch * static_cast<float>(columns - 1) * 0.5f;
    // Starts at 1 because the ground floor has no windows; on the street side the door is there.
    for (int floor = 1; floor < floors; ++floor)
        for (int c = 0; c < columns; ++c) {
            // The wall centre must come in at y = 0, since the height above ground is added here.
            // Floor 1 is centred at -0.2 + 4.5 = 4.3.
            const Vector3 spot = wallCenter + along * (first + kWindowPitch * static_cast<float>(c)) +
                                 Vector3(0.0f, kGroundTop + kFloorHeight * (static_cast<float>(floor) + 0.5f), 0.0f);
            // The panes sit 0.02 in front of the wall so the two surfaces don't flicker in the
            // same plane.
            Panel(b, spot + normal * 0.02f, normal, Vector2(1.3f, 1.6f), dice.Chance(0.12f) ? kLitWindow : kGlass);
        }
}

void AddApartment(MeshBuilder& b, const Facing& f, const Lot& lot, Dice& dice) {
    const float midX = lot.front + lot.depth * 0.5f, z = lot.zMid();
    const int floors = static_cast<int>(lot.height / kFloorHeight);
    b.Box(f.At(midX, kGroundTop + lot.height * 0.5f, z), Vector3(lot.depth, lot.height, lot.width), lot.wall);
    // The roof slab is 0.4 thick and juts out 0.15 on every side; the tank or box below rests on
    // it or sinks slightly into it.
    b.Box(f.At(midX, kGroundTop + lot.height + 0.2f, z), Vector3(lot.depth + 0.3f, 0.4f, lot.width + 0.3f), lot.accent);
    if (dice.Chance(0.5f))
        b.Cylinder(f.At(midX + dice.Range(-2.0f, 2.0f), kGroundTop + lot.height + 1.4f, z), 1.0f, 2.0f,
                   palette::kBrown, 6);
    else
        b.Box(f.At(midX, kGroundTop + lot.height + 0.9f, z + lot.width * 0.2f), Vector3(2.4f, 1.4f, 2.0f), palette::kGrey);
    const Vector3 facade = f.At(lot.front, 0.0f, z);
    AddWindowGrid(b, facade, f.TowardsTrack(), Vector3(0.0f, 0.0f, 1.0f), lot.width, floors, dice);
    // The wall facing -z is the one an oncoming runner sees, so it gets windows too; the +z wall
    // stays bare. The columns are symmetric about midX, so this works for both sides of the track
    // without mirroring the direction.
    AddWindowGrid(b, f.At(midX, 0.0f, lot.zMin), Vector3(0.0f, 0.0f, -1.0f), Vector3(1.0f, 0.0f, 0.0f), lot.depth,
                  floors, dice);
    // The door is 2.4 high and centred 1.2 above the ground, so it stands on it.
    Panel(b, facade + f.TowardsTrack() * 0.02f + Vector3(0.0f, kGroundTop + 1.2f, 0.0f), f.TowardsTrack(),
          Vector2(1.6f, 2.4f), palette::kBrown);
    Panel(b, facade + f.TowardsTrack() * 0.02f + Vector3(0.0f, kGroundTop + kFloorHeight, 0.0f), f.TowardsTrack(),
          Vector2(lot.width, 0.3f), lot.accent);
}

// A billboard on posts, turned to face the oncoming runner more than the track.
void AddBillboard(MeshBuilder& b, const Facing& f, const Vector3& foot, Dice& dice) {
    const float board = 3.2f;
    // From here to Pop() coordinates are local to the foot of the billboard. The sign of the turn
    // follows the side, so boards on both sides angle towards the track.
    b.Push(foot, Vector3(0.0f, f.s * 30.0f, 0.0f));
    for (float x : {-2.0f, 2.0f}) b.Box(Vector3(x, board * 0.5f, 0.0f), Vector3(0.25f, board, 0.25f), palette::kDarkGrey);
    // The board spans 3.1 to 6.3 above the foot and overlaps the posts by 0.1. Its front is at z =
    // -0.15, and the panels below step out to -0.17 and -0.18 so each layer covers the one behind.
    b.Box(Vector3(0.0f, board + 1.5f, 0.0f), Vector3(6.4f, 3.2f, 0.3f), palette::kInk);
    const Vector3 face(0.0f, 0.0f, -1.0f);
    Panel(b, Vector3(0.0f, board + 1.5f, -0.17f), face, Vector2(6.0f, 2.8f), dice.Pick(kAccents));
    Panel(b, Vector3(-1.6f, board + 1.5f, -0.18f), face, Vector2(2.0f, 2.0f), palette::kYellow);
    for (float y : {0.5f, 0.0f, -0.5f})
        Panel(b, Vector3(1.2f, board + 1.5f + y, -0.18f), face, Vector2(2.6f, 0.25f), palette::kWhite);
    b.Pop();
}

void AddShop(MeshBuilder& b, const Facing& f, const Lot& lot, Dice& dice) {
    const float midX = lot.front + lot.depth * 0.5f, z = lot.zMid();
    b.Box(f.At(midX, kGroundTop + lot.height * 0.5f, z), Vector3(lot.depth, lot.height, lot.width), lot.wall);
    const Vector3 facade = f.At(lot.front, 0.0f, z) + f.TowardsTrack() * 0.02f;
    Panel(b, facade + Vector3(0.0f, 1.5f, 0.0f), f.TowardsTrack(), Vector2(lot.width - 2.0f, 2.2f), kGlass);
    // Building height counts from kGroundTop but this y does not, so the sign's upper edge ends
    // 0.15 below the roof.
    Panel(b, facade + Vector3(0.0f, lot.height - 0.8f, 0.0f), f.TowardsTrack(), Vector2(lot.width - 1.0f, 0.9f),
          lot.accent);
    // A striped awning sloping down towards the pavement.
    const int stripes = std::max(2, static_cast<int>(lot.width - 2.0f));
    // Stripes are stretched to fill the width exactly: a lot 10.5 wide has 8.5 to cover, giving 8
    // stripes of 1.0625.
    const float stripe = (lot.width - 2.0f) / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        const float zs = lot.zMin + 1.0f + stripe * (static_cast<float>(i) + 0.5f);
        // The tilt flips with the side so the outer edge drops towards the track on both. Half the
        // board's length, 0.85, spans about 0.8 at 20 degrees, so the upper edge just meets the
        // facade.
        b.Push(f.At(lot.front - 0.8f, 2.9f, zs), Vector3(0.0f, 0.0f, f.s * 20.0f));
        b.Box(Vector3(0.0f), Vector3(1.7f, 0.08f, stripe), i % 2 == 0 ? lot.accent : palette::kWhite);
        b.Pop();
    }
    // The billboard's foot is at roof level, on top of the shop.
    if (dice.Chance(0.4f)) AddBillboard(b, f, f.At(midX, kGroundTop + lot.height, z), dice);
}

void AddPark(MeshBuilder& b, const Facing& f, const Lot& lot, Dice& dice) {
    b.Box(f.At(lot.front + lot.depth * 0.5f, kGroundTop + 0.05f, lot.zMid()), Vector3(lot.depth, 0.1f, lot.width),
          palette::kGrass);
    const int trees = 2 + dice.Below(3);
    for (int i = 0; i < trees; ++i) {
        // Position, size and leaves are drawn into locals one by one, which keeps their order
        // fixed. The 1.5 margin keeps trunks off the lot's edges, though crowns may reach past
        // them.
        const float x = lot.front + dice.Range(1.5f, lot.depth - 1.5f);
        const float z = lot.zMin + dice.Range(1.5f, lot.width - 1.5f);
        const float size = dice.Range(1.0f, 1.6f);
        const Color& leaves = dice.Pick(kLeaves);
        AddTree(b, f.At(x, kGroundTop, z), size, leaves, dice.Chance(0.3f));
    }
    if (dice.Chance(0.6f)) AddBillboard(b, f, f.At(lot.front + lot.depth * 0.5f, kGroundTop, lot.zMid()), dice);
}

engine::MeshPtr CityBlockMesh(Side side, float length, std::uint32_t seed) {
    // The key holds everything the mesh depends on. A new parameter that shapes the block must be
    // added here, or different blocks would ask for the same key.
    const std::string key = "City/" + std::to_string(static_cast<int>(side)) + "/" + std::to_string(length) + "/" +
                            std::to_string(seed);
    return SharedMesh(key, [=] {
        Dice dice(seed);
        // The side doesn't enter the seed, so the same length and seed give the same lots mirrored
        // across the track.
        const Facing f{SideSign(side)};
        MeshBuilder b;
        AddBlockGround(b, f, length);
        // Street trees stand every 10 units, starting 5 in: length 40 puts them at -15, -5, 5 and
        // 15. Blocks whose length is a multiple of 10 therefore keep the spacing when laid end to
        // end.
        for (float z = -length * 0.5f + 5.0f; z < length * 0.5f; z += 10.0f)
            AddTree(b, f.At(kCityNearX + 1.0f, -0.15f, z), 0.9f, dice.Pick(kLeaves), false);
        for (const Lot& lot : PlanLots(length, dice)) {
            if (lot.kind == LotKind::Apartment) AddApartment(b, f, lot, dice);
            if (lot.kind == LotKind::Shop) AddShop(b, f, lot, dice);
            if (lot.kind == LotKind::Park) AddPark(b, f, lot, dice);
        }
        return b.Build("CityBlock");
    });
}

// ---- Backdrop ----

// One rank of skyline silhouettes; the farther rank is taller and paler.
struct SkylineRow {
    float z, halfSpan, minHeight, maxHeight, minWidth, maxWidth;
    Color color;
};
// The farther rank comes first, so its triangles precede the nearer rank's in the mesh, the
// back-to-front order that alpha blending wants.
const SkylineRow kSkyline[] = {
    {kBackdropDistance + 30.0f, 230.0f, 25.0f, 70.0f, 8.0f, 18.0f, {0.70f, 0.78f, 0.90f, 1}},
    {kBackdropDistance, 200.0f, 12.0f, 45.0f, 6.0f, 14.0f, {0.55f, 0.64f, 0.80f, 1}},
};
constexpr float kSkylineFoot = -20.0f;  // below the horizon, so no gap shows under it
constexpr Color kHaze{0.80f, 0.88f, 0.97f, 1};

void AddSkylineRow(MeshBuilder& b, const SkylineRow& row, Dice& dice) {
    const Vector3 face(0.0f, 0.0f, -1.0f);
    for (float x = -row.halfSpan; x < row.halfSpan;) {
        const float w = dice.Range(row.minWidth, row.maxWidth), h = dice.Range(row.minHeight, row.maxHeight);
        // Here h is the y of the roof, not the building's height: with h = 45 the panel runs from
        // -20 to 45, so it is 65 tall and centred at 12.5.
        Panel(b, Vector3(x + w * 0.5f, (kSkylineFoot + h) * 0.5f, row.z), face, Vector2(w, h - kSkylineFoot), row.color);
        // A quarter of the towers get a narrower top block, 15% a spire, and the rest stay flat.
        const float crown = dice.Range(0.0f, 1.0f);
        if (crown < 0.25f)
            Panel(b, Vector3(x + w * 0.5f, h + w * 0.15f, row.z), face, Vector2(w * 0.5f, w * 0.3f), row.color);
        else if (crown < 0.4f)  // a spire
            b.Triangle(Vector3(x + w * 0.3f, h, row.z), Vector3(x + w * 0.5f, h + w * 1.2f, row.z),
                       Vector3(x + w * 0.7f, h, row.z), row.color);
        // The step may overlap neighbours by up to 1 or leave a gap of up to 2.5. Widths are at
        // least 6, so x always advances and the loop ends; the last tower may stick out past
        // halfSpan.
        x += w + dice.Range(-1.0f, 2.5f);
    }
}

engine::MeshPtr BackdropMesh() {
    return SharedMesh("CityBackdrop", [] {
        // The seed is fixed, so the skyline is the same on every run.
        Dice dice(7);
        MeshBuilder b;
        for (const SkylineRow& row : kSkyline) AddSkylineRow(b, row, dice);
        engine::MeshPtr mesh = b.Build("CityBackdrop");
        // Feet melt into the haze of the horizon.
        ShadeVertices(*mesh, [](const engine::Vertex& v) {
            // Pure haze at y = -5 and below, the tower's own colour from y = 40 up, and an even
            // mix at 17.5. Low towers therefore look hazier than tall ones even at their roofs.
            const float t = std::clamp((v.position.y + 5.0f) / 45.0f, 0.0f, 1.0f);
            return Color::Lerp(kHaze, v.color, t);
        });
        return mesh;
    });
}

// ---- Blob shadow ----

constexpr int kShadowSegments = 16;
constexpr float kShadowCore = 0.55f;  // of the radius: fully dark inside, fading outside
constexpr float kShadowAlpha = 0.55f;

engine::MeshPtr BlobShadowMesh() {
    return SharedMesh("BlobShadow", [] {
        MeshBuilder b;
        const auto at = [](float radius, int i) {
            // For the last segment i + 1 is 16, a full turn, which brings the rim back to its
            // start and closes the disc.
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kShadowSegments;
            return Vector3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
        };
        const float core = kBlobShadowRadius * kShadowCore;
        for (int i = 0; i < kShadowSegments; ++i) {
            // Going from i + 1 back to i makes the triangle counter-clockwise seen from above, so
            // it faces up; the ring quad's corner order does the same.
            b.Triangle(Vector3(0.0f), at(core, i + 1), at(core, i), palette::kInk);
            b.QuadFace(at(core, i), at(core, i + 1), at(kBlobShadowRadius, i + 1), at(kBlobShadowRadius, i), palette::kInk);
        }
        engine::MeshPtr mesh = b.Build("BlobShadow");
        ShadeVertices(*mesh, [core](const engine::Vertex& v) {
            const float r = glm::length(Vector2(v.position.x, v.position.z));
            // Clamped to 1 throughout the core, then falling to 0 at the rim. Halfway across the
            // ring the fade is 0.5 and alpha 0.275. These colours replace the ink given to the
            // builder.
            const float fade = std::clamp((kBlobShadowRadius - r) / (kBlobShadowRadius - core), 0.0f, 1.0f);
            return Color{0.04f, 0.04f, 0.08f, kShadowAlpha * fade};
        });
        // The shadow shader rounds quads by their uv; this disc is round already and fades by its
        // own colours, so every vertex sits at the centre of that mask.
        for (engine::Vertex& v : mesh->vertices) v.uv = Vector2(0.5f);
        // The uvs were written straight into the vertex array, so the mesh has to be told that its
        // data changed.
        mesh->MarkChanged();
        return mesh;
    });
}

}  // namespace

WorldModel CityBlock(Side side, float length, std::uint32_t seed, engine::GameObject* parent) {
    WorldModel model = BeginModel("CityBlock", parent);
    AddMesh(model, "Body", CityBlockMesh(side, length, seed));
    // Set before FinishModel, because its return value is what the caller receives.
    model.length = length;
    return FinishModel(model);
}

engine::MaterialPtr CityBackdropMaterial() {
    static engine::MaterialPtr material;
    // Set up on the first call only; later calls return the same material, so changing it affects
    // every backdrop.
    if (!material) {
        material = engine::MakeMaterial("CityBackdrop", engine::ShaderKind::Unlit);
        material->blend = engine::BlendMode::Alpha;
        material->renderQueue = 3000;
        material->fog = false;   // it stands past the fog's end on purpose
        material->bend = false;  // a horizon layer like the sky, not part of the curved track
    }
    return material;
}

WorldModel CityBackdrop(engine::GameObject* parent) {
    WorldModel model = BeginModel("CityBackdrop", parent);
    AddMesh(model, "Skyline", BackdropMesh(), CityBackdropMaterial());
    return FinishModel(model);
}

engine::MaterialPtr BlobShadowMaterial() {
    static const engine::MaterialPtr material = engine::MakeMaterial("BlobShadow", engine::ShaderKind::Shadow);
    return material;
}

engine::GameObject* BlobShadow(engine::GameObject* parent) {
    engine::GameObject* shadow = MeshObject("BlobShadow", BlobShadowMesh(), parent, BlobShadowMaterial());
    // Starts hidden; whoever owns the shadow has to activate it.
    shadow->SetActive(false);
    return shadow;
}

}  // namespace model
