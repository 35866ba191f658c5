/*
 * Gives each StatusGame value its enumerator's spelling, the form ValuesToJson uses for it.
 */
#include "game/core/StatusGame.h"

std::string_view ToString(StatusGame status) {
    switch (status) {
        case StatusGame::menu: return "menu";
        case StatusGame::start: return "start";
        case StatusGame::play: return "play";
        case StatusGame::pause: return "pause";
        case StatusGame::flyScene: return "flyScene";
        case StatusGame::over: return "over";
        case StatusGame::bonusEffect: return "bonusEffect";
        case StatusGame::stop: return "stop";
    }
    // Reached only by a number outside the enum, such as 8 cast to it.
    return "unknown";
}
