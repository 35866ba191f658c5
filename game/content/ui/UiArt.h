#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The pictures of the interface (button bodies, panels, icons, flags), drawn by code at twice
// their canvas size and packed into one atlas. Drawing takes about 0.8 G instructions, far too
// long before the first frame, so the packed atlas ships as an asset that the asset baker
// (tools/asset-baker) writes from Build; a test fails when the asset and Build differ.
namespace UiArt {

// The baked atlas, under the asset root.
inline constexpr std::string_view kAtlasAsset = "ui/interface.atlas";

// Draws and packs everything.
std::shared_ptr<const engine::SpriteAtlas> Build();
// What the baker writes to kAtlasAsset: Build's atlas as bytes.
std::string Bake();
// The baked atlas from the assets; null, with the reason in `error`, when it cannot be read.
std::shared_ptr<const engine::SpriteAtlas> LoadBaked(std::string* error = nullptr);
// The same, its texture keeping no pixels: the renderer reads them from the asset again for
// each upload, so that the run holds them only on the GPU (16 MB), and a run that draws
// nothing never holds them.
std::shared_ptr<const engine::SpriteAtlas> LoadBakedPixelsLeft(std::string* error = nullptr);

// The atlas of the whole run, from the assets the first time this is called, its pixels left
// there (LoadBakedPixelsLeft); drawn by Build instead (and logged) when the asset cannot be
// read, so the interface still shows.
const engine::SpriteAtlas& Shared();
// A sprite of the shared atlas, or null for an unknown name.
engine::SpritePtr Get(std::string_view name);

// How far the "panel" picture reaches beyond the panel's body for its shadow, in canvas units
// (left, bottom, right, top): grow a panel's rect by this to draw the body where it was laid out.
constexpr engine::Vector4 kPanelShadow{10.0f, 16.0f, 10.0f, 6.0f};

}  // namespace UiArt
