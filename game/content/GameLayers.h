#pragma once

// Names the game's own layers (idempotent).
void RegisterGameLayers();
