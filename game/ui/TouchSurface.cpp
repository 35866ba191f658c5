/*
 * Hands each pointer event to the one recogniser, by finger id, and its result straight to
 * GiveRunnerCommand.
 */
#include "game/ui/TouchSurface.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace {

// Canvas units times pixels per unit, so 400 units at 2 give 800; without a current UiSystem, the
// input's reference size.
engine::Vector2 TargetSize() {
    if (engine::UiSystem* ui = engine::UiSystem::Current())
        return ui->canvasSize() * ui->pixelsPerUnit();
    return {engine::Input::kReferenceWidth, engine::Input::kReferenceHeight};
}

}  // namespace

void TouchSurface::Press(const engine::PointerEvent& e) {
    GiveRunnerCommand(gestures_.Press(e.fingerId, e.screen, TargetSize(), engine::Time::time()));
}

void TouchSurface::Hold(const engine::PointerEvent& e) {
    GiveRunnerCommand(gestures_.Hold(e.fingerId, e.screen, TargetSize()));
}

void TouchSurface::Release(const engine::PointerEvent& e) {
    GiveRunnerCommand(gestures_.Release(e.fingerId, e.screen, TargetSize()));
}
