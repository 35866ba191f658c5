#pragma once
#include "engine/ui/PointerEvents.h"
#include "game/runner/RunnerCommands.h"

// The run's touch surface: each finger that lands off the buttons, as its trigger reports it,
// goes through the runner's recogniser, on the target's size, and what it makes is given to the
// runner. Whether a finger counts at all (a pause, a run that has ended) is the page's to say.
class TouchSurface {
public:
    void SetMinSwipe(engine::Vector2 distance) { gestures_.minSwipe = distance; }
    void Press(const engine::PointerEvent& e);
    void Hold(const engine::PointerEvent& e);
    // A quick flick moves and lifts in one frame: its last move only shows here.
    void Release(const engine::PointerEvent& e);
    // No press lives through a pause, nor a double tap's first tap.
    void Forget() { gestures_.Forget(); }

private:
    SwipeRecogniser gestures_;
};
