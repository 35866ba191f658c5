#include "game/online/RemoteImage.h"

#include "engine/core/Log.h"
#include "engine/render/ImageDecode.h"
#include "engine/ui/Sprite.h"
#include "game/online/ServerRequest.h"

#include <algorithm>
#include <cstring>

namespace remote_image {

engine::TexturePtr AvatarFromBytes(std::string_view bytes, std::string name) {
    engine::DecodedImage decoded = engine::DecodeImage(bytes, engine::ImageLimits{});
    if (!decoded.ok) {
        engine::Log::Write("Avatar ", name, " is not shown: ", decoded.error);
        return nullptr;
    }
    const int w = std::min(decoded.width, kMaxSide);
    const int h = std::min(decoded.height, kMaxSide);
    auto texture = std::make_shared<engine::Texture>();
    texture->name = std::move(name);
    texture->width = w;
    texture->height = h;
    texture->mipmaps = false;
    texture->pixels.resize(static_cast<std::size_t>(w) * h * 4);
    // Rows run top to bottom, so the lower-left corner is the last h rows, first w columns.
    const std::size_t rowBytes = static_cast<std::size_t>(decoded.width) * 4;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = decoded.pixels.data() + (decoded.height - h + y) * rowBytes;
        std::memcpy(texture->pixels.data() + static_cast<std::size_t>(y) * w * 4, from, static_cast<std::size_t>(w) * 4);
    }
    return texture;
}

engine::Routine LoadImage(std::string url, engine::Ref<engine::Image> avatar, std::vector<engine::TexturePtr>* list,
                          int index) {
    if (url.empty() || url == "Null") co_return;
    engine::HttpRequestPtr request = GameHttp().Get(url);
    while (!request->done()) co_await engine::WaitSecondsRealtime{0.1f};
    if (request->hasError() || !avatar) co_return;
    engine::TexturePtr texture = AvatarFromBytes(request->text(), url.substr(0, url.find('?')));
    if (!texture) co_return;
    if (list && index >= 0 && index < static_cast<int>(list->size())) (*list)[static_cast<std::size_t>(index)] = texture;
    avatar->sprite = engine::SpriteFromTexture(texture);
}

}  // namespace remote_image
