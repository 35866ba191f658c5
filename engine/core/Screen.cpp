/*
 * Holds one display size for the whole process, which the getters read and SetResolution replaces
 * as given.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
int screenWidth = 480;
int screenHeight = 800;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::SetResolution(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

}  // namespace engine
