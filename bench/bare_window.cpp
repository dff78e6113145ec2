// The start-up baseline: the least a Qt program does to show one 640 by 440 window without a
// display and write it as a PNG, the way `tallyhex --screenshot OUT.png` does.

#include "floor_window.h"

int main(int argc, char** argv)
{
    return WriteWindowPicture(argc, argv, "bare_window", [](QWidget& window) -> QWidget& {
        window.setFixedSize(640, 440);
        window.show();
        return window;
    });
}
