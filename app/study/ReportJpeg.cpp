/*
 * Compresses an RGB picture into a JPEG held in memory. EncodeJpeg checks the picture, owns every
 * object the library touches and cleans up; Encode drives the library and turns its fatal errors
 * into a false result. No exception crosses the library's C code: the throw happens only after the
 * cleanup.
 */
#include "app/study/ReportJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "app/study/ReportTexts.h"
#include "platform/Exceptions.h"

namespace {

// The library's default error handler ends the process; ours jumps back to
// the encoder so that a failure becomes an exception of the system.
struct TJpegErrors {
    // Must stay the first member: JumpBack gets a pointer to it and casts that to the whole
    // struct.
    jpeg_error_mgr Manager;
    std::jmp_buf Back;
};

[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->Back, 1); }

void Ignore(j_common_ptr) {}

// Everything that longjmp skips lives in plain C objects owned by the caller.
bool Encode(const TRgbImage& image, jpeg_compress_struct& info, TJpegErrors& errors, unsigned char*& out,
            unsigned long& size) {
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = JumpBack;
    errors.Manager.output_message = Ignore;
    // Set before the first library call that can fail, since a jump needs a valid target.
    if (setjmp(errors.Back)) return false;

    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(image.Width);
    info.image_height = static_cast<JDIMENSION>(image.Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.smoothing_factor = 0;
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(image.Width) * 3;
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.Bytes.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const TRgbImage& image) {
    // A 2 x 2 picture must bring exactly 12 bytes, otherwise the row pointers would leave the
    // buffer.
    if (image.Width <= 0 || image.Height <= 0 || image.Width > JPEG_MAX_DIMENSION ||
        image.Height > JPEG_MAX_DIMENSION ||
        image.Bytes.size() != static_cast<std::size_t>(image.Width) * image.Height * 3)
        throw EWriteError(BadPictureText());

    // Zeroed, so that destroying it is harmless even when creation failed.
    jpeg_compress_struct info{};
    TJpegErrors errors{};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool done = Encode(image, info, errors, out, size);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes;
    if (done) bytes.assign(out, out + size);
    std::free(out);
    if (!done) throw EWriteError(BadPictureText());
    return bytes;
}
