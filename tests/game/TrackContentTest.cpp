// What stands on a segment: its collection and restart, obstacles and items, each on a small
// segment built here.
#include "TrackFixture.h"

#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using namespace track_test;

namespace {

// Keeps list order and duplicates, so comparing the result with a literal list checks the order of
// collection as well as its contents. Each reference is dereferenced, so a null entry in the list
// is not allowed.
std::vector<std::string> Names(const std::vector<engine::Ref<GameObject>>& objects) {
    std::vector<std::string> names;
    for (const auto& object : objects) names.push_back(object->name);
    return names;
}

}  // namespace

// Shared base for the segment, obstacle and item tests. The member initialisers run before the
// constructor body, so the segment is built before the status becomes play. Tests that need
// another status set it themselves before placing anything.
class ContentTest : public TrackTest {
protected:
    ContentTest() { Modules::statusGame = StatusGame::play; }

    // A segment well ahead of the runner, where nothing is removed for being near.
    TerrainInformation* segment = MakeSegment("S", 40.0f);
    // Initialised from segment, so it has to stay declared after it.
    GameObject* root = &segment->gameObject();
};

// Collection runs in a fixed order: children of containDisplays, then the coins one level below
// coinDisplays, then listObjectChilds. The alternatives follow the same pattern, I1 before C3.
// Line and Spare are only grouping objects and must not appear in the lists themselves.
TEST_F(ContentTest, CollectTakesEachKindOfContentInItsOrder) {
    segment->containDisplays = Child(root, "Displays");
    segment->containInsteads = Child(root, "Insteads");
    AddItem(segment->containDisplays.get(), "D1", {0.0f, 0.0f, 1.0f});
    AddItem(segment->containDisplays.get(), "D2", {5.0f, 0.0f, 2.0f});
    AddItem(segment->containInsteads.get(), "I1", {0.0f, 0.0f, 3.0f});
    GameObject* line = Child(segment->coinDisplays.get(), "Line");
    AddItem(line, "C1", {-5.0f, 1.0f, 4.0f}, TypeItems::coin);
    AddItem(line, "C2", {-5.0f, 1.0f, 6.0f}, TypeItems::coin);
    AddItem(Child(segment->coinInsteads.get(), "Spare"), "C3", {0.0f, 0.0f, 7.0f}, TypeItems::coin);
    // An item among the extras counts itself, not its model's parts; a plain group its children.
    ItemInformation* extra = AddItem(root, "E", {0.0f, 2.0f, 8.0f}, TypeItems::magnet);
    Child(&extra->gameObject(), "Show");
    Child(&extra->gameObject(), "Glow");
    GameObject* group = Child(root, "F");
    AddItem(group, "F1", {0.0f, 0.0f, 9.0f});
    AddObstacle(group, "F2", {0.0f, 0.0f, 10.0f}, 4.0f);
    // The two entries cover both ways an extra is collected. E carries an ItemInformation, so it
    // is listed itself and Show and Glow are not. F carries nothing, so F1 and F2 are listed in
    // its place.
    segment->listObjectChilds = {&extra->gameObject(), group};

    segment->GetStart();

    EXPECT_EQ(Names(segment->listDisplays), (std::vector<std::string>{"D1", "D2", "C1", "C2", "E", "F1", "F2"}));
    EXPECT_EQ(Names(segment->listInsteads), (std::vector<std::string>{"I1", "C3"}));
    // The origins run parallel to listDisplays: entry 2 is {-5, 1, 4} because C1 is the third
    // name. Restart relies on this pairing by index to put each object back.
    EXPECT_EQ(segment->listOriginPointDisplays,
              (std::vector<Vector3>{{0, 0, 1}, {5, 0, 2}, {-5, 1, 4}, {-5, 1, 6}, {0, 2, 8}, {0, 0, 9}, {0, 0, 10}}));
    EXPECT_EQ(segment->listOriginPointInsteads, (std::vector<Vector3>{{0, 0, 3}, {0, 0, 7}}));
}

// With spread set, Restart only starts the work and the following frames carry it out,
// alternatives first and then the content. startReset stays true while work is left.
TEST_F(ContentTest, SpreadRestartHandlesTenObjectsAFrame) {
    segment->containDisplays = Child(root, "Displays");
    segment->containInsteads = Child(root, "Insteads");
    for (int k = 0; k < 3; ++k) AddItem(segment->containInsteads.get(), "I" + std::to_string(k), {0, 0, 1.0f * k});
    // Each object gets its own z, so restoring one from another's entry in the origin list would
    // show up as a mismatch.
    for (int k = 0; k < 25; ++k) AddItem(segment->containDisplays.get(), "D" + std::to_string(k), {0, 0, 1.0f * k});
    segment->GetStart();
    // The last pass left everything out of place: alternatives shown, the content gone.
    for (const auto& object : segment->listInsteads) object->SetActive(true);
    for (const auto& object : segment->listDisplays) {
        // The origins run from 0 to 24, so the shifted objects stand at -50 to -26. None is at its
        // own origin by chance, and the restored count begins at zero.
        object->transform().localPosition.z -= 50.0f;
        object->SetActive(false);
    }
    auto hidden = [&] {
        int n = 0;
        for (const auto& object : segment->listInsteads) n += !object->activeSelf();
        return n;
    };
    // An object counts only when it is both active and exactly at its recorded origin, so
    // switching it on without moving it back is not enough.
    auto restored = [&] {
        int n = 0;
        for (std::size_t k = 0; k < segment->listDisplays.size(); ++k)
            n += segment->listDisplays[k]->activeSelf() &&
                 segment->listDisplays[k]->transform().localPosition == segment->listOriginPointDisplays[k];
        return n;
    };

    // Right after the call nothing has been hidden yet, only startReset is set. The hiding belongs
    // to the first frame.
    segment->Restart(true);
    EXPECT_EQ(hidden(), 0);
    EXPECT_TRUE(segment->startReset);
    struct After {
        int hidden, restored;
        bool going;
    };
    // Totals after each frame, not the work of that frame. The first frame hides 3 and restores 6,
    // the second restores 10 more to reach 16, and the third restores the last 9 to reach 25 and
    // clears startReset.
    const After frames[] = {{3, 6, true}, {3, 16, true}, {3, 25, false}};
    for (const After& expected : frames) {
        Frame();
        EXPECT_EQ(hidden(), expected.hidden);
        EXPECT_EQ(restored(), expected.restored);
        EXPECT_EQ(segment->startReset, expected.going);
    }
}

// The level counts reductions, so 2 is the lowest amount of effects and the one value that drops
// the decoration; 0 and 1 keep it.
TEST_F(ContentTest, SideDecorationIsDroppedOnlyAtTheLowestEffectsLevel) {
    segment->objectTwoSide = Child(root, "Fences");
    segment->GetStart();
    for (bool spread : {false, true})
        for (int level : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (spread ? " spread" : " at once"));
            Modules::reducedEffect = level;
            // Starts from the opposite of the expected state, so a Restart that left the
            // decoration alone would fail at every level.
            segment->objectTwoSide->SetActive(level == 2);
            segment->Restart(spread);
            // Checked with no frame in between, so the decoration has to be switched within
            // Restart itself even when the rest is spread over frames.
            EXPECT_EQ(segment->objectTwoSide->activeSelf(), level != 2);
        }
}

// Runs the same damage and the same expectations through both forms of restart, which must end in
// the same state. The truck's chance is fixed at 100 or 0 so that the outcome does not depend on
// luck.
TEST_F(ContentTest, RestartPutsEverythingBackWhateverTheLastPassDid) {
    segment->containDisplays = Child(root, "Displays");
    segment->containInsteads = Child(root, "Insteads");
    root->transform().localPosition.z = 100.0f;
    BarrierController* truck = AddObstacle(segment->containDisplays.get(), "Truck", {0, 0, 10}, 8.0f);
    ItemInformation* key = AddItem(segment->containDisplays.get(), "Key", {5, 0, -4});
    GameObject* coins = Child(segment->containInsteads.get(), "Coins", {0, 0, 10});
    ItemInformation* coin = AddItem(coins, "Coin", {0, 0, 2}, TypeItems::coin);
    // The coins are in containInsteads and also the truck's alternative. A restart therefore has
    // to hide the alternatives before it starts the truck, or it would hide the coins the absent
    // truck has just shown.
    truck->objectOther = coins;
    segment->GetStart();

    struct Case {
        bool spread;
        int percentShow;
    };
    for (const Case& c : {Case{false, 100}, Case{true, 100}, Case{false, 0}, Case{true, 0}}) {
        SCOPED_TRACE(testing::Message() << (c.spread ? "spread" : "at once") << ", truck shows " << c.percentShow);
        truck->percentShow = c.percentShow;
        // The last pass: the truck drove on and left, the key was taken, the coins were shown.
        truck->transform().localPosition.z = -60.0f;
        truck->gameObject().SetActive(false);
        key->transform().localPosition = {0, 3, -30};
        key->gameObject().SetActive(false);
        key->ResetItem();
        coins->SetActive(true);
        coins->transform().localPosition.x = 5.0f;

        segment->Restart(c.spread);
        // A restart at once leaves startReset false and skips the loop. The limit of ten frames
        // turns a spread restart that never ends into a failed assertion instead of a hang.
        for (int guard = 0; guard < 10 && segment->startReset; ++guard) Frame();
        ASSERT_FALSE(segment->startReset);

        EXPECT_EQ(truck->transform().localPosition, (Vector3{0, 0, 10}));
        EXPECT_EQ(key->transform().localPosition, (Vector3{5, 0, -4}));
        // The group was moved to x = 5 above, so alternatives too must return to their origin,
        // whether or not they end up shown.
        EXPECT_EQ(coins->transform().localPosition, (Vector3{0, 0, 10}));
        EXPECT_TRUE(key->gameObject().activeSelf());
        EXPECT_TRUE(key->startNow);
        const bool truckShows = c.percentShow == 100;
        EXPECT_EQ(truck->gameObject().activeSelf(), truckShows);
        // The alternative an absent truck shows is not hidden again by the restart.
        EXPECT_EQ(coins->activeSelf(), !truckShows);
        // The coin depends on its group being active as well as on its own state, so this also
        // catches a group shown with its coin still switched off.
        EXPECT_EQ(coin->gameObject().activeInHierarchy(), !truckShows);
    }
}

// Obstacles ----------------------------------------------------------------------------------

class ObstacleTest : public ContentTest {
protected:
    // An obstacle on the segment whose near end is at `nearEnd` ahead of the runner.
    BarrierController* ObstacleAt(float nearEnd, float length = 4.0f) {
        // AddObstacle places the centre, so half the length is added: a near end at 50 with length
        // 4 puts the centre at 52. Distances in the tests below are given for the near end.
        return AddObstacle(root, "Obstacle", {0.0f, 0.0f, nearEnd + 0.5f * length}, length);
    }
    // Passes exactly one fixed interval as the frame time, so each call stands for one fixed step
    // and tests can count movement per call.
    void FixedStep() { Frame(engine.time().fixedDeltaTime); }
};

// Chances of 100 and 0 leave nothing to luck, so each of the 30 placements must agree. The
// alternative may be a group of items, another obstacle or nothing; with nothing, the obstacle
// just disappears.
TEST_F(ObstacleTest, ChanceDecidesBetweenTheObstacleAndItsAlternative) {
    struct Case {
        int percentShow;
        const char* other;  // "", "coins" or "obstacle"
        bool shown;
    };
    const Case cases[] = {
        {100, "coins", true}, {0, "coins", false}, {0, "", false}, {0, "obstacle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percentShow << " % " << c.other);
        BarrierController* obstacle = ObstacleAt(50.0f);
        obstacle->percentShow = c.percentShow;
        const std::string other = c.other;
        GameObject* alternative = nullptr;
        GameObject* part = nullptr;
        if (other == "coins") {
            alternative = Child(root, "Coins", {0, 0, 52});
            // The coin sits inside the alternative, so it shows whether the contents of a group
            // are started along with it.
            part = &AddItem(alternative, "Coin", {0, 0, 0}, TypeItems::coin)->gameObject();
        } else if (other == "obstacle") {
            alternative = &ObstacleAt(50.0f, 2.0f)->gameObject();
        }
        if (alternative) alternative->SetActive(false);
        obstacle->objectOther = alternative;
        for (int placement = 0; placement < 30; ++placement) {
            // The previous placement may have switched the obstacle off and set startNow. Both are
            // put back so that each round proves what its own CallStart does.
            obstacle->gameObject().SetActive(true);
            obstacle->startNow = false;
            if (other == "obstacle") alternative->GetComponent<BarrierController>()->startNow = false;
            obstacle->CallStart();
            ASSERT_EQ(obstacle->gameObject().activeSelf(), c.shown);
            ASSERT_EQ(obstacle->startNow, c.shown);
            if (part) {
                ASSERT_EQ(part->activeInHierarchy(), !c.shown);
                // Making the group visible is not enough: the item inside must have been started
                // too, and must stay unstarted while the obstacle itself is shown.
                ASSERT_EQ(part->GetComponent<ItemInformation>()->startNow, !c.shown);
                part->GetComponent<ItemInformation>()->startNow = false;
            }
            if (other == "obstacle") {
                ASSERT_TRUE(alternative->GetComponent<BarrierController>()->startNow);
            }
            if (alternative) {
                ASSERT_EQ(alternative->activeSelf(), !c.shown);
                // Hidden again so that the next placement has to show it itself.
                alternative->SetActive(false);
            }
        }
    }
}

TEST_F(ObstacleTest, NothingRightAheadOfAStartingRunnerAndNoShortOnesDuringAFlight) {
    struct Case {
        StatusGame status;
        bool bonusRoad;
        bool jetpack;
        bool hoverbike;
        float length;
        float nearEnd;
        bool stays;
    };
    // The limit of 30 is inclusive and measured to the near end: at 30.0 the obstacle goes
    // although its centre is at 32, and at 30.5 it stays. In play even 0.0 stays. During a jetpack
    // or hoverbike flight length 3.0 goes and 3.5 stays. Over and stop remove it at any tested
    // distance.
    const Case cases[] = {
        {StatusGame::menu, false, false, false, 4.0f, 30.0f, false},
        {StatusGame::menu, false, false, false, 4.0f, 30.5f, true},
        {StatusGame::start, false, false, false, 4.0f, 30.0f, false},
        {StatusGame::flyScene, false, false, false, 4.0f, 30.5f, true},
        {StatusGame::bonusEffect, false, false, false, 4.0f, 30.0f, false},
        {StatusGame::bonusEffect, true, false, false, 4.0f, 30.0f, true},
        {StatusGame::play, false, false, false, 4.0f, 0.0f, true},
        {StatusGame::over, false, false, false, 4.0f, 100.0f, false},
        {StatusGame::stop, false, false, false, 4.0f, 100.0f, false},
        {StatusGame::play, false, true, false, 3.0f, 50.0f, false},
        {StatusGame::play, false, true, false, 3.5f, 50.0f, true},
        {StatusGame::play, false, false, true, 3.0f, 50.0f, false},
        {StatusGame::play, false, false, false, 3.0f, 50.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ToString(c.status) << (c.bonusRoad ? " bonus road" : "")
                                        << (c.jetpack ? " jetpack" : "") << (c.hoverbike ? " hoverbike" : "")
                                        << ", length " << c.length << " at " << c.nearEnd);
        Modules::statusGame = c.status;
        Modules::useBonus = c.bonusRoad;
        Modules::useRocket = c.jetpack;
        Modules::useCable = c.hoverbike;
        BarrierController* obstacle = ObstacleAt(c.nearEnd, c.length);
        obstacle->CallStart();
        EXPECT_EQ(obstacle->gameObject().activeSelf(), c.stays);
    }
    Modules::gameGuide = "YES";
    Modules::statusGame = StatusGame::play;
    // The flight flags are off and the obstacle is 4 long at 50 during play, so the guide alone is
    // left to remove it.
    Modules::useRocket = Modules::useCable = false;
    BarrierController* inGuide = ObstacleAt(50.0f);
    inGuide->CallStart();
    EXPECT_FALSE(inGuide->gameObject().activeSelf());
}

TEST_F(ObstacleTest, DrivesOnItsOwnOnlyWithinRangeDuringPlay) {
    struct Case {
        StatusGame status;
        float nearEnd;
        float speedGame;
        float moved;
    };
    // The range ends at 100 inclusive, measured to the near end. The step is speedMove times
    // speedGame: -0.5 times 2 gives -1.0 in the fourth row. A negative speed drives towards the
    // runner.
    const Case cases[] = {
        {StatusGame::play, 120.0f, 1.0f, 0.0f},
        {StatusGame::play, 100.5f, 1.0f, 0.0f},
        {StatusGame::play, 100.0f, 1.0f, -0.5f},
        {StatusGame::play, 40.0f, 2.0f, -1.0f},
        {StatusGame::menu, 40.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ToString(c.status) << " at " << c.nearEnd << ", speed " << c.speedGame);
        // Placement happens during play and the case's status is set afterwards, so the menu row
        // tests the movement and not the rules for placing an obstacle.
        Modules::statusGame = StatusGame::play;
        BarrierController* obstacle = ObstacleAt(c.nearEnd);
        obstacle->speedMove = -0.5f;
        obstacle->CallStart();
        Modules::statusGame = c.status;
        Modules::speedGame = c.speedGame;
        const float before = obstacle->transform().localPosition.z;
        FixedStep();
        EXPECT_FLOAT_EQ(obstacle->transform().localPosition.z - before, c.moved);
        obstacle->gameObject().SetActive(false);
    }
}

TEST_F(ObstacleTest, LeavesOnceItsNearEndIsLengthAndTenAndItsExtraBehind) {
    struct Case {
        float length;
        float farMoreHide;
        float nearEnd;
        bool retired;
    };
    // The limit is length + 10 + farMoreHide behind the runner. For length 4 that is 14, so -13.5
    // stays and -14.5 goes; for length 30 with 20 extra it is 60, so -59.5 stays and -60.5 goes.
    const Case cases[] = {
        {4.0f, 0.0f, -13.5f, false},
        {4.0f, 0.0f, -14.5f, true},
        {30.0f, 20.0f, -59.5f, false},
        {30.0f, 20.0f, -60.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " + " << c.farMoreHide << " at " << c.nearEnd);
        BarrierController* obstacle = ObstacleAt(c.nearEnd, c.length);
        obstacle->farMoreHide = c.farMoreHide;
        obstacle->CallStart();
        FixedStep();
        EXPECT_EQ(obstacle->gameObject().activeSelf(), !c.retired);
        obstacle->gameObject().SetActive(false);
    }
}

// One truck is reused for every pass. CallStart arms the horn anew, moving the segment brings the
// truck closer, and the recorded events tell where it sounded.
class HornTest : public ObstacleTest {
protected:
    HornTest() {
        Modules::mainCharacter = GameObject::Create("Runner");
        truck = ObstacleAt(75.0f - 4.0f, 8.0f);  // centred 75 ahead
        truck->audioHorn = engine::AudioClip::Create("Horn", std::vector<std::int16_t>(800, 100), 1, 8000);
        truck->listLights = Child(&truck->gameObject(), "Lights");
    }

    // One pass of the truck from 75 ahead to 10 behind, a unit per fixed step; the z of each horn.
    std::vector<float> Pass() {
        root->transform().localPosition.z = 0.0f;
        truck->gameObject().SetActive(true);
        truck->CallStart();
        EXPECT_FALSE(truck->listLights->activeSelf());
        // Takes out events left from earlier, so the list returned holds only the horns of this
        // pass.
        events.Take<event::HornSounded>();
        // The step runs before the segment moves, so step k sees the truck at 75 - k: step 5 is at
        // 70 and step 84 at -9. Its near end is then at -13, short of the 18 behind at which a
        // truck of length 8 would leave.
        for (int step = 0; step < 85; ++step) {
            FixedStep();
            root->transform().localPosition.z -= 1.0f;
        }
        std::vector<float> horns;
        for (const auto& horn : events.Take<event::HornSounded>()) horns.push_back(horn.z);
        return horns;
    }

    BarrierController* truck;
};

TEST_F(HornTest, SoundsOnceAtSeventyAheadWhenTheRunnerIsInTheWay) {
    struct Case {
        Vector3 runner;
        int percentPlay;
        bool horn;
    };
    // The runner counts as in the way with some margin: 4.5 to the side and 6.5 up still gets the
    // horn, while 6 to the side or 8 up does not. With percentPlay 0 even a runner straight ahead
    // gets none.
    const Case cases[] = {
        {{0, 0, 0}, 100, true},
        {{4.5f, 6.5f, 0}, 100, true},
        {{0, 8, 0}, 100, false},  // above it on the jetpack
        {{6, 0, 0}, 100, false},  // beside it
        {{0, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "runner at " << c.runner.x << ", " << c.runner.y << ", " << c.percentPlay
                                        << " %");
        Modules::mainCharacter->transform().localPosition = c.runner;
        truck->percentPlay = c.percentPlay;
        const std::vector<float> horns = Pass();
        EXPECT_EQ(horns, c.horn ? std::vector<float>{70.0f} : std::vector<float>{});
        EXPECT_EQ(truck->listLights->activeSelf(), c.horn);
        // True in the silent cases as well: the attempt at 70 is used up whether or not the horn
        // sounded.
        EXPECT_TRUE(truck->statusPlay);
    }
}

TEST_F(HornTest, ARunnerWhoStepsInLaterOnTheSamePassHearsNothing) {
    Modules::mainCharacter->transform().localPosition = {10, 0, 0};
    root->transform().localPosition.z = 0.0f;
    truck->CallStart();
    // Ten steps take the truck from 75 to 66, past the point at 70 where the decision is made,
    // while the runner stands 10 to the side.
    for (int step = 0; step < 10; ++step) {
        FixedStep();
        root->transform().localPosition.z -= 1.0f;
    }
    Modules::mainCharacter->transform().localPosition = {0, 0, 0};
    // Continues from 65 down to 36 with the runner now in the way. The attempt has been spent, so
    // there must be no late horn.
    for (int step = 0; step < 30; ++step) {
        FixedStep();
        root->transform().localPosition.z -= 1.0f;
    }
    EXPECT_TRUE(events.Take<event::HornSounded>().empty());
    EXPECT_EQ(Pass(), std::vector<float>{70.0f});  // the next placement tries again
}

// Items --------------------------------------------------------------------------------------

TEST_F(ContentTest, ItemShowsByStateFlightAndChance) {
    // The defaults describe a plain ground key that is shown, so each row spells out only what
    // differs up to its last changed field.
    struct Case {
        const char* what;
        StatusGame status;
        float z;
        TypeItems type = TypeItems::key;
        bool airborne = false;
        bool jetpack = false;
        bool bonusRoad = false;
        int percentShow = 100;
        bool shown = true;
    };
    // Outside play an item at 30.0 or nearer is removed and one at 30.5 stays, as with obstacles,
    // and the bonus road lifts that limit. In play an item at 5 is fine. A jetpack removes ground
    // coins but keeps airborne ones.
    const Case cases[] = {
        {"play", StatusGame::play, 5.0f},
        {"menu near", StatusGame::menu, 30.0f, TypeItems::key, false, false, false, 100, false},
        {"menu far", StatusGame::menu, 30.5f},
        {"fly scene near", StatusGame::flyScene, 10.0f, TypeItems::key, false, false, false, 100, false},
        {"bonus jump near", StatusGame::bonusEffect, 10.0f, TypeItems::key, false, false, false, 100, false},
        {"bonus road near", StatusGame::bonusEffect, 10.0f, TypeItems::key, false, false, true},
        {"over", StatusGame::over, 50.0f, TypeItems::key, false, false, false, 100, false},
        {"ground on jetpack", StatusGame::play, 50.0f, TypeItems::coin, false, true, false, 100, false},
        {"airborne on jetpack", StatusGame::play, 50.0f, TypeItems::coin, true, true},
        {"mission without one", StatusGame::play, 50.0f, TypeItems::missions, false, false, false, 100, false},
        {"letter without a challenge", StatusGame::play, 50.0f, TypeItems::challenge, false, false, false, 100, false},
        {"chance 0", StatusGame::play, 50.0f, TypeItems::key, false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Modules::statusGame = c.status;
        Modules::useRocket = c.jetpack;
        Modules::useBonus = c.bonusRoad;
        ItemInformation* item = AddItem(root, c.what, {0, 0, c.z}, c.type);
        item->heightItem = c.airborne;
        item->percentShow = c.percentShow;
        GameObject* other = Child(root, "Other", {0, 0, c.z});
        ItemInformation* otherCoin = AddItem(other, "OtherCoin", {0, 0, 0}, TypeItems::coin);
        // Starts hidden, so it can only be active afterwards if the item handed over to it.
        other->SetActive(false);
        item->objectOther = other;
        item->CallStart();
        EXPECT_EQ(item->gameObject().activeSelf(), c.shown);
        EXPECT_EQ(item->startNow, c.shown);
        // Only the chance hands over to the alternative.
        EXPECT_EQ(other->activeSelf(), c.percentShow == 0);
        // The coin in the alternative must be started with its group, not just become visible.
        EXPECT_EQ(otherCoin->startNow, c.percentShow == 0);
    }
    Modules::statusGame = StatusGame::play;
    Modules::useRocket = false;
    Modules::gameGuide = "YES";
    ItemInformation* inGuide = AddItem(root, "InGuide", {0, 0, 50});
    inGuide->CallStart();
    EXPECT_FALSE(inGuide->gameObject().activeSelf());
}

TEST_F(ContentTest, CoinIsRevealedWithinFiftyAheadAndLeavesTenBehindOrThreeInTheAir) {
    Modules::mainCharacter = GameObject::Create("Runner");
    struct Case {
        bool airborne;
        bool jetpack;
        bool trampoline;
        bool revealed;
    };
    // A ground coin is revealed unless the jetpack is in use; an airborne one needs the jetpack or
    // the trampoline. The trampoline alone does not hide ground coins.
    const Case cases[] = {
        {false, false, false, true}, {false, true, false, false}, {false, false, true, true},
        {true, false, false, false}, {true, false, true, true},   {true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.airborne ? "airborne" : "ground") << (c.jetpack ? " jetpack" : "")
                                        << (c.trampoline ? " trampoline" : ""));
        Modules::useRocket = Modules::useJumper = false;
        root->transform().localPosition.z = 0.0f;
        ItemInformation* coin = AddItem(root, "Coin", {0, 0, 55}, TypeItems::coin);
        coin->heightItem = c.airborne;
        GameObject* model = Child(&coin->gameObject(), "Show");
        coin->meshShow = model;
        coin->CallStart();
        EXPECT_FALSE(model->activeSelf());
        // Set after CallStart on purpose: with the jetpack already in use, placement would have
        // removed the ground coin before the reveal could be tested.
        Modules::useRocket = c.jetpack;  // the flight began after the coin was laid
        Modules::useJumper = c.trampoline;
        // The coin lies at 55 on the segment, so -4 puts it at 51, just out of reach, and -5 at
        // exactly 50, where the reveal is due.
        root->transform().localPosition.z = -4.0f;
        Frame(engine.time().fixedDeltaTime);
        EXPECT_FALSE(model->activeSelf()) << "at 51";
        root->transform().localPosition.z = -5.0f;
        Frame(engine.time().fixedDeltaTime);
        EXPECT_EQ(model->activeSelf(), c.revealed) << "at 50";
        // The flag stays set while the reveal is still pending, so a coin that did not qualify at
        // 50 keeps it.
        EXPECT_EQ(coin->checkShowItems, !c.revealed);
        // An airborne coin goes before it can reach the camera behind the runner.
        const float gone = c.airborne ? 3.0f : 10.0f;
        // Half a unit before the limit: a ground coin is at -9.5 and an airborne one at -2.5, both
        // still active. The next move puts them exactly on 10 and 3 behind, where they go, even if
        // they were never revealed.
        root->transform().localPosition.z = -55.0f - gone + 0.5f;
        Frame(engine.time().fixedDeltaTime);
        EXPECT_TRUE(coin->gameObject().activeSelf());
        root->transform().localPosition.z = -55.0f - gone;
        Frame(engine.time().fixedDeltaTime);
        EXPECT_FALSE(coin->gameObject().activeSelf());
    }
}

TEST_F(ContentTest, LettersAndMissionItemsWearWhatThePlayerCollectsNow) {
    Modules::dataChallengeUse = "challenge";
    Modules::dataMissionsUse = "mission";
    // The number of letters collected is the index of the one needed next: with 1 collected it is
    // A. T is required but has no entry in listChallenge, which gives the case of a letter without
    // a model.
    Modules::listTextRequire = {"C", "A", "T"};
    GameObject* models = GameObject::Create("Models");
    GameObject* letterC = Child(models, "LetterC");
    GameObject* letterA = Child(models, "LetterA");
    Modules::listChallenge = {{"C", letterC}, {"A", letterA}};
    Modules::listMissions = {{nullptr, Child(models, "Star")}, {nullptr, Child(models, "Bell")}};
    // Selects the second entry, so the mission item has to wear Bell and not Star.
    Modules::indexItemMissions = 1;
    struct Case {
        const char* what;
        TypeItems type;
        int collected;
        const char* model;  // nullptr: the item stays away
        const char* letter = "";
    };
    const Case cases[] = {
        {"first letter", TypeItems::challenge, 0, "LetterC", "C"},
        {"second letter", TypeItems::challenge, 1, "LetterA", "A"},
        {"a letter without a model", TypeItems::challenge, 2, nullptr},
        {"every letter in", TypeItems::challenge, 3, nullptr},
        {"mission item", TypeItems::missions, 0, "Bell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the size of the list matters here, so the letters in it can be anything.
        Modules::listTextColect.assign(static_cast<std::size_t>(c.collected), "x");
        ItemInformation* item = AddItem(root, c.what, {0, 0, 20}, c.type);
        GameObject* standIn = Child(&item->gameObject(), "Show");
        item->meshShow = standIn;
        item->CallStart();
        Frame();
        EXPECT_EQ(item->gameObject().activeSelf(), c.model != nullptr);
        if (!c.model) continue;
        ASSERT_TRUE(item->meshShow);
        EXPECT_NE(item->meshShow.get(), standIn);
        // A prefix test: the model worn may carry a longer name as long as it begins with that of
        // the source.
        EXPECT_EQ(item->meshShow->name.rfind(c.model, 0), 0u) << item->meshShow->name;
        EXPECT_EQ(item->meshShow->transform().parent(), &item->transform());
        EXPECT_EQ(item->meshShow->transform().localPosition, Vector3(0.0f));
        EXPECT_FALSE(standIn->activeSelf());  // the stand-in is out of sight
        if (c.type == TypeItems::challenge) {
            EXPECT_EQ(item->valueText, c.letter);
            EXPECT_EQ(item->indexText, c.collected);
        }
    }

    // A pooled item laid again shows the letter needed then: each model it wore is kept under
    // it, only one showing, and nothing new is made for one it has worn before.
    ItemInformation* item = AddItem(root, "again", {0, 0, 20}, TypeItems::challenge);
    // Lays the same item twice, so it has worn LetterC and now wears LetterA. It is switched on
    // first because a pooled item may come back inactive.
    for (int collected : {0, 1}) {
        Modules::listTextColect.assign(static_cast<std::size_t>(collected), "x");
        item->gameObject().SetActive(true);
        item->CallStart();
    }
    const GameObject* wornA = item->meshShow.get();
    // Taken after both models were made. Going back to LetterC must leave the count unchanged,
    // which shows that the model under the item was used again and not copied anew.
    const std::uint64_t made = engine.objectsCreated();
    Modules::listTextColect.clear();
    item->CallStart();
    EXPECT_EQ(engine.objectsCreated(), made);
    ASSERT_TRUE(item->meshShow);
    EXPECT_EQ(item->meshShow->name, "LetterC");
    EXPECT_TRUE(item->meshShow->activeSelf());
    EXPECT_FALSE(wornA->activeSelf());
    // This item was given no Show child, so its two children are the two models it has worn. The
    // third placement must not add another.
    EXPECT_EQ(item->transform().childCount(), 2);
}
