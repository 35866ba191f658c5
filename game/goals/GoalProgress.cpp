#include "game/goals/GoalProgress.h"

#include "engine/core/Math.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"

namespace goals {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

Progress CollectMissionItem() {
    Modules::runItemMissions += 1;
    if (Modules::runItemMissions == Modules::totalItemMissions && !Modules::dataMissionsUse.empty()) {
        Modules::newMissions = false;
        Modules::dataMissionsOld = Modules::dataMissionsUse;
        Modules::SaveDataMissionsOld();
        Modules::dataMissionsUse.clear();
        Modules::SaveDataMissions();
        SetActive(Modules::panelMissions, false);
        GameEvents::Post(event::DailyGoal{"missions", "completed"});
        Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions,
                                        engine::Vector3(0.0f));
        return Progress::completed;
    }
    if (Modules::dataMissionsUse.empty()) return Progress::ignored;
    Modules::UpdateValueMissions();
    SetActive(Modules::panelMissions, true);
    return Progress::advanced;
}

Progress CollectChallengeLetter(int index, const std::string& letter) {
    if (Modules::dataChallengeUse.empty() || index != static_cast<int>(Modules::listTextColect.size()))
        return Progress::ignored;
    Modules::listTextColect.push_back(letter);
    if (Modules::listTextColect.size() == Modules::listTextRequire.size()) {
        Modules::newChallenge = false;
        Modules::dataChallengeOld = Modules::dataChallengeUse;
        Modules::SaveDataChallengeOld();
        Modules::dataChallengeUse.clear();
        Modules::SaveDataChallenge();
        SetActive(Modules::panelChallenge, false);
        GameEvents::Post(event::DailyGoal{"challenge", "completed"});
        Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge,
                                        engine::Vector3(0.0f));
        return Progress::completed;
    }
    Modules::UpdateValueChallenge();
    SetActive(Modules::panelChallenge, true);
    return Progress::advanced;
}

}  // namespace goals
