/*
 * Works out which stretches of which lanes a segment's obstacles block, and how high and how long
 * the runner can jump at a given game speed. BlocksOf does the first by combining each obstacle's
 * required action, its length and, for moving trains, the place where the runner meets them. The
 * second rests on tables of measured speeds: MeasuredAround finds the neighbours of a speed, and
 * the public functions combine the two towards the less favourable jump. Nothing here changes
 * after start, so the functions can be called in any order.
 */
#include "game/track/TrackFootprint.h"

#include "game/track/ObstacleSizes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Lengths along z of the kinds built to one size; the model test holds them to the models.
constexpr float kLowBarrierLength = 0.863f;  // the splayed legs reach past the board
constexpr float kBoardBarrierLength = 0.8f;  // high barrier and sign: the posts' feet
constexpr float kBufferStopLength = 1.6f;
constexpr float kBufferStopHeight = 1.5f;

// An obstacle placed off a lane's centre blocks each lane it reaches into: half the widest
// obstacle (a high barrier, 4.6) plus the runner's half width.
constexpr float kBlockReach = 2.3f + 0.8f;

// Jump curves at the starting and the top speed: the rise is the same, the fall is not.
constexpr std::array<JumpSample, 17> kJumpAtStart{{{0.0f, 0.0f},
                                                   {0.05f, 0.773f},
                                                   {0.10f, 1.535f},
                                                   {0.15f, 2.276f},
                                                   {0.20f, 2.997f},
                                                   {0.25f, 3.699f},
                                                   {0.30f, 4.382f},
                                                   {0.35f, 4.989f},
                                                   {0.55f, 4.989f},
                                                   {0.60f, 4.44f},
                                                   {0.65f, 3.85f},
                                                   {0.70f, 3.24f},
                                                   {0.75f, 2.60f},
                                                   {0.80f, 1.94f},
                                                   {0.85f, 1.26f},
                                                   {0.90f, 0.55f},
                                                   {0.935f, 0.0f}}};
// Identical to kJumpAtStart up to 0.55 seconds, then it lands at 0.775 instead of 0.935. Times
// must rise strictly, as HeightOn divides by their differences, and the repeated 4.989 forms the
// flat top.
constexpr std::array<JumpSample, 14> kJumpAtTop{{{0.0f, 0.0f},
                                                 {0.05f, 0.773f},
                                                 {0.10f, 1.535f},
                                                 {0.15f, 2.276f},
                                                 {0.20f, 2.997f},
                                                 {0.25f, 3.699f},
                                                 {0.30f, 4.382f},
                                                 {0.35f, 4.989f},
                                                 {0.55f, 4.989f},
                                                 {0.60f, 3.958f},
                                                 {0.65f, 2.867f},
                                                 {0.70f, 1.751f},
                                                 {0.75f, 0.612f},
                                                 {0.775f, 0.0f}}};

// Between the ends the top speed's curve is kept: it falls the soonest, so it lies under them.
constexpr std::array<RunnerSpeedFigures, 6> kMeasured{{
    {0.78f, 0.983f, 1.067f, 1.217f, kJumpAtStart},
    {0.96f, 0.917f, 1.067f, 1.100f, kJumpAtTop},
    {1.14f, 0.883f, 1.083f, 1.000f, kJumpAtTop},
    {1.32f, 0.833f, 1.083f, 0.917f, kJumpAtTop},
    {1.42f, 0.817f, 1.067f, 0.867f, kJumpAtTop},
    {1.5f, 0.817f, 1.067f, 0.833f, kJumpAtTop},
}};

// Speeds this close to a measured one count as that one, so accumulated float steps do not fall
// between two entries.
constexpr float kSameSpeed = 1e-3f;

// Interpolates linearly between neighbouring samples: on kJumpAtTop, 0.575 seconds lies halfway
// from 4.989 to 3.958 and gives about 4.47. Times before the first sample or from the last one on
// give 0, the ground.
float HeightOn(std::span<const JumpSample> samples, float seconds) {
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const JumpSample& a = samples[i];
        const JumpSample& b = samples[i + 1];
        if (seconds >= a.seconds && seconds < b.seconds)
            return a.height + (seconds - a.seconds) / (b.seconds - a.seconds) * (b.height - a.height);
    }
    return 0.0f;
}

// Finds when the curve is above `height`. For 1.5 on kJumpAtTop that is from about 0.098 to about
// 0.711 seconds. A height the peak does not exceed keeps the initial window, whose start lies
// after its end and which therefore reads as empty.
TimeWindow AboveOn(std::span<const JumpSample> samples, float height) {
    // The samples rise to the peak and then fall: one crossing each way bounds the window.
    TimeWindow window{1.0f, 0.0f};
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const JumpSample& a = samples[i];
        const JumpSample& b = samples[i + 1];
        // On the flat top this divides by zero, but with equal heights neither condition below can
        // hold, so the value is not used.
        const float share = (height - a.height) / (b.height - a.height);
        if (a.height <= height && b.height > height) window.from = a.seconds + share * (b.seconds - a.seconds);
        if (a.height > height && b.height <= height) window.to = a.seconds + share * (b.seconds - a.seconds);
    }
    return window;
}

// The measured speeds at or next to `speedGame`: the same one twice when it was measured.
std::pair<const RunnerSpeedFigures*, const RunnerSpeedFigures*> MeasuredAround(float speedGame) {
    // Speeds below the slowest measured one take its figures, just as those above the fastest take
    // the last entry; nothing is extrapolated.
    if (speedGame <= kMeasured.front().speedGame + kSameSpeed) return {&kMeasured.front(), &kMeasured.front()};
    for (std::size_t i = 1; i < kMeasured.size(); ++i) {
        // Tested before the comparison below, so a speed a hair under a measured one still matches
        // it instead of being paired with its neighbour. A speed of 1.0 matches none and yields
        // 0.96 and 1.14.
        if (std::fabs(speedGame - kMeasured[i].speedGame) <= kSameSpeed) return {&kMeasured[i], &kMeasured[i]};
        if (speedGame < kMeasured[i].speedGame) return {&kMeasured[i - 1], &kMeasured[i]};
    }
    return {&kMeasured.back(), &kMeasured.back()};
}

}  // namespace

LaneAnswer AnswerFor(TerrainObstacleKind kind) {
    switch (kind) {
        case TerrainObstacleKind::standingTrain: return LaneAnswer::runOn;
        case TerrainObstacleKind::movingTrain: return LaneAnswer::dodge;
        case TerrainObstacleKind::trainRamp: return LaneAnswer::climb;
        case TerrainObstacleKind::highBarrier: return LaneAnswer::roll;
        case TerrainObstacleKind::lowBarrier: return LaneAnswer::jump;
        case TerrainObstacleKind::signBarrier: return LaneAnswer::dodge;
        case TerrainObstacleKind::bufferStop: return LaneAnswer::jump;
        case TerrainObstacleKind::sideWall: return LaneAnswer::dodge;
        // A tunnel spans the lanes without blocking them, and BlocksOf leaves out whatever answers
        // none.
        case TerrainObstacleKind::tunnel: return LaneAnswer::none;
    }
    // Reached only by a value outside the enumerators; it is then treated as something to be
    // avoided.
    return LaneAnswer::dodge;
}

// Half the extent along z, to be taken to both sides of the placement's centre. Walls and tunnels
// use the length from the template; for the other kinds that field is ignored.
float ObstacleHalfLength(const TerrainObstacle& obstacle) {
    switch (obstacle.kind) {
        case TerrainObstacleKind::standingTrain:
        case TerrainObstacleKind::movingTrain: return 0.5f * model::kTrainLength;
        case TerrainObstacleKind::trainRamp: return 0.5f * model::kRampLength;
        case TerrainObstacleKind::highBarrier:
        case TerrainObstacleKind::signBarrier: return 0.5f * kBoardBarrierLength;
        case TerrainObstacleKind::lowBarrier: return 0.5f * kLowBarrierLength;
        case TerrainObstacleKind::bufferStop: return 0.5f * kBufferStopLength;
        case TerrainObstacleKind::sideWall:
        case TerrainObstacleKind::tunnel: return 0.5f * obstacle.length;
    }
    return 0.0f;
}

// The height the feet must clear, for the two kinds AnswerFor marks as jump; 0 for the rest.
float ObstacleJumpTop(TerrainObstacleKind kind) {
    if (kind == TerrainObstacleKind::lowBarrier) return model::kLowBarrierHeight;
    if (kind == TerrainObstacleKind::bufferStop) return kBufferStopHeight;
    return 0.0f;
}

// Converts a moving train's placed stretch into the stretch of track where the runner really meets
// it, nearer and shorter than placed. If the extra share were 1 and the wake distance 80, the
// runner would cover half of each gap, and a train placed from 0 to 40 would be met from -40 to
// -20.
ZStretch MovingTrainMeeting(float zNear, float zFar) {
    // The world brings the train in at 1, the train adds its share: the runner covers this
    // part of each unit that separates them.
    constexpr float kRunnerShare = 1.0f / (1.0f + kMovingTrainExtraSpeedShare);
    const float meet = zNear - kMovingTrainWakeDistance * (1.0f - kRunnerShare);
    return {meet, meet + (zFar - zNear) * kRunnerShare};
}

// Gives one block per obstacle and lane it reaches, sorted by near edge, in the segment's own z.
std::vector<LaneBlock> BlocksOf(const TerrainTemplate& segment) {
    std::vector<LaneBlock> blocks;
    for (const TerrainObstacle& obstacle : segment.obstacles) {
        const LaneAnswer answer = AnswerFor(obstacle.kind);
        if (answer == LaneAnswer::none) continue;
        const float half = ObstacleHalfLength(obstacle);
        ZStretch at{obstacle.at.z - half, obstacle.at.z + half};
        if (obstacle.kind == TerrainObstacleKind::movingTrain) at = MovingTrainMeeting(at.zNear, at.zFar);
        // Sure means present on each placement: an obstacle with a chance below 100, or one that
        // begins hidden as an alternative, may be absent.
        const bool sure = obstacle.percentShow >= 100 && !obstacle.at.alternative;
        for (int lane = -1; lane <= 1; ++lane) {
            // Without a lane the x decides, and two lanes can be hit. At x 2.5 both lane 0 and
            // lane 1 are 2.5 away, under the reach of 3.1, so both are blocked; at 1.5 lane 1 is
            // 3.5 away and stays free.
            const bool inLane =
                obstacle.at.lane
                    ? *obstacle.at.lane == lane
                    : std::fabs(obstacle.at.x - kTerrainLaneSpacing * static_cast<float>(lane)) < kBlockReach;
            if (inLane) blocks.push_back({lane, at.zNear, at.zFar, answer, obstacle.kind, sure});
        }
    }
    // The stable sort keeps blocks with the same near edge in template order, then from left lane
    // index to right, so the result is repeatable.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const LaneBlock& a, const LaneBlock& b) { return a.zNear < b.zNear; });
    return blocks;
}

std::span<const RunnerSpeedFigures> RunnerMeasuredSpeeds() { return kMeasured; }

// Between two measured speeds the longer of each pair of times is used: 1.0 takes 0.917 for the
// jump from 0.96 and 1.083 for the roof drop from 1.14. At a measured speed, or outside the range,
// the entry is returned as it is, with its own speedGame.
RunnerSpeedFigures RunnerFiguresAt(float speedGame) {
    const auto [slow, fast] = MeasuredAround(speedGame);
    if (slow == fast) return *slow;
    // The fast curve is the lower one; RunnerJumpHeightAt takes the lower at each moment.
    return {speedGame, std::max(slow->jumpSeconds, fast->jumpSeconds), std::max(slow->roofDropSeconds, fast->roofDropSeconds),
            std::max(slow->bonusDropSeconds, fast->bonusDropSeconds), fast->jump};
}

// At speed 0.85 and 0.70 seconds the neighbours give 3.24 and 1.751, so the answer is 1.751.
float RunnerJumpHeightAt(float seconds, float speedGame) {
    const auto [slow, fast] = MeasuredAround(speedGame);
    return std::min(HeightOn(slow->jump, seconds), HeightOn(fast->jump, seconds));
}

TimeWindow RunnerFeetAbove(float height, float speedGame) {
    const auto [slow, fast] = MeasuredAround(speedGame);
    const TimeWindow a = AboveOn(slow->jump, height), b = AboveOn(fast->jump, height);
    return {std::max(a.from, b.from), std::min(a.to, b.to)};
}
