#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

// A placeholder (a spinner, a blank avatar) that goes away once the picture it waits for has
// arrived in imageCheck.
class AutoDisableMe : public engine::Behaviour<AutoDisableMe> {
public:
    engine::Ref<engine::Image> imageCheck;

    void FixedUpdate() override;
};
