/*
 * Builds the runner characters, the pursuer and the police car, and measures them as a player
 * would see them: size, colours, joint positions and outline. Clips are sampled straight onto a
 * figure at chosen times, and the helpers then read the bones or the transformed vertices. A
 * figure keeps the last pose sampled, so each reading belongs to the latest Sample call and a pose
 * needed later is copied first. One test instead drives the clips through the engine's own ticks.
 */
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/models/CharacterClips.h"
#include "game/content/models/Characters.h"
#include "game/content/models/Pursuer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;
using model::Bone;

class CharacterModelsTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so each one starts with its own engine.
    engine::Engine engine{engine::Engine::Options{3, true}};
};

// The order of the list matters to the mesh-sharing test, which pairs the renderers of two copies
// by index.
std::vector<engine::MeshRenderer*> Renderers(GameObject* root) {
    std::vector<engine::MeshRenderer*> out;
    root->GetComponentsInChildren(out, true);
    return out;
}

// Counts per renderer, so a mesh used by two renderers counts twice, as it is drawn twice. Each
// renderer must have a mesh.
std::size_t Triangles(GameObject* root) {
    std::size_t total = 0;
    for (auto* r : Renderers(root)) total += r->mesh->triangleCount();
    return total;
}

struct Box3 {
    // Starts inside out, so the first vertex sets both corners. lowest() is needed because min()
    // for a float is the smallest positive value, which would hide a box lying wholly below zero.
    Vector3 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
};

// Transforms each vertex instead of the corners of a mesh box, so the result stays tight when
// limbs are turned. It measures the pose held at the time of the call; with no vertices the box
// stays inside out.
Box3 WorldBounds(GameObject* root) {
    Box3 box;
    for (auto* r : Renderers(root)) {
        const glm::mat4 m = r->transform().localToWorldMatrix();
        for (const engine::Vertex& v : r->mesh->vertices) {
            const Vector3 p = Vector3(m * glm::vec4(v.position, 1.0f));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
    }
    return box;
}

using ColourKey = std::tuple<int, int, int>;
std::set<ColourKey> Colours(GameObject* root) {
    std::set<ColourKey> out;
    for (auto* r : Renderers(root))
        for (const engine::Vertex& v : r->mesh->vertices)
            out.insert({static_cast<int>(v.color.r * 255.0f + 0.5f), static_cast<int>(v.color.g * 255.0f + 0.5f),
                        static_cast<int>(v.color.b * 255.0f + 0.5f)});
    return out;
}

// The figure must hold the whole rig, since the result of Find is used directly. The tests on
// whole rigs check the bones with Find itself first.
engine::Transform& BoneOf(GameObject* figure, Bone bone) { return *figure->transform().Find(model::BonePath(bone)); }
Vector3 WorldOf(GameObject* figure, Bone bone) { return BoneOf(figure, bone).position(); }

// The angle between two rotations, in degrees.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    // The absolute value treats q and -q as the same rotation. The cap at 1 matters because
    // rounding can push the dot product just above it, and acos would then give NaN. The acos is
    // half the angle: a dot of 0.7071 gives 45 degrees, doubled to 90.
    const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

// The local pose of every bone, for comparing two sampled moments.
struct Snapshot {
    // Both lists follow the order of AllBones(), so index i means the same bone in each and in any
    // other snapshot.
    std::vector<engine::Quaternion> rotation;
    std::vector<Vector3> position;
};
// Copies the values out, so the snapshot survives the next Sample on the same figure.
Snapshot Take(GameObject* figure) {
    Snapshot s;
    for (Bone bone : model::AllBones()) {
        s.rotation.push_back(BoneOf(figure, bone).localRotation);
        s.position.push_back(BoneOf(figure, bone).localPosition);
    }
    return s;
}

// Both snapshots must come from Take, so their lengths match. Rotations may differ by less than
// half a degree and positions by less than a thousandth of a unit.
void ExpectSamePose(const Snapshot& a, const Snapshot& b, const std::string& what) {
    for (std::size_t i = 0; i < a.rotation.size(); ++i) {
        const std::string& bone = model::BoneName(model::AllBones()[i]);
        EXPECT_LT(AngleBetween(a.rotation[i], b.rotation[i]), 0.5f) << what << " " << bone;
        EXPECT_LT(glm::length(a.position[i] - b.position[i]), 1e-3f) << what << " " << bone;
    }
}

// Every bone's rotation and the Root and Hips positions are keyed, and nothing else.
void ExpectDrivesWholeRig(const engine::AnimationClip& clip, GameObject* figure) {
    // Gathers the paths that have a rotation curve; position curves do not count towards covering
    // a bone.
    std::set<std::string> rotated;
    for (const engine::TransformCurve& curve : clip.curves) {
        // An empty path would address the figure object itself instead of a bone below it.
        EXPECT_FALSE(curve.path.empty()) << clip.name << " moves the object physics owns";
        EXPECT_NE(figure->transform().Find(curve.path), nullptr) << clip.name << " addresses " << curve.path;
        EXPECT_FALSE(curve.keys.empty()) << clip.name << " " << curve.path;
        if (curve.property == engine::CurveProperty::LocalEuler) rotated.insert(curve.path);
        if (curve.property == engine::CurveProperty::LocalPosition) {
            // A position key on any other bone would shift a joint away from the skeleton and
            // change the length of a limb.
            EXPECT_TRUE(curve.path == model::BonePath(Bone::Root) || curve.path == model::BonePath(Bone::Hips))
                << clip.name << " moves " << curve.path;
        }
    }
    // A bone without a rotation curve would keep whatever the previous clip left there, so the
    // pose would depend on what was played before.
    for (Bone bone : model::AllBones())
        EXPECT_TRUE(rotated.count(model::BonePath(bone))) << clip.name << " leaves " << model::BoneName(bone) << " as it was";
}

// The clip fields the runner plays, as its controller names them.
const std::vector<std::string>& RunnerFieldNames() {
    // Built on the first call and shared afterwards. A new clip field must be added here too, as a
    // later test compares the number of names.
    static const std::vector<std::string> names = {
        "aniRunNormal", "aniRunMagnet", "aniRunSkis", "aniRunSkisMagnet", "aniRunRocket", "aniRunRocketMagnet",
        "aniRunJumper", "aniRunCable", "aniRunCableMagnet", "aniRunBonus", "aniJumpNormal", "aniJumpMagnet",
        "aniJumpSkis", "aniJumpSkisMagnet", "aniJumpPower", "aniJumpMagnetPower", "aniJumpSkisPower",
        "aniJumpSkisMagnetPower", "aniDownNormal", "aniDownMagnet", "aniDownSkis", "aniDownSkisMagnet",
        "aniLeftNormal", "aniRightNormal", "aniLeftMagnet", "aniRightMagnet", "aniLeftRocket", "aniRightRocket",
        "aniLeftRocketMagnet", "aniRightRocketMagnet", "aniLeftSkis", "aniRightSkis", "aniLeftSkisMagnet",
        "aniRightSkisMagnet", "aniLeftCable", "aniRightCable", "aniLeftCableMagnet", "aniRightCableMagnet",
        "aniLeftSkisWall", "aniRightSkisWall", "aniLeftSkisWallMagnet", "aniRightSkisWallMagnet", "aniFallNormal",
        "aniFallMagnet", "aniFallSkis", "aniFallSkisMagnet", "aniFallRocket", "aniFallJumper", "aniFallCable",
        "aniDieFront", "aniDieBack", "aniDieBackScene", "aniDieCatch", "aniMoveUp", "aniMoveDown", "aniDriver",
        "aniIdleMenu", "aniActionMenu", "aniOhNoMenu", "aniSideLeft", "aniSideRight", "aniCallSkis"};
    return names;
}

// Takes the first clip when a field has several. at() throws on an empty list, so a misspelt field
// ends the test instead of passing unnoticed.
engine::AnimationClipPtr Clip(std::string_view field) { return model::RunnerClips().Find(field).at(0); }

// ---------------------------------------------------------------- models

TEST_F(CharacterModelsTest, CatalogueHoldsTheSevenCharactersUnderTheirCodes) {
    // Compared by index, so the order of the catalogue is checked along with its contents.
    const struct {
        const char* code;
        const char* body;
        const char* name;
    } expected[] = {{"001", "N01", "Max"},     {"002", "N02", "Stella"},    {"003", "N03", "Tadita"},
                    {"004", "N04", "Akio"},    {"005", "N05", "Runubis"},   {"006", "N06", "Rock Star"},
                    {"007", "N07", "Kiki"}};
    const auto& catalogue = model::CharacterCatalogue();
    // An assert, because the loop below runs over the catalogue and would read past this table if
    // the catalogue were longer.
    ASSERT_EQ(catalogue.size(), std::size(expected));
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        EXPECT_EQ(catalogue[i].code, expected[i].code);
        EXPECT_EQ(catalogue[i].bodyCode, expected[i].body);
        EXPECT_EQ(catalogue[i].name, expected[i].name);
    }
    // An unknown code and an empty one must both give null, not a default character.
    EXPECT_EQ(model::BuildCharacter("999", nullptr), nullptr);
    EXPECT_EQ(model::FindCharacterLook(""), nullptr);
}

// Measures each character as built, before a clip has posed it. Bone positions are compared
// exactly with the shared skeleton, because clips made for that skeleton are played on each of
// these bodies.
TEST_F(CharacterModelsTest, EveryCharacterIsAWholeRigOfRunnerSizeWithinTheTriangleBudget) {
    for (const model::CharacterLook& look : model::CharacterCatalogue()) {
        SCOPED_TRACE(look.name);
        GameObject* hero = model::BuildCharacter(look.code, nullptr);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->name, "Hero" + look.code);
        for (Bone bone : model::AllBones()) {
            engine::Transform* t = hero->transform().Find(model::BonePath(bone));
            ASSERT_NE(t, nullptr) << model::BonePath(bone);
            EXPECT_EQ(t->localPosition, model::RunnerSkeleton()[bone]) << model::BoneName(bone);
        }
        const std::size_t triangles = Triangles(hero);
        EXPECT_GE(triangles, 1200u);
        EXPECT_LE(triangles, 3200u);
        const Box3 box = WorldBounds(hero);
        EXPECT_NEAR(box.min.y, 0.0f, 0.05f) << "soles on the ground";
        EXPECT_GT(box.max.y, 3.3f);
        EXPECT_LT(box.max.y, 4.1f);
        EXPECT_LT(box.max.x - box.min.x, 2.4f) << "fits its lane";
        // The face looks forward: the eyes (ink) are in front of the head's centre.
        EXPECT_GT(box.max.z, 0.3f);
    }
}

TEST_F(CharacterModelsTest, CharactersAreDressedApartAndCopiesShareTheirMeshes) {
    std::vector<std::set<ColourKey>> palettes;
    for (const model::CharacterLook& look : model::CharacterCatalogue())
        palettes.push_back(Colours(model::BuildCharacter(look.code, nullptr)));
    // Starting b at a + 1 compares each pair once and never a palette with itself: seven
    // characters give 21 pairs. One differing colour is enough to tell two apart.
    for (std::size_t a = 0; a < palettes.size(); ++a)
        for (std::size_t b = a + 1; b < palettes.size(); ++b)
            EXPECT_NE(palettes[a], palettes[b]) << model::CharacterCatalogue()[a].name << " vs "
                                                << model::CharacterCatalogue()[b].name;

    GameObject* first = model::BuildCharacter("006", nullptr);
    GameObject* second = model::BuildCharacter("006", nullptr);
    const auto one = Renderers(first), two = Renderers(second);
    ASSERT_EQ(one.size(), two.size());
    // Compares the mesh pointers, so two separate meshes with equal contents would fail.
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i]->mesh, two[i]->mesh);
}

TEST_F(CharacterModelsTest, PlantedLegReachesItsTargetWithTheFootLevel) {
    const model::Skeleton& skeleton = model::RunnerSkeleton();
    // Each case lowers the hips, puts the foot forward or back, and may lift it, so the knee has
    // to bend by different amounts.
    const struct {
        float sink, z, lift;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.3f, 0.05f, 0.0f}, {0.5f, 0.4f, 0.0f}, {0.2f, -0.35f, 0.1f}, {0.7f, 0.0f, 0.2f}};
    GameObject* hero = model::BuildCharacter("001", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sink " << c.sink << " z " << c.z << " lift " << c.lift);
        model::Pose pose = model::NeutralPose();
        // The hips are lowered before the legs are planted, so each leg has to make up for the
        // drop. The ankle height expected below does not contain the sink.
        pose.hipsOffset.y = -c.sink;
        model::PlantLeg(pose, skeleton, true, c.z, c.lift);
        model::PlantLeg(pose, skeleton, false, c.z, c.lift);
        // Both keys hold the same pose, so sampling halfway between them gives that pose whatever
        // the blending does.
        auto clip = model::MakeClip("Plant", skeleton, {{0.0f, pose}, {1.0f, pose}}, 1.0f);
        clip->Sample(hero->transform(), 0.5f);
        for (Bone foot : {Bone::FootL, Bone::FootR}) {
            const Vector3 ankle = WorldOf(hero, foot);
            // With sink 0.7 and lift 0.2 the ankle must still be 0.2 above its resting height; the
            // sink must not pull it down.
            EXPECT_NEAR(ankle.y, skeleton.ankleHeight() + c.lift, 0.01f);
            EXPECT_NEAR(ankle.z, c.z, 0.01f);
            // Turns the foot's own forward axis into world space. A zero y means the sole is
            // neither tipped up nor down.
            const Vector3 toe = BoneOf(hero, foot).rotation() * Vector3(0, 0, 1);
            EXPECT_NEAR(toe.y, 0.0f, 0.01f) << "foot level";
        }
    }
}

// ---------------------------------------------------------------- clips

TEST_F(CharacterModelsTest, EveryRunnerClipFieldHasClipsThatDriveTheWholeRig) {
    GameObject* hero = model::BuildCharacter("003", nullptr);
    // A field may hold several clips, and each of them is checked, not just the one Clip()
    // returns.
    for (const std::string& field : RunnerFieldNames()) {
        SCOPED_TRACE(field);
        const model::ClipList clips = model::RunnerClips().Find(field);
        ASSERT_FALSE(clips.empty());
        for (const auto& clip : clips) {
            ASSERT_NE(clip, nullptr);
            EXPECT_GT(clip->length, 0.0f);
            ExpectDrivesWholeRig(*clip, hero);
        }
    }
    // An unknown field gives an empty list, not an error. The equal counts then catch a field that
    // was added on one side and not on the other.
    EXPECT_TRUE(model::RunnerClips().Find("aniFlyAway").empty());
    EXPECT_EQ(model::CharacterClips::FieldNames().size(), RunnerFieldNames().size());
}

TEST_F(CharacterModelsTest, ClipsHaveDistinctNamesForThePlayer) {
    // One set serves the runner and the pursuer, so a name shared between them fails too. insert()
    // reports false for a name already present.
    std::set<std::string> names;
    for (const auto& clip : model::RunnerClips().All()) EXPECT_TRUE(names.insert(clip->name).second) << clip->name;
    for (const auto& clip : model::PursuerClipSet().All()) EXPECT_TRUE(names.insert(clip->name).second) << clip->name;
}

TEST_F(CharacterModelsTest, LoopingClipsJoinSeamlessly) {
    for (const char* field : {"aniRunNormal", "aniRunMagnet", "aniRunSkis", "aniRunSkisMagnet", "aniRunRocket",
                              "aniRunRocketMagnet", "aniRunCable", "aniRunCableMagnet", "aniDriver", "aniIdleMenu",
                              "aniActionMenu", "aniJumpPower", "aniJumpMagnetPower"})
        for (const auto& clip : model::RunnerClips().Find(field)) EXPECT_EQ(clip->wrapMode, engine::WrapMode::Loop) << field;

    GameObject* hero = model::BuildCharacter("001", nullptr);
    GameObject* guard = model::BuildPursuer(nullptr);
    // Samples just short of the end, because a looping clip sampled at exactly its length could
    // wrap to zero and compare the start with itself. The first pose is copied before the second
    // Sample overwrites it.
    auto check = [](const engine::AnimationClip& clip, GameObject* figure) {
        clip.Sample(figure->transform(), 0.0f);
        const Snapshot start = Take(figure);
        clip.Sample(figure->transform(), clip.length - 1e-4f);
        ExpectSamePose(start, Take(figure), clip.name);
    };
    for (const auto& clip : model::RunnerClips().All())
        if (clip->wrapMode == engine::WrapMode::Loop) check(*clip, hero);
    for (const auto& clip : model::PursuerClipSet().All())
        if (clip->wrapMode == engine::WrapMode::Loop) check(*clip, guard);
}

TEST_F(CharacterModelsTest, RunCycleAlternatesTheFeetAndKeepsTheStanceFootOnTheGround) {
    GameObject* hero = model::BuildCharacter("002", nullptr);
    const auto run = Clip("aniRunNormal");
    const float ankle = model::RunnerSkeleton().ankleHeight();
    // At the start of the cycle the left foot is in front and on the ground; half a cycle later
    // the same checks are made with the feet swapped.
    run->Sample(hero->transform(), 0.0f);
    EXPECT_GT(WorldOf(hero, Bone::FootL).z, WorldOf(hero, Bone::FootR).z + 0.4f);
    EXPECT_NEAR(WorldOf(hero, Bone::FootL).y - ankle, 0.0f, 0.06f);
    EXPECT_GT(WorldOf(hero, Bone::HandR).z, WorldOf(hero, Bone::HandL).z) << "arms swing against the legs";
    run->Sample(hero->transform(), run->length * 0.5f);
    EXPECT_GT(WorldOf(hero, Bone::FootR).z, WorldOf(hero, Bone::FootL).z + 0.4f);
    EXPECT_NEAR(WorldOf(hero, Bone::FootR).y - ankle, 0.0f, 0.06f);
    // The hips bob: lowest on the stride, higher when the legs pass.
    const float low = WorldOf(hero, Bone::Hips).y;
    // A quarter of the cycle falls between the two strides. The low hip height was read before
    // this call, while the stride pose still stood.
    run->Sample(hero->transform(), run->length * 0.25f);
    EXPECT_GT(WorldOf(hero, Bone::Hips).y, low + 0.05f);
}

TEST_F(CharacterModelsTest, PosturesReadAsTheirAction) {
    GameObject* hero = model::BuildCharacter("004", nullptr);
    // Read before any clip is sampled, so it is the standing height that the later limits are
    // measured against.
    const float headRest = WorldOf(hero, Bone::Head).y;
    // Leaves the hero in the sampled pose as well as returning the head's height. The time is
    // given as a fraction, so clips of different lengths can share the same checks.
    auto headAt = [&](const engine::AnimationClipPtr& clip, float fraction) {
        clip->Sample(hero->transform(), clip->length * fraction);
        return WorldOf(hero, Bone::Head).y;
    };
    // Every roll ducks well down for its middle part, under the halved collider.
    for (const char* field : {"aniDownNormal", "aniDownMagnet", "aniDownSkis", "aniDownSkisMagnet"})
        for (const auto& clip : model::RunnerClips().Find(field))
            for (float f : {0.25f, 0.4f, 0.55f}) EXPECT_LT(headAt(clip, f), 0.6f * headRest) << clip->name << " at " << f;
    // A ball roll turns the body over: at some point the head is below the hips.
    const auto roll = Clip("aniDownNormal");
    // One overturned sample is enough, so the result is gathered over the whole roll instead of
    // expecting it at a fixed time.
    bool overturned = false;
    for (float f = 0.0f; f <= 1.0f; f += 0.05f) {
        roll->Sample(hero->transform(), roll->length * f);
        overturned |= WorldOf(hero, Bone::Head).y < WorldOf(hero, Bone::Hips).y;
    }
    EXPECT_TRUE(overturned);
    // Crashes that knock the runner down end lying on the ground; being caught ends standing.
    for (const char* field : {"aniDieFront", "aniDieBack"}) EXPECT_LT(headAt(Clip(field), 1.0f), 0.9f) << field;
    // Allows the head to drop by up to 0.8 from its standing height, so a stoop passes and a fall
    // to the ground does not.
    EXPECT_GT(headAt(Clip("aniDieCatch"), 1.0f), headRest - 0.8f);
    // Hanging from the balloon: hands above the head.
    Clip("aniDriver")->Sample(hero->transform(), 0.3f);
    // The 0.3 passed to Sample above is in seconds, not a fraction of the clip as in headAt.
    EXPECT_GT(WorldOf(hero, Bone::HandL).y, WorldOf(hero, Bone::Head).y + 0.5f);
    EXPECT_GT(WorldOf(hero, Bone::HandR).y, WorldOf(hero, Bone::Head).y + 0.5f);
    // Magnet clips hold the right hand out in front.
    Clip("aniRunMagnet")->Sample(hero->transform(), 0.2f);
    EXPECT_GT(WorldOf(hero, Bone::HandR).z, 0.8f);
}

TEST_F(CharacterModelsTest, NoClipSinksTheFigureIntoTheGround) {
    GameObject* hero = model::BuildCharacter("006", nullptr);
    GameObject* guard = model::BuildPursuer(nullptr);
    auto check = [](const engine::AnimationClip& clip, GameObject* figure) {
        // A sixteenth is exact in binary, so f reaches 1 without rounding error and the last of
        // the 17 samples is the clip's end. The whole outline is measured, so a hand or knee below
        // the ground counts as well as a foot.
        for (float f = 0.0f; f <= 1.0f; f += 1.0f / 16.0f) {
            clip.Sample(figure->transform(), clip.length * f);
            EXPECT_GT(WorldBounds(figure).min.y, -0.15f) << clip.name << " at " << f;
        }
    };
    for (const auto& clip : model::RunnerClips().All()) check(*clip, hero);
    for (const auto& clip : model::PursuerClipSet().All()) check(*clip, guard);
}

TEST_F(CharacterModelsTest, BoardClipsKeepTheSolesOnTheBoard) {
    GameObject* hero = model::BuildCharacter("005", nullptr);
    // Refers to the live bone, so after each Sample it gives the root's new place without another
    // lookup.
    engine::Transform& root = BoneOf(hero, Bone::Root);
    const float ankle = model::RunnerSkeleton().ankleHeight();
    for (const char* field : {"aniRunSkis", "aniRunSkisMagnet", "aniLeftSkis", "aniRightSkis", "aniJumpSkis",
                              "aniJumpSkisPower", "aniDownSkis", "aniLeftSkisWall", "aniFallSkis"}) {
        for (const auto& clip : model::RunnerClips().Find(field)) {
            for (float f = 0.0f; f <= 1.0f; f += 0.125f) {
                clip->Sample(hero->transform(), clip->length * f);
                for (Bone foot : {Bone::FootL, Bone::FootR}) {
                    // Measured in the root's own space, so a jump or a tilt that carries the root
                    // along does not count. If the root stands 2 higher, a foot 2 higher still
                    // gives the plain ankle height.
                    const Vector3 onBoard = root.InverseTransformPoint(WorldOf(hero, foot));
                    EXPECT_NEAR(onBoard.y, ankle, 0.06f) << clip->name << " at " << f << " " << model::BoneName(foot);
                }
            }
        }
    }
}

TEST_F(CharacterModelsTest, RightHandClipsMirrorTheLeftOnes) {
    // Two copies of the same character hold the left and right poses at once; a single figure
    // would lose the first when the second is sampled.
    GameObject* left = model::BuildCharacter("007", nullptr);
    GameObject* right = model::BuildCharacter("007", nullptr);
    const struct {
        const char* left;
        const char* right;
        float lean;  // which way the head goes on the left clip: -1 to the left, +1 away, 0 upright
    } pairs[] = {{"aniLeftNormal", "aniRightNormal", -1.0f},     {"aniLeftRocket", "aniRightRocket", -1.0f},
                 {"aniLeftSkis", "aniRightSkis", -1.0f},         {"aniLeftCable", "aniRightCable", -1.0f},
                 {"aniLeftSkisWall", "aniRightSkisWall", 1.0f},  {"aniSideLeft", "aniSideRight", 0.0f}};
    for (const auto& pair : pairs) {
        const auto l = Clip(pair.left), r = Clip(pair.right);
        EXPECT_FLOAT_EQ(l->length, r->length) << pair.left;
        for (float f : {0.3f, 0.6f}) {
            l->Sample(left->transform(), l->length * f);
            r->Sample(right->transform(), r->length * f);
            for (Bone bone : model::AllBones()) {
                // Mirroring swaps the bone's side and the sign of x: a left hand at (-0.5, 2, 0.3)
                // must match a right hand at (0.5, 2, 0.3).
                const Vector3 a = WorldOf(left, bone), b = WorldOf(right, model::MirrorBone(bone));
                EXPECT_NEAR(glm::length(a - Vector3(-b.x, b.y, b.z)), 0.0f, 1e-3f) << pair.left << " " << model::BoneName(bone);
            }
        }
        // Sampled again because the loop above ended at 0.6 of the clip.
        l->Sample(left->transform(), l->length * 0.3f);
        // The factor turns both directions into one check: a head at x = -0.4 with lean -1 gives
        // 0.4, which passes. An upright pair is skipped, since its product is zero and could never
        // exceed 0.3.
        if (pair.lean != 0.0f) {
            EXPECT_GT(WorldOf(left, Bone::Head).x * pair.lean, 0.3f) << pair.left;
        }
    }
    // The glance to the left looks back over the left shoulder.
    const auto glance = Clip("aniSideLeft");
    glance->Sample(left->transform(), glance->length * 0.5f);
    // The face direction has length 1, so an x below -0.5 means the head is turned more than 30
    // degrees to the left.
    EXPECT_LT((BoneOf(left, Bone::Head).rotation() * Vector3(0, 0, 1)).x, -0.5f);
}

TEST_F(CharacterModelsTest, ClipPlayerPosesTheCharacterFromItsDefaultClip) {
    GameObject* hero = model::BuildCharacter("001", nullptr);
    engine::Animation* player = model::AddClipPlayer(hero, model::RunnerClips().All(), "IdleMenu");
    EXPECT_EQ(static_cast<std::size_t>(player->clipCount()), model::RunnerClips().All().size());
    ASSERT_NE(player->GetState("RunNormal"), nullptr);
    // The default clip is never started by hand here; one tick must be enough for it to be
    // playing.
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(player->IsPlaying("IdleMenu"));
    ASSERT_TRUE(player->PlayFromStart("DownNormal1"));
    // The pose comes from the player advancing with the engine, not from a direct Sample, so this
    // covers the path from clip to bones used in play.
    for (int i = 0; i < 20; ++i) engine.Tick(1.0f / 60.0f);  // a third of a second into the roll
    EXPECT_LT(WorldOf(hero, Bone::Head).y, 1.6f);
}

// ---------------------------------------------------------------- pursuer and police car

TEST_F(CharacterModelsTest, PursuerIsABiggerFigureWithHisSixClips) {
    GameObject* guard = model::BuildPursuer(nullptr);
    ASSERT_EQ(guard->transform().childCount(), 1);
    for (Bone bone : model::AllBones()) ASSERT_NE(guard->transform().Find(model::BonePath(bone)), nullptr);
    // Both boxes are taken before any clip is sampled, so the two figures are compared in the pose
    // they were built with.
    const Box3 guardBox = WorldBounds(guard), heroBox = WorldBounds(model::BuildCharacter("001", nullptr));
    EXPECT_NEAR(guardBox.min.y, 0.0f, 0.05f);
    EXPECT_GT(guardBox.max.y, heroBox.max.y);
    EXPECT_GT(guardBox.max.x - guardBox.min.x, heroBox.max.x - heroBox.min.x) << "stockier";
    EXPECT_LE(Triangles(guard), 3200u);

    const model::PursuerClips& clips = model::PursuerClipSet();
    for (const auto& clip : clips.All()) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length, 0.0f);
        ExpectDrivesWholeRig(*clip, guard);
    }
    EXPECT_EQ(clips.aniRun->wrapMode, engine::WrapMode::Loop);
    EXPECT_EQ(clips.aniIdleStart->wrapMode, engine::WrapMode::Loop);
    // The attack ends reaching forward with both hands.
    clips.aniAttack->Sample(guard->transform(), clips.aniAttack->length);
    // Read from the end pose of the attack, so both hands must still be stretched out when the
    // clip finishes.
    EXPECT_GT(WorldOf(guard, Bone::HandL).z, 1.0f);
    EXPECT_GT(WorldOf(guard, Bone::HandR).z, 1.0f);
}

TEST_F(CharacterModelsTest, PoliceCarStandsOnItsWheelsWithItsLightBar) {
    GameObject* car = model::BuildPoliceCar(nullptr);
    for (const char* part : {"Body", "LightRed", "LightBlue", "Headlights", "WheelFL", "WheelFR", "WheelRL", "WheelRR"})
        EXPECT_NE(car->transform().Find(part), nullptr) << part;
    const Box3 box = WorldBounds(car);
    EXPECT_NEAR(box.min.y, 0.0f, 0.02f) << "wheels on the ground";
    EXPECT_GT(box.max.z - box.min.z, box.max.x - box.min.x) << "long along z";
    EXPECT_LT(box.max.x - box.min.x, 2.0f * model::kLaneWidth);
    // The part must exist and carry a renderer on its own object, since both are used unchecked;
    // the loop above looks for the parts first.
    auto material = [&](const char* part) {
        return car->transform().Find(part)->gameObject().GetComponent<engine::MeshRenderer>()->material;
    };
    // Compares material pointers: separate materials let one light change without the other or the
    // body.
    EXPECT_NE(material("LightRed"), material("LightBlue"));
    EXPECT_NE(material("LightRed"), material("Body"));
    // Measures the light alone against the whole car. Its lowest point must be within half a unit
    // of the car's highest, so a lamp that reached far down the side would fail.
    EXPECT_GT(WorldBounds(&car->transform().Find("LightRed")->gameObject()).min.y, box.max.y - 0.5f) << "on the roof";
}

}  // namespace
