// The start-up baseline: the least a Qt program does to show one 640 by 440 window without a
// display and write it as a PNG, the way `tallyhex --screenshot OUT.png` does.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_window OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(640, 440);
    window.show();
    // The compression tallyhex uses for its screenshots.
    return window.grab().toImage().save(QString::fromLocal8Bit(argv[1]), "PNG", 80) ? 0 : 1;
}
