#include "platform/peers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

void ShowSurface(QWidget& widget, const Surface& surface, const QRect& area)
{
    // Until its first paint, a window shown leaves what stood there before.
    if (!surface.HoldsPixels())
        return;
    const QImage image(reinterpret_cast<const uchar*>(surface.Data()), surface.DeviceWidth(), surface.DeviceHeight(),
                       surface.Stride() * 4, QImage::Format_RGB32);
    const int scale = surface.Scale();
    const QRect shown = area.intersected(QRect(0, 0, surface.Width(), surface.Height()));
    QPainter painter(&widget);
    painter.drawImage(QRectF(shown), image,
                      QRectF(shown.x() * scale, shown.y() * scale, shown.width() * scale, shown.height() * scale));
}

namespace {

// The surface as an assistive technology sees it: a read-only text of many lines, the window's
// spoken lines, with a caret that the reading moves line by line.
class SurfaceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SurfaceAccessible(SurfaceView* view) : QAccessibleWidget(view, QAccessible::EditableText), view_(*view) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QString::fromStdString(view_.Shown().Caption());
        if (kind == QAccessible::Description)
            return QString::fromStdString(view_.Shown().KeyboardSteps());
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.editable = false;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return view_.Caret(); }
    void setCursorPosition(int position) override { view_.MoveCaret(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return view_.AccessibleText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(view_.AccessibleText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    SurfaceView& view_;
};

// A push button, named by its caption with single blanks; one that stands for one of two
// choices is a radio button, checked while its choice is in force.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(PushButtonPeer* button)
        : QAccessibleWidget(button, button->Chosen() ? QAccessible::RadioButton : QAccessible::Button), button_(*button)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return button_.text().simplified();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const std::optional<bool> chosen = button_.Chosen()) {
            state.checkable = true;
            state.checked = *chosen;
        }
        return state;
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            button_.click();
        else if (name == setFocusAction())
            button_.setFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    PushButtonPeer& button_;
};

// The frame as the window that it is, named by its caption; inactive while it is renamed.
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(FrameWidget* frame) : QAccessibleWidget(frame, QAccessible::Window), frame_(*frame) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.active = state.active && !frame_.Renaming();
        return state;
    }

private:
    FrameWidget& frame_;
};

// The frame's notice of what an input changed: a notification, which a screen reader speaks as
// it shows.
class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(NewsNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification), notice_(*notice)
    {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? notice_.News() : QAccessibleWidget::text(kind);
    }

private:
    NewsNotice& notice_;
};

// The surfaces, the push buttons, the notice and the frame.
QAccessibleInterface* AccessibleFactory(const QString&, QObject* object)
{
    if (auto* view = dynamic_cast<SurfaceView*>(object))
        return new SurfaceAccessible(view);
    if (auto* button = dynamic_cast<PushButtonPeer*>(object))
        return new ButtonAccessible(button);
    if (auto* notice = dynamic_cast<NewsNotice*>(object))
        return new NoticeAccessible(notice);
    if (auto* frame = dynamic_cast<FrameWidget*>(object))
        return new FrameAccessible(frame);
    return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(AccessibleFactory); }

QAccessible::State ActiveStateChange()
{
    QAccessible::State change;
    change.active = true;
    return change;
}

SurfaceView::SurfaceView(Window& window, QWidget* parent) : QWidget(parent), window_(window)
{
    setFixedSize(Window::ClientWidth, Window::ClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A window with nothing to say (the main window's board) is no stop on the way.
    setFocusPolicy(window.KeyboardSteps().empty() ? Qt::NoFocus : Qt::StrongFocus);
    // Under the push buttons, which stand on the surface.
    lower();
}

const QString& SurfaceView::AccessibleText()
{
    if (textStale_) {
        accessibleText_ = QString::fromStdString(window_.AccessibleText());
        textStale_ = false;
    }
    return accessibleText_;
}

void SurfaceView::MoveCaret(int offset)
{
    const int moved = std::clamp(offset, 0, int(AccessibleText().size()));
    if (moved == caret_)
        return;
    caret_ = moved;
    QAccessibleTextCursorEvent event(this, caret_);
    QAccessible::updateAccessibility(&event);
}

void SurfaceView::MoveCaretByLines(int lines)
{
    const QString& text = AccessibleText();
    int start = caret_ > 0 ? int(text.lastIndexOf('\n', caret_ - 1)) + 1 : 0;
    for (; lines < 0 && start > 0; ++lines)
        start = start > 1 ? int(text.lastIndexOf('\n', start - 2)) + 1 : 0;
    for (; lines > 0; --lines) {
        const auto end = text.indexOf('\n', start);
        if (end < 0)
            break;
        start = int(end) + 1;
    }
    MoveCaret(start);
}

void SurfaceView::ShowRedrawn(const Rect& area)
{
    update(area.left, area.top, area.Width(), area.Height());
    textStale_ = true;
    // Told once all that one input redraws is drawn.
    if (tellingScheduled_ || !QAccessible::isActive())
        return;
    tellingScheduled_ = true;
    QTimer::singleShot(0, this, [this] { TellRedrawn(); });
}

void SurfaceView::TellRedrawn()
{
    tellingScheduled_ = false;
    if (AccessibleText() != toldText_) {
        QAccessibleTextUpdateEvent event(this, 0, toldText_, AccessibleText());
        QAccessible::updateAccessibility(&event);
        // The caret stays on the line it was on, at its start.
        const auto line = toldText_.left(caret_).count('\n');
        toldText_ = AccessibleText();
        caret_ = 0;
        MoveCaretByLines(int(line));
    }
    const std::string news = window_.TakeNews(toldLines_);
    toldLines_ = window_.Spoken();
    if (auto* frame = dynamic_cast<FrameWidget*>(window()); frame && !news.empty())
        frame->TellNews(QString::fromStdString(news));
}

void SurfaceView::paintEvent(QPaintEvent* event)
{
    // The toolkit paints a window whole once its screen or its pixel ratio has changed.
    window_.ChangeScale(GetApplication().SurfaceScale(devicePixelRatio()));
    window_.PaintPending();
    ShowSurface(*this, window_.GetSurface(), event->rect());
}

void SurfaceView::keyPressEvent(QKeyEvent* event)
{
    static const std::map<int, Key> keys{{Qt::Key_Left, Key::Left},   {Qt::Key_Right, Key::Right},
                                         {Qt::Key_Up, Key::Up},       {Qt::Key_Down, Key::Down},
                                         {Qt::Key_Space, Key::Space}, {Qt::Key_Return, Key::Return},
                                         {Qt::Key_Enter, Key::Enter}, {Qt::Key_Menu, Key::Menu}};
    const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // The reading: Page Up and Page Down go by line in every window, Up and Down too where the
    // window leaves them; Ctrl+Home and Ctrl+End go to the first and the last line.
    const bool arrowsRead = !window_.TakesKeys() && others == Qt::NoModifier;
    if (event->key() == Qt::Key_PageUp || (arrowsRead && event->key() == Qt::Key_Up))
        return MoveCaretByLines(-1);
    if (event->key() == Qt::Key_PageDown || (arrowsRead && event->key() == Qt::Key_Down))
        return MoveCaretByLines(1);
    if (event->key() == Qt::Key_Home && others == Qt::ControlModifier)
        return MoveCaret(0);
    if (event->key() == Qt::Key_End && others == Qt::ControlModifier)
        return MoveCaret(int(AccessibleText().size()));
    const auto found = keys.find(event->key());
    if (found == keys.end() || others != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    GetApplication().PressKey({found->second, event->modifiers().testFlag(Qt::ShiftModifier)});
    GetApplication().ProcessPending();
}

PushButtonPeer::PushButtonPeer(const ButtonInfo& info, Window& window, QWidget* parent)
    : QPushButton(parent), window_(window), id_(info.id)
{
    // Given once the button is this type, so that assistive technologies meet it as one.
    setText(QString::fromStdString(info.caption));
}

std::optional<bool> PushButtonPeer::Chosen() const { return window_.ButtonChosen(id_); }

NewsNotice::NewsNotice(QWidget* frame) : QWidget(frame)
{
    // Nothing to see or to press: it only speaks.
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void NewsNotice::Tell(const QString& news)
{
    news_ = news;
    // Shown anew, so that a screen reader speaks it.
    hide();
    show();
}

DialogTextLabel::DialogTextLabel(const QString& text, const Rect& area, QWidget* dialog) : QLabel(text, dialog)
{
    setGeometry(area.left, area.top, area.Width(), area.Height());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DialogTextLabel::paintEvent(QPaintEvent*) {}
