/*
 * Saves RGBA textures as 8-bit PNG files through libpng and loads them back through DecodeImage.
 * When opening, encoding or closing fails, the reason collects in one string that WritePng logs;
 * ReadPng just returns false.
 */
#include "engine/render/Png.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/render/ImageDecode.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng's own handler prints to stderr; the reason goes into the one line that says what failed.
[[noreturn]] void KeepPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    // libpng does not allow an error handler to return, so this jumps back to the setjmp in
    // WriteRows.
    png_longjmp(png, 1);
}
void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp; this keeps the jumps inside one function.
bool WriteRows(std::FILE* file, const Texture& picture, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, KeepPngError, IgnorePngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error further down lands here again with setjmp non-zero. Both pointers are set
    // before it and unchanged after, so they can still be freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are tightly packed: at width 10, row 2 starts at byte 80.
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const Texture& picture, const std::string& path) {
    // The rows are read by size alone, so a 2 x 3 picture must hold exactly 24 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        return false;
    std::string error;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) error = std::strerror(errno);
    bool written = file && WriteRows(file.get(), picture, error);
    // release() keeps FileCloser from closing the file twice; an earlier encoding error is kept
    // over the close error.
    if (file && std::fclose(file.release()) != 0) {  // a full disk shows at close
        if (written) error = std::strerror(errno);
        written = false;
    }
    if (!written) Log::Write("png: cannot write ", path, ": ", error);
    return written;
}

bool ReadPng(const std::string& path, Texture& out) {
    std::optional<std::string> bytes = ReadTextFile(path);
    if (!bytes) return false;
    // Our own pictures (screenshots, references): any size up to 8192 a side.
    ImageLimits limits;
    // Set to the file's own length, so the byte limit never rejects it.
    limits.maxBytes = bytes->size();
    limits.maxSide = 8192;
    limits.maxPixels = 8192u * 8192u;
    DecodedImage image = DecodeImage(*bytes, limits);
    if (!image.ok) return false;
    // Assigned only on success, so a failed read leaves `out` as it was.
    out = MakeTexture(std::move(image), {});
    return true;
}

}  // namespace engine
