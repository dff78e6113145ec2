#include "platform/peers.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QProxyStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <string>

namespace {

// Every window has a fixed size; only the main window has a minimise box.
Qt::WindowFlags FrameFlags(bool minimiseBox)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    if (minimiseBox)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// The menu bar's keyboard and layout: Alt on its own highlights the first popup, a greyed
// item is passed over, and the popups after a separator stand at the right end of the bar.
class MenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        switch (hint) {
        case SH_DrawMenuBarSeparator:
        case SH_MenuBar_AltKeyNavigation:
            return 1;
        case SH_Menu_AllowActiveAndDisabled:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, answer);
        }
    }
};

}  // namespace

FrameWidget::FrameWidget(Application& application)
    : application_(application), menuBar_(new QMenuBar(this)), clientArea_(new QWidget(this)),
      rightAlignment_(new QAction(menuBar_)), news_(new NewsNotice(this))
{
    setWindowFlags(FrameFlags(minimiseBox_));
    menuBar_->setNativeMenuBar(false);
    setAcceptDrops(true);
    auto* style = new MenuBarStyle;
    style->setParent(menuBar_);
    menuBar_->setStyle(style);
    rightAlignment_->setSeparator(true);
    clientArea_->setFixedSize(Window::ClientWidth, Window::ClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(clientArea_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrameWidget::ShowWindow(Window* window, const QIcon& icon)
{
    if (window) {
        const QString caption = QString::fromStdString(window->Caption());
        if (caption != windowTitle() && isActiveWindow() && QAccessible::isActive()) {
            // The frame shows another window: a screen reader hears it leave and the new one
            // come, by its name.
            renaming_ = true;
            QAccessibleStateChangeEvent leaving(this, ActiveStateChange());
            QAccessible::updateAccessibility(&leaving);
            setWindowTitle(caption);
            QAccessibleEvent renamed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
            renaming_ = false;
            QAccessibleStateChangeEvent coming(this, ActiveStateChange());
            QAccessible::updateAccessibility(&coming);
        }
        setWindowTitle(caption);
        if (!icon.isNull())
            setWindowIcon(icon);
        // The main window is the one without a parent.
        if (const bool minimiseBox = !window->Parent(); minimiseBox != minimiseBox_) {
            minimiseBox_ = minimiseBox;
            // Told to the shown window as it is, rather than through the widget, which would
            // hide it to make it anew.
            overrideWindowFlags(FrameFlags(minimiseBox_));
            if (QWindow* shown = windowHandle()) {
                shown->setFlags(FrameFlags(minimiseBox_));
                WriteFixedSizeHints(*this, minimiseBox_);
            }
        }
    }
    ShowMenu(window ? window->Peer()->Popups() : nullptr);
    if (window)
        ShowChoices(*window);
}

void FrameWidget::ShowChoices(const Window& window)
{
    if (shownPopups_)
        shownPopups_->ShowChoices(window);
}

bool FrameWidget::ShowsEnabled(int command) const
{
    const QAction* item = shownPopups_ ? shownPopups_->Item(command) : nullptr;
    return item && item->isEnabled();
}

// The bar takes the popups of the window in front as they are: they were made with the window.
void FrameWidget::ShowMenu(const MenuPopups* popups)
{
    shownPopups_ = popups;
    menuBar_->clear();
    if (!popups)
        return;
    for (const auto& popup : popups->Popups()) {
        if (popup.get() == popups->HelpPopup())
            menuBar_->addAction(rightAlignment_);
        menuBar_->addMenu(popup.get());
    }
}

MenuPopups::MenuPopups(Menu& menu, QObject* context) : menu_(menu)
{
    std::function<void(QMenu*, const MenuItem&)> addItems = [&](QMenu* qmenu, const MenuItem& popup) {
        for (const MenuItem& item : popup.items) {
            if (item.IsPopup()) {
                addItems(qmenu->addMenu(QString::fromStdString(item.text)), item);
                continue;
            }
            QAction* action = qmenu->addAction(QString::fromStdString(item.text));
            action->setEnabled(item.enabled);
            const int command = item.command;
            // Run once the popup has closed: the command may change what the menu bar shows.
            QObject::connect(action, &QAction::triggered, context, [context, command] {
                QMetaObject::invokeMethod(
                    context,
                    [command] {
                        GetApplication().ChooseMenuItem(command);
                        GetApplication().ProcessPending();
                    },
                    Qt::QueuedConnection);
            });
            items_[command] = action;
        }
    };
    for (const MenuItem& popup : menu.Popups()) {
        popups_.push_back(std::make_unique<QMenu>(QString::fromStdString(popup.text)));
        if (&popup == menu.HelpPopup())
            helpPopup_ = popups_.back().get();
        addItems(popups_.back().get(), popup);
    }
    menu.OnChange([this](int command, bool enabled) {
        if (auto found = items_.find(command); found != items_.end())
            found->second->setEnabled(enabled);
    });
}

MenuPopups::~MenuPopups() { menu_.OnChange(nullptr); }

void MenuPopups::ShowChoices(const Window& window) const
{
    for (const auto& [command, action] : items_)
        if (const std::optional<bool> chosen = window.CommandChosen(command)) {
            action->setCheckable(true);
            action->setChecked(*chosen);
        }
}

const QAction* MenuPopups::Item(int command) const
{
    const auto found = items_.find(command);
    return found == items_.end() ? nullptr : found->second;
}

namespace {

// The first local file of what is dragged, or "".
std::string DraggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile().toStdString();
    return {};
}

}  // namespace

void FrameWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (application_.TakesDroppedFile() && !DraggedFile(event->mimeData()).empty())
        event->acceptProposedAction();
}

void FrameWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (application_.TakesDroppedFile() && !DraggedFile(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FrameWidget::dropEvent(QDropEvent* event)
{
    const std::string path = DraggedFile(event->mimeData());
    if (path.empty() || !application_.TakesDroppedFile())
        return;
    event->acceptProposedAction();
    // Taken once the drop is over, so that the program the file came from is not kept waiting
    // while the window asks what to do with it.
    QTimer::singleShot(0, this, [this, path] {
        application_.DropFile(path);
        application_.ProcessPending();
    });
}

void FrameWidget::OpenHelpPopup()
{
    if (shownPopups_ && shownPopups_->HelpPopup())
        menuBar_->setActiveAction(shownPopups_->HelpPopup()->menuAction());
}

void FrameWidget::ComeToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void FrameWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    WriteFixedSizeHints(*this, minimiseBox_);
}

void FrameWidget::closeEvent(QCloseEvent* event)
{
    // The front window decides, as its own way out would; it may ask first.
    event->ignore();
    QMetaObject::invokeMethod(
        this, [this] { application_.RequestClose(); }, Qt::QueuedConnection);
}

void FrameWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        application_.PressCommonKey(Application::CommonKey::Escape);
        break;
    case Qt::Key_F1:
        application_.PressCommonKey(Application::CommonKey::Help);
        break;
    case Qt::Key_F10: {
        // The menu bar highlights its first popup when Alt goes down and up on its own. Given as
        // the keyboard gives it, to the focused widget, the toolkit offers the press to the
        // menu bar as a shortcut first, which is where the menu bar looks for it.
        QWidget* target = focusWidget() ? focusWidget() : this;
        QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(target, &altDown);
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &altUp);
        break;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}
