// The designed level against the real runner: the footprint's timings and lengths hold for the
// runner and the models, every segment and every join of every scene leaves a way through at
// the top speed, and the catalogue meets its design goals.
#include "GameStateFixture.h"
#include "engine/core/AssetPaths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/content/RunnerFactory.h"
#include "game/content/RunnerTestScene.h"
#include "game/content/TrackSegments.h"
#include "game/track/TerrainInformation.h"
#include "game/content/models/Obstacles.h"
#include "game/core/Modules.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/TrackFootprint.h"
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using engine::GameObject;

// ---- The runner, measured -----------------------------------------------------------------

namespace {

// The real runner with its character and clips, on flat ground.
class MeasuredRunner : public GameStateTest {
protected:
    // The runner is built once the camera and the ground are there, then gets a frame, a ReStart
    // and a second of frames, so that measurements start from a settled run.
    MeasuredRunner() {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        auto* follow = camera->AddComponent<CameraController>();
        track = GameObject::Create("Track");
        mover = track->AddComponent<TestTrackMover>();
        // The track stands still until a test sets a speed, so jumps, rolls and lane changes are
        // timed over unchanging ground.
        mover->speed = 0.0f;
        // The top lies at y 0 (centre -0.5 plus half of 1), which lets Y() be read as height above
        // the ground. In z it spans -100 to 500, so there is ground left under the runner while a
        // test moves the track towards it.
        AddTestBlock(track, "Ground", {0.0f, -0.5f, 200.0f}, {15.0f, 1.0f, 600.0f}, "KVL-Terrain");
        RunnerParts runner = BuildRunner(engine, "001", true);
        hero = runner.hero;
        Modules::mainCharacter = runner.root;
        follow->objectFollow = runner.root;
        follow->mesStartFollow = true;
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = Modules::maxSpeedGame;
        Frame();
        hero->ReStart();
        Run(1.0f);
    }

    void Step() { Frame(kRunnerFrameSeconds); }
    void Run(float seconds) {
        // Runs whole frames, so the time that passes is the asked one rounded up.
        for (float t = 0.0f; t < seconds; t += kRunnerFrameSeconds) Step();
    }
    // Frames until `done` holds, as seconds.
    float SecondsUntil(const std::function<bool()>& done) {
        int frames = 0;
        // Gives up after 600 frames and returns that time without failing; the caller's comparison
        // with a footprint constant is what then fails. A condition that holds at once gives 0.
        while (!done() && frames < 600) {
            Step();
            ++frames;
        }
        return static_cast<float>(frames) * kRunnerFrameSeconds;
    }
    float Y() const { return hero->transform().position().y; }
    // The test's meaning of being free for the next move. The jump and the roof drop are timed up
    // to this moment, and LaneSearch starts a new move no sooner than those times allow.
    bool ReadyToJump() const {
        return hero->doneJumpHero && hero->CheckAniAllowJump() && hero->statusHero == StatusHero::run;
    }

    const float startingSpeed = Modules::speedGame;  // before the fixture runs at the top speed
    engine::PhysicsWorld physics{engine};
    GameObject* track;
    TestTrackMover* mover;
    HeroController* hero;
};

// A move is timed in whole frames, so a reading may be off by up to one; the extra millisecond
// takes up float rounding.
constexpr float kFrame = kRunnerFrameSeconds + 1e-3f;

}  // namespace

// Every figure of the footprint, at each measured speed from the starting to the top one.
TEST_F(MeasuredRunner, LaneChangeJumpRollAndDropsTakeTheFootprintTimesAcrossTheSpeedRange) {
    ASSERT_EQ(RunnerMeasuredSpeeds().front().speedGame, startingSpeed);
    ASSERT_EQ(RunnerMeasuredSpeeds().back().speedGame, Modules::maxSpeedGame);
    // The end of a bonus road waits for its panel to show before it drops the runner.
    GameObject* panel = GameObject::Create("PanelBGEffectBonus");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("BGEffectBonusRoadShow");
    panel->AddComponent<engine::Animator>()->SetController(controller);
    Modules::panelBGEffectBonus = panel;

    for (const RunnerSpeedFigures& figures : RunnerMeasuredSpeeds()) {
        SCOPED_TRACE("speedGame " + std::to_string(figures.speedGame));
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = figures.speedGame;
        hero->ReStart();
        hero->addMoreMove = 0;  // nothing queued from the speed before
        Run(0.5f);
        track->transform().localPosition = {0.0f, 0.0f, 0.0f};
        // Off the end of a passing train's roof, the train built as the game builds it. Leaving
        // the surface it last landed on pushes the runner down; a runner whose last landing was
        // on another part of the train (come up the ramp, over a coupling) falls with no push,
        // and slower: the footprint keeps that one.
        float pushed = 0.0f, unpushed = 0.0f;
        for (bool push : {true, false}) {
            SCOPED_TRACE(push ? "pushed" : "not pushed");
            auto load = TerrainCatalogueFromText(
                R"({"templates": [{"codeTerrain": "R", "lengthTerrain": 40, "obstacles": [
                      {"kind": "standingTrain", "lane": 0, "z": 0}]}], "scenes": [{"name": "s", "listTerrain": ["R"]}]})",
                "t.json");
            ASSERT_TRUE(load.catalogue) << load.error;
            GameObject* segment = BuildTrackSegment(load.catalogue->templates.front(), *track);
            segment->transform().localPosition = {0.0f, 0.0f, 5.0f - track->transform().position().z};
            if (auto* information = segment->GetComponent<TerrainInformation>()) {
                information->GetStart();
                information->Restart(false);
            }
            hero->transform().SetPosition({0.0f, model::kTrainHeight + 0.2f, 0.0f});
            Run(0.5f);
            ASSERT_NEAR(Y(), model::kTrainHeight, 0.05f);
            mover->speed = 30.0f;
            if (!push) hero->checkEnterExitCol = {};
            SecondsUntil([&] {
                return segment->transform().position().z + 0.5f * model::kTrainLength + kRunnerHalfDepth < 0.0f;
            });
            (push ? pushed : unpushed) = SecondsUntil([&] { return Y() < 0.05f && ReadyToJump(); });
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            mover->speed = 0.0f;
            engine::Destroy(segment);
            Run(0.5f);
        }
        EXPECT_LT(pushed, unpushed);
        EXPECT_NEAR(unpushed, figures.roofDropSeconds, 2.0f * kFrame);

        hero->MoveLeft(true);
        EXPECT_NEAR(SecondsUntil([&] { return hero->doneMoveLeftRight; }), kRunnerLaneChangeSeconds, kFrame);
        Run(0.5f);
        hero->MoveRight(true);
        Run(0.5f);

        // Both jump clips, started at a few phases of the physics step: the kept curve never
        // promises more height than the real flight, and the windows over a low barrier and a
        // buffer stop match it to a frame.
        const auto jumps = hero->aniJumpNormal;
        ASSERT_FALSE(jumps.empty());
        for (const auto& clip : jumps) {
            for (int phase = 0; phase < 3; ++phase) {
                SCOPED_TRACE(clip->name + " phase " + std::to_string(phase));
                for (int k = 0; k < phase; ++k) Frame(0.007f);
                hero->aniJumpNormal = {clip};
                hero->MoveUp(true);
                float t = 0.0f, peak = 0.0f;
                std::map<float, TimeWindow> seen{{model::kLowBarrierHeight, {1.0f, 0.0f}}, {1.5f, {1.0f, 0.0f}}};
                while (!(t > 0.1f && ReadyToJump()) && t < 3.0f) {
                    Step();
                    t += kRunnerFrameSeconds;
                    const float y = std::max(Y(), 0.0f);
                    peak = std::max(peak, y);
                    for (auto& [height, window] : seen)
                        if (y > height) window = {std::min(window.from, t), t};
                    EXPECT_LE(RunnerJumpHeightAt(t, figures.speedGame), y + 0.02f) << "at " << t << " s";
                }
                EXPECT_NEAR(peak, kRunnerJumpPeak, 0.02f);
                EXPECT_LE(t, figures.jumpSeconds + 1e-3f);
                EXPECT_GE(t, figures.jumpSeconds - kFrame);
                // Between the ends the kept curve is the top speed's, which comes down sooner.
                const bool ownCurve = &figures == &RunnerMeasuredSpeeds().front() || &figures == &RunnerMeasuredSpeeds().back();
                for (auto& [height, window] : seen) {
                    SCOPED_TRACE(height);
                    const TimeWindow kept = RunnerFeetAbove(height, figures.speedGame);
                    EXPECT_NEAR(kept.from, window.from, kFrame);
                    if (ownCurve)
                        EXPECT_NEAR(kept.to, window.to, kFrame);
                    else
                        EXPECT_LE(kept.to, window.to + kFrame);
                }
                Run(0.5f);
            }
        }
        hero->aniJumpNormal = jumps;

        // The roll lasts as long as its clip; the footprint keeps the shorter low time and the
        // longer hold.
        const auto rolls = hero->aniDownNormal;
        float shortest = 10.0f, longest = 0.0f;
        for (const auto& clip : rolls) {
            hero->aniDownNormal = {clip};
            hero->MoveDown(true);
            const float low = SecondsUntil([&] { return !hero->isDown; });
            shortest = std::min(shortest, low);
            longest = std::max(longest, low);
            Run(0.5f);
        }
        hero->aniDownNormal = rolls;
        EXPECT_NEAR(shortest, kRunnerRollLowSeconds, kFrame);
        EXPECT_NEAR(longest, kRunnerRollSeconds, kFrame);

        // The drop at the end of a bonus road.
        Modules::statusGame = StatusGame::bonusEffect;
        hero->CheckEffectBonusDone();
        EXPECT_NEAR(Y(), kRunnerBonusDropHeight, 0.05f);
        EXPECT_EQ(hero->numberLaneOld, 0);
        EXPECT_NEAR(SecondsUntil([&] { return Y() < 0.05f && ReadyToJump(); }), figures.bonusDropSeconds, 2.0f * kFrame);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        Run(0.5f);
    }
}

// Between the measured speeds the footprint promises no more than either end.
TEST(TrackFootprint, BetweenTheMeasuredSpeedsTheLessGenerousFiguresHold) {
    const auto measured = RunnerMeasuredSpeeds();
    for (std::size_t i = 0; i + 1 < measured.size(); ++i) {
    const float middle = 0.5f * (measured[i].speedGame + measured[i + 1].speedGame);
    const RunnerSpeedFigures between = RunnerFiguresAt(middle);
    for (const RunnerSpeedFigures& end : {measured[i], measured[i + 1]}) {
        EXPECT_GE(between.jumpSeconds, end.jumpSeconds);
        EXPECT_GE(between.roofDropSeconds, end.roofDropSeconds);
        EXPECT_GE(between.bonusDropSeconds, end.bonusDropSeconds);
        for (float t = 0.0f; t < 1.0f; t += 0.01f)
            EXPECT_LE(RunnerJumpHeightAt(t, middle), RunnerJumpHeightAt(t, end.speedGame) + 1e-4f) << t;
        for (float height : {model::kLowBarrierHeight, 1.5f}) {
            const TimeWindow inside = RunnerFeetAbove(height, middle), outer = RunnerFeetAbove(height, end.speedGame);
            EXPECT_GE(inside.from, outer.from);
            EXPECT_LE(inside.to, outer.to);
        }
    }
    }
    // The slower fall keeps the feet up for longer: the two ends really differ.
    EXPECT_GT(measured.front().bonusDropSeconds, measured.back().bonusDropSeconds + 0.1f);
}

TEST_F(MeasuredRunner, JumpFromTheGroundCrashesIntoATrainWhateverItsTiming) {
    // The loop shows by trial what this constant claims, so the two have to change together.
    ASSERT_FALSE(kRunnerJumpReachesRoof);
    // Take-offs from well before the front to the last moment; at 45 units/s.
    for (float lead : {0.15f, 0.25f, 0.35f, 0.45f, 0.6f}) {
        SCOPED_TRACE(lead);
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        Run(0.5f);
        const float speed = 30.0f * Modules::maxSpeedGame;
        // Puts the train's front where the runner's body meets it `lead` seconds after take-off.
        // For 0.35 s at 45 units/s that is 15.75 units plus the half depth.
        const float front = speed * lead + kRunnerHalfDepth;
        // The obstacle is a child of the track, which earlier rounds have moved, so the track's z
        // is taken off to place the train relative to the runner.
        BarrierInformation* train = AddTestObstacle(
            track, "Train",
            {0.0f, 0.5f * model::kTrainHeight, front + 0.5f * model::kTrainLength - track->transform().position().z},
            {model::kTrainWidth, model::kTrainHeight, model::kTrainLength});
        train->typeFalling = TypeFalling::front;
        mover->speed = 30.0f;
        hero->MoveUp(true);
        // The extra 0.8 s carries the run past the moment of contact, so a late crash is still
        // seen.
        Run(lead + 0.8f);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        // The track stops so that the next round restarts and settles on standing ground.
        mover->speed = 0.0f;
        engine::Destroy(&train->gameObject());
        Frame();
    }
}

TEST(TrackFootprint, FixedLengthsAndJumpTopsMatchTheBuiltModels) {
    engine::Engine engine{engine::Engine::Options{3, true}};
    const auto& style = model::TrainStyles().front();
    struct Case {
        TerrainObstacleKind kind;
        model::WorldModel built;
        const char* hitBox;  // the box a jump must clear, or null
    };
    const Case cases[] = {
        {TerrainObstacleKind::standingTrain, model::StandingTrain(style), nullptr},
        {TerrainObstacleKind::movingTrain, model::MovingTrain(style), nullptr},
        {TerrainObstacleKind::trainRamp, model::TrainRamp(), nullptr},
        {TerrainObstacleKind::highBarrier, model::HighBarrier(), nullptr},
        {TerrainObstacleKind::lowBarrier, model::LowBarrier(), "ColliderBoard"},
        {TerrainObstacleKind::signBarrier, model::SignBarrier(), nullptr},
        {TerrainObstacleKind::bufferStop, model::BufferStop(), "ColliderBuffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.kind)));
        TerrainObstacle obstacle;
        obstacle.kind = c.kind;
        obstacle.length = 99.0f;  // ignored by the kinds of one size
        // Guards LaneSearch against models that change size: it sees obstacles by these half
        // lengths, not by their meshes.
        EXPECT_NEAR(2.0f * ObstacleHalfLength(obstacle), c.built.length, 0.005f);
        if (c.hitBox) {
            const model::ColliderBox* box = c.built.Find(c.hitBox);
            ASSERT_NE(box, nullptr);
            // The height to clear is the top edge of the hit box, its centre plus half its size.
            // The last check in this branch makes sure that the jump's peak gets above it at all.
            EXPECT_NEAR(ObstacleJumpTop(c.kind), box->center.y + 0.5f * box->size.y, 1e-3f);
            EXPECT_EQ(AnswerFor(c.kind), LaneAnswer::jump);
            EXPECT_LT(ObstacleJumpTop(c.kind), kRunnerJumpPeak);
        } else {
            // Zero marks a kind that is not answered by a jump; LaneSearch asks for the jump top
            // of jumped blocks alone.
            EXPECT_EQ(ObstacleJumpTop(c.kind), 0.0f);
        }
    }
    // These kinds take their length from the level data, so half of the 30 set here must come
    // back.
    for (auto kind : {TerrainObstacleKind::sideWall, TerrainObstacleKind::tunnel}) {
        TerrainObstacle obstacle;
        obstacle.kind = kind;
        obstacle.length = 30.0f;
        EXPECT_FLOAT_EQ(ObstacleHalfLength(obstacle), 15.0f);
    }
}

// ---- The way through ------------------------------------------------------------------------

namespace {

constexpr float kStep = 0.25f;     // z resolution of the search
constexpr float kRoofJoin = 0.5f;  // roofs closer than this run on as one

// The runner's moves as z covered at one game speed.
struct Moves {
    float speedGame, speed, laneChange, jump, roll, rollLow, roofDrop, bonusDrop;
    Moves(float game, float unitsPerGameSpeed)
        : speedGame(game),
          speed(game * unitsPerGameSpeed),
          laneChange(kRunnerLaneChangeSeconds * speed),
          jump(RunnerFiguresAt(game).jumpSeconds * speed),
          roll(kRunnerRollSeconds * speed),
          rollLow(kRunnerRollLowSeconds * speed),
          roofDrop(RunnerFiguresAt(game).roofDropSeconds * speed),
          bonusDrop(RunnerFiguresAt(game).bonusDropSeconds * speed) {}
};

Moves TopSpeed() { return Moves(RunnerMeasuredSpeeds().back().speedGame, TerrainPace{}.numEditSpeed); }

// A runner free to make its next move: its lane, whether it is up on a ramp or roof, and how
// many steps past the start of a stretch it is.
struct Entry {
    int lane = 0;
    bool up = false;
    int offset = 0;
    // The ordering lets entries live in a std::set, and lets SceneWalk use whole sets of them as
    // part of its key.
    auto operator<=>(const Entry&) const = default;
};
using Entries = std::set<Entry>;

// An empty `exits` means that the stretch is shut. `furthest` then tells how far a runner still
// got, for the failure text.
struct Way {
    Entries exits;   // free runners past the end
    float furthest;  // the last z a free runner reached
};

// Rounds up, so a move is not taken as shorter than it is: 30.1 units become 121 steps. The small
// amount taken off keeps 30 units at 120 when rounding error lands just above a whole number.
int Steps(float z) { return static_cast<int>(std::ceil(z / kStep - 1e-4f)); }

// Every way a runner can take over [z0, z1] past `blocks`, one move at a time, each move
// starting when the one before has finished.
class LaneSearch {
public:
    LaneSearch(std::vector<LaneBlock> blocks, float z0, float z1, const Moves& moves)
        : blocks_(std::move(blocks)), z0_(z0), z1_(z1), n_(Steps(z1 - z0)), moves_(moves) {
        for (int lane = -1; lane <= 1; ++lane) {
            auto& roofs = surfaces_[lane + 1];
            for (const LaneBlock& b : blocks_)
                if (b.lane == lane && b.sure && (b.answer == LaneAnswer::climb || b.answer == LaneAnswer::runOn))
                    roofs.push_back({b.zNear, b.zFar});
            std::sort(roofs.begin(), roofs.end(), [](auto& a, auto& b) { return a.zNear < b.zNear; });
            std::vector<ZStretch> merged;
            for (const ZStretch& s : roofs) {
                if (!merged.empty() && s.zNear <= merged.back().zFar + kRoofJoin)
                    merged.back().zFar = std::max(merged.back().zFar, s.zFar);
                else
                    merged.push_back(s);
            }
            roofs = merged;
        }
    }

    Way Run(const Entries& entries) const {
        const int span =
            Steps(z1_ - z0_ + moves_.bonusDrop) + Steps(std::max({moves_.jump, moves_.roll, moves_.laneChange + moves_.roofDrop})) + 2;
        std::vector<std::array<std::array<bool, 2>, 3>> reach(static_cast<size_t>(span) + 1);
        auto mark = [&](int at, int lane, bool up) { reach[static_cast<size_t>(at)][lane + 1][up] = true; };
        for (const Entry& e : entries) mark(e.offset, e.lane, e.up);
        Way way{{}, z0_};
        for (int at = 0; at <= span; ++at) {
            for (int lane = -1; lane <= 1; ++lane) {
                for (bool up : {false, true}) {
                    if (!reach[static_cast<size_t>(at)][lane + 1][up]) continue;
                    if (at >= n_) {
                        way.exits.insert({lane, up, at - n_});
                        continue;
                    }
                    const float z = Z(at);
                    way.furthest = std::max(way.furthest, z);
                    if (up)
                        MovesUp(at, lane, mark);
                    else
                        MovesOnGround(at, lane, mark);
                }
            }
        }
        return way;
    }

    // Nothing in the lane touches a runner coming down through [a, z] (the worst case: even
    // what a jump would clear stands in the way of a fall).
    bool LaneClear(int lane, float a, float z) const { return GroundClear(lane, a, z); }
    // The entry of a runner that lands at z on the ground of the lane.
    Entry LandingAt(int lane, float z) const { return {lane, false, Steps(z - z0_)}; }

private:
    float Z(int at) const { return z0_ + kStep * static_cast<float>(at); }

    // From a free runner on the ground this tries running on, changing to a neighbour lane,
    // jumping and rolling, and marks where each ends. Moves are not combined, so a way that needs
    // a roll out of a jump is not found.
    template <class Mark>
    void MovesOnGround(int at, int lane, Mark& mark) const {
        const float z = Z(at);
        // Run on; crossing the near end of a ramp takes the runner up.
        if (const LaneBlock* ramp = RampEnteredBetween(lane, z, Z(at + 1))) {
            // The ramp being entered is left out of the check, or it would bar its own way up.
            // Other blocks in the lane still count.
            if (GroundClear(lane, z, Z(at + 1), ramp)) mark(at + 1, lane, true);
        } else if (GroundClear(lane, z, Z(at + 1))) {
            mark(at + 1, lane, false);
        }
        // Both lanes must be clear for the whole change, as if the runner filled the two of them
        // at once. That is stricter than following its path across.
        const int changed = at + Steps(moves_.laneChange);
        for (int side : {-1, 1}) {
            const int to = lane + side;
            if (to >= -1 && to <= 1 && GroundClear(lane, z, Z(changed)) && GroundClear(to, z, Z(changed)))
                mark(changed, to, false);
        }
        const int landed = at + Steps(moves_.jump), stood = at + Steps(moves_.roll);
        if (Jumps(lane, z, Z(landed))) mark(landed, lane, false);
        if (Rolls(lane, z, Z(stood))) mark(stood, lane, false);
    }

    // Up on a ramp or roof the runner can run on, drop off the end or change lanes. Jumps and
    // rolls from up there are not tried, so a segment that needs one counts as shut.
    template <class Mark>
    void MovesUp(int at, int lane, Mark& mark) const {
        const float z = Z(at);
        if (OnRoof(lane, z, Z(at + 1))) {
            mark(at + 1, lane, true);
        } else {
            // Off the end: the fall lands in this lane.
            const int landed = at + Steps(moves_.roofDrop);
            // GroundClear widens the runner by its half depth; starting that much beyond the
            // roof's end cancels this, so the train just left does not bar the landing.
            if (GroundClear(lane, RoofEnd(lane, z) + kRunnerHalfDepth, Z(landed))) mark(landed, lane, false);
        }
        const int changed = at + Steps(moves_.laneChange);
        for (int side : {-1, 1}) {
            const int to = lane + side;
            if (to < -1 || to > 1) continue;
            // To stay up, both roofs must carry the runner through the whole change. If one ends
            // early the move counts as a drop, and a train in the neighbour lane then bars it.
            if (OnRoof(lane, z, Z(changed)) && OnRoof(to, z, Z(changed))) {
                mark(changed, to, true);
            } else {
                // Off the side of the roof, down into the next lane.
                const int landed = changed + Steps(moves_.roofDrop);
                if (GroundClear(to, z, Z(landed))) mark(landed, to, false);
            }
        }
    }

    // The runner's body reaches its half depth either way; a ramp is met only by its slope,
    // which starts at the ground.
    static bool Overlaps(const LaneBlock& b, float a, float z) {
        const float reach = b.answer == LaneAnswer::climb ? 0.0f : kRunnerHalfDepth;
        // The comparisons are strict, so a block that ends exactly where the runner's reach begins
        // is not met. MovesUp depends on this at the end of a roof.
        return b.zFar > a - reach && b.zNear < z + reach;
    }

    // Nothing in the lane touches a runner on the ground over [a, b]; `entered` is the ramp it
    // is running up.
    bool GroundClear(int lane, float a, float z, const LaneBlock* entered = nullptr) const {
        // Blocks of whatever answer count here, including those that may not show: merely running
        // on does not pass a low barrier. `entered` is compared by address and so must point into
        // `blocks_`.
        for (const LaneBlock& b : blocks_)
            if (b.lane == lane && &b != entered && Overlaps(b, a, z)) return false;
        return true;
    }

    const LaneBlock* RampEnteredBetween(int lane, float a, float z) const {
        // The near end is counted in (a, z], so of two steps in a row just one meets it: a ramp at
        // -10 is entered by the step from -10.25 to -10, not by the next. A runner that lands
        // beyond the near end is not lifted, and the ramp bars its lane.
        for (const LaneBlock& b : blocks_)
            if (b.lane == lane && b.sure && b.answer == LaneAnswer::climb && b.zNear > a && b.zNear <= z) return &b;
        return nullptr;
    }

    bool OnRoof(int lane, float a, float z) const {
        // The whole interval must lie in a single stretch. This works across coupled roofs because
        // the constructor has already joined them.
        for (const ZStretch& s : surfaces_[lane + 1])
            if (s.zNear <= a && z <= s.zFar) return true;
        return false;
    }

    float RoofEnd(int lane, float z) const {
        for (const ZStretch& s : surfaces_[lane + 1])
            if (s.zNear <= z && z <= s.zFar) return s.zFar;
        // With no stretch at z the roof is taken to end right there, so the drop starts at once.
        return z;
    }

    // A jump from z in the lane carries the feet over everything it meets before it lands.
    bool Jumps(int lane, float z, float end) const {
        for (const LaneBlock& b : blocks_) {
            if (b.lane != lane || !Overlaps(b, z, end)) continue;
            if (b.answer != LaneAnswer::jump) return false;
            const TimeWindow above = RunnerFeetAbove(ObstacleJumpTop(b.kind), moves_.speedGame);
            if (b.zNear - kRunnerHalfDepth < z + above.from * moves_.speed) return false;
            if (b.zFar + kRunnerHalfDepth > z + above.to * moves_.speed) return false;
        }
        return true;
    }

    // A roll from z keeps the runner under everything it meets while it is low.
    bool Rolls(int lane, float z, float end) const {
        for (const LaneBlock& b : blocks_) {
            if (b.lane != lane || !Overlaps(b, z, end)) continue;
            if (b.answer != LaneAnswer::roll) return false;
            // `end` covers the whole roll but the low part may be shorter. A barrier met after the
            // runner has begun to rise therefore fails, even though the roll is not over.
            if (b.zNear - kRunnerHalfDepth < z || b.zFar + kRunnerHalfDepth > z + moves_.rollLow) return false;
        }
        return true;
    }

    std::vector<LaneBlock> blocks_;
    float z0_, z1_;
    int n_;
    Moves moves_;
    // Index 0 is lane -1. In a lane the stretches are sorted and lie more than kRoofJoin apart.
    std::array<std::vector<ZStretch>, 3> surfaces_;
};

// Used for a segment on its own, where the lane the runner comes in by is unknown. One lane with a
// way is enough to pass; SceneWalk asks for more by feeding in the states that really come out of
// the segment before.
Entries AllLanesOnTheGround() { return {{-1, false, 0}, {0, false, 0}, {1, false, 0}}; }

std::string Shut(const Way& way) {
    std::ostringstream out;
    out << "every lane is shut after z " << way.furthest;
    return out.str();
}

TerrainCatalogue GameCatalogue() {
    // A failed load is recorded here, and the empty catalogue returned lets the test go on without
    // reading a missing one. Tests that loop over it assert it is not empty where they rely on
    // that.
    auto load = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
    EXPECT_TRUE(load.catalogue) << load.error;
    return load.catalogue ? std::move(*load.catalogue) : TerrainCatalogue{};
}

// The templates that may stand at a position: its own and its variants.
std::vector<const TerrainTemplate*> Candidates(const TerrainCatalogue& catalogue, const std::string& code) {
    const TerrainTemplate* own = catalogue.Find(code);
    // The position's own template comes first. SceneWalk takes length and restart support from
    // index 0, and the level test reads the front as the planned segment.
    std::vector<const TerrainTemplate*> list{own};
    if (own && own->percentRan > 0)
        for (const auto& variant : own->listTerrainRan)
            if (const TerrainTemplate* other = catalogue.Find(variant); other && other != own) list.push_back(other);
    return list;
}

// BlocksOf gives z from the segment's own centre; adding `by` turns that into z from the centre of
// the segment being searched.
std::vector<LaneBlock> Shifted(const TerrainTemplate& segment, float by) {
    auto blocks = BlocksOf(segment);
    for (LaneBlock& b : blocks) {
        b.zNear += by;
        b.zFar += by;
    }
    return blocks;
}

// Walks a scene as a run meets it: position after position (lap after lap for a normal
// scene), following every choice of variants, each position searched with the blocks of the
// neighbours that reach into it. The runner sees the variants coming, so each run of variants
// only needs a way of its own. States already walked are not walked again, which ends the laps.
// Returns the first position where every lane shuts, or "".
class SceneWalk {
public:
    SceneWalk(const TerrainCatalogue& catalogue, const TerrainScene& scene, const Moves& moves)
        : scene_(scene),
          moves_(moves),
          count_(static_cast<int>(scene.listTerrain.size())),
          laps_(scene.kind == TerrainSceneKind::normal) {
        for (const auto& code : scene.listTerrain) candidates_.push_back(Candidates(catalogue, code));
        // The end of a bonus road returns to the scene it left at the position as far on as the
        // road was long (the start when the scene is no longer), with the runner dropped in the
        // middle lane over that segment's centre.
        if (laps_)
            for (int road : catalogue.SceneIndices(TerrainSceneKind::bonusRoad)) {
                const int length = static_cast<int>(catalogue.scenes[static_cast<size_t>(road)].listTerrain.size());
                returns_.insert(length < count_ ? length : 0);
            }
    }

    std::string Run() {
        // Runs start, and roads are entered, in the middle lane with nothing before them: at the
        // first position, and in a normal scene at each segment a run may restart on.
        std::deque<State> todo;  // in the order a run meets them, so the first failure is reported
        for (int start = 0; start < count_; ++start) {
            if (start > 0 && !(laps_ && candidates_[static_cast<size_t>(start)][0]->supportMenu)) continue;
            for (int a : Choices(start))
                for (int b : Choices(start + 1))
                    for (int c : Choices(start + 2)) todo.push_back({start, {{0, false, 0}}, {kNone, kNone, a, b, c}});
        }
        // What was behind the runner before the drop is gone: the scene is laid out anew.
        for (int start : returns_)
            for (int a : Choices(start))
                for (int b : Choices(start + 1))
                    for (int c : Choices(start + 2)) todo.push_back({start, {}, {kNone, kNone, a, b, c}, true});
        while (!todo.empty()) {
            State state = std::move(todo.front());
            todo.pop_front();
            if (state.dropped) {
                const float half = 0.5f * Length(state.at);
                const LaneSearch search(Blocks(state), -half, half, moves_);
                if (!search.LaneClear(0, 0.0f, moves_.bonusDrop)) {
                    std::ostringstream out;
                    out << "scene '" << scene_.name << "' position " << state.at + 1 << " (" << Codes(state)
                        << "): the drop back from a bonus road lands in lane 0 on an obstacle before z "
                        << moves_.bonusDrop;
                    return out.str();
                }
                state.entries = {search.LandingAt(0, moves_.bonusDrop)};
                state.dropped = false;
            }
            if (!laps_ && state.at == count_) continue;
            auto key = std::make_tuple(state.at % count_, state.entries, state.window);
            if (!seen_.insert(key).second) continue;
            if (seen_.size() > 200000) return "scene '" + scene_.name + "': too many ways to follow";
            Way way =
                LaneSearch(Blocks(state), -0.5f * Length(state.at), 0.5f * Length(state.at), moves_).Run(state.entries);
            if (way.exits.empty()) {
                std::ostringstream out;
                out << "scene '" << scene_.name << "' position " << state.at % count_ + 1 << " (" << Codes(state)
                    << (state.at >= count_ ? ", a later lap" : "") << "): " << Shut(way);
                return out.str();
            }
            for (int c : Choices(state.at + 3))
                todo.push_back(
                    {state.at + 1, way.exits, {state.window[1], state.window[2], state.window[3], state.window[4], c}});
        }
        return "";
    }

private:
    static constexpr int kNone = -1;
    using Window = std::array<int, 5>;  // the choice at positions at-2 .. at+2
    struct State {
        int at;  // counts on over laps
        Entries entries;
        Window window;
        bool dropped = false;  // the runner comes down from a bonus road over the centre
    };

    // The templates that may stand at a position, by index; none past the end of a road.
    std::vector<int> Choices(int position) const {
        if (!laps_ && position >= count_) return {kNone};
        std::vector<int> choices(candidates_[static_cast<size_t>(position % count_)].size());
        for (size_t c = 0; c < choices.size(); ++c) choices[c] = static_cast<int>(c);
        return choices;
    }

    float Length(int position) const {
        // The double modulo brings negative positions back into the lap: in a scene of six, -1
        // becomes 5, the last segment. Taking the length of the first candidate holds for the
        // variants too, as ScenesMeetTheDesignGoals demands equal lengths.
        return candidates_[static_cast<size_t>((position % count_ + count_) % count_)][0]->lengthTerrain;
    }

    const TerrainTemplate* At(const State& state, int k) const {
        // Neighbours -2 to 2 map to window places 0 to 4. A null result means that nothing stands
        // there, as before a start or past the end of a road.
        const int choice = state.window[static_cast<size_t>(k + 2)];
        if (choice == kNone) return nullptr;
        const int position = ((state.at + k) % count_ + count_) % count_;
        return candidates_[static_cast<size_t>(position)][static_cast<size_t>(choice)];
    }

    std::vector<LaneBlock> Blocks(const State& state) const {
        std::vector<LaneBlock> blocks = BlocksOf(*At(state, 0));
        // The outer edges of what has been added so far. With segments of 40 they start at -20 and
        // 20, which puts the neighbours' centres at -40 and 40, then at -80 and 80.
        float before = -0.5f * Length(state.at), after = 0.5f * Length(state.at);
        // Neighbours matter because blocks can reach over a join, above all a moving train, which
        // meets the runner well before the place where it stands.
        for (int k = 1; k <= 2; ++k) {
            before -= Length(state.at - k);
            if (const TerrainTemplate* t = At(state, -k)) {
                auto more = Shifted(*t, before + 0.5f * Length(state.at - k));
                blocks.insert(blocks.end(), more.begin(), more.end());
            }
            if (const TerrainTemplate* t = At(state, k)) {
                auto more = Shifted(*t, after + 0.5f * Length(state.at + k));
                blocks.insert(blocks.end(), more.begin(), more.end());
            }
            after += Length(state.at + k);
        }
        return blocks;
    }

    std::string Codes(const State& state) const {
        std::string codes;
        // Gives a line such as "- - [A] B C": the searched segment in brackets and a dash where
        // nothing stands.
        for (int k = -2; k <= 2; ++k) {
            const TerrainTemplate* t = At(state, k);
            codes += (codes.empty() ? "" : " ") + (t ? (k == 0 ? "[" + t->codeTerrain + "]" : t->codeTerrain) : "-");
        }
        return codes;
    }

    const TerrainScene& scene_;
    Moves moves_;
    int count_;
    bool laps_;
    std::vector<std::vector<const TerrainTemplate*>> candidates_;
    std::set<std::tuple<int, Entries, Window>> seen_;
    std::set<int> returns_;  // positions a bonus road returns to
};

}  // namespace

// The search itself, on small segments whose answer is known.
TEST(TrackBeatability, SearchFindsTheWayOnlyWhereOneExists) {
    struct Case {
        const char* label;
        const char* obstacles;
        bool passes;
    };
    // The segment spans z -30 to 30, so an obstacle at 5 leaves 35 units to get ready. Expected
    // failures matter as much as passes, or a search that lets everything through would go
    // unnoticed. The barriers at -8 and 2 are 10 units apart, about 0.22 s at 45 units/s, which
    // must prove too short for a roll and then a jump.
    const Case cases[] = {
        {"open track", "", true},
        {"three signs abreast",
         R"({"kind": "signBarrier", "lane": -1, "z": 0}, {"kind": "signBarrier", "lane": 0, "z": 0},
                                   {"kind": "signBarrier", "lane": 1, "z": 0})",
         false},
        {"three low barriers abreast are jumped",
         R"({"kind": "lowBarrier", "lane": -1, "z": 5}, {"kind": "lowBarrier", "lane": 0, "z": 5},
            {"kind": "lowBarrier", "lane": 1, "z": 5})",
         true},
        {"three high barriers abreast are rolled under",
         R"({"kind": "highBarrier", "lane": -1, "z": 5}, {"kind": "highBarrier", "lane": 0, "z": 5},
            {"kind": "highBarrier", "lane": 1, "z": 5})",
         true},
        {"a high barrier with a low one as its alternative takes both answers: neither works",
         R"({"kind": "signBarrier", "lane": -1, "z": 5}, {"kind": "signBarrier", "lane": 1, "z": 5},
            {"kind": "highBarrier", "lane": 0, "z": 5, "percentShow": 50},
            {"kind": "lowBarrier", "lane": 0, "z": 5, "alternative": true})",
         false},
        {"a low barrier too soon after a high one in the only open lane",
         R"({"kind": "sideWall", "lane": -1, "z": 0, "length": 30}, {"kind": "sideWall", "lane": 1, "z": 0, "length": 30},
            {"kind": "highBarrier", "lane": 0, "z": -8}, {"kind": "lowBarrier", "lane": 0, "z": 2})",
         false},
        {"trains abreast with a ramp in the middle are run over",
         R"({"kind": "standingTrain", "lane": -1, "z": 5}, {"kind": "standingTrain", "lane": 1, "z": 5},
            {"kind": "trainRamp", "lane": 0, "z": -12.4}, {"kind": "standingTrain", "lane": 0, "z": 5})",
         true},
        {"trains abreast whose ramp may be missing",
         R"({"kind": "standingTrain", "lane": -1, "z": 5}, {"kind": "standingTrain", "lane": 1, "z": 5},
            {"kind": "trainRamp", "lane": 0, "z": -12.4, "percentShow": 80}, {"kind": "standingTrain", "lane": 0, "z": 5})",
         false},
        {"a moving train meets the runner well before where it stands",
         R"({"kind": "sideWall", "lane": -1, "z": 0, "length": 40}, {"kind": "sideWall", "lane": 1, "z": 0, "length": 40},
            {"kind": "movingTrain", "lane": 0, "z": 19.5})",
         false},
        {"and has gone by when the runner reaches where it stood",
         R"({"kind": "sideWall", "lane": -1, "z": 20, "length": 20}, {"kind": "sideWall", "lane": 1, "z": 20, "length": 20},
            {"kind": "movingTrain", "lane": 0, "z": 19.5})",
         true},
        {"a barrier placed between lanes shuts both", R"({"kind": "signBarrier", "lane": -1, "z": 0},
                                                        {"kind": "signBarrier", "x": 2.5, "z": 0})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text =
            std::string(R"({"templates": [{"codeTerrain": "T", "lengthTerrain": 60, "obstacles": [)") + c.obstacles +
            R"(]}], "scenes": [{"name": "s", "listTerrain": ["T"]}]})";
        // Goes through the loader, so chances and alternatives reach BlocksOf in the same form as
        // those of the real level.
        auto load = TerrainCatalogueFromText(text, "t.json");
        ASSERT_TRUE(load.catalogue) << load.error;
        const auto& segment = load.catalogue->templates[0];
        Way way = LaneSearch(BlocksOf(segment), -30.0f, 30.0f, TopSpeed()).Run(AllLanesOnTheGround());
        EXPECT_EQ(!way.exits.empty(), c.passes) << Shut(way);
    }
}

TEST(TrackBeatability, EverySegmentLeavesAWayThroughAtTopSpeed) {
    const TerrainCatalogue catalogue = GameCatalogue();
    ASSERT_FALSE(catalogue.templates.empty());
    for (const TerrainTemplate& segment : catalogue.templates) {
        const float half = 0.5f * segment.lengthTerrain;
        // The segment is searched alone, so a failure here points at its own layout; what
        // neighbours add at the joins is left to the scene test.
        Way way = LaneSearch(BlocksOf(segment), -half, half, TopSpeed()).Run(AllLanesOnTheGround());
        EXPECT_FALSE(way.exits.empty()) << "template '" << segment.codeTerrain << "': " << Shut(way);
    }
}

// The game speeds a run goes through with the catalogue's pace, from the start to the top.
std::vector<float> SpeedsOfARun(const TerrainPace& pace) {
    Modules::RestoreInitialValues();
    std::vector<float> speeds;
    for (float speed = Modules::speedGame; speed <= Modules::maxSpeedGame; speed += pace.stepSpeedMove)
        speeds.push_back(speed);
    speeds.push_back(Modules::maxSpeedGame);
    return speeds;
}

TEST(TrackBeatability, EverySceneLeavesAWayAcrossItsJoinsAndBonusReturnsAtEverySpeedOfARun) {
    const TerrainCatalogue catalogue = GameCatalogue();
    ASSERT_FALSE(catalogue.scenes.empty());
    for (float speed : SpeedsOfARun(catalogue.pace)) {
        const Moves moves(speed, catalogue.pace.numEditSpeed);
        SCOPED_TRACE("speedGame " + std::to_string(speed));
        for (const TerrainScene& scene : catalogue.scenes) EXPECT_EQ(SceneWalk(catalogue, scene, moves).Run(), "");
    }
}

// A bonus road that returns the runner over an obstacle in the middle lane is refused; one
// that returns it over open track is not.
TEST(TrackBeatability, TheDropBackFromABonusRoadMustLandOnOpenTrack) {
    auto walk = [](const char* returnedTo) {
        const std::string text = std::string(R"({"templates": [
            {"codeTerrain": "Open", "lengthTerrain": 40},
            {"codeTerrain": "Barred", "lengthTerrain": 40, "obstacles": [{"kind": "lowBarrier", "lane": 0, "z": 12}]},
            {"codeTerrain": "Road", "lengthTerrain": 40, "supportMenu": false}],
          "scenes": [{"name": "city", "listTerrain": ["Open", "Open", )") +
                                 returnedTo + R"(, "Open"]},
                     {"name": "road", "kind": "bonusRoad", "listTerrain": ["Road", "Road"]}]})";
        auto load = TerrainCatalogueFromText(text, "t.json");
        EXPECT_TRUE(load.catalogue) << load.error;
        return SceneWalk(*load.catalogue, load.catalogue->scenes[0], Moves(RunnerMeasuredSpeeds().front().speedGame, 30.0f))
            .Run();
    };
    EXPECT_EQ(walk(R"("Open")"), "");
    EXPECT_NE(walk(R"("Barred")").find("position 3 (- - [Barred] Open Open): the drop back from a bonus road"),
              std::string::npos)
        << walk(R"("Barred")");
}

// ---- The level as designed --------------------------------------------------------------------

namespace {

bool Has(const TerrainTemplate& segment, TerrainItemKind kind) {
    return std::any_of(segment.items.begin(), segment.items.end(),
                       [&](const TerrainItem& i) { return i.kind == kind; });
}

}  // namespace

TEST(TrackLevel, ScenesMeetTheDesignGoals) {
    const TerrainCatalogue catalogue = GameCatalogue();
    const auto normal = catalogue.SceneIndices(TerrainSceneKind::normal);
    const auto bonus = catalogue.SceneIndices(TerrainSceneKind::bonusRoad);
    ASSERT_FALSE(catalogue.scenes.empty());
    EXPECT_EQ(catalogue.scenes.front().kind, TerrainSceneKind::normal) << "the home screen shows the first scene";

    std::set<std::string> used;
    std::set<TerrainObstacleKind> obstacleKinds;
    std::set<TerrainItemKind> itemKinds;
    // Notes what the level really uses, variants included, so the loops at the end can name kinds
    // and templates that nothing refers to.
    auto use = [&](const TerrainTemplate* segment) {
        used.insert(segment->codeTerrain);
        for (const auto& o : segment->obstacles) obstacleKinds.insert(o.kind);
        for (const auto& i : segment->items) itemKinds.insert(i.kind);
    };

    int positions = 0, varied = 0, longEnough = 0;
    for (int index : normal) {
        const TerrainScene& scene = catalogue.scenes[static_cast<size_t>(index)];
        SCOPED_TRACE(scene.name);
        const int count = static_cast<int>(scene.listTerrain.size());
        if (count >= 12) ++longEnough;
        int lastMenu = -1, firstMenu = -1, powerUps = 0;
        for (int at = 0; at < count; ++at) {
            const auto candidates = Candidates(catalogue, scene.listTerrain[static_cast<size_t>(at)]);
            const TerrainTemplate& own = *candidates.front();
            ++positions;
            if (candidates.size() > 1) ++varied;
            for (const TerrainTemplate* t : candidates) {
                use(t);
                // SceneWalk measures a position by its own template. A variant of another length
                // would shift the segments after it and make that search wrong.
                EXPECT_EQ(t->lengthTerrain, own.lengthTerrain)
                    << t->codeTerrain << " stands in for " << own.codeTerrain;
                EXPECT_EQ(t->supportMenu, own.supportMenu) << t->codeTerrain << " stands in for " << own.codeTerrain;
            }
            // Counted on the planned segments, not on their variants, so the figure describes the
            // scene as listed.
            for (const auto& item : own.items)
                if (item.kind == TerrainItemKind::sneakers || item.kind == TerrainItemKind::magnet ||
                    item.kind == TerrainItemKind::jetpack || item.kind == TerrainItemKind::multiplier ||
                    item.kind == TerrainItemKind::trampoline || item.kind == TerrainItemKind::hoverbike)
                    ++powerUps;
            if (!own.supportMenu) continue;
            if (lastMenu >= 0) {
                EXPECT_LE(at - lastMenu, 5) << "restart points too far apart before position " << at + 1;
            }
            if (firstMenu < 0) firstMenu = at;
            lastMenu = at;
        }
        EXPECT_EQ(firstMenu, 0) << "a scene starts on a segment a run can restart on";
        // The gap from the last restart point, over the end of the lap, to the first one. With 14
        // positions, the first at 0 and the last at 9, it is 14 - 9 + 0 = 5, which just passes.
        EXPECT_LE(count - lastMenu + firstMenu, 5) << "restart points too far apart across the lap";
        EXPECT_LE(powerUps, count / 2) << "power-ups are a treat";
    }
    EXPECT_GE(longEnough, 3);
    // At least a third of the positions must vary. Multiplying avoids integer division: of 30
    // positions 10 are enough and 9 are not.
    EXPECT_GE(3 * varied, positions) << varied << " of " << positions << " positions have variants";

    EXPECT_GE(bonus.size(), 2u);
    for (int index : bonus) {
        const TerrainScene& scene = catalogue.scenes[static_cast<size_t>(index)];
        SCOPED_TRACE(scene.name);
        EXPECT_GE(scene.listTerrain.size(), 6u);
        EXPECT_LE(scene.listTerrain.size(), 10u);
        for (const auto& code : scene.listTerrain) {
            const TerrainTemplate* segment = catalogue.Find(code);
            use(segment);
            // The golden road is for coins: at most a row to jump or roll.
            for (const auto& o : segment->obstacles) {
                const LaneAnswer answer = AnswerFor(o.kind);
                EXPECT_TRUE(answer == LaneAnswer::jump || answer == LaneAnswer::roll)
                    << code << " has a " << NameOf(o.kind);
            }
            // Compares two truths, so it fails both when the closing segment lacks its box and
            // when another segment has one.
            EXPECT_EQ(Has(*segment, TerrainItemKind::bonusBox), code == scene.listTerrain.back()) << code;
        }
    }

    for (auto [name, kind] : TerrainObstacleKindNames())
        EXPECT_TRUE(obstacleKinds.count(kind)) << name << " is never used";
    for (auto [name, kind] : TerrainItemKindNames()) EXPECT_TRUE(itemKinds.count(kind)) << name << " is never used";
    for (const auto& segment : catalogue.templates)
        EXPECT_TRUE(used.count(segment.codeTerrain)) << segment.codeTerrain << " is in no scene and no variant list";
}

// A balloon is the way to the other normal scenes: one shows, on average, within a few minutes
// of running at the starting speed (the loader already refuses a scene with none at all).
TEST(TrackLevel, EveryNormalSceneShowsABalloonWithinAFewMinutes) {
    const TerrainCatalogue catalogue = GameCatalogue();
    Modules::RestoreInitialValues();
    auto balloonChance = [](const TerrainTemplate& segment) {
        float chance = 0.0f;
        for (const TerrainItem& item : segment.items)
            if (item.kind == TerrainItemKind::balloon) chance = std::max(chance, 0.01f * static_cast<float>(item.percentShow));
        return chance;
    };
    for (int index : catalogue.SceneIndices(TerrainSceneKind::normal)) {
        const TerrainScene& scene = catalogue.scenes[static_cast<size_t>(index)];
        float lap = 0.0f, none = 1.0f;
        for (const std::string& code : scene.listTerrain) {
            const auto candidates = Candidates(catalogue, code);
            const TerrainTemplate& own = *candidates.front();
            lap += own.lengthTerrain;
            const float share = candidates.size() > 1 ? 0.01f * static_cast<float>(own.percentRan) : 0.0f;
            float chance = (1.0f - share) * balloonChance(own);
            for (std::size_t k = 1; k < candidates.size(); ++k)
                chance += share / static_cast<float>(candidates.size() - 1) * balloonChance(*candidates[k]);
            none *= 1.0f - chance;
        }
        const float lapSeconds = lap / (catalogue.pace.numEditSpeed * Modules::speedGame);
        ASSERT_LT(none, 1.0f) << scene.name;
        EXPECT_LE(lapSeconds / (1.0f - none), 180.0f) << scene.name << ": a balloon shows once in "
                                                       << lapSeconds / (1.0f - none) << " s";
    }
}

// The new scene goes on at the sequence position the old one had reached: a balloon taken on
// position p sets the runner down over the segment at p plus the segments shown ahead. That
// must be a restart segment in every other normal scene, as a bonus road's return is, or the
// drop lands among the obstacles of whatever stands there.
TEST(TrackLevel, ABalloonSetsTheRunnerDownOnARestartSegmentOfEveryOtherScene) {
    const TerrainCatalogue catalogue = GameCatalogue();
    const auto normal = catalogue.SceneIndices(TerrainSceneKind::normal);
    const int ahead = TerrainShownAhead(TerrainSceneKind::normal);
    for (int from : normal) {
        const TerrainScene& scene = catalogue.scenes[static_cast<size_t>(from)];
        for (size_t p = 0; p < scene.listTerrain.size(); ++p) {
            const auto candidates = Candidates(catalogue, scene.listTerrain[p]);
            if (std::none_of(candidates.begin(), candidates.end(), [](const TerrainTemplate* t) { return Has(*t, TerrainItemKind::balloon); }))
                continue;
            for (int to : normal) {
                if (to == from) continue;
                const TerrainScene& next = catalogue.scenes[static_cast<size_t>(to)];
                const std::string& landing = next.listTerrain[(p + static_cast<size_t>(ahead)) % next.listTerrain.size()];
                EXPECT_TRUE(catalogue.Find(landing)->supportMenu)
                    << "a balloon at " << scene.name << " position " << p + 1 << " lands on " << landing << " in "
                    << next.name;
            }
        }
    }
}

// The pace a player feels: calm in the first minute, clearly faster within five, and the top
// speed within a long run (the old step of 0.001 every 3 s took 36 minutes to get there).
TEST(TrackLevel, ThePaceRisesWithinMinutesAndReachesTheTopInALongRun) {
    const TerrainCatalogue catalogue = GameCatalogue();
    Modules::RestoreInitialValues();
    const float start = Modules::speedGame;
    auto speedAfter = [&](float seconds) {
        const float steps = std::floor(seconds / catalogue.pace.timeChangeSpeed);
        return std::min(Modules::maxSpeedGame, start + steps * catalogue.pace.stepSpeedMove);
    };
    EXPECT_LE(speedAfter(60.0f), start * 1.15f) << "the first minute";
    EXPECT_GE(speedAfter(300.0f), 1.05f) << "after five minutes";
    EXPECT_EQ(speedAfter(15.0f * 60.0f), Modules::maxSpeedGame) << "after fifteen minutes";
}

TEST(TrackLevel, RestartsAreCalmAndTreatsComeNowAndThen) {
    const TerrainCatalogue catalogue = GameCatalogue();
    // A run restarts with the middle of a restart segment under the runner, in the middle
    // lane: that lane stays open for this long at the starting speed, whatever variants come
    // next. The segment itself holds nothing, so no run ends on it, and a restart never starts
    // where the last run ended.
    Modules::RestoreInitialValues();
    const float calm = 2.5f * catalogue.pace.numEditSpeed * Modules::speedGame;
    for (int index : catalogue.SceneIndices(TerrainSceneKind::normal)) {
        const TerrainScene& scene = catalogue.scenes[static_cast<size_t>(index)];
        const int count = static_cast<int>(scene.listTerrain.size());
        for (int at = 0; at < count; ++at) {
            const TerrainTemplate* station = catalogue.Find(scene.listTerrain[static_cast<size_t>(at)]);
            if (!station->supportMenu) continue;
            SCOPED_TRACE(scene.name + " position " + std::to_string(at + 1));
            EXPECT_TRUE(station->obstacles.empty()) << station->codeTerrain << " holds obstacles";
            float start = 0.5f * station->lengthTerrain;
            for (int k = 1; k <= 2; ++k) {
                const std::string& code = scene.listTerrain[static_cast<size_t>((at + k) % count)];
                float length = 0.0f;
                for (const TerrainTemplate* next : Candidates(catalogue, code)) {
                    length = next->lengthTerrain;
                    for (const LaneBlock& b : Shifted(*next, start + 0.5f * length)) {
                        if (b.lane != 0) continue;
                        EXPECT_GE(b.zNear - kRunnerHalfDepth, calm)
                            << NameOf(b.kind) << " of " << next->codeTerrain << " within " << calm << " units";
                    }
                }
                start += length;
            }
        }
    }
    for (const TerrainTemplate& segment : catalogue.templates) {
        SCOPED_TRACE(segment.codeTerrain);
        for (const TerrainItem& item : segment.items) {
            switch (item.kind) {
                case TerrainItemKind::key: EXPECT_LE(item.percentShow, 25) << "keys are rare"; break;
                case TerrainItemKind::sneakers:
                case TerrainItemKind::magnet:
                case TerrainItemKind::jetpack:
                case TerrainItemKind::multiplier:
                case TerrainItemKind::trampoline:
                case TerrainItemKind::hoverbike:
                case TerrainItemKind::balloon:
                case TerrainItemKind::bonusRoad:
                case TerrainItemKind::letter:
                    EXPECT_LT(item.percentShow, 100)
                        << NameOf(item.kind) << " at z " << item.at.z << " shows every lap";
                    break;
                default: break;
            }
        }
    }
}

TEST(TrackLevel, ObstaclesStayOnTheirSegmentRampsLeadOntoRoofsAndItemsAreInReach) {
    const TerrainCatalogue catalogue = GameCatalogue();
    for (const TerrainTemplate& segment : catalogue.templates) {
        SCOPED_TRACE(segment.codeTerrain);
        // The loader holds only an obstacle's centre to the segment; a model hanging over the end
        // would stand in the next segment's lanes.
        for (const TerrainObstacle& o : segment.obstacles)
            EXPECT_LE(std::fabs(o.at.z) + ObstacleHalfLength(o), 0.5f * segment.lengthTerrain + 1e-3f)
                << NameOf(o.kind) << " at z " << o.at.z << " hangs over an end";
        const auto blocks = BlocksOf(segment);
        for (const LaneBlock& ramp : blocks) {
            if (ramp.kind != TerrainObstacleKind::trainRamp) continue;
            // The train must begin within 0.05 of the ramp's far end, much tighter than the 0.5
            // that LaneSearch would bridge, so that the models meet without a visible gap. Both
            // must be certain to show, or the ramp could lead into thin air.
            const bool leads = std::any_of(blocks.begin(), blocks.end(), [&](const LaneBlock& b) {
                return b.kind == TerrainObstacleKind::standingTrain && b.lane == ramp.lane && b.sure &&
                       std::fabs(b.zNear - ramp.zFar) < 0.05f;
            });
            EXPECT_TRUE(leads && ramp.sure)
                << "the ramp in lane " << ramp.lane << " at z " << ramp.zNear << " must always lead onto a train";
        }
        for (const TerrainItem& item : segment.items) {
            // Alternatives show where their obstacle stays away.
            if (!item.at.lane || item.at.alternative) continue;
            const float z = item.at.z;
            bool inside = false, overRoof = false;
            for (const TerrainObstacle& o : segment.obstacles) {
                if (o.at.lane != item.at.lane) continue;
                const float half = ObstacleHalfLength(o);
                ZStretch span{o.at.z - half, o.at.z + half};
                // What lies where a moving train meets the runner is out of reach; what lies
                // behind it is picked up once it has gone by.
                if (o.kind == TerrainObstacleKind::movingTrain) span = MovingTrainMeeting(span.zNear, span.zFar);
                const bool within = z >= span.zNear && z <= span.zFar;
                const LaneAnswer answer = AnswerFor(o.kind);
                // Obstacles that are jumped or rolled do not count as holding an item inside, so
                // coins may lie over a low barrier or under a high one.
                if (within && (answer == LaneAnswer::dodge || answer == LaneAnswer::runOn)) inside = true;
                if (within &&
                    (o.kind == TerrainObstacleKind::standingTrain || o.kind == TerrainObstacleKind::trainRamp))
                    overRoof = true;
            }
            // The train's height parts two rules: an item below it must be clear of solid
            // obstacles, one at or above it needs a standing train or a ramp beneath. A moving
            // train is no roof here, so an item that high over one fails.
            if (item.at.y < model::kTrainHeight) {
                EXPECT_FALSE(inside) << NameOf(item.kind) << " at lane " << *item.at.lane << " z " << z << " y "
                                     << item.at.y << " lies inside an obstacle";
            } else {
                EXPECT_TRUE(overRoof) << NameOf(item.kind) << " at lane " << *item.at.lane << " z " << z
                                      << " floats at roof height over no roof";
            }
        }
    }
}
