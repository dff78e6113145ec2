#include "platform/png_files.h"

#include <QImage>
#include <QImageReader>

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace {

void AppendBytes(png_structp writer, png_bytep bytes, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(writer))->append(reinterpret_cast<const char*>(bytes), length);
}

void FlushNothing(png_structp) {}

// Writes HEIGHT rows of WIDTH 0xAARRGGBB words that NEXTROW hands out one by one, or null when it
// has none to give. libpng reports a fault by a long jump back into this function, so nothing in
// it that the jump could leave half changed may need a destructor: the pictures that the rows
// come from live in the caller.
bool EncodeRows(int width, int height, bool alpha, const std::function<const uchar*()>& nextRow, std::string& png)
{
    png.clear();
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
    // 0xAARRGGBB words are B, G, R, A bytes in memory: written as RGB(A) with the bytes swapped,
    // and without the filler byte when there is no alpha.
    png_set_bgr(writer);
    if (!alpha)
        png_set_filler(writer, 0, PNG_FILLER_AFTER);
    for (int row = 0; row < height; ++row) {
        const uchar* pixels = nextRow();
        if (!pixels) {
            png_destroy_write_struct(&writer, &info);
            png.clear();
            return false;
        }
        png_write_row(writer, pixels);
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return true;
}

}  // namespace

QImage ReadPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

bool WritePng(int width, int height, const std::function<QImage(int band)>& band, std::string& png)
{
    QImage pixels = band(0);
    const bool alpha = pixels.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    pixels = pixels.convertToFormat(format);
    int nextBand = 1;
    int rowInBand = 0;
    int rowsGiven = 0;
    const auto nextRow = [&]() -> const uchar* {
        if (rowInBand > 0 && rowInBand == pixels.height()) {
            pixels = band(nextBand++).convertToFormat(format);
            rowInBand = 0;
        }
        // Each band as wide as the picture, and no taller than the rows still to come.
        if (rowInBand == 0 && (pixels.width() != width || pixels.height() < 1 || pixels.height() > height - rowsGiven))
            return nullptr;
        ++rowsGiven;
        return pixels.constScanLine(rowInBand++);
    };
    return EncodeRows(width, height, alpha, nextRow, png);
}
