#include "engine/render/detail/ImageFormats.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace engine::detail {
namespace {

// What libpng's callbacks share with us: the bytes still to read and the error it raised.
struct PngSource {
    std::string_view bytes;
    std::size_t offset = 0;
    char error[128] = "";  // a copy: libpng may format its message on a stack the jump leaves
};

void OnError(png_structp png, png_const_charp message) {
    auto& source = *static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source.error, sizeof source.error, "%s", message);
    png_longjmp(png, 1);
}

// Only ancillary chunks raise warnings; the picture decodes without them.
void OnWarning(png_structp, png_const_charp) {}

void Read(png_structp png, png_bytep out, std::size_t size) {
    auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    if (source.bytes.size() - source.offset < size) png_error(png, "the file ends early");
    std::memcpy(out, source.bytes.data() + source.offset, size);
    source.offset += size;
}

// libpng reports errors by longjmp; these keep the jumps inside one function each, with no
// object there that a jump could skip.
bool ReadHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}

bool ReadPixels(png_structp png, png_infop info, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_expand(png);  // palette and low bit depths to 8 bits, transparency to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_get_image_width(png, info) * 4) png_error(png, "unexpected row layout");
    png_read_image(png, rows);
    png_read_end(png, nullptr);  // through IEND: a file cut after the pixels is refused too
    return true;
}

struct PngReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReadStruct() { png_destroy_read_struct(&png, &info, nullptr); }
};

}  // namespace

DecodedImage DecodePng(std::string_view bytes, const ImageLimits& limits) {
    PngSource source{bytes};
    PngReadStruct read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, &OnError, &OnWarning);
    if (read.png) read.info = png_create_info_struct(read.png);
    if (!read.info) return RefusedImage("out of memory");
    png_set_read_fn(read.png, &source, &Read);
    // Our limits speak first; libpng's own ceiling only stops what could not be counted.
    png_set_user_limits(read.png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_cache_max(read.png, 128);
    png_set_chunk_malloc_max(read.png, 1u << 20);

    if (!ReadHeader(read.png, read.info)) return RefusedImage(std::string("damaged PNG (") + source.error + ")");
    const png_uint_32 width = png_get_image_width(read.png, read.info);
    const png_uint_32 height = png_get_image_height(read.png, read.info);
    if (std::string error = SizeError(width, height, limits); !error.empty()) return RefusedImage(std::move(error));

    DecodedImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    if (!ReadPixels(read.png, read.info, rows.data()))
        return RefusedImage(std::string("damaged PNG (") + source.error + ")");
    image.ok = true;
    return image;
}

}  // namespace engine::detail
