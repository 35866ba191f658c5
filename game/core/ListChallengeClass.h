#pragma once
#include "engine/core/GameObject.h"

#include <string>

// One challenge letter and the model placed on the track for it.
class ListChallengeClass {
public:
    ListChallengeClass() = default;
    ListChallengeClass(std::string valueInput, engine::GameObject* modelInput)
        : value(std::move(valueInput)), model(modelInput) {}

    std::string value;
    engine::Ref<engine::GameObject> model;
};
