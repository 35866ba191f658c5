#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

#include <memory>
#include <string_view>

// The pictures of the interface (button bodies, panels, icons, flags), drawn by code at twice
// their canvas size and packed into one atlas at start-up.
namespace UiArt {

// Draws and packs everything; a few tens of milliseconds.
std::shared_ptr<const engine::SpriteAtlas> Build();

// The atlas Build made the first time this was called (kept for the whole run).
const engine::SpriteAtlas& Shared();
// A sprite of the shared atlas, or null for an unknown name.
engine::SpritePtr Get(std::string_view name);

// How far the "panel" picture reaches beyond the panel's body for its shadow, in canvas units
// (left, bottom, right, top): grow a panel's rect by this to draw the body where it was laid out.
constexpr engine::Vector4 kPanelShadow{10.0f, 16.0f, 10.0f, 6.0f};

}  // namespace UiArt
