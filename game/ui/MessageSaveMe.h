#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/runner/RunnerPartners.h"

// What follows an offer to continue that was declined, ran out or could not be paid: the first
// lost run's bonus when it was never given, otherwise the end of the run and its pages.
void EndRunWithoutContinue();

// The offer to continue after a crash: the price in keys (doubling with each continue of the
// run), a countdown ring of `timeCooldown` seconds and the keys owned. The continue button pays
// and revives, or opens the not-enough-keys dialog; a tap beside the panel, the back key or the
// end of the countdown ends the run.
class MessageSaveMe : public engine::Behaviour<MessageSaveMe>, public IMessageBox {
public:
    engine::Ref<engine::Image> iconCooldown;  // the ring, drained as the time runs
    engine::Ref<engine::Text> textKey;        // keys the continue costs
    engine::Ref<engine::Text> totalTextKey;   // keys owned
    engine::Ref<engine::Text> textSeconds;    // whole seconds left
    engine::Ref<engine::Text> textSaveMe, textNoThanks;
    int timeCooldown = 10;

    bool mesShow = false;  // the countdown runs
    int totalTime = 0;     // fixed steps of the countdown
    int tunTime = 0;       // fixed steps gone

    void StartShowMessage() override;
    void FixedUpdate() override;
    void Update() override;

    void ButtonSaveMeClick();
    void PanelOutsideClick();

    ZV_METHODS(MessageSaveMe, engine::Component, ZV_METHOD(StartShowMessage), ZV_METHOD(ButtonSaveMeClick),
               ZV_METHOD(PanelOutsideClick))

private:
    void ShowTimeLeft();
    int shownSeconds_ = -1;
};
