#pragma once
// The obstacle sizes the track lays out and reads lanes by, and the models in game/content/models
// are built to: one number for both, kept here below the models.

namespace model {

// A locomotive coupled to one carriage.
constexpr float kCarLength = 12.0f;
constexpr float kCarGap = 0.8f;
constexpr float kTrainLength = 2.0f * kCarLength + kCarGap;
// A slope from the ground up to a train roof.
constexpr float kRampLength = 10.0f;
// The low board a runner jumps over.
constexpr float kLowBarrierHeight = 1.8f;

}  // namespace model
