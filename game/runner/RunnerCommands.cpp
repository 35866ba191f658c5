/*
 * Turns key input and finger touches into runner commands and carries them out on the main hero.
 * Keys go straight to GiveRunnerCommand, which posts an event and then calls the matching hero
 * move. SwipeRecogniser only returns commands, leaving it to the caller to give them: Press stores
 * where a finger landed and looks for a double tap, Hold measures the travel from there, and
 * Release makes a last Hold before letting the finger go. A finger must be pressed before Hold or
 * Release can find it.
 */
#include "game/runner/RunnerCommands.h"

#include "engine/platform/Input.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneLookup.h"
#include "game/runner/HeroController.h"

#include <cmath>
#include <string>

std::string_view ToString(RunnerCommand command) {
    switch (command) {
    case RunnerCommand::left: return "left";
    case RunnerCommand::right: return "right";
    case RunnerCommand::up: return "up";
    case RunnerCommand::down: return "down";
    case RunnerCommand::hoverboard: return "hoverboard";
    }
    return "?";
}

void GiveRunnerCommand(RunnerCommand command) {
    // Posted before the hero is looked up, so a command is recorded even when there is no hero to
    // obey it.
    GameEvents::Post(event::RunnerCommanded{std::string(ToString(command))});
    HeroController* hero = OnMainCharacter<HeroController>();
    if (!hero) return;
    switch (command) {
    case RunnerCommand::left: hero->MoveLeft(true); break;
    case RunnerCommand::right: hero->MoveRight(true); break;
    case RunnerCommand::up: hero->MoveUp(true); break;
    case RunnerCommand::down: hero->MoveDown(true); break;
    case RunnerCommand::hoverboard: hero->UseSkis(); break;
    }
}

void GiveKeyCommands(const engine::Input& input) {
    for (engine::SwipeDirection swipe : input.swipes()) {
        switch (swipe) {
        case engine::SwipeDirection::Left: GiveRunnerCommand(RunnerCommand::left); break;
        case engine::SwipeDirection::Right: GiveRunnerCommand(RunnerCommand::right); break;
        case engine::SwipeDirection::Up: GiveRunnerCommand(RunnerCommand::up); break;
        case engine::SwipeDirection::Down: GiveRunnerCommand(RunnerCommand::down); break;
        }
    }
    if (input.doubleTapped()) GiveRunnerCommand(RunnerCommand::hoverboard);
}

// --- fingers ---------------------------------------------------------------------------------

SwipeRecogniser::Finger* SwipeRecogniser::Find(int finger) {
    for (Finger& f : fingers_)
        if (f.down && f.id == finger) return &f;
    return nullptr;
}

SwipeRecogniser::Finger* SwipeRecogniser::Slot(int finger) {
    if (Finger* same = Find(finger)) return same;  // a press without its release starts again
    for (Finger& f : fingers_)
        if (!f.down) return &f;
    return nullptr;  // more fingers than a hand has: the extra one is ignored
}

std::optional<RunnerCommand> SwipeRecogniser::Press(int finger, engine::Vector2 point, engine::Vector2 screen,
                                                    double now) {
    std::optional<RunnerCommand> command;
    const bool waiting = firstTapAt_ >= 0.0 && now - firstTapAt_ < kDoubleTapSeconds;
    // The reach scales with the width alone, for both axes: on a target 960 pixels wide it is 10 *
    // 960 / 480 = 20 pixels.
    if (waiting && glm::length(point - firstTap_) <= kDoubleTapReach * screen.x / engine::Input::kReferenceWidth) {
        command = RunnerCommand::hoverboard;
        // Clearing the first tap makes a third quick press start a new pair instead of asking for
        // the hoverboard again.
        firstTapAt_ = -1.0;
    } else {
        // A press too late or too far away to complete a pair becomes the first tap of the next
        // one.
        firstTap_ = point;
        firstTapAt_ = now;
        firstTapFinger_ = finger;
    }
    // The press that completes a double tap is followed too, so it can still swipe.
    if (Finger* f = Slot(finger)) *f = Finger{finger, true, false, point};
    return command;
}

std::optional<RunnerCommand> SwipeRecogniser::Hold(int finger, engine::Vector2 point, engine::Vector2 screen) {
    Finger* f = Find(finger);
    if (!f || f->swiped) return std::nullopt;
    const float dx = std::abs(point.x - f->start.x), dy = std::abs(point.y - f->start.y);
    RunnerCommand command;
    // The longer travel picks the axis, and a tie counts as vertical. On a 960x1600 target the
    // default distance is 100 pixels each way, so dx 130 with dy 90 is a sideways swipe, while dx
    // 90 with dy 60 is none yet.
    if (dx > dy) {
        if (dx <= minSwipe.x * screen.x / engine::Input::kReferenceWidth) return std::nullopt;
        command = point.x > f->start.x ? RunnerCommand::right : RunnerCommand::left;
    } else {
        if (dy <= minSwipe.y * screen.y / engine::Input::kReferenceHeight) return std::nullopt;
        command = point.y > f->start.y ? RunnerCommand::up : RunnerCommand::down;
    }
    f->swiped = true;
    // A press that swipes was no tap: a quick second swipe from near the same spot is no
    // double tap.
    if (firstTapAt_ >= 0.0 && firstTapFinger_ == f->id && firstTap_ == f->start) firstTapAt_ = -1.0;
    return command;
}

std::optional<RunnerCommand> SwipeRecogniser::Release(int finger, engine::Vector2 point, engine::Vector2 screen) {
    // Must come before the finger is marked up, since Find sees only fingers that are down.
    const std::optional<RunnerCommand> command = Hold(finger, point, screen);
    if (Finger* f = Find(finger)) f->down = false;
    return command;
}

void SwipeRecogniser::Forget() {
    // A finger still touching is ignored from here on until its next Press.
    for (Finger& f : fingers_) f.down = false;
    firstTapAt_ = -1.0;
}
