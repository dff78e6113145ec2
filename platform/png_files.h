// PNG files: the screenshots, written straight from the toolkit's pictures of a window, and the
// pictures the program reads.

#pragma once

#include <functional>
#include <string>

class QImage;
class QString;

// The PNG file at path (a resource's too), read as PNG only: a reader that may find out the
// format, even one told it, first loads every image plugin of the machine to ask them. Null
// when it cannot be read.
QImage ReadPng(const QString& path);

// Encodes a picture of WIDTH by HEIGHT pixels as an 8-bit RGB PNG, or RGBA when it has an alpha
// channel. The picture comes a band of rows at a time, BAND(0), BAND(1) and so on, each as wide
// as the picture, until HEIGHT rows have come, so that no copy of the whole picture is held.
// False, with PNG left empty, when a band does not fit or the encoder fails.
bool WritePng(int width, int height, const std::function<QImage(int band)>& band, std::string& png);
