#pragma once
#include "engine/render/Texture.h"

#include <string>

namespace engine {

// RGBA PNG files (libpng), rows top to bottom like Texture.
bool WritePng(const Texture& picture, const std::string& path);
// Any PNG (or JPEG), converted to RGBA 8 bits; false (and `out` untouched) when the file is unusable.
bool ReadPng(const std::string& path, Texture& out);

}  // namespace engine
