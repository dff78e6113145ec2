#include "platform/peers.h"
#include "platform/png_files.h"

#include <QProxyStyle>
#include <QStyleOption>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// The toolkit's Fusion style, but for the icon of the menu bar's extension button (shown when the
// menus do not fit the bar), which the menu bar asks for as it is made. Fusion reads that icon
// from its PNG files with a reader that first loads every image plugin of the machine to ask
// whether one reads them (0.4 MiB and a millisecond of every start); here the same files are read
// as PNG only, the same pixels at every size, mode and pixel ratio. Where one cannot be read, the
// icon is Fusion's own.
class ToolkitStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const override
    {
        if (pixmap != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(pixmap, option, widget);
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        QIcon icon;
        for (int size : {8, 16, 32}) {
            const QImage image
                = ReadPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1%2.png")
                              .arg(rightToLeft ? QStringLiteral("rtl-") : QString())
                              .arg(size));
            if (image.isNull())
                return QProxyStyle::standardIcon(pixmap, option, widget);
            icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }
};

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
        // Another style (chosen by the desktop or the user) stays as it is.
        if (QApplication::style()->name() == QLatin1String("fusion"))
            QApplication::setStyle(new ToolkitStyle(QStringLiteral("fusion")));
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
