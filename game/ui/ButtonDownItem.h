#pragma once
#include "engine/core/Component.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

// The unfold button of a shop row: the row grows from its short height to its tall one in
// `timeRun` fixed steps, showing its details, and every other row of the list folds back up.
// A row that is still unfolding when another opens folds back from where it is.
class ButtonDownItem : public engine::Behaviour<ButtonDownItem> {
public:
    engine::Ref<engine::GameObject> listItems;  // rows: each row's "AllElements"/"ButDown" carries one
    float minHeightItem = 80.0f, maxHeightItem = 160.0f;
    int timeRun = 10;
    engine::Ref<engine::GameObject> objParent;  // the scrolled content
    engine::Ref<engine::ScrollRect> myScrollrect;
    engine::Ref<engine::GameObject> details;   // shown while the row is not closed
    float pointWorld = -1.0f;  // rows opened below this height (reference pixels from the bottom) pull the list up

    void Start() override;
    void FixedUpdate() override;
    void ButtonClick();
    void ButtonDown();
    void ButtonUp();

    bool statusOpen() const { return typeRun_ > 0; }
    bool folding() const { return mesRun_; }
    float height() const;

    ZV_METHODS(ButtonDownItem, engine::Component, ZV_METHOD(ButtonClick), ZV_METHOD(ButtonDown), ZV_METHOD(ButtonUp))

private:
    void Run(int direction);
    void CloseOthers();
    engine::LayoutElement* layoutEdit_ = nullptr;
    float originElas_ = 0.1f, originDeceler_ = 0.135f;
    float stepRun_ = 8.0f;
    int runTime_ = 0;   // steps from closed (0) to open (timeRun)
    int typeRun_ = -1;  // +1 opening or open, -1 closing or closed
    bool mesRun_ = false;
    bool pullUp_ = false;
};
