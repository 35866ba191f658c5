#pragma once
#include "game/goals/DailyGoalDialog.h"

// The mission dialog of the home screen: the day's mission (collect a number of one kind of
// item in one run), its required item and count, and its reward.
class MissionsController : public engine::Behaviour<MissionsController, DailyGoalDialog> {
public:
    engine::Ref<engine::Image> iconRequire, iconResult;
    engine::Ref<engine::Text> numRequire, numResult;

    engine::Routine GetValueMissions() { return GetValueRecord(); }
    void GetNewMissions() { GetNewRecord(); }
    void SetValueContent(const std::string& dataString) override;

protected:
    Goal goal() const override;
    bool Playable(const std::string& record) const override;
};
