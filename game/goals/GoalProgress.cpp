/*
 * Counts items and letters towards the accepted mission and challenge, and settles a goal when its
 * target is met. Both collect functions return ignored, advanced or completed; the last comes from
 * Complete, which moves the accepted record to the old one, saves both and pays the reward. The
 * targets must have been loaded by the reset functions beforehand.
 */
#include "game/goals/GoalProgress.h"

#include "engine/core/Math.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"

namespace goals {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// What completing a goal changes: today's record is done (kept, so it is not offered again
// today), nothing is accepted any more, its banner goes and its reward is paid.
struct CompletedGoal {
    const char* name;
    bool& newToday;
    std::string& dataOld;
    std::string& dataUse;
    void (*saveOld)();
    void (*saveUse)();
    const engine::Ref<engine::GameObject>& banner;
    int rewardKind;
    int rewardAmount;
};

Progress Complete(const CompletedGoal& goal) {
    goal.newToday = false;
    // Copied before dataUse is cleared; DailyGoalDialog::GetValueRecord compares later answers
    // with it.
    goal.dataOld = goal.dataUse;
    goal.saveOld();
    goal.dataUse.clear();
    goal.saveUse();
    SetActive(goal.banner, false);
    GameEvents::Post(event::DailyGoal{goal.name, "completed"});
    Modules::BonusMissionsChallenge(goal.rewardKind, "", goal.rewardAmount, engine::Vector3(0.0f));
    return Progress::completed;
}

}  // namespace

Progress CollectMissionItem() {
    Modules::runItemMissions += 1;
    // Equality makes the reward fall on one exact item: with a target of 20, the twentieth. Items
    // after it are ignored, since dataMissionsUse is empty by then.
    if (Modules::runItemMissions == Modules::totalItemMissions && !Modules::dataMissionsUse.empty())
        return Complete({"missions", Modules::newMissions, Modules::dataMissionsOld, Modules::dataMissionsUse,
                         &Modules::SaveDataMissionsOld, &Modules::SaveDataMissions, Modules::panelMissions,
                         Modules::indexBonusMissions, Modules::totalBonusMissions});
    if (Modules::dataMissionsUse.empty()) return Progress::ignored;
    Modules::UpdateValueMissions();
    SetActive(Modules::panelMissions, true);
    return Progress::advanced;
}

Progress CollectChallengeLetter(int index, const std::string& letter) {
    // Letters count only in order: with two collected, index 2 is the one accepted, and a repeated
    // or skipped position changes nothing.
    if (Modules::dataChallengeUse.empty() || index != static_cast<int>(Modules::listTextColect.size()))
        return Progress::ignored;
    Modules::listTextColect.push_back(letter);
    if (Modules::listTextColect.size() == Modules::listTextRequire.size())
        return Complete({"challenge", Modules::newChallenge, Modules::dataChallengeOld, Modules::dataChallengeUse,
                         &Modules::SaveDataChallengeOld, &Modules::SaveDataChallenge, Modules::panelChallenge,
                         Modules::indexBonusChallenge, Modules::totalBonusChallenge});
    Modules::UpdateValueChallenge();
    SetActive(Modules::panelChallenge, true);
    return Progress::advanced;
}

}  // namespace goals
