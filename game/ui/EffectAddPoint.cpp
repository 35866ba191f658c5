#include "game/ui/EffectAddPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/AllLanguages.h"

#include <string>

namespace {
constexpr float kFade = 0.45f;
}

void EffectAddPoint::Show(int value, engine::GameObject* parent, float lifetime) {
    if (!parent || value == 0) return;
    engine::GameObject* object = engine::Engine::Current()->CreateGameObject("EffectAddPoint", parent);
    object->AddComponent<engine::RectTransform>()->Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 40.0f});
    auto* label = object->AddComponent<engine::Text>();
    label->text = (value > 0 ? "+" : "") + std::to_string(value);
    label->fontSize = 28.0f;
    label->color = {1.0f, 0.77f, 0.24f, 1.0f};
    label->outlineWidth = 2.0f;
    label->shadowOffset = {0.0f, 3.0f};
    const auto language = static_cast<std::size_t>(AllLanguages::CurrentIndex());
    if (language < AllLanguages::listFontLangA.size()) label->font = AllLanguages::listFontLangA[language];
    object->AddComponent<EffectAddPoint>()->lifetime = lifetime;
}

void EffectAddPoint::Update() {
    age_ += engine::Time::unscaledDeltaTime();
    const float total = lifetime + kFade;
    transform().localPosition.y = rise * std::min(age_ / total, 1.0f);
    if (auto* label = gameObject().GetComponent<engine::Text>())
        label->color.a = age_ <= lifetime ? 1.0f : std::max(0.0f, 1.0f - (age_ - lifetime) / kFade);
    if (age_ >= total) engine::Engine::Current()->Destroy(&gameObject());
}
