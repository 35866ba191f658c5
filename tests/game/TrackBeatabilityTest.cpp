// The designed level against the real runner: the footprint's timings and lengths hold for the
// runner and the models, every segment and every join of every scene leaves a way through at
// the top speed, and the catalogue meets its design goals.
#include "GameStateFixture.h"

#include "engine/core/AssetPaths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/content/RunnerFactory.h"
#include "game/content/RunnerTestScene.h"
#include "game/content/models/Obstacles.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/TrackFootprint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using engine::GameObject;

// ---- The runner, measured -----------------------------------------------------------------

namespace {

// The real runner with its character and clips, on flat ground at the top speed.
class MeasuredRunner : public GameStateTest {
protected:
    MeasuredRunner() {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        auto* follow = camera->AddComponent<CameraController>();
        track = GameObject::Create("Track");
        mover = track->AddComponent<TestTrackMover>();
        mover->speed = 0.0f;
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
        for (float t = 0.0f; t < seconds; t += kRunnerFrameSeconds) Step();
    }
    // Frames until `done` holds, as seconds.
    float SecondsUntil(const std::function<bool()>& done) {
        int frames = 0;
        while (!done() && frames < 600) {
            Step();
            ++frames;
        }
        return static_cast<float>(frames) * kRunnerFrameSeconds;
    }
    float Y() const { return hero->transform().position().y; }
    bool ReadyToJump() const {
        return hero->doneJumpHero && hero->CheckAniAllowJump() && hero->statusHero == StatusHero::run;
    }

    engine::PhysicsWorld physics{engine};
    GameObject* track;
    TestTrackMover* mover;
    HeroController* hero;
};

constexpr float kFrame = kRunnerFrameSeconds + 1e-3f;

}  // namespace

TEST_F(MeasuredRunner, LaneChangeJumpRollAndRoofDropTakeTheFootprintTimes) {
    hero->MoveLeft(true);
    EXPECT_NEAR(SecondsUntil([&] { return hero->doneMoveLeftRight; }), kRunnerLaneChangeSeconds, kFrame);
    Run(0.5f);

    // Both jump clips, started at a few phases of the physics step: the kept curve never
    // promises more height than the real flight, and the windows over a low barrier and a buffer
    // stop match it to a frame.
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
                EXPECT_LE(RunnerJumpHeightAt(t), y + 0.02f) << "at " << t << " s";
            }
            EXPECT_NEAR(peak, kRunnerJumpPeak, 0.02f);
            EXPECT_LE(t, kRunnerJumpSeconds + 1e-3f);
            EXPECT_GE(t, kRunnerJumpSeconds - kFrame);
            for (auto& [height, window] : seen) {
                SCOPED_TRACE(height);
                const TimeWindow kept = RunnerFeetAbove(height);
                EXPECT_NEAR(kept.from, window.from, kFrame);
                EXPECT_NEAR(kept.to, window.to, kFrame);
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
    EXPECT_NEAR(shortest, kRunnerRollLowSeconds, kFrame);
    EXPECT_NEAR(longest, kRunnerRollSeconds, kFrame);

    // Off the end of a passing roof.
    AddTestBlock(track, "Roof", {0.0f, 0.5f * model::kTrainHeight, 25.0f}, {14.0f, model::kTrainHeight, 60.0f},
                 "KVL-Terrain");
    hero->transform().SetPosition({hero->transform().position().x, model::kTrainHeight + 0.2f, 0.0f});
    Run(0.5f);
    ASSERT_NEAR(Y(), model::kTrainHeight, 0.05f);
    mover->speed = 30.0f;
    SecondsUntil([&] { return track->transform().position().z + 55.0f < 0.0f; });
    EXPECT_NEAR(SecondsUntil([&] { return Y() < 0.05f && ReadyToJump(); }), kRunnerRoofDropSeconds, 2.0f * kFrame);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(MeasuredRunner, JumpFromTheGroundCrashesIntoATrainWhateverItsTiming) {
    ASSERT_FALSE(kRunnerJumpReachesRoof);
    // Take-offs from well before the front to the last moment; at 45 units/s.
    for (float lead : {0.15f, 0.25f, 0.35f, 0.45f, 0.6f}) {
        SCOPED_TRACE(lead);
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        Run(0.5f);
        const float speed = 30.0f * Modules::maxSpeedGame;
        const float front = speed * lead + kRunnerHalfDepth;
        BarrierInformation* train = AddTestObstacle(
            track, "Train", {0.0f, 0.5f * model::kTrainHeight, front + 0.5f * model::kTrainLength - track->transform().position().z},
            {model::kTrainWidth, model::kTrainHeight, model::kTrainLength});
        train->typeFalling = TypeFalling::front;
        mover->speed = 30.0f;
        hero->MoveUp(true);
        Run(lead + 0.8f);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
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
        EXPECT_NEAR(2.0f * ObstacleHalfLength(obstacle), c.built.length, 0.005f);
        if (c.hitBox) {
            const model::ColliderBox* box = c.built.Find(c.hitBox);
            ASSERT_NE(box, nullptr);
            EXPECT_NEAR(ObstacleJumpTop(c.kind), box->center.y + 0.5f * box->size.y, 1e-3f);
            EXPECT_EQ(AnswerFor(c.kind), LaneAnswer::jump);
            EXPECT_LT(ObstacleJumpTop(c.kind), kRunnerJumpPeak);
        } else {
            EXPECT_EQ(ObstacleJumpTop(c.kind), 0.0f);
        }
    }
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

// The runner's moves as z covered at one world speed.
struct Moves {
    float speed, laneChange, jump, roll, rollLow, roofDrop;
    explicit Moves(float unitsPerSecond)
        : speed(unitsPerSecond),
          laneChange(kRunnerLaneChangeSeconds * unitsPerSecond),
          jump(kRunnerJumpSeconds * unitsPerSecond),
          roll(kRunnerRollSeconds * unitsPerSecond),
          rollLow(kRunnerRollLowSeconds * unitsPerSecond),
          roofDrop(kRunnerRoofDropSeconds * unitsPerSecond) {}
};

Moves TopSpeed() { return Moves(30.0f * Modules::maxSpeedGame); }

// A runner free to make its next move: its lane, whether it is up on a ramp or roof, and how
// many steps past the start of a stretch it is.
struct Entry {
    int lane = 0;
    bool up = false;
    int offset = 0;
    auto operator<=>(const Entry&) const = default;
};
using Entries = std::set<Entry>;

struct Way {
    Entries exits;   // free runners past the end
    float furthest;  // the last z a free runner reached
};

int Steps(float z) { return static_cast<int>(std::ceil(z / kStep - 1e-4f)); }

// Every way a runner can take over [z0, z1] past `blocks`, one move at a time, each move
// starting when the one before has finished.
class LaneSearch {
public:
    LaneSearch(std::vector<LaneBlock> blocks, float z0, float z1, const Moves& moves)
        : blocks_(std::move(blocks)), z0_(z0), n_(Steps(z1 - z0)), moves_(moves) {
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
        const int span = n_ + Steps(std::max({moves_.jump, moves_.roll, moves_.laneChange + moves_.roofDrop})) + 2;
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

private:
    float Z(int at) const { return z0_ + kStep * static_cast<float>(at); }

    template <class Mark>
    void MovesOnGround(int at, int lane, Mark& mark) const {
        const float z = Z(at);
        // Run on; crossing the near end of a ramp takes the runner up.
        if (const LaneBlock* ramp = RampEnteredBetween(lane, z, Z(at + 1)))
            mark(at + 1, lane, GroundClear(lane, z, Z(at + 1), ramp));
        else if (GroundClear(lane, z, Z(at + 1)))
            mark(at + 1, lane, false);
        const int changed = at + Steps(moves_.laneChange);
        for (int side : {-1, 1}) {
            const int to = lane + side;
            if (to >= -1 && to <= 1 && GroundClear(lane, z, Z(changed)) && GroundClear(to, z, Z(changed)))
                mark(changed, to, false);
        }
        if (Jumps(lane, z)) mark(at + Steps(moves_.jump), lane, false);
        if (Rolls(lane, z)) mark(at + Steps(moves_.roll), lane, false);
    }

    template <class Mark>
    void MovesUp(int at, int lane, Mark& mark) const {
        const float z = Z(at);
        if (OnRoof(lane, z, Z(at + 1))) {
            mark(at + 1, lane, true);
        } else {
            // Off the end: the fall lands in this lane.
            const int landed = at + Steps(moves_.roofDrop);
            if (GroundClear(lane, RoofEnd(lane, z) + kRunnerHalfDepth, Z(landed))) mark(landed, lane, false);
        }
        const int changed = at + Steps(moves_.laneChange);
        for (int side : {-1, 1}) {
            const int to = lane + side;
            if (to < -1 || to > 1) continue;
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
        return b.zFar > a - reach && b.zNear < z + reach;
    }

    // Nothing in the lane touches a runner on the ground over [a, b]; `entered` is the ramp it
    // is running up.
    bool GroundClear(int lane, float a, float z, const LaneBlock* entered = nullptr) const {
        for (const LaneBlock& b : blocks_)
            if (b.lane == lane && &b != entered && Overlaps(b, a, z)) return false;
        return true;
    }

    const LaneBlock* RampEnteredBetween(int lane, float a, float z) const {
        for (const LaneBlock& b : blocks_)
            if (b.lane == lane && b.sure && b.answer == LaneAnswer::climb && b.zNear > a && b.zNear <= z) return &b;
        return nullptr;
    }

    bool OnRoof(int lane, float a, float z) const {
        for (const ZStretch& s : surfaces_[lane + 1])
            if (s.zNear <= a && z <= s.zFar) return true;
        return false;
    }

    float RoofEnd(int lane, float z) const {
        for (const ZStretch& s : surfaces_[lane + 1])
            if (s.zNear <= z && z <= s.zFar) return s.zFar;
        return z;
    }

    // A jump from z in the lane carries the feet over everything it meets before it lands.
    bool Jumps(int lane, float z) const {
        const float end = z + moves_.jump;
        for (const LaneBlock& b : blocks_) {
            if (b.lane != lane || !Overlaps(b, z, end)) continue;
            if (b.answer != LaneAnswer::jump) return false;
            const TimeWindow above = RunnerFeetAbove(ObstacleJumpTop(b.kind));
            if (b.zNear - kRunnerHalfDepth < z + above.from * moves_.speed) return false;
            if (b.zFar + kRunnerHalfDepth > z + above.to * moves_.speed) return false;
        }
        return true;
    }

    bool Rolls(int lane, float z) const {
        const float end = z + moves_.roll;
        for (const LaneBlock& b : blocks_) {
            if (b.lane != lane || !Overlaps(b, z, end)) continue;
            if (b.answer != LaneAnswer::roll) return false;
            if (b.zNear - kRunnerHalfDepth < z || b.zFar + kRunnerHalfDepth > z + moves_.rollLow) return false;
        }
        return true;
    }

    std::vector<LaneBlock> blocks_;
    float z0_;
    int n_;
    Moves moves_;
    std::array<std::vector<ZStretch>, 3> surfaces_;
};

Entries AllLanesOnTheGround() { return {{-1, false, 0}, {0, false, 0}, {1, false, 0}}; }

std::string Shut(const Way& way) {
    std::ostringstream out;
    out << "every lane is shut after z " << way.furthest;
    return out.str();
}

TerrainCatalogue GameCatalogue() {
    auto load = LoadTerrainCatalogue(engine::AssetPaths::Resolve("track"));
    EXPECT_TRUE(load.catalogue) << load.error;
    return load.catalogue ? std::move(*load.catalogue) : TerrainCatalogue{};
}

// The templates that may stand at a position: its own and its variants.
std::vector<const TerrainTemplate*> Candidates(const TerrainCatalogue& catalogue, const std::string& code) {
    const TerrainTemplate* own = catalogue.Find(code);
    std::vector<const TerrainTemplate*> list{own};
    if (own && own->percentRan > 0)
        for (const auto& variant : own->listTerrainRan)
            if (const TerrainTemplate* other = catalogue.Find(variant); other && other != own) list.push_back(other);
    return list;
}

std::vector<LaneBlock> Shifted(const TerrainTemplate& segment, float by) {
    auto blocks = BlocksOf(segment);
    for (LaneBlock& b : blocks) {
        b.zNear += by;
        b.zFar += by;
    }
    return blocks;
}

// Walks a scene position by position (laps again for normal scenes, until the runners that
// leave a lap are ones already seen), with the blocks of the neighbours that reach into each
// position and every choice of variants there. What goes on to the next position is what every
// choice leaves open, so a scene that passes passes for any run of variants. Returns the
// first failure, or "".
std::string WalkScene(const TerrainCatalogue& catalogue, const TerrainScene& scene, const Moves& moves) {
    const int count = static_cast<int>(scene.listTerrain.size());
    const bool laps = scene.kind == TerrainSceneKind::normal;
    std::vector<std::vector<const TerrainTemplate*>> candidates;
    for (const auto& code : scene.listTerrain) candidates.push_back(Candidates(catalogue, code));
    auto length = [&](int at) { return candidates[static_cast<size_t>((at % count + count) % count)][0]->lengthTerrain; };

    Entries entries{{0, false, 0}};  // runs start, and roads are entered, in the middle lane
    std::set<Entries> seen;
    for (int lap = 0; lap < 12; ++lap) {
        for (int at = 0; at < count; ++at) {
            const float half = 0.5f * length(at);
            // Neighbours whose blocks reach into this position, with their offsets.
            std::vector<std::pair<int, float>> around{{at, 0.0f}};
            float before = -half, after = half;
            for (int k = 1; k <= 2; ++k) {
                before -= length(at - k);
                if (laps || at - k >= 0) around.push_back({at - k, before + 0.5f * length(at - k)});
                if (laps || at + k < count) around.push_back({at + k, after + 0.5f * length(at + k)});
                after += length(at + k);
            }
            std::vector<std::vector<std::vector<LaneBlock>>> choices;
            std::vector<std::vector<std::string>> names;
            for (auto [position, offset] : around) {
                std::vector<std::vector<LaneBlock>> options;
                std::vector<std::string> codes;
                bool reaches = position == at;
                for (const TerrainTemplate* t : candidates[static_cast<size_t>((position % count + count) % count)]) {
                    options.push_back(Shifted(*t, offset));
                    codes.push_back(t->codeTerrain);
                    for (const LaneBlock& b : options.back())
                        reaches = reaches || (b.zFar > -half - 1.0f && b.zNear < half + moves.jump + 1.0f);
                }
                if (reaches) {
                    choices.push_back(std::move(options));
                    names.push_back(std::move(codes));
                }
            }
            Entries open;
            bool first = true;
            std::vector<size_t> pick(choices.size(), 0);
            for (;;) {
                std::vector<LaneBlock> blocks;
                std::string combo;
                for (size_t c = 0; c < choices.size(); ++c) {
                    blocks.insert(blocks.end(), choices[c][pick[c]].begin(), choices[c][pick[c]].end());
                    combo += (c ? " " : "") + names[c][pick[c]];
                }
                Way way = LaneSearch(blocks, -half, half, moves).Run(entries);
                if (way.exits.empty()) {
                    std::ostringstream out;
                    out << "scene '" << scene.name << "' position " << at + 1 << " (" << combo << ", lap " << lap + 1
                        << "): " << Shut(way);
                    return out.str();
                }
                if (first) {
                    open = way.exits;
                } else {
                    Entries both;
                    std::set_intersection(open.begin(), open.end(), way.exits.begin(), way.exits.end(),
                                          std::inserter(both, both.begin()));
                    open = both;
                }
                first = false;
                size_t c = 0;
                for (; c < pick.size(); ++c) {
                    if (++pick[c] < choices[c].size()) break;
                    pick[c] = 0;
                }
                if (c == pick.size()) break;
            }
            if (open.empty())
                return "scene '" + scene.name + "' position " + std::to_string(at + 1) +
                       ": no lane stays open whichever variants come";
            entries = open;
        }
        if (!laps || !seen.insert(entries).second) return "";
    }
    return "scene '" + scene.name + "': laps never settle";
}

}  // namespace

// The search itself, on small segments whose answer is known.
TEST(TrackBeatability, SearchFindsTheWayOnlyWhereOneExists) {
    struct Case {
        const char* label;
        const char* obstacles;
        bool passes;
    };
    const Case cases[] = {
        {"open track", "", true},
        {"three signs abreast", R"({"kind": "signBarrier", "lane": -1, "z": 0}, {"kind": "signBarrier", "lane": 0, "z": 0},
                                   {"kind": "signBarrier", "lane": 1, "z": 0})", false},
        {"three low barriers abreast are jumped",
         R"({"kind": "lowBarrier", "lane": -1, "z": 5}, {"kind": "lowBarrier", "lane": 0, "z": 5},
            {"kind": "lowBarrier", "lane": 1, "z": 5})", true},
        {"three high barriers abreast are rolled under",
         R"({"kind": "highBarrier", "lane": -1, "z": 5}, {"kind": "highBarrier", "lane": 0, "z": 5},
            {"kind": "highBarrier", "lane": 1, "z": 5})", true},
        {"a high barrier with a low one as its alternative takes both answers: neither works",
         R"({"kind": "signBarrier", "lane": -1, "z": 5}, {"kind": "signBarrier", "lane": 1, "z": 5},
            {"kind": "highBarrier", "lane": 0, "z": 5, "percentShow": 50},
            {"kind": "lowBarrier", "lane": 0, "z": 5, "alternative": true})", false},
        {"a low barrier too soon after a high one in the only open lane",
         R"({"kind": "sideWall", "lane": -1, "z": 0, "length": 30}, {"kind": "sideWall", "lane": 1, "z": 0, "length": 30},
            {"kind": "highBarrier", "lane": 0, "z": -8}, {"kind": "lowBarrier", "lane": 0, "z": 2})", false},
        {"trains abreast with a ramp in the middle are run over",
         R"({"kind": "standingTrain", "lane": -1, "z": 5}, {"kind": "standingTrain", "lane": 1, "z": 5},
            {"kind": "trainRamp", "lane": 0, "z": -12.4}, {"kind": "standingTrain", "lane": 0, "z": 5})", true},
        {"trains abreast whose ramp may be missing",
         R"({"kind": "standingTrain", "lane": -1, "z": 5}, {"kind": "standingTrain", "lane": 1, "z": 5},
            {"kind": "trainRamp", "lane": 0, "z": -12.4, "percentShow": 80}, {"kind": "standingTrain", "lane": 0, "z": 5})",
         false},
        {"a moving train meets the runner well before where it stands",
         R"({"kind": "sideWall", "lane": -1, "z": 0, "length": 40}, {"kind": "sideWall", "lane": 1, "z": 0, "length": 40},
            {"kind": "movingTrain", "lane": 0, "z": 19.5})", false},
        {"and has gone by when the runner reaches where it stood",
         R"({"kind": "sideWall", "lane": -1, "z": 20, "length": 20}, {"kind": "sideWall", "lane": 1, "z": 20, "length": 20},
            {"kind": "movingTrain", "lane": 0, "z": 19.5})", true},
        {"a barrier placed between lanes shuts both", R"({"kind": "signBarrier", "lane": -1, "z": 0},
                                                        {"kind": "signBarrier", "x": 2.5, "z": 0})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = std::string(R"({"templates": [{"codeTerrain": "T", "lengthTerrain": 60, "obstacles": [)") +
                                 c.obstacles + R"(]}], "scenes": [{"name": "s", "listTerrain": ["T"]}]})";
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
        Way way = LaneSearch(BlocksOf(segment), -half, half, TopSpeed()).Run(AllLanesOnTheGround());
        EXPECT_FALSE(way.exits.empty()) << "template '" << segment.codeTerrain << "': " << Shut(way);
    }
}

TEST(TrackBeatability, EverySceneLeavesAWayAcrossItsJoinsAtTopSpeed) {
    const TerrainCatalogue catalogue = GameCatalogue();
    ASSERT_FALSE(catalogue.scenes.empty());
    for (const TerrainScene& scene : catalogue.scenes) EXPECT_EQ(WalkScene(catalogue, scene, TopSpeed()), "");
}
