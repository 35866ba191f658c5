// The coin trail laid high ahead while the runner flies.
#include "TrackFixture.h"

#include "game/track/HighItemsController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using engine::GameObject;
using namespace track_test;

// Steps the high-item trail through fixed frames and records each coin or power-up in the step
// where it turns active, so tests can judge what was laid even after pooled objects have moved on
// or been used again. A test calls Install first, because Step reads the trail it creates, then
// switches on a flight flag in Modules and runs StepUntil until enough has been laid. Assertions
// then compare the recorded snapshots with each other or with the objects' current positions.
class AirborneTest : public TrackTest {
protected:
    // x and z are frozen at the step of appearance. The object itself comes from a pool and rides
    // the track, so its present position can differ and one object can occur in several records.
    struct Placed {
        GameObject* object;
        float x;
        float z;
        int step;
        int lane;          // the trail's lane when it appeared
        int coinInStretch;  // the trail's count in its stretch when it appeared
    };

    AirborneTest() {
        // Segments as long as the game's, so the trail rides on one until it has passed.
        Stream(R"({"templates": [{"codeTerrain": "X", "lengthTerrain": 40}],
                   "scenes": [{"name": "city", "listTerrain": ["X", "X", "X", "X", "X", "X"]}]})");
        Modules::mainCharacter = GameObject::Create("Runner");
        Modules::statusGame = StatusGame::play;
        ResetAt(0, 0);
        Modules::speedGame = 1.0f;
    }

    // "Show" has to be the first child: the spacing test reads GetChild(0) to see whether a coin
    // has been revealed.
    static GameObject* Airborne(TypeItems type) {
        GameObject* object = GameObject::Create(type == TypeItems::coin ? "Coin" : "PowerUp");
        Child(object, "Show");
        auto* item = object->AddComponent<ItemInformation>();
        item->typeItem = type;
        item->heightItem = true;
        return object;
    }

    // Replaces the trail and forgets which objects were active, but keeps the coins and items
    // already recorded. A test that installs more than once has to clear those itself.
    void Install(const std::vector<TypeItems>& powerUps, int coins = 40) {
        HighItemPools pools;
        for (int i = 0; i < coins; ++i) pools.coins.push_back(Airborne(TypeItems::coin));
        for (TypeItems type : powerUps) pools.items.push_back(Airborne(type));
        GameObject* others = GameObject::Create("PoolOthers");
        Modules::poolOthers = others;
        trail = InstallHighItems(*others, pools);
        coinsActive.clear();
        itemsActive.clear();
    }

    // One fixed step of the game; notes what the trail laid in it.
    void Step() {
        Frame(engine.time().fixedDeltaTime);
        ++steps;
        Note(trail->listCoins, coinsActive, coins);
        Note(trail->listItems, itemsActive, items);
    }
    // The condition is tested before the first step, so one that already holds advances nothing.
    // The limit turns a stalled trail into a failure instead of an endless loop.
    void StepUntil(const std::function<bool()>& done, int limit = 5000) {
        for (int guard = 0; guard < limit && !done(); ++guard) Step();
        ASSERT_TRUE(done()) << "the trail never got there";
    }

    static TypeItems TypeOf(const Placed& placed) { return placed.object->GetComponent<ItemInformation>()->typeItem; }

    HighItemsController* trail = nullptr;
    std::vector<Placed> coins, items;
    int steps = 0;

private:
    // Records only the change from inactive to active, so a coin that stays out for many steps is
    // noted once and a reused one is noted again. Lane and count are read after the frame, so they
    // describe the trail as that step left it.
    void Note(const std::vector<engine::Ref<GameObject>>& pool, std::vector<bool>& active, std::vector<Placed>& into) {
        active.resize(pool.size(), false);
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const bool now = pool[i]->activeInHierarchy();
            if (now && !active[i]) {
                const engine::Vector3 at = pool[i]->transform().position();
                into.push_back({pool[i].get(), at.x, at.z, steps, trail->indexLane, trail->runCoinLane});
            }
            active[i] = now;
        }
    }
    std::vector<bool> coinsActive, itemsActive;
};

TEST_F(AirborneTest, FirstCoinInTheLaneHighAndFarAheadThenOneEveryFiveUnits) {
    Install({});
    trail->indexLane = trail->oldLane = 1;
    Modules::useRocket = true;
    // With the track standing still, the first coin can be checked at exactly 50 ahead, and a
    // further step must add none, since spacing comes from distance travelled and not from time.
    Modules::speedGame = 0.0f;
    Step();
    ASSERT_EQ(coins.size(), 1u);
    GameObject* first = coins[0].object;
    EXPECT_EQ(first->transform().position(), (engine::Vector3{5.0f, trail->heighItems, 50.0f}));
    // It travels with the track.
    EXPECT_EQ(first->transform().parent(), &terrain->lastActiveSegment()->transform());
    Step();
    EXPECT_EQ(coins.size(), 1u);
    EXPECT_TRUE(first->transform().GetChild(0)->gameObject().activeSelf());  // revealed, being 50 ahead

    Modules::speedGame = 1.0f;  // 0.6 a step
    StepUntil([&] { return coins.size() == 2; });
    // At 0.6 a step, eight steps cover 4.8, which is too short, and the ninth reaches 5.4, inside
    // both bounds.
    const float moved = 50.0f - first->transform().position().z;
    EXPECT_GE(moved, 5.0f);
    EXPECT_LT(moved, 5.6f + 0.6f);
    StepUntil([&] { return coins.size() == 12; });
    // Current positions are needed here: the recorded z values are all taken at laying, far ahead,
    // and would not show the gaps.
    std::vector<float> ahead;
    std::set<const GameObject*> seen;  // a coin the runner has passed may be out again
    for (const Placed& coin : coins) {
        EXPECT_EQ(coin.x, 5.0f);
        if (coin.object->activeInHierarchy() && seen.insert(coin.object).second)
            ahead.push_back(coin.object->transform().position().z);
    }
    // Twelve coins 5.4 apart span 59.4 units, so the oldest are already behind the runner. About
    // ten remain ahead, from 50 down to 1.4.
    ASSERT_GE(ahead.size(), 8u);
    std::sort(ahead.begin(), ahead.end());
    for (std::size_t k = 1; k < ahead.size(); ++k) {
        EXPECT_GE(ahead[k] - ahead[k - 1], 5.0f - 1e-3f);
        EXPECT_LT(ahead[k] - ahead[k - 1], 5.6f);  // the next step's 0.6 late at most
    }
}

TEST_F(AirborneTest, LaneChangesGoThroughACoinHalfwayBetweenTheLanes) {
    Install({});
    trail->rangeChange = {3.0f, 4.0f};  // three coins a stretch
    Modules::useRocket = true;
    // 39 coins are the three opening ones plus nine lane visits of four.
    StepUntil([&] { return coins.size() >= 39; });
    // 0 0 0, then per lane visit: halfway, side lane, halfway, middle.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(coins[k].x, 0.0f) << k;
    std::set<float> sides;
    // For a visit to the lane at 5 the four x values are 2.5, 5, 2.5, 0.
    for (std::size_t k = 3; k + 3 < coins.size(); k += 4) {
        SCOPED_TRACE(testing::Message() << "coins from " << k);
        const float side = coins[k + 1].x;
        EXPECT_EQ(std::abs(side), 5.0f);
        EXPECT_EQ(coins[k].x, 0.5f * side);
        EXPECT_EQ(coins[k + 2].x, 0.5f * side);
        EXPECT_EQ(coins[k + 3].x, 0.0f);
        sides.insert(side);
    }
    // Across the nine visits both side lanes must have been used.
    EXPECT_EQ(sides, (std::set<float>{-5.0f, 5.0f}));
}

TEST_F(AirborneTest, TrampolineJumpPutsTwoPowerUpsBesideTheEighthCoinOfEachStretch) {
    Install({TypeItems::magnet, TypeItems::sneaker, TypeItems::jetpack, TypeItems::hoverbike, TypeItems::xpoint,
             TypeItems::mysteryBox, TypeItems::magnet, TypeItems::sneaker});
    // Two power-ups a stretch are still expected at zero percent, so the trampoline's placement
    // must not depend on this setting.
    trail->percentItems = 0;
    Modules::useJumper = true;
    StepUntil([&] { return coins.size() >= 70; });
    std::vector<const Placed*> eighth;
    for (const Placed& coin : coins)
        if (coin.coinInStretch == 8) eighth.push_back(&coin);
    ASSERT_GE(eighth.size(), 2u);
    // Coins and items are both recorded in step order, so the pair belonging to the k-th eighth
    // coin sits at 2k and 2k + 1.
    ASSERT_EQ(items.size(), 2 * eighth.size());
    for (std::size_t k = 0; k < eighth.size(); ++k) {
        const Placed& coin = *eighth[k];
        SCOPED_TRACE(testing::Message() << "stretch in lane " << coin.lane);
        std::set<float> lanes;
        for (const Placed* item : {&items[2 * k], &items[2 * k + 1]}) {
            EXPECT_EQ(item->step, coin.step);
            EXPECT_FLOAT_EQ(item->z, coin.z);
            lanes.insert(item->x);
        }
        // For a coin in lane 0 this is -5 and 5. Comparing sets also proves that the two power-ups
        // do not share a lane.
        std::set<float> others;
        for (int lane : {-1, 0, 1})
            if (lane != coin.lane) others.insert(5.0f * static_cast<float>(lane));
        EXPECT_EQ(lanes, others);
    }
}

TEST_F(AirborneTest, AFlightNeverOffersAnotherFlight) {
    struct Case {
        const char* flight;
        std::vector<TypeItems> powerUps;
        bool some;
    };
    // The last case offers nothing but flights, so no power-up at all may appear.
    const Case cases[] = {
        {"jetpack", {TypeItems::jetpack, TypeItems::hoverbike, TypeItems::magnet, TypeItems::xpoint}, true},
        {"hoverbike", {TypeItems::jetpack, TypeItems::hoverbike, TypeItems::magnet, TypeItems::xpoint}, true},
        {"jetpack", {TypeItems::jetpack, TypeItems::hoverbike}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flight << " with " << c.powerUps.size() << " power-ups");
        Install(c.powerUps);
        trail->rangeChange = {3.0f, 4.0f};  // power-ups at the second coin of every stretch
        trail->percentItems = 100;
        Modules::useRocket = std::string(c.flight) == "jetpack";
        Modules::useCable = !Modules::useRocket;
        // Records from the previous case would otherwise satisfy the coin count at once and mix in
        // its power-ups.
        coins.clear();
        items.clear();
        StepUntil([&] { return coins.size() >= 30; });
        for (const Placed& item : items) {
            EXPECT_NE(TypeOf(item), TypeItems::jetpack);
            EXPECT_NE(TypeOf(item), TypeItems::hoverbike);
        }
        EXPECT_EQ(!items.empty(), c.some);
        // Ends the flight and lets the trail see it for one step, then switches the old trail off
        // before the next Install replaces it.
        Modules::useRocket = Modules::useCable = false;
        Step();
        trail->gameObject().SetActive(false);
    }
}

TEST_F(AirborneTest, EverythingAirborneGoesAtTheFirstStepAfterTheFlight) {
    Install({TypeItems::magnet, TypeItems::xpoint, TypeItems::sneaker});
    trail->rangeChange = {3.0f, 4.0f};
    trail->percentItems = 100;
    Modules::useRocket = true;
    // Waits for both kinds to have been laid, so the checks that nothing is left active have
    // something to prove.
    StepUntil([&] { return coins.size() >= 10 && !items.empty(); });
    Modules::useRocket = false;
    Step();
    for (const auto& coin : trail->listCoins) EXPECT_FALSE(coin->activeSelf());
    for (const auto& item : trail->listItems) EXPECT_FALSE(item->activeSelf());
    const std::size_t laid = coins.size();
    // 100 steps cover 60 units, room for about eleven coins had the trail gone on laying.
    for (int k = 0; k < 100; ++k) Step();
    EXPECT_EQ(coins.size(), laid);  // and nothing more until the next flight
}
