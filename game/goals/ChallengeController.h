#pragma once
#include "game/goals/DailyGoalDialog.h"

// The challenge dialog of the home screen: the day's word, spelt by picking up its letters in
// order in one run, for a reward of a random amount.
class ChallengeController : public engine::Behaviour<ChallengeController, DailyGoalDialog> {
public:
    engine::Ref<engine::Text> textValueText;  // the word

    engine::Routine GetValueChallenge() { return GetValueRecord(); }
    void GetNewChallenge() { GetNewRecord(); }
    void SetValueContent(const std::string& dataString) override;

protected:
    Goal goal() const override;
    bool Playable(const std::string& record) const override;
};
