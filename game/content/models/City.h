#pragma once
// The city around the railway: blocks of houses, shops, trees and billboards beside the track,
// the far skyline backdrop, and the blob shadow that characters cast.
#include "game/content/models/TrackPieces.h"

#include <cstdint>

namespace model {

// Buildings begin at this |x|; the strip from kCityNearX is pavement with street trees.
constexpr float kFacadeX = 16.0f;
constexpr float kCityFarX = 44.0f;

// A stretch of city on one side of the track, laid out from `seed` (the same seed gives the
// same block). The whole block is one mesh, so a segment side costs one draw call.
WorldModel CityBlock(Side side, float length = kSegmentLength, std::uint32_t seed = 1,
                     engine::GameObject* parent = nullptr);

// A far skyline facing the runner, beyond the fog. It draws with CityBackdropMaterial():
// unlit, alpha blended, unfogged and unbent; game code fades it through the material's
// colour alpha.
constexpr float kBackdropDistance = 240.0f;
WorldModel CityBackdrop(engine::GameObject* parent = nullptr);
engine::MaterialPtr CityBackdropMaterial();

// The shadow template: a flat dark disc on y = 0 whose alpha fades to nothing at its rim,
// drawn by the shadow program. Built inactive (copies are switched on where they land).
constexpr float kBlobShadowRadius = 1.2f;
engine::GameObject* BlobShadow(engine::GameObject* parent = nullptr);
engine::MaterialPtr BlobShadowMaterial();

}  // namespace model
