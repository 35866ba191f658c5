#pragma once
#include "engine/core/Component.h"
#include "game/core/GameFlowParts.h"

#include <string>

// The targets to beat in the next run: posts the player's best, then reads the country list
// and keeps the players at or above that best (Modules::fbNameEnemy, fbHighScore,
// fbAvatarEnemy, in the server's order; the run takes them from the end). Started before
// every run from Modules::ResetGame. A reset never abandons a post on its way: its answer is
// read (so the race counters it carried are taken off once), then the newer best follows in
// one more post.
class LoadListEnemy : public engine::Behaviour<LoadListEnemy>, public ITargetsLoader {
public:
    bool statusPost = false;

    void CallStart() override;
    void OnDisable() override;
    // Waits for the post, checking every second, then fetches the country list.
    void PostScoreWorld();
    // Opponents among friends: there is no friends service, so none are loaded.
    void PostScoreFBNew() {}
    void GetScoreFBNew() {}

    unsigned HookMask() const override { return 0; }
    ZV_METHODS(LoadListEnemy, engine::Component, ZV_METHOD(PostScoreWorld), ZV_METHOD(PostScoreFBNew),
               ZV_METHOD(GetScoreFBNew))

private:
    engine::Routine PostBest();
    engine::Routine GetScoreCountry();
    std::string answer_;
    bool posting_ = false;    // a post is on its way
    bool postAgain_ = false;  // a reset came meanwhile
    engine::RoutineId listFetch_ = 0;
};
