// The screenshots' PNG files, written straight from the toolkit's picture of a window.

#pragma once

#include <string>

class QImage;

// Encodes IMAGE as an 8-bit RGB PNG, or RGBA when it has an alpha channel. False, with PNG
// left empty, when the encoder fails.
bool WritePng(const QImage& image, std::string& png);
