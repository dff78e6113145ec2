// The start-up floor of a window like tallyhex's main window: a menu bar of two menus over a
// 640 by 440 client area with eleven push buttons and a line of text, in the toolkit's default
// font and style, shown without a display; the client area is grabbed and written as a PNG the
// way `tallyhex --screenshot OUT.png` writes it.

#include "floor_window.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    return WriteWindowPicture(argc, argv, "board_window", [](QWidget& frame) -> QWidget& {
        auto* menuBar = new QMenuBar(&frame);
        menuBar->addMenu(QStringLiteral("About"))->addAction(QStringLiteral("About"));
        QMenu* help = menuBar->addMenu(QStringLiteral("Help"));
        for (int item = 1; item <= 10; ++item)
            help->addAction(QStringLiteral("Help %1").arg(item));
        auto* client = new QWidget(&frame);
        client->setFixedSize(640, 440);
        // The board of tallyhex's main window: two slanted columns of five and one button between.
        for (int row = 0; row < 5; ++row) {
            (new QPushButton(QStringLiteral("Left %1").arg(row), client))
                ->setGeometry(10 + 20 * row, 260 + 35 * row, 229, 35);
            (new QPushButton(QStringLiteral("Right %1").arg(row), client))
                ->setGeometry(399 - 20 * row, 260 + 35 * row, 229, 35);
        }
        (new QPushButton(QStringLiteral("Exit"), client))->setGeometry(259, 260, 120, 70);
        (new QLabel(QStringLiteral("A line of text in the default font"), client))->setGeometry(170, 30, 300, 20);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setMenuBar(menuBar);
        layout->addWidget(client);
        frame.show();
        return *client;
    });
}
