/*
 * Start measures how much wider the background is than the text box, and Update keeps that margin
 * while resizing both from the character count.
 */
#include "game/ui/AutoScaleUILabel.h"

#include "engine/core/GameObject.h"

void AutoScaleUILabel::Start() {
    if (myBackground && myText)
        if (auto* box = myText->gameObject().GetComponent<engine::RectTransform>())
            deltaWidth_ = myBackground->sizeDelta.x - box->sizeDelta.x;
}

void AutoScaleUILabel::Update() {
    if (!myBackground || !myText) return;
    // With the defaults, 10 characters give 100 + 7 x 10 = 170; a margin of 20 then leaves the
    // text box 150.
    const float width = widthStart + widthPerUnit * static_cast<float>(CharacterCount(myText->text));
    myBackground->sizeDelta = {width, myBackground->sizeDelta.y};
    if (auto* box = myText->gameObject().GetComponent<engine::RectTransform>())
        box->sizeDelta = {width - deltaWidth_, box->sizeDelta.y};
}

int AutoScaleUILabel::CharacterCount(const std::string& utf8) {
    int count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0u) != 0x80u) ++count;  // continuation bytes belong to the character before
    return count;
}
