#pragma once
#include "engine/core/Component.h"

// On a dialog: its closing animation ends by hiding it, its opening one starts with a sound.
class DeactiveMessageBox : public engine::Behaviour<DeactiveMessageBox> {
public:
    void DeactiveBox();
    void PlayAudioShow();
    unsigned HookMask() const override { return 0; }
    ZV_METHODS(DeactiveMessageBox, engine::Component, ZV_METHOD(DeactiveBox), ZV_METHOD(PlayAudioShow))
};
