/*
 * Shows a signed number that rises and fades, reusing hidden labels under the same parent. Prepare
 * stocks the parent, Show takes a label, resets and activates it, and Update animates it until it
 * deactivates itself, which makes it free for Take again. The Modules function at the end copies a
 * template panel if one is set and otherwise falls back to Show.
 */
#include "game/ui/EffectAddPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"

#include <string>

namespace {
// Seconds of fading after the lifetime: a lifetime of 0.3 gives 0.75 in all.
constexpr float kFade = 0.45f;
}

// A finished one waits hidden under its counter and shows the next count there.
EffectAddPoint& EffectAddPoint::Take(engine::GameObject& parent, bool spare) {
    // Only an inactive child is reused; an active one is still running, so overlapping counts get
    // labels of their own.
    if (!spare)
        for (engine::Transform* child : parent.transform().children())
            if (auto* kept = child->gameObject().GetComponent<EffectAddPoint>(); kept && !child->gameObject().activeSelf())
                return *kept;
    engine::GameObject* object = engine::Engine::Current()->CreateGameObject("EffectAddPoint", &parent);
    object->AddComponent<engine::RectTransform>()->Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 40.0f});
    auto* label = object->AddComponent<engine::Text>();
    label->fontSize = 28.0f;
    label->outlineWidth = 2.0f;
    label->shadowOffset = {0.0f, 3.0f};
    // Being inactive is what marks it as free until Show activates it.
    object->SetActive(false);
    return *object->AddComponent<EffectAddPoint>();
}

void EffectAddPoint::Prepare(engine::GameObject* parent, int count) {
    if (!parent) return;
    int kept = 0;
    // Running effects count too: with 2 present and a count of 3, one more is made, and a repeated
    // call adds none.
    for (engine::Transform* child : parent->transform().children()) kept += child->gameObject().GetComponent<EffectAddPoint>() != nullptr;
    // Must ask for a spare; otherwise Take would hand back the same hidden effect each time and
    // the stock would not grow.
    for (; kept < count; ++kept) Take(*parent, true);
    WarmUp(parent);
}

void EffectAddPoint::WarmUp(engine::GameObject* parent) {
    if (!parent) return;
    for (engine::Transform* child : parent->transform().children())
        if (child->gameObject().GetComponent<EffectAddPoint>())
            if (auto* label = child->gameObject().GetComponent<engine::Text>()) {
                label->font = AllLanguages::HeadingFont();
                // Show writes no characters but these, so its figures are ready beforehand.
                label->WarmUp("+-0123456789");
            }
}

void EffectAddPoint::Show(int value, engine::GameObject* parent, float lifetime) {
    if (!parent || value == 0) return;
    EffectAddPoint& effect = Take(*parent, false);
    auto* label = effect.GetComponent<engine::Text>();
    // to_string brings its own minus: 5 becomes "+5" and -5 stays "-5".
    label->text = (value > 0 ? "+" : "") + std::to_string(value);
    label->color = {1.0f, 0.77f, 0.24f, 1.0f};
    label->font = AllLanguages::HeadingFont();
    effect.lifetime = lifetime;
    effect.age_ = 0.0f;
    effect.transform().localPosition.y = 0.0f;
    effect.gameObject().SetActive(true);
}

void EffectAddPoint::Update() {
    // Unscaled time keeps the effect moving while game time is slowed or stopped.
    age_ += engine::Time::unscaledDeltaTime();
    const float total = lifetime + kFade;
    // With a lifetime of 0.3 and a rise of 36, an age of 0.375 is half the total, so the label
    // stands at 18; at 0.525 its alpha is 0.5.
    transform().localPosition.y = rise * std::min(age_ / total, 1.0f);
    if (auto* label = gameObject().GetComponent<engine::Text>())
        label->color.a = age_ <= lifetime ? 1.0f : std::max(0.0f, 1.0f - (age_ - lifetime) / kFade);
    if (age_ >= total) gameObject().SetActive(false);
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, const engine::Vector3& location, engine::GameObject* parent,
                                      float timeDestroy) {
    if (!parent) return;
    engine::GameObject* templ = Modules::panelEffectAddPoint.get();
    if (!templ) return EffectAddPoint::Show(pointAdd, parent, timeDestroy);
    engine::GameObject* copy = engine::Engine::Current()->Instantiate(*templ, parent);
    copy->SetActive(true);
    copy->transform().localPosition = location;
    if (engine::GameObject* text = Modules::GetChildGameObject(copy, "TextXPoint"))
        if (auto* label = text->GetComponent<engine::Text>()) label->text = "+" + std::to_string(pointAdd);
    // Template copies are destroyed after the delay, not kept for reuse.
    engine::Engine::Current()->Destroy(copy, timeDestroy);
}
