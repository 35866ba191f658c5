// Pictures from outside (avatars): PNG and JPEG through engine::DecodeImage, then the crop the
// avatar takes.
#include "engine/render/ImageDecode.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Decodes the input under small limits and checks that the result is consistent: either an error
// and no pixels, or pixels that fill the stated size within those limits. An accepted image then
// goes through the avatar crop, whose size and buffer are checked in the same way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Tighter than the game's limits, so each run stays quick; the checks are the same.
    engine::ImageLimits limits;
    limits.maxBytes = 256 * 1024;
    limits.maxSide = 1024;
    // This limit bites before both sides reach theirs: 1024 by 256 is exactly 262,144 pixels and
    // may pass, 1024 by 257 may not.
    limits.maxPixels = 512 * 512;
    const engine::DecodedImage image = engine::DecodeImage(fuzz::AsText(data, size), limits);
    if (!image.ok) {
        fuzz::Check(!image.error.empty(), "a refused image says why");
        fuzz::Check(image.pixels.empty() && image.width == 0 && image.height == 0, "a refused image has no pixels");
        return 0;
    }
    fuzz::Check(image.error.empty(), "a decoded image has no error");
    fuzz::Check(image.width > 0 && image.height > 0 && image.width <= limits.maxSide && image.height <= limits.maxSide,
                "a decoded image is within the side limit");
    fuzz::Check(static_cast<std::size_t>(image.width) * image.height <= limits.maxPixels,
                "a decoded image is within the pixel limit");
    fuzz::Check(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4,
                "four bytes for every pixel");

    // The crop neither enlarges nor pads a small picture: 300 by 90 has to come out as 128 by 90,
    // with 46,080 bytes.
    const engine::Texture avatar = engine::MakeTexture(image, engine::LowerLeftCorner(image, 128, 128), "avatar");
    fuzz::Check(avatar.width == std::min(image.width, 128) && avatar.height == std::min(image.height, 128),
                "the avatar is the lower-left corner, at most 128 square");
    fuzz::Check(avatar.pixels.size() == static_cast<std::size_t>(avatar.width) * avatar.height * 4,
                "the avatar has four bytes for every pixel");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}
