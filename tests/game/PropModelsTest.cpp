/*
 * Builds the game's props, from letters and boards to wearables, pick-ups and mission items, and
 * measures the meshes that come out. Helpers walk an object's renderers to collect world bounds
 * and triangle counts, rasterise a mesh onto a coarse grid and integrate its volume. The tests
 * hold those figures against the catalogues' own numbers, size limits and triangle budgets. To
 * prove that models look different, a test makes one grid for each model and counts the cells in
 * which every pair disagrees. A common fixture owns the engine and resets the shared materials
 * before and after each test.
 */
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/models/Boards.h"
#include "game/content/models/Characters.h"
#include "game/content/models/Letters.h"
#include "game/content/models/Pickups.h"
#include "game/content/models/PowerUpModels.h"
#include "game/core/ItemAddHero.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>
#include <tuple>
#include <regex>
#include <set>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Starts inside out, so the first Add() sets both corners to that point. If nothing is added, each
// side of size() stays at -2e9 while center() is the origin, so an empty box shows up in the
// extents and not in the center.
struct Box {
    Vector3 min{1e9f}, max{-1e9f};
    Vector3 size() const { return max - min; }
    Vector3 center() const { return (min + max) * 0.5f; }
    float largest() const { return std::max({size().x, size().y, size().z}); }
    void Add(const Vector3& p) { min = glm::min(min, p), max = glm::max(max, p); }
};

// Goes depth first, parent before children, and passes on the object that holds the renderer, so
// callers can use its name and transform. A renderer without a mesh is skipped but its children
// are still walked. Active state is not looked at, which lets the tests measure templates that are
// switched off.
void ForEachRenderer(GameObject& object, const std::function<void(GameObject&, const engine::Mesh&)>& visit) {
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh)
        visit(object, *renderer->mesh);
    for (engine::Transform* child : object.transform().children()) ForEachRenderer(child->gameObject(), visit);
}

// World-space bounds of everything `object` draws, or of the renderers named `only`.
Box WorldBounds(GameObject& object, const std::string& only = "") {
    Box box;
    ForEachRenderer(object, [&](GameObject& holder, const engine::Mesh& mesh) {
        // The filter looks at the object that holds the renderer, not at its parents, so a part is
        // picked by its own node name, such as "Body" or "Glow".
        if (!only.empty() && holder.name != only) return;
        // Each vertex is transformed on its own. Transforming the corners of the mesh's local
        // bounds instead would give too large a box for a rotated part.
        for (const engine::Vertex& v : mesh.vertices) box.Add(holder.transform().TransformPoint(v.position));
    });
    return box;
}

// Counts for each renderer, so a mesh drawn by two renderers counts twice.
std::size_t Triangles(GameObject& object) {
    std::size_t count = 0;
    ForEachRenderer(object, [&](GameObject&, const engine::Mesh& mesh) { count += mesh.triangleCount(); });
    return count;
}

// Which cells of a grid over [lo, hi] a mesh covers, seen along one axis (0 = x, 1 = y, 2 = z).
std::vector<bool> Footprint(const engine::Mesh& mesh, int alongAxis, Vector2 lo, Vector2 hi, int cells) {
    // Picks the two axes that remain: along x the grid holds (y, z), along y it holds (x, z),
    // along z it holds (x, y).
    const int u = alongAxis == 0 ? 1 : 0, v = alongAxis == 2 ? 1 : 2;
    std::vector<bool> grid(cells * cells, false);
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        Vector2 p[3];
        for (int k = 0; k < 3; ++k) {
            const Vector3& q = mesh.vertices[mesh.indices[3 * t + k]].position;
            p[k] = {q[u], q[v]};
        }
        // Twice the signed area of the projected triangle. The sign is kept because the numerators
        // below change sign with the winding too, so triangles facing away cover cells just like
        // those facing the viewer.
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        // A triangle seen edge-on has no area in this view and would cause a division by zero.
        if (std::abs(area) < 1e-9f) continue;
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                // Only the cell's middle is sampled, so a part thinner than a cell can slip
                // between samples. With lo -1.1, hi 1.1 and 16 cells, the cells are 0.1375 wide
                // and the first middle lies at -1.03125.
                const Vector2 c = lo + (hi - lo) * Vector2((i + 0.5f) / cells, (j + 0.5f) / cells);
                // Barycentric weights of p[0] and p[1]; the third is 1 - w0 - w1. The point is
                // inside when none of the three is negative, and points on an edge count as
                // covered.
                const float w0 = ((p[1].x - c.x) * (p[2].y - c.y) - (p[2].x - c.x) * (p[1].y - c.y)) / area;
                const float w1 = ((p[2].x - c.x) * (p[0].y - c.y) - (p[0].x - c.x) * (p[2].y - c.y)) / area;
                if (w0 >= 0 && w1 >= 0 && w0 + w1 <= 1) grid[j * cells + i] = true;
            }
    }
    return grid;
}

// Compares cell by cell over the length of `a`, so both grids must come from the same window, axis
// and cell count for the number to mean anything.
int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// Closed solids enclose a positive volume; an inside-out piece subtracts its own.
float SignedVolume(const engine::Mesh& mesh) {
    // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6. On a
    // closed mesh the parts outside the solid cancel, wherever the origin lies. The corners
    // (1,0,0), (0,1,0), (0,0,1) in that order add 1/6, and the reverse order adds -1/6.
    float volume = 0.0f;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const Vector3& a = mesh.vertices[mesh.indices[3 * t]].position;
        const Vector3& b = mesh.vertices[mesh.indices[3 * t + 1]].position;
        const Vector3& c = mesh.vertices[mesh.indices[3 * t + 2]].position;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return volume;
}

// Takes the cross product of each two successive edges, wrapping round at the end, and fails on a
// right turn. A clockwise outline therefore fails even if its shape is convex. The small negative
// tolerance lets points on a straight line pass despite rounding.
bool IsConvex(const model::Outline& outline) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()], c = outline[(i + 2) % outline.size()];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-6f) return false;
    }
    return true;
}

// The engine member is built before the constructor body runs and destroyed after the destructor
// body, so both resets happen while the engine exists.
class PropModels : public ::testing::Test {
protected:
    PropModels() { model::ResetSharedMaterials(); }
    ~PropModels() override { model::ResetSharedMaterials(); }
    engine::Engine engine;
};

}  // namespace

// ---- letters ---------------------------------------------------------------------------

TEST_F(PropModels, EveryGlyphPieceIsConvexCounterClockwiseAndInsideItsBox) {
    for (const model::Glyph& glyph : model::Glyphs()) {
        // Without this, a glyph that has no pieces would pass the loop below unchecked.
        ASSERT_FALSE(glyph.pieces.empty()) << glyph.symbol;
        for (const model::Outline& piece : glyph.pieces) {
            // Positive area demands counter-clockwise order and rules out slivers. IsConvex()
            // relies on the same order.
            EXPECT_GT(model::SignedArea(piece), 1e-4f) << glyph.symbol;
            EXPECT_TRUE(IsConvex(piece)) << glyph.symbol;
            for (const Vector2& p : piece) {
                // Glyphs are drawn in units of their height: y runs from 0 to 1 and x from 0 to
                // the glyph's own width, with 0.05 of overshoot allowed on every side.
                EXPECT_GE(p.x, -0.05f) << glyph.symbol;
                EXPECT_LE(p.x, glyph.width + 0.05f) << glyph.symbol;
                EXPECT_GE(p.y, -0.05f) << glyph.symbol;
                EXPECT_LE(p.y, 1.05f) << glyph.symbol;
            }
        }
    }
    // Lookup ignores case, and an unknown symbol gives null from both the lookup and the builder.
    EXPECT_EQ(model::FindGlyph('q'), model::FindGlyph('Q'));
    EXPECT_EQ(model::FindGlyph('#'), nullptr);
    EXPECT_EQ(model::BuildLetter('#', nullptr), nullptr);
}

TEST_F(PropModels, LettersAreSolidReadableAndTellApart) {
    std::vector<std::vector<bool>> prints;
    for (char c = 'A'; c <= 'Z'; ++c) {
        const model::PropMeshes meshes = model::LetterMeshes(c);
        ASSERT_TRUE(meshes.body && meshes.glow) << c;
        const engine::Mesh& face = *meshes.glow;
        EXPECT_LE(face.triangleCount() + meshes.body->triangleCount(), 700u) << c;
        // The `glow` mesh is the letter's face, so the size and centering checks are made on it;
        // only the triangle budget also counts the body.
        EXPECT_NEAR(face.bounds().size().y, model::kLetterHeight, 0.1f) << c;
        EXPECT_NEAR(face.bounds().center().y, 0.0f, 0.1f) << c;  // spins about its middle
        EXPECT_NEAR(face.bounds().center().x, 0.0f, 0.12f) << c;
        // The face is the glyph's pieces extruded: any piece turned inside out would show here.
        float area = 0.0f;
        for (const model::Outline& piece : model::FindGlyph(c)->pieces) area += model::SignedArea(piece);
        const float h = model::kLetterHeight;
        // Glyph units are scaled by h in both directions, so area grows by h * h: with h = 2, an
        // area of 0.5 becomes 2 before the depth is multiplied in. Both sides add up piece by
        // piece, so pieces that overlap do not upset the match.
        EXPECT_NEAR(SignedVolume(face), area * h * h * model::kLetterDepth, 1e-3f) << c;
        // All letters use the same window and cell count, as Differing() needs. At 0.1375 a cell,
        // the six cells asked for below come to about 0.11 square units.
        prints.push_back(Footprint(face, 2, {-1.1f, -1.1f}, {1.1f, 1.1f}, 16));
    }
    // Read head-on on a coarse grid, every pair still differs in a handful of cells.
    for (int a = 0; a < 26; ++a)
        for (int b = a + 1; b < 26; ++b)
            EXPECT_GE(Differing(prints[a], prints[b]), 6) << char('A' + a) << " vs " << char('A' + b);
}

TEST_F(PropModels, ChallengeLetterTemplatesCoverTheAlphabet) {
    GameObject* holder = model::Node("Letters", nullptr, Vector3(0.0f));
    const std::vector<ListChallengeClass> list = model::BuildChallengeLetters(holder);
    // Stops here on a wrong count, since the loop indexes 26 entries.
    ASSERT_EQ(list.size(), 26u);
    for (int i = 0; i < 26; ++i) {
        // The list is in alphabetical order: entry 0 has value "A" and a model named "LetterA",
        // entry 25 has "Z" and "LetterZ".
        EXPECT_EQ(list[i].value, std::string(1, char('A' + i)));
        ASSERT_TRUE(list[i].model);
        EXPECT_FALSE(list[i].model->activeSelf());  // templates wait to be copied onto items
        EXPECT_EQ(list[i].model->name, std::string("Letter") + char('A' + i));
        EXPECT_NE(list[i].model->transform().Find("Glow"), nullptr);
    }
}

// ---- boards ----------------------------------------------------------------------------

TEST_F(PropModels, BoardCatalogueMatchesTheBoardDescriptions) {
    // The description texts must be loaded before heroInfoHoverboard is read.
    AllLanguages::EnsureLoaded();
    const auto& boards = model::BoardCatalogue();
    ASSERT_EQ(boards.size(), 10u);
    // Equal sizes, together with the noteIndex check below, keep every subscript into the
    // descriptions in range.
    ASSERT_EQ(AllLanguages::heroInfoHoverboard.size(), boards.size());
    const std::regex length("Length: (\\d+) cm"), width("Width: (\\d+) cm");
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const model::BoardInfo& b = boards[i];
        // Codes are three digits and count from one: index 0 gives "001" and index 9 gives "010".
        EXPECT_EQ(b.code, (i < 9 ? "00" : "0") + std::to_string(i + 1));
        EXPECT_EQ(b.noteIndex, static_cast<int>(i));
        const std::string& text = AllLanguages::heroInfoHoverboard[b.noteIndex][0];
        // rfind() with start position 0 can only match at the beginning, so this asks whether the
        // text starts with the board's name.
        EXPECT_EQ(text.rfind(b.name, 0), 0u) << text;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, length)) << text;
        // m[1] holds the digits alone, so "Length: 120 cm" is compared as 120. The catalogue and
        // the text shown to the player must be changed together.
        EXPECT_FLOAT_EQ(b.lengthCm, std::stof(m[1]));
        ASSERT_TRUE(std::regex_search(text, m, width)) << text;
        EXPECT_FLOAT_EQ(b.widthCm, std::stof(m[1]));
        // Comparing addresses shows that the lookup returns the catalogue's own entry.
        EXPECT_EQ(model::FindBoard(b.code), &b);
    }
    EXPECT_EQ(boards.front().cost, 0.0f);  // the board everyone starts with
    // "011" is one past the last code; both the lookup and the builder answer it with null.
    EXPECT_EQ(model::FindBoard("011"), nullptr);
    EXPECT_EQ(model::BuildBoard("011", nullptr), nullptr);
}

TEST_F(PropModels, BoardsKeepTheirProportionsAndHoverOnAGlow) {
    for (const model::BoardInfo& b : model::BoardCatalogue()) {
        SCOPED_TRACE(b.name);
        const model::PropMeshes meshes = model::BoardMeshes(b.code);
        ASSERT_TRUE(meshes.body && meshes.glow);
        const engine::Bounds& body = meshes.body->bounds();
        // A fixed range for the modelled length, which catches a wrong scale that the relative
        // checks below would follow without complaint.
        EXPECT_GT(b.length(), 2.4f);
        EXPECT_LT(b.length(), 3.6f);
        // For a length of 3.0 the body must measure between 2.94 and 3.45 along z.
        EXPECT_GE(body.size().z, b.length() * 0.98f);  // nose to tail, with what sticks out
        EXPECT_LE(body.size().z, b.length() * 1.15f);
        EXPECT_GE(body.size().x, b.width() * 0.98f);  // wings and flippers may reach wider
        // The fixed 3.2 is the limit for any board up to 2.56 wide, which leaves narrow boards
        // room for wings; beyond that the 1.25 factor takes over.
        EXPECT_LE(body.size().x, std::max(b.width() * 1.25f, 3.2f));
        EXPECT_NEAR(body.center().x, 0.0f, 0.02f);  // symmetric about the rider
        // Nothing of the deck rises far above the soles except ears, fins and wings.
        EXPECT_LE(body.max.y, 1.0f);
        // The glow floats under the deck.
        EXPECT_LT(meshes.glow->bounds().min.y, -b.thickness - 0.1f);
        // Body and glow share one budget. The lower limit catches a board that has lost most of
        // its parts.
        const std::size_t triangles = meshes.body->triangleCount() + meshes.glow->triangleCount();
        EXPECT_GT(triangles, 150u);
        EXPECT_LE(triangles, 2000u);
    }
}

TEST_F(PropModels, BoardsHaveTheirOwnSilhouettesAndColours) {
    std::vector<std::vector<bool>> tops;
    std::set<std::tuple<float, float, float>> decks;
    for (const model::BoardInfo& b : model::BoardCatalogue()) {
        // Seen from above, on cells 0.09 wide. The 30 cells asked for below make about 0.24 square
        // units of different outline.
        tops.push_back(Footprint(*model::BoardMeshes(b.code).body, 1, {-1.8f, -1.8f}, {1.8f, 1.8f}, 40));
        // The set drops exact duplicates, so two boards with the same deck colour leave it smaller
        // than `tops`.
        decks.insert({b.deck.r, b.deck.g, b.deck.b});
    }
    EXPECT_EQ(decks.size(), tops.size());
    for (std::size_t a = 0; a < tops.size(); ++a)
        for (std::size_t b = a + 1; b < tops.size(); ++b)
            EXPECT_GE(Differing(tops[a], tops[b]), 30)
                << model::BoardCatalogue()[a].name << " vs " << model::BoardCatalogue()[b].name;
}

TEST_F(PropModels, BuiltBoardCarriesEdgesGlowAndAttachment) {
    GameObject* board = model::BuildBoard("007", nullptr);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->name, "Board007");
    // The edge strips must sit at half the width the catalogue gives, left on negative x and right
    // on positive x.
    const float edge = model::FindBoard("007")->width() * 0.5f;
    EXPECT_FLOAT_EQ(board->transform().Find("EdgeL")->localPosition.x, -edge);
    EXPECT_FLOAT_EQ(board->transform().Find("EdgeR")->localPosition.x, edge);
    auto* glow = board->transform().Find("Glow")->gameObject().GetComponent<engine::MeshRenderer>();
    // The sum accepts any hue, as long as the material gives off light of its own.
    EXPECT_GT(glow->material->emission.r + glow->material->emission.g + glow->material->emission.b, 0.5f);
    auto* setup = board->GetComponent<ItemAddHero>();
    ASSERT_NE(setup, nullptr);
    // The attachment carries one record for each body code, so any body can wear the board.
    EXPECT_EQ(setup->setupItem.size(), model::BodyCodes().size());
}

// ---- power-ups on the runner -----------------------------------------------------------

TEST_F(PropModels, EveryWearableHasOneRecordPerBodyOnABoneOfTheRig) {
    const std::vector<std::string> bodies = model::BodyCodes();
    // The exact list pins the order as well, because the records below are matched to the bodies
    // by index.
    ASSERT_EQ(bodies, (std::vector<std::string>{"N01", "N02", "N03", "N04", "N05", "N06", "N07"}));
    GameObject* rig = model::BuildCharacter("001", nullptr);
    for (model::Wearable w : model::Wearables()) {
        SCOPED_TRACE(model::WearableName(w));
        const std::vector<SetupItemBody> records = model::AttachmentRecords(w);
        ASSERT_EQ(records.size(), bodies.size());
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_EQ(records[i].codeBody, bodies[i]);
            // A bone name that is missing from the rig would leave the model with nothing to hang
            // on. The rig of character "001" stands in for all bodies here.
            EXPECT_NE(Modules::GetChildGameObject(rig, records[i].nameBoneAdd), nullptr) << records[i].nameBoneAdd;
        }
        GameObject* item = model::BuildPowerUp(w, nullptr);
        EXPECT_EQ(item->name, model::WearableName(w));
        ASSERT_NE(item->GetComponent<ItemAddHero>(), nullptr);
        EXPECT_EQ(item->GetComponent<ItemAddHero>()->setupItem.size(), bodies.size());
        EXPECT_GT(Triangles(*item), 100u);
        EXPECT_LE(Triangles(*item), 1500u);
    }
}

// Worn by every character through the game's own attachment, each model lands where it
// belongs on that body.
TEST_F(PropModels, WornModelsSitWhereTheyBelongOnEveryCharacter) {
    GameObject* templates = model::Node("Templates", nullptr, Vector3(0.0f));
    std::vector<GameObject*> items;
    // Items are built in the order of Wearables(); wornBy() below depends on `worn` keeping that
    // order.
    for (model::Wearable w : model::Wearables()) items.push_back(model::BuildPowerUp(w, templates));
    for (const model::CharacterLook& look : model::CharacterCatalogue()) {
        SCOPED_TRACE(look.name);
        GameObject* hero = model::BuildCharacter(look.code, nullptr);
        std::vector<GameObject*> worn;
        for (std::size_t i = 0; i < items.size(); ++i) {
            worn.push_back(Modules::SetModelUseItem(hero, look.bodyCode, items[i],
                                                    model::WearableName(model::Wearables()[i]), true));
            ASSERT_NE(worn.back(), nullptr);
        }
        auto bone = [&](model::Bone b) { return Modules::GetChildGameObject(hero, model::BoneName(b)); };
        // Turns a wearable into its index in Wearables() and uses that index in `worn`. The
        // subtraction needs Wearables() to refer to the same container at each call.
        auto wornBy = [&](model::Wearable w, const std::string& only = "") {
            const auto at = std::find(model::Wearables().begin(), model::Wearables().end(), w);
            return WorldBounds(*worn[at - model::Wearables().begin()], only);
        };
        // Sneakers: soles on the ground, each round its own foot.
        for (auto [w, foot] : {std::pair{model::Wearable::ShoeLeft, model::Bone::FootL},
                               std::pair{model::Wearable::ShoeRight, model::Bone::FootR}}) {
            const Box shoe = wornBy(w);
            // The name filter measures the foot's own mesh and leaves out anything else below that
            // bone, such as the sneaker itself.
            const Box bare = WorldBounds(*bone(foot), model::BoneName(foot) + "Mesh");
            EXPECT_NEAR(shoe.min.y, 0.0f, 0.03f);
            EXPECT_LT(shoe.min.x, bare.min.x);
            EXPECT_GT(shoe.max.x, bare.max.x);
            EXPECT_GT(shoe.max.z, bare.max.z);  // the toe covers the toes
            EXPECT_LT(shoe.min.z, bare.min.z);
        }
        // Jetpack: against the back, clear of what is worn there (hood, headdress, guitar),
        // level with the chest, its flames below.
        const Box chest = WorldBounds(*bone(model::Bone::Chest), "ChestMesh");
        const Box pack = wornBy(model::Wearable::Rocket, "Body");
        // The runner faces +z, so the back is the chest's smallest z. With that at -0.20, the
        // front of the pack must lie between -0.28 and -0.195: touching or nearly so, but not sunk
        // in.
        EXPECT_LE(pack.max.z, chest.min.z + 0.005f);
        EXPECT_GT(pack.max.z, chest.min.z - 0.08f);
        EXPECT_GT(pack.max.y, chest.center().y);
        EXPECT_LT(wornBy(model::Wearable::Rocket, "Glow").min.y, chest.min.y);
        // Magnet: in the right hand.
        const Vector3 hand = bone(model::Bone::HandR)->transform().position();
        EXPECT_LT(glm::length(wornBy(model::Wearable::Magnet).center() - hand), 0.6f);
        // Board and hoverbike: under the soles, the bike's handlebar at the hands.
        const Box board = wornBy(model::Wearable::Skis);
        EXPECT_NEAR(board.center().x, 0.0f, 0.05f);
        // The soles stand at y = 0, so whatever is ridden must reach below zero.
        EXPECT_LT(board.min.y, -0.1f);
        const Box bike = wornBy(model::Wearable::Cable, "Body");
        EXPECT_NEAR(bike.max.y, hand.y, 0.25f);
        EXPECT_LT(bike.min.y, -0.5f);
    }
}

// ---- pick-ups --------------------------------------------------------------------------

TEST_F(PropModels, EveryPickupBuildsWithinItsSizeAndBudget) {
    std::set<std::string> names;
    for (const model::PickupInfo& info : model::PickupCatalogue()) {
        SCOPED_TRACE(info.name);
        // insert() reports false for a name already in the set, so each pick-up needs a name of
        // its own.
        EXPECT_TRUE(names.insert(info.name).second);
        EXPECT_EQ(&model::FindPickup(info.kind), &info);
        GameObject* item = model::BuildPickup(info.kind, nullptr);
        EXPECT_EQ(item->name, info.name);
        // Must hold before GetChild(0) is called.
        ASSERT_GT(item->transform().childCount(), 0);
        EXPECT_EQ(item->transform().GetChild(0)->gameObject().name, "Show");  // revealed and spun as one
        const std::size_t triangles = Triangles(*item);
        EXPECT_GT(triangles, 20u);
        // Items that stand on the track get a larger budget than floating ones.
        EXPECT_LE(triangles, info.grounded ? 2500u : 1500u);
        const Box box = WorldBounds(*item);
        // The longest side counts, whichever axis it lies on: a size of 1.5 allows 1.32 to 1.68.
        EXPECT_NEAR(box.largest(), info.size, info.size * 0.12f);
        EXPECT_NEAR(box.center().x, 0.0f, 0.1f * info.size);
        if (info.grounded) {
            EXPECT_NEAR(box.min.y, 0.0f, 0.1f);  // stands on the track
        } else {
            EXPECT_NEAR(box.center().y, 0.0f, 0.1f * info.size);  // floats about its origin
            EXPECT_NEAR(box.center().z, 0.0f, 0.1f * info.size);
        }
    }
}

TEST_F(PropModels, CoinIsAThinGoldDiscFacingTheRunner) {
    const model::PropMeshes coin = model::PickupMeshes(model::Pickup::Coin);
    const engine::Bounds& b = coin.body->bounds();
    // Equal width and height with little depth means that the disc lies in the xy plane, its flat
    // side along the track.
    EXPECT_NEAR(b.size().x, model::kCoinDiameter, 0.03f);
    EXPECT_NEAR(b.size().y, model::kCoinDiameter, 0.03f);
    EXPECT_LT(b.size().z, 0.3f);
    EXPECT_LE(coin.body->triangleCount(), 300u);  // there are many of them
    // The colour comes from the vertices, so each one is checked; an average would hide a stray
    // patch.
    for (const engine::Vertex& v : coin.body->vertices) {
        EXPECT_GT(v.color.r, 0.85f);  // gold everywhere: red high, blue low
        EXPECT_LT(v.color.b, 0.5f);
    }
}

TEST_F(PropModels, ItemBoxesShowDifferentContents) {
    const model::Pickup boxes[] = {model::Pickup::Sneakers,   model::Pickup::Magnet,     model::Pickup::Jetpack,
                                   model::Pickup::Multiplier, model::Pickup::Hoverboard, model::Pickup::ScoreBooster,
                                   model::Pickup::Hoverbike};
    std::vector<std::vector<bool>> fronts;
    for (model::Pickup kind : boxes) {
        const model::PropMeshes meshes = model::PickupMeshes(kind);
        // Footprint() takes a single mesh, and the picture on a box may lie in either part, so
        // both are merged first. The built mesh is needed only until the grid has been returned.
        engine::MeshBuilder all;
        all.Append(*meshes.body);
        all.Append(*meshes.glow);
        fronts.push_back(Footprint(*all.Build("box"), 2, {-0.75f, -0.75f}, {0.75f, 0.75f}, 24));
    }
    for (std::size_t a = 0; a < fronts.size(); ++a)
        for (std::size_t b = a + 1; b < fronts.size(); ++b)
            EXPECT_GE(Differing(fronts[a], fronts[b]), 10)
                << FindPickup(boxes[a]).name << " vs " << FindPickup(boxes[b]).name;
}

TEST_F(PropModels, OnlyFloatingPickupsGetAHaloInTheAir) {
    for (const model::PickupInfo& info : model::PickupCatalogue()) {
        GameObject* ground = model::BuildPickup(info.kind, nullptr, false);
        GameObject* air = model::BuildPickup(info.kind, nullptr, true);
        EXPECT_EQ(ground->transform().Find("Halo"), nullptr) << info.name;
        // Compares two truth values: a floating item must have a halo when built for the air, and
        // a grounded one must have none even then.
        EXPECT_EQ(air->transform().Find("Halo") != nullptr, !info.grounded) << info.name;
    }
}

TEST_F(PropModels, MissionItemsBuildAsDistinctTemplates) {
    GameObject* holder = model::Node("Missions", nullptr, Vector3(0.0f));
    const std::vector<GameObject*> templates = model::BuildMissionItemTemplates(holder);
    // Equal counts let the loop pair each template with the catalogue entry at the same index.
    ASSERT_EQ(templates.size(), model::MissionItemCatalogue().size());
    ASSERT_GE(templates.size(), 6u);
    std::vector<std::vector<bool>> fronts;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        GameObject& item = *templates[i];
        SCOPED_TRACE(item.name);
        EXPECT_FALSE(item.activeSelf());
        EXPECT_EQ(item.name, "Mission" + model::MissionItemCatalogue()[i].name);
        EXPECT_LE(Triangles(item), 1200u);
        const Box box = WorldBounds(item);
        EXPECT_GT(box.largest(), model::kMissionItemSize * 0.8f);
        EXPECT_LT(box.largest(), model::kMissionItemSize * 1.15f);
        // The length of the center covers all three axes at once, so the item stays close to its
        // origin however it is turned.
        EXPECT_LT(glm::length(box.center()), 0.2f);
        engine::MeshBuilder all;
        // Only vertex positions are handed on, not the holders' transforms, so the grids compare
        // the meshes in their local space.
        ForEachRenderer(item, [&](GameObject&, const engine::Mesh& mesh) { all.Append(mesh); });
        fronts.push_back(Footprint(*all.Build("front"), 2, {-0.8f, -0.8f}, {0.8f, 0.8f}, 20));
    }
    for (std::size_t a = 0; a < fronts.size(); ++a)
        for (std::size_t b = a + 1; b < fronts.size(); ++b)
            EXPECT_GE(Differing(fronts[a], fronts[b]), 10) << a << " vs " << b;
}
