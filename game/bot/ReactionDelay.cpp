/*
 * Holds one command and its countdown: Decide sets both, Update runs the command once time is up.
 */
#include "game/bot/ReactionDelay.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <utility>

ReactionDelay::ReactionDelay(float minSeconds, float maxSeconds)
    : min_(std::max(0.0f, std::min(minSeconds, maxSeconds))), max_(std::max({0.0f, minSeconds, maxSeconds})) {}

bool ReactionDelay::Decide(std::function<void()> command) {
    if (pending_) return false;
    pending_ = std::move(command);
    left_ = engine::Random::Range(min_, max_);
    return true;
}

void ReactionDelay::Update(float seconds) {
    if (!pending_) return;
    left_ -= seconds;
    if (left_ > 0.0f) return;
    // Taken out before it runs, so the command may itself Decide the next one.
    auto command = std::move(*pending_);
    pending_.reset();
    command();
}
