#include "platform/png_writer.h"

#include <QImage>

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace {

void AppendBytes(png_structp writer, png_bytep bytes, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(writer))->append(reinterpret_cast<const char*>(bytes), length);
}

void FlushNothing(png_structp) {}

}  // namespace

bool WritePng(int width, int height, const std::function<QImage(int band)>& band, std::string& png)
{
    png.clear();
    // 0xAARRGGBB words, which are B, G, R, A bytes in memory: written as RGB(A) with the bytes
    // swapped, and without the filler byte when there is no alpha.
    QImage pixels = band(0);
    const bool alpha = pixels.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!writer)
        return false;
    png_infop info = png_create_info_struct(writer);
    if (!info || setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        png.clear();
        return false;
    }
    png_set_write_fn(writer, &png, AppendBytes, FlushNothing);
    png_set_IHDR(writer, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A window's picture repeats most of its rows from the row above (blank space, frames, bars):
    // each row as its difference from the one above, at the fastest deflate level, is written in
    // a third of the time the adaptive filters take, and the file is about as small.
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(writer, Z_BEST_SPEED);
    png_write_info(writer, info);
    png_set_bgr(writer);
    if (!alpha)
        png_set_filler(writer, 0, PNG_FILLER_AFTER);
    int written = 0;
    for (int next = 1; written < height; ++next) {
        pixels = pixels.convertToFormat(format);
        if (pixels.width() != width || pixels.height() < 1 || pixels.height() > height - written) {
            png_destroy_write_struct(&writer, &info);
            png.clear();
            return false;
        }
        for (int row = 0; row < pixels.height(); ++row)
            png_write_row(writer, pixels.constScanLine(row));
        written += pixels.height();
        if (written < height)
            pixels = band(next);
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return true;
}
