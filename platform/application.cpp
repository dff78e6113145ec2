#include "platform/application.h"

#include "platform/font.h"
#include "platform/peers.h"
#include "platform/resources.h"

#include <QAccessible>
#include <QBuffer>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string_view>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

Application* TheApplication = nullptr;

// Loaded once per name: a window class's icon is shown again each time one of its windows
// comes to the front.
const QIcon& IconOf(const std::string& name)
{
    static std::map<std::string, QIcon> icons;
    auto found = icons.find(name);
    if (found != icons.end())
        return found->second;
    QIcon icon;
    if (const Bitmap bitmap = LoadBitmap(name); !bitmap.IsEmpty()) {
        const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                           bitmap.width * 4, QImage::Format_RGB32);
        icon = QIcon(QPixmap::fromImage(image.copy()));
    }
    return icons.emplace(name, icon).first->second;
}

// Every window has a fixed size; only the main window has a minimise box.
Qt::WindowFlags FrameFlags(bool minimiseBox)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    if (minimiseBox)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// On X, the decorations and functions that the window manager offers: Qt asks for a sizing
// border and resizing on every window, fixed in size or not, so the layer writes the hints
// itself once the window exists.
void WriteFixedSizeHints(QWidget& window, bool minimiseBox)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() || !window.windowHandle())
        return;
    constexpr std::uint32_t FunctionsGiven = 1, DecorationsGiven = 2;
    constexpr std::uint32_t MoveFunction = 4, MinimiseFunction = 8, CloseFunction = 32;
    constexpr std::uint32_t BorderDecoration = 2, TitleDecoration = 8, MenuDecoration = 16, MinimiseDecoration = 32;
    const std::uint32_t hints[5] = {
        FunctionsGiven | DecorationsGiven,
        MoveFunction | CloseFunction | (minimiseBox ? MinimiseFunction : 0u),
        BorderDecoration | TitleDecoration | MenuDecoration | (minimiseBox ? MinimiseDecoration : 0u),
        0,
        0,
    };
    xcb_connection_t* connection = x11->connection();
    constexpr std::string_view name = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.data()), nullptr);
    if (!atom)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom->atom, atom->atom, 32, 5,
                        hints);
    std::free(atom);
    xcb_flush(connection);
}

// A question box with two answers, the answer given and Cancel, which Escape also gives; true for
// the answer given. Details, when there are any, are under "Show Details".
bool AskQuestion(QWidget* parent, const std::string& caption, const std::string& text, const std::string& details,
                 const std::string& answer, QMessageBox::ButtonRole role, bool answerIsDefault)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, parent);
    QPushButton* given = box.addButton(QString::fromStdString(answer), role);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(answerIsDefault ? given : cancel);
    box.setEscapeButton(cancel);
    if (!details.empty())
        box.setDetailedText(QString::fromStdString(details));
    box.exec();
    return box.clickedButton() == given;
}

}  // namespace

// --- WindowPeer -----------------------------------------------------------------------------

WindowPeer::WindowPeer(Window& window, QWidget* parent) : QWidget(parent), window_(window)
{
    setFixedSize(Window::ClientWidth, Window::ClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    for (const ButtonInfo& info : window.Buttons()) {
        auto* button = new PushButtonPeer(info, window, this);
        button->setGeometry(info.x, info.y, info.width, info.height);
        button->setAutoDefault(false);
        button->setDefault(false);
        const int id = info.id;
        QObject::connect(button, &QPushButton::clicked, this, [this, id] {
            window_.Dispatch({MessageKind::Button, id, {}});
            GetApplication().ProcessPending();
        });
    }
    surface_ = new SurfaceView(window, this);
}

void WindowPeer::KeepFocus()
{
    QWidget* focused = window()->focusWidget();
    keptFocus_ = focused && isAncestorOf(focused) ? focused : nullptr;
}

void WindowPeer::TakeFocus()
{
    QWidget* target = keptFocus_;
    if (!target)
        target = findChild<PushButtonPeer*>(QString(), Qt::FindDirectChildrenOnly);
    (target ? target : this)->setFocus();
}

void PushButtonPeer::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void WindowPeer::mousePressEvent(QMouseEvent* event)
{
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
    setFixedSize(dialog.GetSurface().Width(), dialog.GetSurface().Height());
    setModal(true);
    for (const auto& [text, area] : dialog.TextsAsRead())
        new DialogTextLabel(QString::fromStdString(text), area, this);
    for (const DialogControl& control : dialog.Template().controls) {
        const Rect area = DialogUnitsToPixels(control.rect);
        if (control.kind != DialogControl::Kind::Button)
            continue;
        auto* button = new QPushButton(QString::fromStdString(control.text), this);
        button->setGeometry(area.left, area.top, area.Width(), area.Height());
        QObject::connect(button, &QPushButton::clicked, this, &QDialog::accept);
    }
    // The position is taken from the parent's client area.
    const Rect area = DialogUnitsToPixels(dialog.Template().rect);
    const QPoint origin
        = dialog.Parent() && dialog.Parent()->Peer() ? dialog.Parent()->Peer()->mapToGlobal(QPoint()) : QPoint();
    move(origin + QPoint(area.left, area.top));
}

void DialogPeer::paintEvent(QPaintEvent*)
{
    // The toolkit paints a window whole once its screen or its pixel ratio has changed.
    dialog_.ChangeScale(GetApplication().SurfaceScale(devicePixelRatio()));
    ShowSurface(*this, dialog_.GetSurface());
}

void DialogPeer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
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
        const bool second = pressed_ && press->timestamp() - pressTime_ <= quint64(hints->mouseDoubleClickInterval())
            && (press->globalPosition() - pressPosition_).manhattanLength() <= hints->mouseDoubleClickDistance();
        dropping_ = second && windowsMade_ != windowsMadeAtPress_;
        pressed_ = true;
        pressTime_ = press->timestamp();
        pressPosition_ = press->globalPosition();
        windowsMadeAtPress_ = windowsMade_;
        return dropping_;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return dropping_;
    default:
        return false;
    }
}

// --- FrameWidget ----------------------------------------------------------------------------

namespace {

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
    shownWindow_ = window;
    BuildMenu(window ? window->GetMenu() : nullptr);
}

void FrameWidget::ShowChoices(const Window& window)
{
    for (const auto& [command, action] : actions_)
        if (const std::optional<bool> chosen = window.CommandChosen(command)) {
            action->setCheckable(true);
            action->setChecked(*chosen);
        }
}

bool FrameWidget::ShowsEnabled(int command) const
{
    const auto found = actions_.find(command);
    return found != actions_.end() && found->second->isEnabled();
}

void FrameWidget::BuildMenu(Menu* menu)
{
    // The menu shown before no longer tells the bar of its changes: they are its own window's,
    // shown again when that window comes to the front.
    if (shownMenu_)
        shownMenu_->OnChange(nullptr);
    shownMenu_ = menu;
    menuBar_->clear();
    actions_.clear();
    helpPopup_ = nullptr;
    // A popup's items and sub-popups go with it.
    popups_.clear();
    if (!menu)
        return;
    std::function<void(QMenu*, const MenuItem&)> addItems = [&](QMenu* qmenu, const MenuItem& popup) {
        for (const MenuItem& item : popup.items) {
            if (item.IsPopup()) {
                addItems(qmenu->addMenu(QString::fromStdString(item.text)), item);
                continue;
            }
            QAction* action = qmenu->addAction(QString::fromStdString(item.text));
            action->setEnabled(item.enabled);
            if (const std::optional<bool> chosen
                = shownWindow_ ? shownWindow_->CommandChosen(item.command) : std::nullopt) {
                action->setCheckable(true);
                action->setChecked(*chosen);
            }
            const int command = item.command;
            // Run once the popup has closed: the command may rebuild this very menu bar.
            QObject::connect(action, &QAction::triggered, this, [this, command] {
                QMetaObject::invokeMethod(
                    this,
                    [this, command] {
                        application_.ChooseMenuItem(command);
                        application_.ProcessPending();
                    },
                    Qt::QueuedConnection);
            });
            actions_[command] = action;
        }
    };
    for (const MenuItem& popup : menu->Popups()) {
        popups_.push_back(std::make_unique<QMenu>(QString::fromStdString(popup.text)));
        if (&popup == menu->HelpPopup()) {
            menuBar_->addAction(rightAlignment_);
            helpPopup_ = popups_.back().get();
        }
        addItems(popups_.back().get(), popup);
        menuBar_->addMenu(popups_.back().get());
    }
    menu->OnChange([this](int command, bool enabled) {
        if (auto found = actions_.find(command); found != actions_.end())
            found->second->setEnabled(enabled);
    });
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
    if (helpPopup_)
        menuBar_->setActiveAction(helpPopup_->menuAction());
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

namespace {

// Qt's own messages. Those known to be harmless are dropped and the rest shown as Qt shows them.
// While the toolkit starts they wait: when it finds no display, it says so in many words and
// aborts, and the program says so in one line and ends instead.
struct ToolkitMessages {
    QtMessageHandler shown = nullptr;
    std::string noDisplay;
    bool starting = false;
    struct Held {
        QtMsgType type;
        std::string category;
        QString text;
    };
    std::vector<Held> held;
};

ToolkitMessages& Messages()
{
    static ToolkitMessages messages;
    return messages;
}

bool Harmless(const QString& text)
{
    static const char* const known[] = {
        // The offscreen platform has no window manager to pass sizes to.
        "This plugin does not support propagateSizeHints()",
        // Qt then uses a runtime directory of its own; the program's lock finds its own place.
        "QStandardPaths: XDG_RUNTIME_DIR not set",
        // A Wayland compositor decides itself which window is active.
        "Wayland does not support QWindow::requestActivate()",
    };
    for (const char* start : known)
        if (text.startsWith(QLatin1String(start)))
            return true;
    return false;
}

void ShowToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    ToolkitMessages& messages = Messages();
    if (messages.starting && type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", messages.noDisplay.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (messages.starting) {
        messages.held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    if (!Harmless(text))
        messages.shown(type, context, text);
}

// Whether a display is named for the toolkit to reach: a platform chosen outright, or an X or a
// Wayland display. An empty name names nothing, and is left out so that the toolkit tries no
// connection by it.
bool DisplayNamed()
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (qEnvironmentVariableIsSet(name) && qEnvironmentVariableIsEmpty(name))
            qunsetenv(name);
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

QApplication& Toolkit(int& argc, char** argv, const std::string& noDisplay)
{
    // The program's id is its window class on X11, taken from the application name, and its app
    // id on Wayland, taken from the desktop file name: desktops find its launcher entry and icon
    // by it.
    QCoreApplication::setApplicationName(TALLYHEX_APP_ID);
    QGuiApplication::setDesktopFileName(TALLYHEX_APP_ID);
    // Kept for the life of the process: fonts and glyphs rasterised once stay valid.
    static QApplication* toolkit = [&] {
        if (!DisplayNamed()) {
            std::fprintf(stderr, "%s\n", noDisplay.c_str());
            std::exit(1);
        }
        ToolkitMessages& messages = Messages();
        messages.shown = qInstallMessageHandler(ShowToolkitMessage);
        messages.noDisplay = noDisplay;
        messages.starting = true;
        auto* started = new QApplication(argc, argv);
        messages.starting = false;
        for (const ToolkitMessages::Held& held : messages.held) {
            const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
            ShowToolkitMessage(held.type, context, held.text);
        }
        messages.held.clear();
        InstallAccessibility();
        return started;
    }();
    return *toolkit;
}

}  // namespace

ApplicationPeer::ApplicationPeer(Application& application, int& argc, char** argv, const std::string& noDisplay)
    : qt(Toolkit(argc, argv, noDisplay)), frame(application), application_(application)
{
    QAccessible::installActivationObserver(this);
}

ApplicationPeer::~ApplicationPeer() { QAccessible::removeActivationObserver(this); }

void ApplicationPeer::accessibilityActiveChanged(bool active) { application_.SpeechWantedChanged(active); }

// --- Application ----------------------------------------------------------------------------

Application::Application(std::string name, int& argc, char** argv, Options options)
    : name_(std::move(name)), options_(options)
{
    TheApplication = this;
    if (options_.headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The peer needs the toolkit's application object before any widget exists.
    peer_ = std::make_unique<ApplicationPeer>(*this, argc, argv, options_.noDisplay);
    peer_->doubleClicks = std::make_unique<DoubleClickGuard>(windowsMade_);
    peer_->qt.installEventFilter(peer_->doubleClicks.get());
    // Every text is laid out for the built-in font: without it the program does not run.
    if (std::string error; !LoadProgramFont(error)) {
        std::fprintf(stderr, "tallyhex: %s\n", error.c_str());
        if (!options_.headless)
            QMessageBox::critical(nullptr, QString::fromStdString(name_), QString::fromStdString(error));
        std::exit(1);
    }
    peer_->qt.setFont(ProgramFont());
    peer_->frame.setFont(ProgramFont());
    // Without a display nothing would ever take the toolkit's notes of windows shown and
    // hidden: they would pile up with every window and dialog.
    if (options_.headless)
        peer_->frame.setAttribute(Qt::WA_DontShowOnScreen);
}

Application::~Application()
{
    dialog_.reset();
    peer_->frame.ShowWindow(nullptr, {});
    closed_.clear();
    while (!windows_.empty())
        windows_.pop_back();
    peer_.reset();
    if (lockDescriptor_ >= 0)
        ::close(lockDescriptor_);
    TheApplication = nullptr;
}

Application& Application::Instance()
{
    if (!TheApplication)
        throw std::logic_error("Application::Instance: no application exists yet, or none any more");
    return *TheApplication;
}

namespace {

// The folder of the user's lock and of the channel to the running copy: XDG_RUNTIME_DIR, else a
// folder of the user's own, named after the user id, which only its user may enter. Empty, with
// the reason, when there is none to trust.
std::string RuntimeFolder(std::string& error)
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    std::error_code ignored;
    const std::string folder
        = (std::filesystem::temp_directory_path(ignored) / ("tallyhex-" + std::to_string(::getuid()))).string();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return {};
    }
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()
        || (status.st_mode & 077) != 0) {
        error = folder + " is not a folder of this user's own";
        return {};
    }
    return folder;
}

// A Unix socket's address; false when the path is too long for one.
bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

bool Application::PreviousInstanceRunning()
{
    if (options_.headless)
        return false;
    std::string error;
    const std::string folder = RuntimeFolder(error);
    const std::string lock = folder + "/tallyhex.lock";
    // The kernel drops the lock when its holder ends, even by a crash, so a file left behind
    // never blocks a later start.
    if (!folder.empty()) {
        lockDescriptor_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockDescriptor_ < 0)
            error = lock + ": " + std::strerror(errno);
        else if (::flock(lockDescriptor_, LOCK_EX | LOCK_NB) == 0) {
            OpenChannel(folder + "/tallyhex.socket");
            return false;
        } else if (errno != EWOULDBLOCK)
            error = lock + ": " + std::strerror(errno);
        else {
            ::close(lockDescriptor_);
            lockDescriptor_ = -1;
            AskRunningCopyToShow(folder + "/tallyhex.socket");
            return true;
        }
    }
    std::fprintf(stderr,
                 "tallyhex: cannot take the lock that keeps a second copy from starting (%s); running without it\n",
                 error.c_str());
    if (lockDescriptor_ >= 0)
        ::close(lockDescriptor_);
    lockDescriptor_ = -1;
    return false;
}

// The channel is a Unix socket beside the lock; a connection to it is the whole request.
void Application::OpenChannel(const std::string& path)
{
    sockaddr_un address{};
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Only the holder of the lock gets here, so a socket file left behind is no one's.
    ::unlink(path.c_str());
    if (listening < 0 || !SocketAddress(path, address)
        || ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listening, 4) != 0) {
        std::fprintf(stderr, "tallyhex: cannot open %s for a second start to show this copy: %s\n", path.c_str(),
                     std::strerror(errno));
        if (listening >= 0)
            ::close(listening);
        return;
    }
    auto* requests = new QSocketNotifier(listening, QSocketNotifier::Read, &peer_->frame);
    QObject::connect(requests, &QSocketNotifier::activated, &peer_->frame, [this, listening] {
        while (true) {
            const int request = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (request < 0)
                break;
            ::close(request);
            peer_->frame.ComeToFront();
        }
    });
}

void Application::AskRunningCopyToShow(const std::string& path)
{
    sockaddr_un address{};
    const int request = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (request < 0)
        return;
    // A copy still starting has no channel yet; it comes to the front by itself.
    if (SocketAddress(path, address))
        ::connect(request, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(request);
}

Window* Application::MakeWindow(std::unique_ptr<Window> window)
{
    Window& created = *window;
    // A class is defined by the first window of it that is created.
    const auto [registered, isNew] = classes_.try_emplace(created.ClassName());
    if (isNew)
        created.GetWindowClass(registered->second);
    created.Attach(*this, registered->second,
                   Surface(Window::ClientWidth, Window::ClientHeight, SurfaceScale(peer_->frame.devicePixelRatio())),
                   std::make_unique<WindowPeer>(created, peer_->frame.ClientArea()));
    if (Window* opener = FrontWindow())
        opener->Peer()->KeepFocus();
    windows_.push_back(std::move(window));
    ++windowsMade_;
    ShowFront();
    return &created;
}

bool Application::Start()
{
    InitMainWindow();
    if (!pendingMain_)
        return false;
    MakeWindow(std::move(pendingMain_));
    peer_->frame.show();
    ProcessPending();
    return true;
}

int Application::Run()
{
    if (!MainWindow())
        return 0;
    return peer_->qt.exec();
}

void Application::ShowFront()
{
    Window* front = FrontWindow();
    for (const auto& window : windows_)
        if (window.get() != front)
            window->Peer()->hide();
    if (!front)
        return;
    front->Peer()->show();
    front->Peer()->raise();
    // Named before the focus moves, so that a screen reader tells the window, then the focus.
    peer_->frame.ShowWindow(front, IconOf(front->Class().iconName));
    front->Peer()->TakeFocus();
    // A window that comes to the front is erased with its class background, then painted.
    front->InvalidateRect(front->GetSurface().Bounds(), true);
}

bool Application::MenuBarShowsEnabled(int command) const { return peer_->frame.ShowsEnabled(command); }

std::vector<Window*> Application::Windows() const
{
    std::vector<Window*> list;
    for (const auto& window : windows_)
        list.push_back(window.get());
    return list;
}

void Application::SendCommand(int command)
{
    if (Window* front = FrontWindow())
        front->Dispatch({MessageKind::Command, command, {}});
}

bool Application::ClickButton(int id)
{
    Window* front = FrontWindow();
    if (!front || !front->HasButton(id))
        return false;
    if (!dialog_)
        front->Dispatch({MessageKind::Button, id, {}});
    return true;
}

bool Application::ChooseMenuItem(int command)
{
    Window* front = FrontWindow();
    Menu* menu = front ? front->GetMenu() : nullptr;
    const MenuItem* item = menu ? menu->FindCommand(command) : nullptr;
    if (!item)
        return false;
    if (item->enabled && !dialog_)
        SendCommand(command);
    return true;
}

void Application::RequestClose()
{
    if (dialog_) {
        CloseDialog();
        return;
    }
    Window* front = FrontWindow();
    if (front && !front->Dispatch({MessageKind::Close, 0, {}}))
        front->CloseWindow();
    ProcessPending();
}

void Application::PressCommonKey(CommonKey key)
{
    Window* front = FrontWindow();
    if (!front)
        return;
    if (key == CommonKey::Escape) {
        if (dialog_)
            CloseDialog();
        else
            front->Dispatch({MessageKind::Escape, 0, {}});
        ProcessPending();
        return;
    }
    if (dialog_ || !front->GetMenu())
        return;
    const MenuItem* help = front->GetMenu()->HelpPopup();
    if (!help)
        return;
    if (help->items.size() == 1 && !help->items.front().IsPopup()) {
        ChooseMenuItem(help->items.front().command);
        ProcessPending();
    } else if (!options_.headless) {
        peer_->frame.OpenHelpPopup();
    }
}

bool Application::ConfirmDiscard(const std::string& caption, const std::string& text)
{
    return !options_.headless
        && AskQuestion(&peer_->frame, caption, text, {}, "Discard", QMessageBox::DestructiveRole, false);
}

void Application::PressMouse(MessageKind button, Point position)
{
    if (Window* front = FrontWindow(); front && !dialog_)
        front->Dispatch({button, 0, position});
}

void Application::PressKey(KeyPress press)
{
    if (Window* front = FrontWindow(); front && !dialog_)
        front->Dispatch({MessageKind::KeyDown, int(press.key), {}, press.shift});
}

void Application::ExecDialog(std::unique_ptr<Dialog> dialog)
{
    if (!dialog->IsLoaded())
        return;
    dialog_ = std::move(dialog);
    ++windowsMade_;
    const Rect area = DialogUnitsToPixels(dialog_->Template().rect);
    dialog_->surface_ = Surface(area.Width(), area.Height(), SurfaceScale(peer_->frame.devicePixelRatio()));
    dialog_->Draw();
    dialog_->peer_ = std::make_unique<DialogPeer>(*dialog_, &peer_->frame);
    if (options_.headless) {
        dialog_->peer_->setAttribute(Qt::WA_DontShowOnScreen);
        dialog_->peer_->show();
        return;
    }
    dialog_->peer_->exec();
    dialog_.reset();
}

int Application::SurfaceScale(double devicePixelRatio) const
{
    if (options_.headless)
        return 1;
    return std::max(1, int(std::ceil(devicePixelRatio)));
}

void Application::Close(Window& window)
{
    std::size_t index = 0;
    while (index < windows_.size() && windows_[index].get() != &window)
        ++index;
    if (index == windows_.size() || std::find(closing_.begin(), closing_.end(), &window) != closing_.end())
        return;
    // Closing a window destroys the windows in front of it, its children, first.
    for (std::size_t i = windows_.size(); i-- > index;) {
        Window& closing = *windows_[i];
        closing_.push_back(&closing);
        closing.Peer()->hide();
        closing.Dispatch({MessageKind::Destroy, 0, {}});
        std::erase(closing_, &closing);
        closed_.push_back(std::move(windows_[i]));
        windows_.pop_back();
    }
    if (windows_.empty()) {
        peer_->frame.ShowWindow(nullptr, {});
        peer_->frame.hide();
        peer_->qt.quit();
    } else {
        ShowFront();
    }
    ScheduleProcessing();
}

void Application::ScheduleProcessing()
{
    if (processingScheduled_ || options_.headless)
        return;
    processingScheduled_ = true;
    QTimer::singleShot(0, &peer_->frame, [this] { ProcessPending(); });
}

void Application::ProcessPending()
{
    processingScheduled_ = false;
    closed_.clear();
    // Without a display nothing runs the toolkit's event loop, so the events that the toolkit
    // posts to itself are handled here; left alone, they would pile up with every window.
    if (options_.headless)
        QCoreApplication::sendPostedEvents();
    if (Window* front = FrontWindow()) {
        front->PaintPending();
        peer_->frame.ShowChoices(*front);
    }
}

bool Application::SpeechWanted() const { return options_.speech || QAccessible::isActive(); }

void Application::SpeechWantedChanged(bool wanted)
{
    // The lines are made as a window draws: every window draws anew for the reader that came.
    if (wanted)
        for (const auto& window : windows_)
            window->InvalidateRect(window->GetSurface().Bounds(), true);
}

bool Application::Screenshot(std::string& png, std::string& error)
{
    ProcessPending();
    Window* front = FrontWindow();
    if (!front) {
        error = "no window is open";
        return false;
    }
    QWidget& shown = dialog_ ? static_cast<QWidget&>(*dialog_->peer_) : *front->Peer();
    const QImage image = shown.grab().toImage();
    // Light compression: the file is written in half the time of the default compression,
    // which took a fifth of a headless run, and is still small.
    constexpr int ScreenshotQuality = 80;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", ScreenshotQuality)) {
        error = "cannot encode the picture as PNG";
        return false;
    }
    png.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

bool Application::Confirm(const std::string& caption, const std::string& text, const std::string& details,
                          const std::string& acceptText)
{
    return !options_.headless
        && AskQuestion(peer_->frame.isVisible() ? &peer_->frame : nullptr, caption, text, details, acceptText,
                       QMessageBox::AcceptRole, true);
}

bool Application::TakesDroppedFile() const
{
    const Window* front = FrontWindow();
    return front && !dialog_ && front->Responses().Find({MessageKind::DropFiles, 0, {}});
}

void Application::DropFile(const std::string& path)
{
    if (!TakesDroppedFile())
        return;
    droppedFile_ = path;
    FrontWindow()->Dispatch({MessageKind::DropFiles, 0, {}});
    droppedFile_.clear();
}

void Application::ShowMessage(const std::string& caption, const std::string& text)
{
    if (options_.headless) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox::critical(peer_->frame.isVisible() ? &peer_->frame : nullptr, QString::fromStdString(caption),
                          QString::fromStdString(text));
}
