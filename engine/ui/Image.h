#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture of the interface, optionally filled only in part (timers, progress bars).
class Image : public Behaviour<Image> {
public:
    TexturePtr sprite;
    Color color{1, 1, 1, 1};
    float fillAmount = 1.0f;
};

}  // namespace engine
