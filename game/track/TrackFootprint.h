#pragma once
// Where each obstacle of a segment stands in its lanes and how the runner gets past it, with
// the runner's own timings measured on the real runner: what the beatability check and the
// bot plan with. Plain data and arithmetic; nothing here touches scene objects.
#include "game/track/TerrainCatalogue.h"

#include <cstdint>
#include <span>
#include <vector>

// How a runner in the obstacle's lane gets past it.
enum class LaneAnswer : std::uint8_t {
    jump,   // over it (low barrier, buffer stop)
    roll,   // under it (high barrier)
    dodge,  // only by being in another lane (sign, side wall, moving train)
    climb,  // a ramp: run up it from its near end, onto the roof it leads to
    runOn,  // a train roof: passed only by a runner already up (from a ramp or a roof beside)
    none,   // blocks nothing (tunnel)
};

LaneAnswer AnswerFor(TerrainObstacleKind kind);
// Half the obstacle's length along z: fixed kinds from their models, walls and tunnels from
// the entry's own length.
float ObstacleHalfLength(const TerrainObstacle& obstacle);
// The height a jump's feet must stay above to pass over the kind; 0 for kinds not jumped.
float ObstacleJumpTop(TerrainObstacleKind kind);

// One stretch of one lane that the runner passes only with `answer`.
struct LaneBlock {
    int lane = 0;        // -1, 0, 1
    float zNear = 0.0f;  // segment space, zNear < zFar
    float zFar = 0.0f;
    LaneAnswer answer = LaneAnswer::dodge;
    TerrainObstacleKind kind = TerrainObstacleKind::standingTrain;
    bool sure = true;  // always there: shown at 100 and not an alternative
};

// Every stretch that some lane of the segment is blocked for, with alternatives taken as
// present too (the worst case); tunnels block nothing and give none. Moving trains are given
// where the runner meets them, not where they are placed: see MovingTrainMeeting. Sorted by
// zNear.
std::vector<LaneBlock> BlocksOf(const TerrainTemplate& segment);

// A moving train wakes when its near end is this close and then closes on the runner at this
// share of the world speed on top of it (0.25 units per 0.02 s step x speedGame against 30 x
// speedGame), so where it meets the runner does not depend on the speed.
constexpr float kMovingTrainWakeDistance = 100.0f;
constexpr float kMovingTrainExtraSpeedShare = 12.5f / 30.0f;
// The stretch of segment z over which a runner in the lane would touch a moving train placed
// over [zNear, zFar]: shifted towards the runner and shortened.
struct ZStretch {
    float zNear = 0.0f, zFar = 0.0f;
};
ZStretch MovingTrainMeeting(float zNear, float zFar);

// ---- The runner, measured ----
// Measured on the real HeroController with its character and clips on flat ground at 60
// frames a second, at game speeds from the starting to the top one (TrackBeatabilityTest
// checks them against it); z covered is seconds x 30 x speedGame. Lane changes, rolls and the rise of
// a jump do not depend on the speed; every fall does (it starts with a push of 7 x speedGame x
// 2 units/s), so a slower runner stays up longer. The rise is paced per frame, so the figures
// hold at 60 frames a second only. Where the phase of the 0.02 s physics step moves a figure by
// a frame, the one kept is the less generous.
constexpr float kRunnerFrameSeconds = 1.0f / 60.0f;
constexpr float kRunnerHalfDepth = 0.8f;            // the capsule's radius, 0.5 of its 1.6 width
constexpr float kRunnerLaneChangeSeconds = 0.217f;  // 13 frames: 5 units at 24 units/s
constexpr float kRunnerJumpPeak = 5.0f;             // feet above the take-off, to a hundredth
constexpr float kRunnerRollLowSeconds = 0.70f;      // halved collider, with the shorter roll clip
constexpr float kRunnerRollSeconds = 0.717f;        // until the longer roll clip lets go
// The end of a bonus road drops the runner from this height in the middle lane, over the
// centre of the first segment of the scene it returns to.
constexpr float kRunnerBonusDropHeight = 20.0f;
// A jump peaks at 5 under a train roof at 6 and the runner crashes into the front, so from
// the ground roofs are reached only by ramps. (A sneaker jump rises 7 and does land on one.)
constexpr bool kRunnerJumpReachesRoof = false;

struct JumpSample {
    float seconds, height;
};

// The figures that change with the game speed.
struct RunnerSpeedFigures {
    float speedGame = 0.0f;
    float jumpSeconds = 0.0f;       // take-off to the next jump being taken
    // Off the end of a roof at 6 to running again, falling with no push (as a runner does
    // whose last landing was on another part of the train): the slower of the two ways down.
    float roofDropSeconds = 0.0f;
    float bonusDropSeconds = 0.0f;  // from the bonus road's drop to running again
    // Feet height of a plain jump against the seconds since take-off: the lowest of takes
    // started at different phases of the physics step, placed so that the lines between the
    // samples stay under every take.
    std::span<const JumpSample> jump;
};
// From the starting to the top game speed, slowest first.
std::span<const RunnerSpeedFigures> RunnerMeasuredSpeeds();
// The figures at a game speed in the measured range: the measured ones at a measured speed,
// and between two the less generous of both for each (a fall there is slower than the faster
// speed's and faster than the slower one's).
RunnerSpeedFigures RunnerFiguresAt(float speedGame);

// Height of the feet above the take-off, `seconds` into a plain jump at `speedGame`; 0 once
// landed. Linear between measured samples, which lies a little under the real curve.
float RunnerJumpHeightAt(float seconds, float speedGame);
// When, after take-off, the feet are above `height`: [from, to] in seconds; empty (from > to)
// when the jump never gets that high.
struct TimeWindow {
    float from = 0.0f, to = 0.0f;
};
TimeWindow RunnerFeetAbove(float height, float speedGame);
