#include "engine/render/detail/ImageFormats.h"

// clang-format off
// jpeglib.h wants size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>

namespace engine::detail {
namespace {

// A progressive file may hold any number of scans, each one a pass over the whole picture.
constexpr int kMaxScans = 500;
constexpr long kMaxDecoderMemory = 64l << 20;

// What libjpeg's callbacks share with us. `manager` comes first: libjpeg hands back its address.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
    bool damaged = false;  // a warning about the data: libjpeg would go on with grey
};

[[noreturn]] void OnError(j_common_ptr decoder) {
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    errors->manager.format_message(decoder, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr decoder, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    if (level >= 0 || errors->damaged) return;  // traces, or a later warning
    // Notes about the metadata; the pixels are fine.
    const int code = errors->manager.msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC) return;
    errors->damaged = true;
    errors->manager.format_message(decoder, errors->message);
}

void OnProgress(j_common_ptr decoder) {
    if (reinterpret_cast<j_decompress_ptr>(decoder)->input_scan_number <= kMaxScans) return;
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
    std::longjmp(errors->jump, 1);
}

// libjpeg reports errors by longjmp; these keep the jumps inside one function each, with no
// object there that a jump could skip.
bool Create(jpeg_decompress_struct& decoder, JpegErrors& errors, jpeg_progress_mgr& progress) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&decoder);
    decoder.progress = &progress;
    decoder.mem->max_memory_to_use = kMaxDecoderMemory;
    return true;
}

bool ReadHeader(jpeg_decompress_struct& decoder, JpegErrors& errors) {
    if (setjmp(errors.jump)) return false;
    return jpeg_read_header(&decoder, TRUE) == JPEG_HEADER_OK;
}

bool ReadPixels(jpeg_decompress_struct& decoder, JpegErrors& errors, unsigned char* pixels) {
    if (setjmp(errors.jump)) return false;
    decoder.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&decoder);
    if (decoder.output_components != 4) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(decoder.output_width) * 4;
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = pixels + decoder.output_scanline * rowBytes;
        if (jpeg_read_scanlines(&decoder, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&decoder);  // through the end marker: a cut-off file warns here
    return true;
}

struct JpegDecoder {
    jpeg_decompress_struct decoder{};
    ~JpegDecoder() { jpeg_destroy_decompress(&decoder); }
};

}  // namespace

DecodedImage DecodeJpeg(std::string_view bytes, const ImageLimits& limits) {
    JpegErrors errors;
    JpegDecoder read;
    read.decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &OnError;
    errors.manager.emit_message = &OnMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = &OnProgress;
    if (!Create(read.decoder, errors, progress)) return RefusedImage("out of memory");
    jpeg_mem_src(&read.decoder, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));

    if (!ReadHeader(read.decoder, errors) || errors.damaged)
        return RefusedImage(std::string("damaged JPEG (") + errors.message + ")");
    const JDIMENSION width = read.decoder.image_width;
    const JDIMENSION height = read.decoder.image_height;
    if (std::string error = SizeError(width, height, limits); !error.empty()) return RefusedImage(std::move(error));

    DecodedImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const bool pixelsRead = ReadPixels(read.decoder, errors, image.pixels.data());
    if (!pixelsRead || errors.damaged || read.decoder.output_width != width || read.decoder.output_height != height)
        return RefusedImage(std::string("damaged JPEG (") + (errors.message[0] ? errors.message : "unreadable") + ")");
    image.ok = true;
    return image;
}

}  // namespace engine::detail
