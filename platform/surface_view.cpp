#include "platform/peers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

void ShowSurface(QWidget& widget, const Surface& surface, const QRect& area)
{
    const QImage image(reinterpret_cast<const uchar*>(surface.Data()), surface.DeviceWidth(), surface.DeviceHeight(),
                       surface.DeviceWidth() * 4, QImage::Format_RGB32);
    const int scale = surface.Scale();
    const QRect shown = area.intersected(QRect(0, 0, surface.Width(), surface.Height()));
    QPainter painter(&widget);
    painter.drawImage(QRectF(shown), image,
                      QRectF(shown.x() * scale, shown.y() * scale, shown.width() * scale, shown.height() * scale));
}

namespace {

// The surface as an assistive technology sees it: a picture with a text to read, which can be
// read but not edited or selected.
class SurfaceAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SurfaceAccessible(SurfaceView* view) : QAccessibleWidget(view, QAccessible::StaticText), view_(*view) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QString::fromStdString(view_.Shown().Caption());
        return QAccessibleWidget::text(kind);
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
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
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

// The surfaces, and the frame as the window that it is, named by its caption.
QAccessibleInterface* AccessibleFactory(const QString&, QObject* object)
{
    if (auto* view = dynamic_cast<SurfaceView*>(object))
        return new SurfaceAccessible(view);
    if (auto* frame = dynamic_cast<FrameWidget*>(object))
        return new QAccessibleWidget(frame, QAccessible::Window);
    return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(AccessibleFactory); }

SurfaceView::SurfaceView(Window& window, QWidget* parent) : QWidget(parent), window_(window)
{
    setFixedSize(Window::ClientWidth, Window::ClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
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
    QAccessibleTextUpdateEvent event(this, 0, toldText_, AccessibleText());
    QAccessible::updateAccessibility(&event);
    toldText_ = AccessibleText();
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
    const auto found = keys.find(event->key());
    const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (found == keys.end() || others != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    GetApplication().PressKey({found->second, event->modifiers().testFlag(Qt::ShiftModifier)});
    GetApplication().ProcessPending();
}

DialogTextLabel::DialogTextLabel(const QString& text, const Rect& area, QWidget* dialog) : QLabel(text, dialog)
{
    setGeometry(area.left, area.top, area.Width(), area.Height());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DialogTextLabel::paintEvent(QPaintEvent*) {}
