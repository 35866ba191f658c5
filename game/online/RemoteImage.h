#pragma once
#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

#include <string>
#include <string_view>
#include <vector>

// Avatars from the network. A picture is shown at most 128x128: its lower-left corner, cut,
// never scaled. The target keeps whatever it showed until a picture has arrived, and keeps it
// for good when the download fails, the address is "Null" or the answer is not a picture.
namespace remote_image {

inline constexpr int kMaxSide = 128;

// The lower-left corner of a decoded picture, at most kMaxSide on each side; none when the
// bytes are not a picture the decoder accepts (oversized, malformed, truncated).
engine::TexturePtr AvatarFromBytes(std::string_view bytes, std::string name);

// Downloads `url` and shows it on `avatar` (if it still exists); with a list, also keeps the
// texture at `index` of it. The routine runs on the component that owns the target.
engine::Routine LoadImage(std::string url, engine::Ref<engine::Image> avatar,
                          std::vector<engine::TexturePtr>* list = nullptr, int index = -1);

}  // namespace remote_image
