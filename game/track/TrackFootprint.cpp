#include "game/track/TrackFootprint.h"

#include "game/content/models/Obstacles.h"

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

// Feet height of a plain jump against the seconds since take-off, at 60 frames a second and
// maxSpeedGame: the lowest of takes started at different phases of the physics step (the fall
// starts up to a frame apart), with the samples placed so that the lines between them stay under
// every take.
struct JumpSample {
    float seconds, height;
};
constexpr std::array<JumpSample, 14> kJumpSamples{{{0.0f, 0.0f},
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
        case TerrainObstacleKind::tunnel: return LaneAnswer::none;
    }
    return LaneAnswer::dodge;
}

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

float ObstacleJumpTop(TerrainObstacleKind kind) {
    if (kind == TerrainObstacleKind::lowBarrier) return model::kLowBarrierHeight;
    if (kind == TerrainObstacleKind::bufferStop) return kBufferStopHeight;
    return 0.0f;
}

ZStretch MovingTrainMeeting(float zNear, float zFar) {
    // The world brings the train in at 1, the train adds its share: the runner covers this
    // part of each unit that separates them.
    constexpr float kRunnerShare = 1.0f / (1.0f + kMovingTrainExtraSpeedShare);
    const float meet = zNear - kMovingTrainWakeDistance * (1.0f - kRunnerShare);
    return {meet, meet + (zFar - zNear) * kRunnerShare};
}

std::vector<LaneBlock> BlocksOf(const TerrainTemplate& segment) {
    std::vector<LaneBlock> blocks;
    for (const TerrainObstacle& obstacle : segment.obstacles) {
        const LaneAnswer answer = AnswerFor(obstacle.kind);
        if (answer == LaneAnswer::none) continue;
        const float half = ObstacleHalfLength(obstacle);
        ZStretch at{obstacle.at.z - half, obstacle.at.z + half};
        if (obstacle.kind == TerrainObstacleKind::movingTrain) at = MovingTrainMeeting(at.zNear, at.zFar);
        const bool sure = obstacle.percentShow >= 100 && !obstacle.at.alternative;
        for (int lane = -1; lane <= 1; ++lane) {
            const bool inLane =
                obstacle.at.lane
                    ? *obstacle.at.lane == lane
                    : std::fabs(obstacle.at.x - kTerrainLaneSpacing * static_cast<float>(lane)) < kBlockReach;
            if (inLane) blocks.push_back({lane, at.zNear, at.zFar, answer, obstacle.kind, sure});
        }
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const LaneBlock& a, const LaneBlock& b) { return a.zNear < b.zNear; });
    return blocks;
}

float RunnerJumpHeightAt(float seconds) {
    for (std::size_t i = 0; i + 1 < kJumpSamples.size(); ++i) {
        const JumpSample& a = kJumpSamples[i];
        const JumpSample& b = kJumpSamples[i + 1];
        if (seconds >= a.seconds && seconds < b.seconds)
            return a.height + (seconds - a.seconds) / (b.seconds - a.seconds) * (b.height - a.height);
    }
    return 0.0f;
}

TimeWindow RunnerFeetAbove(float height) {
    // The samples rise to the peak and then fall: one crossing each way bounds the window.
    TimeWindow window{1.0f, 0.0f};
    for (std::size_t i = 0; i + 1 < kJumpSamples.size(); ++i) {
        const JumpSample& a = kJumpSamples[i];
        const JumpSample& b = kJumpSamples[i + 1];
        const float share = (height - a.height) / (b.height - a.height);
        if (a.height <= height && b.height > height) window.from = a.seconds + share * (b.seconds - a.seconds);
        if (a.height > height && b.height <= height) window.to = a.seconds + share * (b.seconds - a.seconds);
    }
    return window;
}
