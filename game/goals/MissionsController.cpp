/*
 * Supplies the mission-specific parts of the daily goal dialog: the set of Modules state,
 * callbacks and texts it works on, the test for a usable record, and the drawing of one. The test
 * and the drawing use the same parser with the same item count, so a record that passes Playable
 * also gets drawn as long as listMissions keeps its size.
 */
#include "game/goals/MissionsController.h"

#include "game/core/Modules.h"
#include "game/goals/GoalRecords.h"

#include <optional>

DailyGoalDialog::Goal MissionsController::goal() const {
    return {"missions",
            Modules::dataMissionsNew,
            Modules::dataMissionsUse,
            Modules::dataMissionsOld,
            Modules::newMissions,
            Modules::autoGetMissions,
            Modules::linkGetMissions,
            "MissionsTarnix",
            &Modules::SaveDataMissions,
            &Modules::ResetMissions,
            AllLanguages::menuMissions,
            AllLanguages::menuTitleMissions,
            AllLanguages::menuNoteMissions,
            AllLanguages::menuNoMissions};
}

bool MissionsController::Playable(const std::string& record) const {
    return goals::ParseMission(record, Modules::listMissions.size()).has_value();
}

void MissionsController::SetValueContent(const std::string& dataString) {
    const std::optional<goals::MissionRecord> record = goals::ParseMission(dataString, Modules::listMissions.size());
    if (!record) return;
    const auto reward = static_cast<std::size_t>(record->rewardKind);
    // The parser has already bounded itemKind by the size of listMissions, so it can index the
    // list directly. The reward kind is bounded by a constant instead, hence the size test against
    // listIconBonus.
    if (iconRequire) iconRequire->sprite = Modules::listMissions[static_cast<std::size_t>(record->itemKind)].icon;
    if (iconResult && reward < Modules::listIconBonus.size()) iconResult->sprite = Modules::listIconBonus[reward];
    for (const auto* label : {&numRequire, &numResult})
        if (*label) (*label)->font = AllLanguages::FiguresFont();
    // A record "a;b;2;30;0;500" shows the icon of item kind 2 with "x30", and "x500" for the
    // reward.
    if (numRequire) numRequire->text = "x" + std::to_string(record->count);
    if (numResult) numResult->text = "x" + std::to_string(record->amount);
}
