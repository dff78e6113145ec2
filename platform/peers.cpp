/*
 * Joins the toolkit's widgets to the layer's windows and dialogs. A WindowPeer makes the push
 * buttons, the surface view and the menu popups of one window; clicks and mouse presses go from it
 * to the window or the application, and pending work is then processed. A DialogPeer lays real
 * buttons and labels over the dialog's picture and ends with any button. DoubleClickGuard sees
 * mouse events before the widgets do and swallows a second press when windows were made since the
 * first.
 */
#include "platform/peers.h"

#include "platform/dialog.h"
#include "platform/font.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyleHints>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

void WriteFixedSizeHints(QWidget& window, bool minimiseBox)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without a window handle there is nothing to write on yet, and winId() further down would
    // force a native window into being.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() || !window.windowHandle())
        return;
    constexpr std::uint32_t FunctionsGiven = 1, DecorationsGiven = 2;
    constexpr std::uint32_t MoveFunction = 4, MinimiseFunction = 8, CloseFunction = 32;
    constexpr std::uint32_t BorderDecoration = 2, TitleDecoration = 8, MenuDecoration = 16, MinimiseDecoration = 32;
    // Five 32-bit fields: which fields count, functions, decorations, and two left at 0. Without
    // the minimise box the functions are 4 + 32 = 36 and the decorations 2 + 8 + 16 = 26; with it,
    // 44 and 58.
    const std::uint32_t hints[5] = {
        FunctionsGiven | DecorationsGiven,
        MoveFunction | CloseFunction | (minimiseBox ? MinimiseFunction : 0u),
        BorderDecoration | TitleDecoration | MenuDecoration | (minimiseBox ? MinimiseDecoration : 0u),
        0,
        0,
    };
    xcb_connection_t* connection = x11->connection();
    constexpr std::string_view name = "_MOTIF_WM_HINTS";
    // The 0 has the server create the atom if it does not exist yet. Waiting for the reply is a
    // round trip, and the reply is ours to free.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.data()), nullptr);
    if (!atom)
        return;
    // The atom serves as both the property's name and its type.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom->atom, atom->atom, 32, 5,
                        hints);
    std::free(atom);
    // xcb buffers its requests; the flush sends this one now.
    xcb_flush(connection);
}

// --- WindowPeer -----------------------------------------------------------------------------

namespace {

// The push buttons' font: the program font, its captions not shaped. The toolkit shapes a caption
// anew at each paint of its button; with kerning off, shaping would only join letters into
// ligatures (f and i, f and l), which no caption has.
const QFont& CaptionFont()
{
    static const QFont font = [] {
        QFont captions = ProgramFont();
        captions.setStyleStrategy(QFont::StyleStrategy(captions.styleStrategy() | QFont::PreferNoShaping));
        return captions;
    }();
    return font;
}

}  // namespace

WindowPeer::WindowPeer(Window& window, QWidget* parent) : QWidget(parent), window_(window)
{
    setFixedSize(Window::ClientWidth, Window::ClientHeight);
    // Qt then leaves out erasing the background before a paint, so whatever area is asked for must
    // be painted whole.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Given to the push buttons, which take their parent's font.
    setFont(CaptionFont());
    for (const ButtonInfo& info : window.Buttons()) {
        auto* button = new PushButtonPeer(info, window, this);
        button->setGeometry(info.x, info.y, info.width, info.height);
        button->setAutoDefault(false);
        button->setDefault(false);
        // Copied by value, as the handler outlives the loop and its reference to info.
        const int id = info.id;
        QObject::connect(button, &QPushButton::clicked, this, [this, id] {
            window_.Dispatch({MessageKind::Button, id, {}});
            GetApplication().ProcessPending();
        });
    }
    // Made after the buttons, since Qt's tab order follows the order of creation.
    surface_ = new SurfaceView(window, this);
    if (Menu* menu = window.GetMenu())
        popups_ = std::make_unique<MenuPopups>(*menu, this);
}

void WindowPeer::KeepFocus()
{
    QWidget* focused = window()->focusWidget();
    // A widget outside this one, or this one itself, is not kept, as isAncestorOf is false for
    // both; TakeFocus then falls back to the first button.
    keptFocus_ = focused && isAncestorOf(focused) ? focused : nullptr;
}

void WindowPeer::TakeFocus()
{
    // keptFocus_ is a QPointer and turns null if its widget has been destroyed meanwhile. With no
    // button either, the peer itself takes the focus.
    QWidget* target = keptFocus_;
    if (!target)
        target = findChild<PushButtonPeer*>(QString(), Qt::FindDirectChildrenOnly);
    (target ? target : this)->setFocus();
}

void PushButtonPeer::keyPressEvent(QKeyEvent* event)
{
    // A key held down clicks once; its repeats go to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void WindowPeer::mousePressEvent(QMouseEvent* event)
{
    // The fractions are cut off: 12.7 becomes 12.
    const Point position{int(event->position().x()), int(event->position().y())};
    if (event->button() == Qt::LeftButton)
        GetApplication().PressMouse(MessageKind::LeftButtonDown, position);
    else if (event->button() == Qt::RightButton)
        GetApplication().PressMouse(MessageKind::RightButtonDown, position);
    GetApplication().ProcessPending();
}

// --- DialogPeer -----------------------------------------------------------------------------

DialogPeer::DialogPeer(Dialog& dialog, QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      dialog_(dialog)
{
    setWindowTitle(QString::fromStdString(dialog.Template().caption));
    // Logical sizes, so the dialog measures the same at every surface scale.
    setFixedSize(dialog.GetSurface().Width(), dialog.GetSurface().Height());
    setModal(true);
    for (const auto& [text, area] : dialog.TextsAsRead())
        new DialogTextLabel(QString::fromStdString(text), area, this);
    for (const DialogControl& control : dialog.Template().controls) {
        const Rect area = DialogUnitsToPixels(control.rect);
        // Other controls get no widget here.
        if (control.kind != DialogControl::Kind::Button)
            continue;
        auto* button = new QPushButton(QString::fromStdString(control.text), this);
        button->setGeometry(area.left, area.top, area.Width(), area.Height());
        QObject::connect(button, &QPushButton::clicked, this, &QDialog::accept);
    }
    // The position is taken from the parent's client area.
    const Rect area = DialogUnitsToPixels(dialog.Template().rect);
    // Without a parent on screen the origin is (0, 0). With the client area at (300, 200), a
    // dialog placed at (10, 20) opens at (310, 220).
    const QPoint origin
        = dialog.Parent() && dialog.Parent()->Peer() ? dialog.Parent()->Peer()->mapToGlobal(QPoint()) : QPoint();
    move(origin + QPoint(area.left, area.top));
}

void DialogPeer::paintEvent(QPaintEvent* event)
{
    // The toolkit paints a window whole once its screen or its pixel ratio has changed.
    dialog_.ChangeScale(GetApplication().SurfaceScale(devicePixelRatio()));
    // Comes after ChangeScale, so that the surface is copied at the scale of the screen it is now
    // on.
    ShowSurface(*this, dialog_.GetSurface(), event->rect());
}

void DialogPeer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Written here because the native window exists by the time it is shown, which the hints need.
    WriteFixedSizeHints(*this, false);
}

// --- DoubleClickGuard ---------------------------------------------------------------------

bool DoubleClickGuard::eventFilter(QObject* target, QEvent* event)
{
    // Seen where the window system hands them in, before any widget.
    if (!target->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QStyleHints* hints = QGuiApplication::styleHints();
        // Near in both time and place. Given limits of 400 ms and 5 pixels, a press 300 ms later
        // and 2 pixels off each way (2 + 2 = 4) is a second one; after 500 ms it is not. pressed_
        // keeps the very first press from being measured against the initial zeros.
        const bool second = pressed_ && press->timestamp() - pressTime_ <= quint64(hints->mouseDoubleClickInterval())
            && (press->globalPosition() - pressPosition_).manhattanLength() <= hints->mouseDoubleClickDistance();
        dropping_ = second && windowsMade_ != windowsMadeAtPress_;
        pressed_ = true;
        pressTime_ = press->timestamp();
        pressPosition_ = press->globalPosition();
        // Noted before the press reaches a widget, so a window it opens raises the count above
        // this. If the count goes from 3 to 4, the second press is dropped and notes 4; a quick
        // third finds 4 again and passes.
        windowsMadeAtPress_ = windowsMade_;
        return dropping_;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        // Shares the fate of the press before it, so that no widget gets half a click.
        return dropping_;
    default:
        return false;
    }
}
