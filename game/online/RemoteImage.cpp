/*
 * Turns a downloaded picture into a small texture and puts it on an image. LoadImage waits for the
 * request, AvatarFromBytes decodes and cuts, and the list and the sprite share the resulting
 * texture. A failure ends the routine before the list or the image is touched.
 */
#include "game/online/RemoteImage.h"

#include "engine/core/Log.h"
#include "engine/render/ImageDecode.h"
#include "engine/ui/Sprite.h"
#include "game/online/ServerRequest.h"

namespace remote_image {

namespace {
constexpr float kRequestTime = 0.1f;  // how often a download looks for its answer
}  // namespace

engine::TexturePtr AvatarFromBytes(std::string_view bytes, std::string name) {
    engine::DecodedImage decoded = engine::DecodeImage(bytes, engine::ImageLimits{});
    if (!decoded.ok) {
        engine::Log::Write("Avatar ", name, " is not shown: ", decoded.error);
        return nullptr;
    }
    engine::Texture corner =
        engine::MakeTexture(decoded, engine::LowerLeftCorner(decoded, kMaxSide, kMaxSide), std::move(name));
    corner.mipmaps = false;
    return std::make_shared<engine::Texture>(std::move(corner));
}

engine::Routine LoadImage(std::string url, engine::Ref<engine::Image> avatar, std::vector<engine::TexturePtr>* list,
                          int index) {
    if (url.empty() || url == "Null") co_return;
    engine::HttpRequestPtr request = GameHttp().Get(url);
    co_await WaitForResponse(request, kRequestTime);
    // The image may have been destroyed during the wait, so it is tested only now.
    if (request->hasError() || !avatar) co_return;
    // The texture is named without the query: "a/b.png?x=1" gives "a/b.png".
    engine::TexturePtr texture = AvatarFromBytes(request->text(), url.substr(0, url.find('?')));
    if (!texture) co_return;
    // The list may have changed size during the wait, so the slot is checked on arrival.
    if (list && index >= 0 && index < static_cast<int>(list->size()))
        (*list)[static_cast<std::size_t>(index)] = texture;
    avatar->sprite = engine::SpriteFromTexture(texture);
}

}  // namespace remote_image
