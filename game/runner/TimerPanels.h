#pragma once
// The power-ups' timer panels on the run's overlay: two columns under Modules::containMesItems,
// made from the page's two templates and kept, hidden, once closed.
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

#include <string>

class TimerPanels {
public:
    static constexpr int kPerColumn = 6;  // every timed power-up at once
    static constexpr float kOpenPeak = 1.18f;  // the peak key of a panel opening (its eased curve passes it)
    // Starts the panel of a power-up kind, or restarts the running one of that kind with a newly
    // drawn duration.
    static void Show(int codeItem, const engine::SpritePtr& icon);
    // The duration range in seconds of a power-up kind at its upgrade level.
    static engine::Vector2 Duration(int codeItem);
    // Every timer panel closed at once and put away, with enough kept for the next run.
    static void PutAway();
    // The panels' counts in `font`, the templates' and those of every panel kept, with the digits
    // rasterised now: a count shown in a run waits for no glyph.
    static void UseFiguresFont(const std::string& font);
};
