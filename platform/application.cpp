#include "platform/application.h"

#include "platform/font.h"
#include "platform/peers.h"
#include "platform/png_files.h"
#include "platform/resources.h"

#include <QAccessible>
#include <QImage>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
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

// --- Application ----------------------------------------------------------------------------

Application::Application(std::string name, int& argc, char** argv, Options options)
    : name_(std::move(name)), options_(options)
{
    TheApplication = this;
    UseHighContrast(options_.highContrast);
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

Window* Application::MakeWindow(std::unique_ptr<Window> window)
{
    Window& created = *window;
    // A class is defined by the first window of it that is created.
    const auto [registered, isNew] = classes_.try_emplace(created.ClassName());
    if (isNew)
        created.GetWindowClass(registered->second);
    created.Attach(*this, registered->second, SurfaceScale(peer_->frame.devicePixelRatio()),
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
    // posts to itself are handled here; left alone, they would pile up with every window. Its
    // repaints of the windows' backing stores are left out: nothing shows them, and a screenshot
    // draws its window afresh.
    if (options_.headless) {
        QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents();
    }
    if (Window* front = FrontWindow()) {
        for (const auto& window : windows_)
            if (window.get() != front)
                window->ReleaseSurface();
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
    // Taken a band of rows at a time: a picture of the whole window would be a copy of its
    // surface held for the moment of the writing, which would make the program's peak.
    // At a ratio that would put a band's edge inside a device pixel, the window comes whole.
    const qreal ratio = shown.devicePixelRatioF();
    constexpr int BandRows = 40;
    const int bandRows = std::floor(BandRows * ratio) == BandRows * ratio ? BandRows : shown.height();
    const auto band = [&shown, bandRows](int index) {
        const int top = index * bandRows;
        return shown.grab(QRect(0, top, shown.width(), std::min(bandRows, shown.height() - top))).toImage();
    };
    if (!WritePng(qRound(shown.width() * ratio), qRound(shown.height() * ratio), band, png)) {
        error = "cannot encode the picture as PNG";
        return false;
    }
    return true;
}

bool Application::Confirm(const std::string& caption, const std::string& text, const std::string& details,
                          const std::string& acceptText)
{
    return !options_.headless
        && AskQuestion(peer_->frame.isVisible() ? &peer_->frame : nullptr, caption, text, details, acceptText,
                       QMessageBox::AcceptRole, true);
}

bool Application::OfferRetry(const std::string& caption, const std::string& text)
{
    if (options_.headless) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return false;
    }
    return AskQuestion(peer_->frame.isVisible() ? &peer_->frame : nullptr, caption, text, {}, "Retry",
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

void Application::OpenFileSoon(const std::string& path)
{
    QTimer::singleShot(0, &peer_->frame, [this, path] {
        if (!MainWindow())
            return;
        if (!TakesDroppedFile()) {
            ShowMessage(MainWindow()->Caption(),
                        path + " is not opened: close the window or dialog in front first, then open it again.");
            return;
        }
        DropFile(path);
        ProcessPending();
    });
}

void Application::ShowMessage(const std::string& caption, const std::string& text) { ShowBox(caption, text, false); }

void Application::ShowNote(const std::string& caption, const std::string& text) { ShowBox(caption, text, true); }

void Application::ShowBox(const std::string& caption, const std::string& text, bool note)
{
    if (options_.headless) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox box(note ? QMessageBox::Information : QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, peer_->frame.isVisible() ? &peer_->frame : nullptr);
    box.exec();
}
