#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// A label on a background that grows with its text: the background is widthStart plus
// widthPerUnit per character wide, and the text box keeps its margin inside it.
class AutoScaleUILabel : public engine::Behaviour<AutoScaleUILabel> {
public:
    engine::Ref<engine::RectTransform> myBackground;
    engine::Ref<engine::Text> myText;
    float widthStart = 100.0f;
    float widthPerUnit = 7.0f;

    void Start() override;
    void Update() override;

    // Characters of UTF-8 text (not bytes), so scripts with multi-byte letters measure alike.
    static int CharacterCount(const std::string& utf8);

private:
    float deltaWidth_ = 0.0f;
};
