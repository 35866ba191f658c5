#pragma once
// What a booster button asks of the page it sits on. The page implements it; the button finds
// it in the scene and does nothing when there is none (a test track has no page).

// The day's mission and challenge, offered once the first-run guide's last step is done.
class IGoalsOffer {
public:
    virtual ~IGoalsOffer() = default;
    virtual void ShowMissionsChallenge() = 0;
};
