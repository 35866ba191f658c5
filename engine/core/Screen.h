#pragma once

namespace engine {

// The size of the display in pixels. The platform layer reports it; headless runs keep the
// phone-sized default of 480 x 800.
class Screen {
public:
    static int width();
    static int height();
    static void SetResolution(int width, int height);
};

}  // namespace engine
