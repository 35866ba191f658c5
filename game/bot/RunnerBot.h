#pragma once
#include "engine/core/Component.h"
#include "game/bot/ReactionDelay.h"
#include "game/runner/RunnerCommands.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class HeroController;

// A player for unattended runs (soak tests, benchmarks, balancing). From the home screen it
// taps to play; in a run it looks down each lane with the physics queries, as far as a player
// sees, and changes lanes, jumps and rolls; after a crash it answers the offer to continue and
// leaves the pages that follow as a player does, then starts the next run. It takes power-up boxes in a lane that is safe to reach and rides a board at the
// start of a run and when nothing else gets it past what is ahead. It plays by the game's
// rules: nothing is switched off for it.
class RunnerBot : public engine::Behaviour<RunnerBot> {
public:
    // What stands next in a lane and how it is passed.
    enum class Answer : std::uint8_t { none, jump, roll, dodge };
    struct LaneView {
        Answer answer = Answer::none;
        float distance = 1e9f;  // to the near end of what is next, from the runner
    };

    float lookAhead = 120.0f;
    float menuWait = 0.6f;      // seconds on the home screen before the tap
    float overWait = 2.0f;      // seconds before answering the offer to continue and each page after the run
    float acceptChance = 0.5f;  // how often an offer the keys pay for is taken
    float waitOutChance = 0.3f; // how often an offer not taken is left to run out
    float jumpLead = 0.26f;     // seconds before a low obstacle to take off
    float rollLead = 0.20f;     // seconds before a high barrier to roll
    float dodgeLead = 0.85f;    // seconds before a solid obstacle to be gone from its lane
    float planLead = 0.9f;      // seconds more in which a clearly better lane is taken early
    float movingExtra = 0.45f;  // more for what drives at the runner
    float answerAfterMove = 0.3f;   // seconds a jump or roll in a new lane needs to be ahead

    int runsStarted = 0;
    int jumps = 0, rolls = 0, laneChanges = 0;
    int powerUpLaneChanges = 0;  // lane changes made for a power-up box
    int boardsRidden = 0;
    int headStarts = 0;
    int continuesTaken = 0;
    int adsClosed = 0;  // full-screen ads closed by their close button
    float headStartAfter = 4.0f;  // seconds into a run
    bool useHeadStarts = false;   // spends the player's head starts (the executable's bot does)

    // Plays as a person: each command waits a reaction time from [min, max] seconds, and no
    // board is ridden by reflex, no power-up chased and no head start spent.
    void SetReaction(float minSeconds, float maxSeconds) { reaction_.emplace(minSeconds, maxSeconds); }
    bool humanTimed() const { return reaction_.has_value(); }

    void Update() override;

    // The view down one lane from the runner's height (lane -1, 0 or 1).
    static LaneView Look(int lane, float maxDistance);

protected:
    // What the game does for the bot's taps and moves is the game's work, as for a player's: a bot
    // that measures its own cost (the frame benchmark's) leaves these stretches out of it.
    virtual void GameAnswerStarted() {}
    virtual void GameAnswerEnded() {}

private:
    std::string AfterRunShown() const;
    bool CloseAd();         // true while a full-screen ad covers the screen
    bool AnswerAfterRun();  // true while the run's end shows something to answer
    // Hands a tap or a move to the game between the two marks.
    template <class Tap>
    void Hand(Tap&& tap) {
        GameAnswerStarted();
        tap();
        GameAnswerEnded();
    }
    void Command(RunnerCommand command) {
        Hand([command] { GiveRunnerCommand(command); });
    }
    void Steer();
    void UseHeadStart();
    bool LaneFreeBeside(int lane) const;
    // Heads for a lane with a power-up box ahead when nothing there comes first; true if it moved.
    bool SteerToPowerUp(int lane, float speed, float planAt);
    void RideBoard();
    float waited_ = 0.0f;
    std::string facing_;      // what of the run's end is shown
    float pageWait_ = 0.0f;   // how long it has been
    enum class OfferAnswer : std::uint8_t { decline, accept, waitOut };
    OfferAnswer offer_ = OfferAnswer::decline;
    bool tapped_ = false;   // the tap to play is in; the camera swings round first
    int boardRun_ = -1;     // the run that has had its board at the start
    int headStartRun_ = -1; // the run that has used its head start
    float playTime_ = 0.0f;
    std::optional<ReactionDelay> reaction_;
    // Carries out a move of the runner now, or after the reaction time, and counts it then.
    void Issue(RunnerCommand command, int& counter);
    float ReactionLead() const { return reaction_ ? reaction_->lead() : 0.0f; }
};
