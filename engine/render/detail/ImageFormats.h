#pragma once
#include "engine/render/ImageDecode.h"

#include <string>
#include <string_view>

// The decoders behind DecodeImage, one per format. Each reads the header, asks SizeError, and
// only then decodes a pixel.
namespace engine::detail {

DecodedImage RefusedImage(std::string error);
// Why a header of this size breaks the limits; empty when it fits.
std::string SizeError(unsigned long width, unsigned long height, const ImageLimits& limits);

DecodedImage DecodePng(std::string_view bytes, const ImageLimits& limits);
DecodedImage DecodeJpeg(std::string_view bytes, const ImageLimits& limits);

}  // namespace engine::detail
