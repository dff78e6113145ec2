#pragma once

// The toolkit's side of windows and the application. Private to the layer.

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/window.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The state change that tells a window's activation.
QAccessible::State ActiveStateChange();

// Makes the surfaces and the frame known to assistive technologies as what they are; once, before
// any widget exists.
void InstallAccessibility();

// Shows the area (logical pixels) of a surface placed at the widget's top left corner, each device
// pixel of it on one of the screen: only what a paint event asks for is copied.
void ShowSurface(QWidget& widget, const Surface& surface, const QRect& area);

// On X, the decorations and functions that the window manager offers: Qt asks for a sizing
// border and resizing on every window, fixed in size or not, so the layer writes the hints
// itself once the window exists.
void WriteFixedSizeHints(QWidget& window, bool minimiseBox);

// A window's surface on screen, below its push buttons and after them in the tab order: one
// accessible text, named after the window's caption and described by its keys, whose lines are
// the window's spoken lines, told anew after each redraw together with what changed.
class SurfaceView : public QWidget {
public:
    SurfaceView(Window& window, QWidget* parent);

    Window& Shown() const { return window_; }
    const QString& AccessibleText();
    int Caret() const { return caret_; }
    void MoveCaret(int offset);
    // The surface was drawn on inside area.
    void ShowRedrawn(const Rect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Tells the new text, and in a phrase what changed (Window::TakeNews).
    void TellRedrawn();
    // To the start of the line so many lines below (above, when negative) the caret's.
    void MoveCaretByLines(int lines);

    Window& window_;
    QString accessibleText_;
    QString toldText_;  // as the last text-changed event gave it
    std::vector<std::string> toldLines_;
    int caret_ = 0;
    bool textStale_ = true;
    bool tellingScheduled_ = false;
};

// A push button of a window, which Return and Enter press as Space does.
class PushButtonPeer : public QPushButton {
public:
    PushButtonPeer(const ButtonInfo& info, Window& window, QWidget* parent);

    // Whether the choice it stands for is in force (Window::ButtonChosen).
    std::optional<bool> Chosen() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Window& window_;
    int id_;
};

// What the last input changed, in a phrase, as a notification of the frame that a screen reader
// speaks whatever has the focus; it takes no room on screen.
class NewsNotice : public QWidget {
public:
    explicit NewsNotice(QWidget* frame);

    const QString& News() const { return news_; }
    void Tell(const QString& news);

private:
    QString news_;
};

// A window's menu as the menu bar shows it: its popups with their items, made once with the
// window and following the changes of the menu's items for the window's life.
class MenuPopups {
public:
    // Choosing an item runs its command once the popup has closed, unless context is gone.
    MenuPopups(Menu& menu, QObject* context);
    ~MenuPopups();
    MenuPopups(const MenuPopups&) = delete;
    MenuPopups& operator=(const MenuPopups&) = delete;

    // The popups in the menu bar's order.
    const std::vector<std::unique_ptr<QMenu>>& Popups() const { return popups_; }
    // The help popup (Menu::HelpPopup); nullptr when there is none.
    QMenu* HelpPopup() const { return helpPopup_; }
    // The command's item; nullptr when the menu has none.
    const QAction* Item(int command) const;
    // Checks the items whose choice is in force in the window (Window::CommandChosen).
    void ShowChoices(const Window& window) const;

private:
    Menu& menu_;
    std::vector<std::unique_ptr<QMenu>> popups_;
    QMenu* helpPopup_ = nullptr;
    std::map<int, QAction*> items_;
};

// Shows one window's surface with its push buttons, and passes on its mouse presses.
class WindowPeer : public QWidget {
public:
    WindowPeer(Window& window, QWidget* parent);

    // The window's menu for the menu bar; nullptr when it has none.
    const MenuPopups* Popups() const { return popups_.get(); }

    void ShowRedrawn(const Rect& area) { surface_->ShowRedrawn(area); }

    // Notes the button that holds the focus as another window opens over this one.
    void KeepFocus();
    // Gives the focus back to the button that held it, else to the first button.
    void TakeFocus();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The second press of a double click came as a press already.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    Window& window_;
    SurfaceView* surface_;
    QPointer<QWidget> keptFocus_;
    std::unique_ptr<MenuPopups> popups_;
};

// A static text of a dialog, as assistive technologies read it: a label over the text that the
// dialog's picture shows, drawing nothing itself.
class DialogTextLabel : public QLabel {
public:
    DialogTextLabel(const QString& text, const Rect& area, QWidget* dialog);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A dialog on screen: its picture with its push buttons, in a modal frame with a caption and a
// Close; each button, Escape and the Close end it alike.
class DialogPeer : public QDialog {
public:
    DialogPeer(Dialog& dialog, QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Dialog& dialog_;
};

// The one top-level window on screen: the front window's caption, menu bar and client area.
// The menu bar is one bar whose right-aligned popups stand at its right end, so that the
// keyboard walks over every popup.
class FrameWidget : public QWidget {
public:
    explicit FrameWidget(Application& application);

    QWidget* ClientArea() const { return clientArea_; }
    // Shows the window's caption, icon and menu; none leaves the frame without a menu.
    void ShowWindow(Window* window, const QIcon& icon);
    // Whether the menu bar shows the command's item enabled; false when it shows no such item.
    bool ShowsEnabled(int command) const;
    // Checks the items whose choice is in force in the window (Window::CommandChosen).
    void ShowChoices(const Window& window);
    // Told as inactive while it takes another window's name, so that a screen reader hears the
    // window change.
    bool Renaming() const { return renaming_; }
    void TellNews(const QString& news) { news_->Tell(news); }
    // Opens the help popup (Menu::HelpPopup), as a click on it would.
    void OpenHelpPopup();
    // Restored when minimised, raised and made the active window.
    void ComeToFront();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowMenu(const MenuPopups* popups);

    Application& application_;
    QMenuBar* menuBar_;
    QWidget* clientArea_;
    QAction* rightAlignment_;
    // The front window's popups, which the menu bar shows.
    const MenuPopups* shownPopups_ = nullptr;
    bool minimiseBox_ = true;
    bool renaming_ = false;
    NewsNotice* news_;
};

// The second press of a double click never reaches a window that the first press opened: it is
// dropped, with the rest of its click. Later presses, and those of a window that opened
// nothing, pass as they are.
class DoubleClickGuard : public QObject {
public:
    // Counts the windows and dialogs made so far.
    explicit DoubleClickGuard(const int& windowsMade) : windowsMade_(windowsMade) {}

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    const int& windowsMade_;
    int windowsMadeAtPress_ = 0;
    quint64 pressTime_ = 0;
    QPointF pressPosition_;
    bool pressed_ = false;
    bool dropping_ = false;
};

// The toolkit's application object exists once per process, from the first Application on;
// each Application has a frame of its own.
class ApplicationPeer : private QAccessible::ActivationObserver {
public:
    ApplicationPeer(Application& application, int& argc, char** argv, const std::string& noDisplay);
    ~ApplicationPeer() override;
    ApplicationPeer(const ApplicationPeer&) = delete;
    ApplicationPeer& operator=(const ApplicationPeer&) = delete;

    QApplication& qt;
    FrameWidget frame;
    std::unique_ptr<DoubleClickGuard> doubleClicks;

private:
    void accessibilityActiveChanged(bool active) override;

    Application& application_;
};
