#pragma once

namespace engine {

// Whether the screen may dim and sleep while the game runs.
class ScreenSleep {
public:
    enum class Policy { NeverSleep, SystemSetting };
    static void Set(Policy policy);
    static Policy Current();
};

}  // namespace engine
