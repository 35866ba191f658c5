/*
 * Folds and unfolds a list row by changing its layout's preferred height a step at a time in
 * FixedUpdate. A click picks a direction, Run starts the movement, and runTime_ counts between 0
 * (folded) and timeRun (unfolded). Unfolding one row folds the other open rows of the list.
 */
#include "game/ui/ButtonDownItem.h"

#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Modules.h"

#include <algorithm>

void ButtonDownItem::Start() {
    if (myScrollrect) {
        originElas_ = myScrollrect->elasticity;
        originDeceler_ = myScrollrect->decelerationRate;
    }
    // At least one step, so the division below is valid. Heights of 100 and 300 over 10 steps give
    // 20 a step, and height() is 200 at step 5.
    timeRun = std::max(timeRun, 1);
    stepRun_ = (maxHeightItem - minHeightItem) / static_cast<float>(timeRun);
    // The height belongs to the LayoutElement two levels above the button; without one the row
    // keeps its size.
    engine::Transform* parent = transform().parent();
    engine::Transform* row = parent ? parent->parent() : nullptr;
    layoutEdit_ = row ? row->gameObject().GetComponent<engine::LayoutElement>() : nullptr;
    if (layoutEdit_) layoutEdit_->preferredHeight = height();
    if (details) details->SetActive(false);
}

float ButtonDownItem::height() const { return minHeightItem + stepRun_ * static_cast<float>(runTime_); }

void ButtonDownItem::ButtonClick() {
    if (statusOpen())
        ButtonUp();
    else
        ButtonDown();
}

void ButtonDownItem::ButtonDown() {
    if (mesRun_ || statusOpen()) return;
    Run(+1);
    // Spring-back and inertia are off while the row grows, so they do not move the content at the
    // same time; FixedUpdate restores them when unfolding ends.
    if (myScrollrect) {
        myScrollrect->elasticity = 0.0f;
        myScrollrect->decelerationRate = 0.0f;
    }
    engine::Input& input = engine::Input::Current();
    // The touch's y is flipped against the reference height before it is compared with pointWorld.
    // With no touch the full reference height stands in.
    const float pointerY = input.touchCount() > 0
                               ? engine::Input::kReferenceHeight - input.GetTouch(0).screenPosition.y
                               : engine::Input::kReferenceHeight;
    pullUp_ = pointerY < pointWorld;
    CloseOthers();
}

void ButtonDownItem::ButtonUp() {
    if (mesRun_ || !statusOpen()) return;
    Run(-1);
}

void ButtonDownItem::Run(int direction) {
    typeRun_ = direction;
    mesRun_ = true;
    if (details) details->SetActive(true);
    // The arrow points the way the row will fold next.
    if (engine::GameObject* arrow = Modules::GetChildGameObject(&gameObject(), "Icon"))
        arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, direction > 0 ? 180.0f : 0.0f});
}

void ButtonDownItem::CloseOthers() {
    if (!listItems) return;
    for (engine::Transform* row : listItems->transform().children()) {
        engine::GameObject* elements = Modules::GetChildGameObject(&row->gameObject(), "AllElements");
        engine::GameObject* button = elements ? Modules::GetChildGameObject(elements, "ButDown") : nullptr;
        auto* other = button ? button->GetComponent<ButtonDownItem>() : nullptr;
        // One still unfolding turns back from where it is.
        if (other && other != this && other->statusOpen()) other->Run(-1);
    }
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun_) return;
    const int before = runTime_;
    runTime_ = std::clamp(runTime_ + typeRun_, 0, timeRun);
    // Scrolls the content by the same amount the row grows. The comparison with the old step skips
    // the scroll when the clamp allowed no movement.
    if (pullUp_ && typeRun_ > 0 && objParent && runTime_ != before)
        if (auto* content = objParent->GetComponent<engine::RectTransform>())
            content->anchoredPosition.y += stepRun_;
    const bool done = runTime_ == (typeRun_ > 0 ? timeRun : 0);
    if (done) {
        mesRun_ = false;
        pullUp_ = false;
        if (typeRun_ > 0 && myScrollrect) {
            myScrollrect->elasticity = originElas_;
            myScrollrect->decelerationRate = originDeceler_;
        }
        // Details stay visible throughout the folding and go only at its end.
        if (typeRun_ < 0 && details) details->SetActive(false);
    }
    // The last step sets the exact end height, so rounding in stepRun_ leaves no remainder.
    if (layoutEdit_) layoutEdit_->preferredHeight = done ? (typeRun_ > 0 ? maxHeightItem : minHeightItem) : height();
}
