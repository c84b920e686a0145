/*
 * Decodes a JPEG held in memory into rows of interleaved bytes, and turns a fatal libjpeg error
 * into an empty result by jumping back to the setjmp point.
 */
#include "tests/support/DecodedJpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// Deriving from the library's struct lets the error handler cast err back and reach Escape.
struct TJpegErrors : jpeg_error_mgr {
    std::jmp_buf Escape;
};

}  // namespace

std::optional<TDecodedJpeg> DecodeJpeg(std::string_view bytes) {
    TJpegErrors errors;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors);
    // The default handler exits the process, and a replacement must not return to libjpeg, hence
    // the jump.
    errors.error_exit = [](j_common_ptr common) { std::longjmp(static_cast<TJpegErrors*>(common->err)->Escape, 1); };
    TDecodedJpeg image;
    if (setjmp(errors.Escape)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    image.Progressive = info.progressive_mode;
    // Filled in by reading the header; a missing table 0 gives 0.
    image.LumaQuant0 = info.quant_tbl_ptrs[0] ? info.quant_tbl_ptrs[0]->quantval[0] : 0;
    jpeg_start_decompress(&info);
    image.Width = static_cast<int>(info.output_width);
    image.Height = static_cast<int>(info.output_height);
    image.Components = info.output_components;
    image.Rgb.resize(static_cast<std::size_t>(image.Width) * image.Height * image.Components);
    while (info.output_scanline < info.output_height) {
        // With width 4 and 3 components, scanline 2 starts at byte 24.
        JSAMPROW row =
            image.Rgb.data() + static_cast<std::size_t>(info.output_scanline) * image.Width * image.Components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}
