/*
 * Supplies DailyGoalDialog with what is particular to the challenge: its state, texts and record
 * format. The base class fetches, accepts and cancels; it calls back here to test a record and to
 * show its word.
 */
#include "game/goals/ChallengeController.h"

#include "game/core/Modules.h"
#include "game/goals/GoalRecords.h"

#include <optional>

// Filled by position, so the order must follow the fields of Goal; the state members are
// references, and changes made through them land in Modules.
DailyGoalDialog::Goal ChallengeController::goal() const {
    return {"challenge",
            Modules::dataChallengeNew,
            Modules::dataChallengeUse,
            Modules::dataChallengeOld,
            Modules::newChallenge,
            Modules::autoGetChallenge,
            Modules::linkGetChallenge,
            "ChallengeTarnix",
            &Modules::SaveDataChallenge,
            &Modules::ResetChallenge,
            AllLanguages::menuChallenge,
            AllLanguages::menuTitleChallenge,
            AllLanguages::menuNoteChallenge,
            AllLanguages::menuNoChallenge};
}

bool ChallengeController::Playable(const std::string& record) const {
    return goals::ParseChallenge(record).has_value();
}

void ChallengeController::SetValueContent(const std::string& dataString) {
    const std::optional<goals::ChallengeRecord> record = goals::ParseChallenge(dataString);
    if (!record || !textValueText) return;
    textValueText->text = record->word;
    textValueText->font = AllLanguages::FiguresFont();  // the letters of the track's models
}
