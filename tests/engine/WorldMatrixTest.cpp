// Kept world values of transforms against values worked out afresh from the local fields,
// after every kind of change, with everything read (and so kept) just before the change.
#include "engine/core/Engine.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Multiplies right to left: a point is scaled first, then turned, then moved. With scale 2, no
// rotation and position (3, 1, -2), the point (1, 0, 0) becomes (2, 0, 0) and ends at (5, 1, -2).
// It reads just the three local fields, so a stale kept value cannot leak into the expected
// result.
glm::mat4 FreshLocal(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
           glm::scale(glm::mat4(1.0f), t.localScale);
}

glm::mat4 FreshWorld(const Transform& t) {
    glm::mat4 m = FreshLocal(t);
    // Each ancestor goes on the left, because its transform applies after the child's. For L the
    // product grows from L to M * L to R * M * L; multiplying on the right would place the child
    // in the wrong space.
    for (const Transform* p = t.parent(); p; p = p->parent()) m = FreshLocal(*p) * m;
    return m;
}

// Worked out from the local quaternions, not taken from the world matrix: M is scaled unevenly and
// L is turned beneath it, so L's matrix is sheared and its columns no longer give a pure rotation.
Quaternion FreshRotation(const Transform& t) {
    Quaternion q = t.localRotation;
    for (const Transform* p = t.parent(); p; p = p->parent()) q = p->localRotation * q;
    return q;
}

// Multiplies the scales axis by axis and ignores the rotations between levels. For L at the start
// that is 2 * 1 * 1.5 = 3 on x and z, and 2 * 0.5 * 1.5 = 1.5 on y.
Vector3 FreshScale(const Transform& t) {
    Vector3 s = t.localScale;
    for (const Transform* p = t.parent(); p; p = p->parent()) s *= p->localScale;
    return s;
}

// glm indexes the column first, so a failure reported at [3][r] is in the translation. The
// tolerance is absolute, not relative to the size of the element.
void ExpectNear(const glm::mat4& actual, const glm::mat4& expected, const std::string& what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-3f) << what << " [" << c << "][" << r << "]";
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " [" << i << "]";
}

// Everything a caller may read; reading it also fills whatever the transform keeps.
void ReadAll(const Transform& t) {
    (void)t.localToWorldMatrix();
    (void)t.worldToLocalMatrix();
    (void)t.position();
    (void)t.rotation();
    (void)t.lossyScale();
}

// Compares what the transform hands out with values rebuilt from the local fields. The object's
// name goes into each message, since one loop checks several objects.
void ExpectFresh(const Transform& t, const std::string& where) {
    const std::string what = where + ", " + t.gameObject().name;
    const glm::mat4 world = FreshWorld(t);
    ExpectNear(t.localToWorldMatrix(), world, what + " localToWorld");
    ExpectNear(t.worldToLocalMatrix(), glm::inverse(world), what + " worldToLocal");
    ExpectNear(t.position(), Vector3(world[3]), what + " position");
    const Quaternion rotation = FreshRotation(t);
    // Turned axes are compared instead of quaternion parts: q and -q are the same rotation, so
    // comparing the parts could fail on a correct result.
    ExpectNear(t.forward(), rotation * Vector3(0, 0, 1), what + " forward");
    ExpectNear(t.up(), rotation * Vector3(0, 1, 0), what + " up");
    ExpectNear(t.lossyScale(), FreshScale(t), what + " lossyScale");
    // The three coordinates differ in size and sign, so swapped axes or a lost sign show up. It is
    // extended with w = 1 below, which makes the translation count.
    const Vector3 p(1.0f, -2.0f, 3.0f);
    ExpectNear(t.TransformPoint(p), Vector3(world * glm::vec4(p, 1.0f)), what + " TransformPoint");
    ExpectNear(t.InverseTransformPoint(p), Vector3(glm::inverse(world) * glm::vec4(p, 1.0f)),
               what + " InverseTransformPoint");
}

// Root R holds M, which holds L; O is another root.
struct Rig {
    // Parents are made before their children, because Make looks the parent up by name. Turned
    // levels and an uneven scale on M make the order of multiplication matter.
    explicit Rig(engine::Engine& e) : engine(e) {
        Place(Make("R"), {3, 1, -2}, {10, 40, 0}, Vector3(2.0f));
        Place(Make("M", "R"), {0, 2, 5}, {0, -30, 20}, {1, 0.5f, 1});
        Place(Make("L", "M"), {1, 0, 1}, {45, 0, 0}, Vector3(1.5f));
        Place(Make("O"), {-4, 0, 8}, {0, 90, 0}, {1, 1, 3});
    }
    // An empty parent name makes a root. A name not made yet throws from at(), and a name used
    // twice replaces the earlier entry in the map.
    GameObject* Make(const std::string& name, const std::string& parent = "") {
        GameObject* o = engine.CreateGameObject(name, parent.empty() ? nullptr : object.at(parent));
        object[name] = o;
        return o;
    }
    // Writes the fields directly, one after another, so the transform has to notice plain
    // assignments as well as calls to its setters.
    static void Place(GameObject* o, const Vector3& p, const Vector3& euler, const Vector3& s) {
        o->transform().localPosition = p;
        o->transform().localRotation = engine::Euler(euler);
        o->transform().localScale = s;
    }
    Transform& operator[](const std::string& name) { return object.at(name)->transform(); }

    // Held by reference, so the engine must outlive the rig; the tests declare it first for that
    // reason.
    engine::Engine& engine;
    // Sorted by name, so loops visit L, M, O, R: a child is read before its parent. Objects that a
    // change adds here are checked along with the rest.
    std::map<std::string, GameObject*> object;
};

// The name becomes part of the GoogleTest name, so it must be unique within the list and hold no
// spaces or punctuation.
struct MatrixCase {
    const char* name;
    std::function<void(Rig&)> change;
};

std::vector<MatrixCase> Cases() {
    return {
        {"RootPositionWritten", [](Rig& r) { r["R"].localPosition = Vector3(-7, 2, 9); }},
        {"OneCoordinateOfTheMiddleWritten", [](Rig& r) { r["M"].localPosition.y = 6.0f; }},
        {"CoordinateWrittenByIndex", [](Rig& r) { r["R"].localPosition[2] += 3.0f; }},
        {"RootRotationWritten", [](Rig& r) { r["R"].localRotation = engine::Euler(0, -70, 15); }},
        {"QuaternionPartWritten", [](Rig& r) { r["M"].localRotation.w = -r["M"].localRotation.w; }},
        {"MiddleScaleMultiplied", [](Rig& r) { r["M"].localScale *= 2.0f; }},
        {"OneScaleAxisWritten", [](Rig& r) { r["R"].localScale.x = 0.25f; }},
        {"LeafOnlyRotated", [](Rig& r) { r["L"].localRotation = engine::Euler(0, 0, 80); }},
        {"LocalEulerSet", [](Rig& r) { r["M"].SetLocalEulerAngles({5, 6, 7}); }},
        {"ReparentedKeepingTheWorldPose", [](Rig& r) { r["L"].SetParent(&r["O"], true); }},
        {"ReparentedKeepingTheLocalValues", [](Rig& r) { r["L"].SetParent(&r["O"], false); }},
        {"MiddleMadeARoot", [](Rig& r) { r["M"].SetParent(nullptr, true); }},
        {"MiddleMadeARootKeepingItsLocalValues", [](Rig& r) { r["M"].SetParent(nullptr, false); }},
        {"RootPutUnderAnotherRoot", [](Rig& r) { r["R"].SetParent(&r["O"], false); }},
        {"OldParentMovesAfterAReparent",
         [](Rig& r) {
             // The read after reparenting fills L's kept values under O. Moving M afterwards must
             // leave L where it is, which fails if L still follows its former parent.
             r["L"].SetParent(&r["O"], true);
             ReadAll(r["L"]);
             r["M"].localPosition += Vector3(10, 0, 0);
         }},
        {"NewParentMovesAfterAReparent",
         [](Rig& r) {
             // The reverse of the case above: L has been read under O, so turning O must make
             // those fresh values stale again.
             r["L"].SetParent(&r["O"], true);
             ReadAll(r["L"]);
             r["O"].localRotation = engine::Euler(30, 0, 0);
         }},
        {"WorldPositionOfTheLeafSet", [](Rig& r) { r["L"].SetPosition({1, 2, 3}); }},
        {"WorldRotationOfTheMiddleSet", [](Rig& r) { r["M"].SetRotation(engine::Euler(0, 10, 0)); }},
        {"MiddleRotatedInWorldSpace", [](Rig& r) { r["M"].Rotate({0, 25, 0}, engine::Space::World); }},
        {"MiddleTranslatedInItsOwnSpace", [](Rig& r) { r["M"].Translate({0, 0, 2}); }},
        {"LeafLooksAtAPoint", [](Rig& r) { r["L"].LookAt({20, 0, 20}); }},
        {"CopyOfTheMiddleUnderTheOtherRoot",
         [](Rig& r) {
             // The copies are stored under names of their own so the later loops check them too.
             // GetChild(0) finds the copied L because M has that one child.
             GameObject* copy = r.engine.Instantiate(*r.object["M"], r.object["O"]);
             r.object["M copy"] = copy;
             r.object["L copy"] = &copy->transform().GetChild(0)->gameObject();
         }},
        {"CopyOfTheLeafPlaced",
         [](Rig& r) {
             r.object["L copy"] = r.engine.Instantiate(*r.object["L"], {5, 5, 5}, engine::Euler(0, 45, 0));
         }},
        {"SameValuesWrittenAgain",
         [](Rig& r) {
             // Writing a field's own value back must leave the world values correct, whether or
             // not the transform treats the write as a change.
             for (const char* name : {"R", "M", "L"}) {
                 Transform& t = r[name];
                 t.localPosition = Vector3(t.localPosition);
                 t.localRotation = Quaternion(t.localRotation);
             }
         }},
    };
}

class WorldMatrixTest : public testing::TestWithParam<MatrixCase> {};

// Checks before the change, after it, and after a further move of R. Each round of checks also
// reads the values, so the following write meets filled ones. The last move has to reach whatever
// still hangs under R and leave the objects under O correct.
TEST_P(WorldMatrixTest, MatchesOneWorkedOutAfresh) {
    engine::Engine engine;
    Rig rig(engine);
    for (auto& [name, object] : rig.object) ExpectFresh(object->transform(), "before");
    GetParam().change(rig);
    for (auto& [name, object] : rig.object) ExpectFresh(object->transform(), "after");
    // And again once everything was read after the change.
    rig["R"].localPosition.x += 1.0f;
    for (auto& [name, object] : rig.object) ExpectFresh(object->transform(), "after moving the root too");
}

INSTANTIATE_TEST_SUITE_P(Changes, WorldMatrixTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

TEST(WorldVersionTest, ChangesWithTheWorldMatrixOnly) {
    engine::Engine engine;
    Rig rig(engine);
    std::map<std::string, std::uint64_t> before;
    // Records the versions that changed() compares against. Differences pile up until the next
    // call, so a step that changes something is followed by a new snapshot.
    auto snapshot = [&] {
        for (auto& [name, object] : rig.object) before[name] = object->transform().worldVersion();
    };
    // Tests for a different version, not a larger one. Names come out in map order, which is why
    // the expected list reads L, M.
    auto changed = [&] {
        std::vector<std::string> names;
        for (auto& [name, object] : rig.object)
            if (object->transform().worldVersion() != before[name]) names.push_back(name);
        return names;
    };
    using Names = std::vector<std::string>;

    snapshot();
    EXPECT_EQ(changed(), Names{}) << "nothing written";
    rig["R"].localPosition = Vector3(rig["R"].localPosition);
    EXPECT_EQ(changed(), Names{}) << "the same value written";
    // L is reported as well, although none of its own fields was written: its world matrix
    // includes M's scale. R lies above M and stays unchanged.
    rig["M"].localScale.z = 4.0f;
    EXPECT_EQ(changed(), (Names{"L", "M"})) << "the middle scaled";
    snapshot();
    rig["O"].localRotation = engine::Euler(1, 2, 3);
    EXPECT_EQ(changed(), Names{"O"}) << "the other root turned";
    snapshot();
    // The local values are kept, so L gets a new world matrix from its new parent. Neither M,
    // which lost a child, nor O, which gained one, may change version.
    rig["L"].SetParent(&rig["O"], false);
    EXPECT_EQ(changed(), Names{"L"}) << "the leaf moved to the other root";
    snapshot();
    // The same kind of write to M reported L too while L hung under it; now M must stand alone.
    rig["M"].localPosition.x = -1.0f;
    EXPECT_EQ(changed(), Names{"M"}) << "its old parent moved";
}

}  // namespace
