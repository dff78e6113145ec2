#pragma once

#include "platform/dialog.h"
#include "platform/window.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ApplicationPeer;  // the toolkit's side, private to the layer

// The application: its windows, from the main window to the one in front, the delivery of
// commands, and the message loop. There is one.
class Application : private WindowHost {
public:
    struct Options {
        bool headless = false;  // no display needed, no single-instance lock taken
        // Said, as one line on stderr, when no display can be reached; the program then ends
        // with status 1.
        std::string noDisplay = "no display found";
        // Every window says what it shows in words, as it does while a screen reader listens.
        bool speech = false;
        // Every text in the high-contrast palette (UseHighContrast).
        bool highContrast = false;
        // A file to open, as a file manager's "Open with" gives it: while another copy runs, it
        // is handed to that copy, which opens it as a file dropped on it.
        std::string openedFile = {};
    };

    Application(std::string name, int& argc, char** argv, Options options);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Instance();

    // Creates the main window (SetMainWindow), or none to end at once.
    virtual void InitMainWindow() = 0;
    void SetMainWindow(std::unique_ptr<Window> window) { pendingMain_ = std::move(window); }
    Window* MainWindow() const { return windows_.empty() ? nullptr : windows_.front().get(); }

    // Another copy of the program runs for the same user; the first copy holds the lock until
    // it ends, however it ends, and a second start asks it to come to the front. A lock that
    // cannot be taken for another reason is said on stderr, and the program runs.
    bool PreviousInstanceRunning();

    // Creates the window's screen element and shows it in front of its opener.
    Window* MakeWindow(std::unique_ptr<Window> window);

    // Creates and shows the main window; false when InitMainWindow made none.
    bool Start();
    // The message loop, until the main window is destroyed. Returns the exit code.
    int Run();

    // A menu or internal command, delivered to the window that holds the focus: the window in
    // front. A window whose table does not answer it hands it to its parent.
    void SendCommand(int command);
    Window* FrontWindow() const { return windows_.empty() ? nullptr : windows_.back().get(); }
    std::vector<Window*> Windows() const;

    // Input as the user gives it, to the window in front; while a dialog is open it has no
    // effect. Each returns false when the front window has no such button or menu item.
    bool ClickButton(int id);
    bool ChooseMenuItem(int command);  // a greyed item does nothing
    // Whether the menu bar on screen offers the front window's item enabled; false when it
    // shows no such item.
    bool MenuBarShowsEnabled(int command) const;
    void PressMouse(MessageKind button, Point position);
    // A key pressed on the front window's surface.
    void PressKey(KeyPress press);
    // The window system asks to close the front window (its close box, Alt+F4, its window
    // menu): the window answers MessageKind::Close, or closes when it has no answer. An open
    // dialog ends instead, as its OK would end it.
    void RequestClose();
    // Keys that every window answers alike. Escape: an open dialog ends, else the front window
    // answers MessageKind::Escape. Help: with a dialog open nothing; else the front window's
    // help item runs when its help popup (the first at the right end of the menu bar) holds
    // just one, and otherwise the popup opens for the user to pick one.
    enum class CommonKey { Escape, Help };
    void PressCommonKey(CommonKey key);

    // Asks whether to drop what the user entered, with the answers Discard and Cancel; true for
    // Discard. Without a display nobody can answer, and the answer is Cancel.
    bool ConfirmDiscard(const std::string& caption, const std::string& text);

    // Shows the dialog modally until it is ended, then destroys it; a dialog whose resource
    // is missing is not shown. Headless, it returns at once and the dialog stays open, its
    // parent taking no input, until CloseDialog.
    void ExecDialog(std::unique_ptr<Dialog> dialog);
    const Dialog* OpenDialog() const { return dialog_.get(); }
    Dialog* OpenDialog() { return dialog_.get(); }
    // Ends the open dialog, as its OK, Escape or Close would.
    void CloseDialog() { dialog_.reset(); }

    // Device pixels per logical pixel for the surface of a window shown at the pixel ratio: the
    // ratio rounded up, so that nothing is stretched; 1 without a display.
    int SurfaceScale(double devicePixelRatio) const;

    // Runs what is pending: the destruction of closed windows, then every paint owed to a
    // shown window.
    void ProcessPending();

    // The front window's client area as shown, with its push buttons, as the bytes of a PNG file;
    // while a dialog is open, the dialog's.
    bool Screenshot(std::string& png, std::string& error);

    // A modal message box with an OK button (on stderr when headless), for what went wrong, or
    // as a note for what the user should know.
    void ShowMessage(const std::string& caption, const std::string& text);
    void ShowNote(const std::string& caption, const std::string& text);
    // A modal box that says what failed and offers Retry and Cancel; true for Retry. Headless, the
    // text goes to stderr and the answer is Cancel.
    bool OfferRetry(const std::string& caption, const std::string& text);
    // A modal question with the push buttons acceptText and Cancel, both reachable from the
    // keyboard (Tab, Return; Escape is Cancel), and details the user may unfold. True when
    // accepted; headless, false at once.
    bool Confirm(const std::string& caption, const std::string& text, const std::string& details,
                 const std::string& acceptText);

    // A file dropped from the desktop: taken only while the window in front answers DropFiles
    // and no dialog is open, and then given to it; DroppedFile names it while the window
    // handles the message.
    bool TakesDroppedFile() const;
    void DropFile(const std::string& path);
    const std::string& DroppedFile() const { return droppedFile_; }
    // Opens a file as a drop once the pending events are handled, from the message loop; while
    // the window in front takes no drop, a message says so instead.
    void OpenFileSoon(const std::string& path);

    bool SpeechWanted() const override;
    // A screen reader came or went.
    void SpeechWantedChanged(bool wanted);

private:
    void Close(Window& window) override;
    void ScheduleProcessing() override;
    void OpenChannel(const std::string& path);
    void AskRunningCopyToShow(const std::string& path, const std::string& file);
    void ShowFront();
    void ShowBox(const std::string& caption, const std::string& text, bool note);

    std::string name_;
    Options options_;
    std::unique_ptr<ApplicationPeer> peer_;
    std::unique_ptr<Window> pendingMain_;
    std::vector<std::unique_ptr<Window>> windows_;
    std::vector<std::unique_ptr<Window>> closed_;
    std::vector<const Window*> closing_;  // their Destroy being delivered
    std::unique_ptr<Dialog> dialog_;
    std::map<std::string, WindowClass> classes_;
    bool processingScheduled_ = false;
    std::string droppedFile_;
    int lockDescriptor_ = -1;
    int windowsMade_ = 0;  // windows and dialogs, for the double-click guard
};

inline Application& GetApplication() { return Application::Instance(); }
