#pragma once
#include "engine/render/Material.h"

#include <string>

namespace engine {

// The GLSL source of one program: GLSL ES 3.00, or GLSL 3.30 for a desktop core context.
// Untextured materials get a program that never samples.
std::string GlVertexShader(ShaderKind kind, bool textured, bool gles);
std::string GlFragmentShader(ShaderKind kind, bool textured, bool gles);

// The interface program: pixel positions, two pictures (sprites and glyphs) picked per vertex.
std::string GlUiVertexShader(bool gles);
std::string GlUiFragmentShader(bool gles);

}  // namespace engine
