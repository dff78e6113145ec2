#pragma once

// The start-up floors: bare Qt programs that show a window without a display and write the
// picture of a widget as a PNG, the way `tallyhex --screenshot OUT.png` writes its own.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

// Runs `NAME OUT.png`: starts the toolkit offscreen, lets show make and show the window, and
// writes the picture of the widget it returns. Returns the program's exit status.
template <class Show>
int WriteWindowPicture(int argc, char** argv, const char* name, Show show)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", name);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QWidget window;
    QWidget& pictured = show(window);
    // The compression tallyhex uses for its screenshots.
    return pictured.grab().toImage().save(QString::fromLocal8Bit(argv[1]), "PNG", 80) ? 0 : 1;
}
