#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/runner/HeroTypes.h"
#include "game/runner/RunnerPartners.h"

// A power-up's timer panel on the run's overlay: its slot in one of two columns, a radial bar
// that empties as the power-up runs out, and the end of the power-up when it closes. Other
// power-ups' time stands still during flights; a flight's own panel counts on. Panels are kept
// under the overlay's column once made: a closed one waits hidden to be opened again.
class PanelShowUseItem : public engine::Behaviour<PanelShowUseItem>, public ITimerPanel {
public:
    int numberSlot = 0;  // even: one column, odd: the other; lower numbers lower in the stack
    TypeItems codeItemNow = TypeItems::coin;
    engine::Vector2 timeUseItem{0.0f, 0.0f};
    int totalTime = 0;   // fixed steps
    int runTimeCool = 0;
    engine::Ref<engine::Image> imgProgressBar;
    bool handleContent = true;
    float slotHeight = 60.0f;  // canvas units between two slots of a column

    // The push that sends it down into its slot, at the start and after a restack.
    static constexpr engine::Vector2 kPush{1.0f, -7000.0f};

    void Start() override;
    void FixedUpdate() override;
    // Shown in `slot` for a power-up of `kind`, high above the slot to drop into it; a panel put
    // away before opens again the same way.
    void Open(int slot, TypeItems kind, engine::Vector2 time);
    void ResetTime(engine::Vector2 newTime);
    void RemovePanel(bool handleContentInput) override;
    void SetClosePanel();
    // Closed: the panels above move down a slot and this one is put away, hidden, for the next.
    void DestroyPanel();
    void PutAway();
    TypeItems codeItem() const override { return codeItemNow; }
    // Where the panel rests in its column: the floor of its 2-D body.
    float RestingY() const { return static_cast<float>(numberSlot / 2) * slotHeight; }

    ZV_METHODS(PanelShowUseItem, engine::Component, ZV_METHOD(DestroyPanel))

private:
    // Its body's floor follows the slot; the push sends it there.
    void DropIntoSlot();
    bool closing_ = false;
};
