#pragma once
#include "engine/core/Engine.h"

class HouseAdPanel;

namespace ui {
// The house ad's full-screen panel, on its own canvas over every page and dialog; built inactive.
HouseAdPanel* BuildHouseAdPanel(engine::Engine& engine);
}  // namespace ui
