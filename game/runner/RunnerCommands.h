#pragma once
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class Input;
}

// What a player asks of the runner.
enum class RunnerCommand : std::uint8_t { left, right, up, down, hoverboard };
std::string_view ToString(RunnerCommand command);

// The one way a command reaches the runner, whoever gives it (a finger, a key, a script's finger,
// the bot): it is logged, then the main runner acts on it by its own rules.
void GiveRunnerCommand(RunnerCommand command);
// The same for what a recogniser made of a finger, if anything.
inline void GiveRunnerCommand(std::optional<RunnerCommand> command) {
    if (command) GiveRunnerCommand(*command);
}
// The desktop keys, which stand for swipes and the double tap, given as commands.
void GiveKeyCommands(const engine::Input& input);

// Fingers into runner commands. A press that travels past the swipe distance makes one swipe,
// however far it goes on; two near presses within a quarter of a second ask for the hoverboard,
// unless the first has swiped.
// Each finger is followed on its own: a second finger landing while the first rests is a press
// of its own, and neither moves the other's start. Points are in target pixels with y up, on a
// target `screen` pixels large; the distances are in 480x800 reference pixels.
class SwipeRecogniser {
public:
    static constexpr float kDoubleTapSeconds = 0.25f;
    static constexpr float kDoubleTapReach = 10.0f;  // reference pixels between the two presses

    engine::Vector2 minSwipe{50.0f, 50.0f};

    std::optional<RunnerCommand> Press(int finger, engine::Vector2 point, engine::Vector2 screen, double now);
    std::optional<RunnerCommand> Hold(int finger, engine::Vector2 point, engine::Vector2 screen);
    // The finger's last move, if it swipes, then the finger is forgotten.
    std::optional<RunnerCommand> Release(int finger, engine::Vector2 point, engine::Vector2 screen);
    // Every finger and the first tap of a double tap (a pause, a new run).
    void Forget();

private:
    struct Finger {
        int id = 0;
        bool down = false;
        bool swiped = false;  // this press has made its swipe
        engine::Vector2 start{0.0f};
    };
    Finger* Find(int finger);
    Finger* Slot(int finger);
    std::array<Finger, 10> fingers_{};
    engine::Vector2 firstTap_{0.0f};
    double firstTapAt_ = -1.0;  // none waiting
    int firstTapFinger_ = 0;
};
