#pragma once
#include "engine/core/Component.h"

// Plays the bonus text sound whenever its object is shown.
class PlayAudioOnEnable : public engine::Behaviour<PlayAudioOnEnable> {
public:
    void OnEnable() override;
};
