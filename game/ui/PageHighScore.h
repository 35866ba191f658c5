#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"
#include "game/ui/EffectUpScore.h"

#include <functional>
#include <string>

// The page after a run that set a new best: the best counting up, the player's character walking
// onto its stage, and a tap anywhere (or the back key) leading on to the page that follows.
class PageHighScore : public engine::Behaviour<PageHighScore>, public IPage {
public:
    engine::Ref<engine::Text> textTitleHighScore, textTapToContinue, textHighScore;
    engine::Ref<EffectUpScore> effectHighScore;
    // The 3-D stage in front of the camera that the character walks onto; shown with the page.
    engine::Ref<engine::GameObject> stage;
    engine::Vector3 pointBeginHero{-4.0f, 0.0f, 0.0f}, pointShowHero{0.0f, 0.0f, 0.0f};
    engine::Vector3 angleBeginHero{0.0f, 90.0f, 0.0f};  // degrees, walking across
    engine::Vector3 angleShowHero{0.0f, 180.0f, 0.0f};  // degrees, facing the camera once there
    float speedMove = 3.0f;  // units per second
    // Builds the player's character as a display figure under `parent`, with its clip player.
    std::function<engine::GameObject*(engine::GameObject& parent)> buildCharacter;
    std::string runClip, idleClip;

    engine::Ref<engine::GameObject> myHero;

    void CallStart() override;
    void ChangeAllLanguage();
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void TapToContinue();
    void MovePageOver();
    bool arrived() const { return arrived_; }

    ZV_METHODS(PageHighScore, engine::Component, ZV_METHOD(TapToContinue), ZV_METHOD(MovePageOver),
               ZV_METHOD(ChangeAllLanguage))

private:
    void Play(const std::string& clip);
    bool arrived_ = false;
};
