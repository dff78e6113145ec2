#pragma once

#include "platform/geometry.h"
#include "platform/graphics.h"
#include "platform/menu.h"

#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class Window;

// What reaches a window: a click of one of its push buttons (under the button's control id),
// a menu or internal command (under its number), a mouse press in its client area, a key
// pressed on its surface (under its Key), a file dropped on it from the desktop
// (Application::DroppedFile names it), its destruction, the window system's request to close
// it, or the Escape key.
enum class MessageKind { Button, Command, LeftButtonDown, RightButtonDown, KeyDown, DropFiles, Destroy, Close, Escape };

// The keys a window's surface takes.
enum class Key { Left, Right, Up, Down, Space, Return, Enter, Menu };

struct Message {
    MessageKind kind = MessageKind::Command;
    int id = 0;
    Point position;
    bool shift = false;  // a key pressed with Shift
};

// A key by its name, "Left", "Space", ... or "Shift+" and the name; none for any other name.
struct KeyPress {
    Key key;
    bool shift = false;
};
std::optional<KeyPress> KeyNamed(std::string_view name);
std::string KeyName(KeyPress press);

// A message table: entries keyed by message kind and a range of ids, searched in order; a
// table may hand what it does not answer to the next table behind it.
struct ResponseEntry {
    MessageKind kind;
    int firstId;
    int lastId;
    std::function<void(Window&, const Message&)> handler;
};

class ResponseTable {
public:
    ResponseTable(std::initializer_list<ResponseEntry> entries, const ResponseTable* next = nullptr)
        : entries_(entries), next_(next)
    {}
    const ResponseEntry* Find(const Message& message) const;

private:
    std::vector<ResponseEntry> entries_;
    const ResponseTable* next_;
};

// Entries for a table whose handlers are methods of W, taking the message or nothing.
template <class W, class Method>
ResponseEntry Respond(MessageKind kind, int firstId, int lastId, Method method)
{
    return {kind, firstId, lastId, [method](Window& window, const Message& message) {
                W& self = static_cast<W&>(window);
                if constexpr (std::is_invocable_v<Method, W&, const Message&>)
                    (self.*method)(message);
                else
                    (self.*method)();
            }};
}
template <class W, class Method>
ResponseEntry OnButton(int id, Method method)
{
    return Respond<W>(MessageKind::Button, id, id, method);
}
template <class W, class Method>
ResponseEntry OnButtons(int firstId, int lastId, Method method)
{
    return Respond<W>(MessageKind::Button, firstId, lastId, method);
}
template <class W, class Method>
ResponseEntry OnCommand(int id, Method method)
{
    return Respond<W>(MessageKind::Command, id, id, method);
}
template <class W, class Method>
ResponseEntry OnCommands(int firstId, int lastId, Method method)
{
    return Respond<W>(MessageKind::Command, firstId, lastId, method);
}
template <class W, class Method>
ResponseEntry OnMessage(MessageKind kind, Method method)
{
    return Respond<W>(kind, 0, 0, method);
}
template <class W, class Method>
ResponseEntry OnKeys(Method method)
{
    return Respond<W>(MessageKind::KeyDown, 0, std::numeric_limits<int>::max(), method);
}

// What all windows of one class share: the background their client area is erased with
// and the icon.
struct WindowClass {
    Colour background = White;
    std::string iconName;
};

struct ButtonInfo {
    int id = 0;
    std::string caption;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class WindowPeer;  // the screen element, private to the layer

// What a window asks of the application that shows it.
class WindowHost {
public:
    // Runs what is pending (paints owed, closed windows to destroy) once the current message
    // is done.
    virtual void ScheduleProcessing() = 0;
    // Destroys the window's screen element and those of the windows in front of it, its
    // children, and with them the windows.
    virtual void Close(Window& window) = 0;
    // Whether someone reads what windows say in words: a screen reader, or the state written
    // at the end of a run without a display.
    virtual bool SpeechWanted() const = 0;

protected:
    ~WindowHost() = default;
};

class Window {
public:
    Window(Window* parent, std::string caption);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static constexpr int ClientWidth = 640;
    static constexpr int ClientHeight = 440;

    Window* Parent() const { return parent_; }
    const std::string& Caption() const { return caption_; }

    // A child push button; it reports its clicks to this window under its control id.
    void AddButton(int id, std::string caption, int x, int y, int width, int height);
    const std::vector<ButtonInfo>& Buttons() const { return buttons_; }
    bool HasButton(int id) const;

    void SetMenu(std::optional<Menu> menu) { menu_ = std::move(menu); }
    Menu* GetMenu() { return menu_ ? &*menu_ : nullptr; }

    // The window class's name and its definition, asked for once per class name.
    virtual std::string ClassName() const { return "Window"; }
    virtual void GetWindowClass(WindowClass& windowClass);

    // Draws the window into its surface; dc is clipped to the rectangle being repainted.
    virtual void Paint(DeviceContext& dc) = 0;

    virtual const ResponseTable& Responses() const;
    // Runs the table's handler for the message; a command the table does not answer goes to
    // DefCommandProc. Returns whether a handler ran.
    bool Dispatch(const Message& message);
    virtual void DefCommandProc(const Message& message);

    // Marks a rectangle of the client area for repainting, erasing it first when asked.
    void InvalidateRect(const Rect& rect, bool erase);
    // Runs Paint for what is marked; nothing happens while the window is hidden.
    void PaintPending();

    // A device context for drawing into the window outside Paint, not clipped; what it draws
    // is shown when it is released at the end of its scope.
    class ClientDC : public DeviceContext {
    public:
        explicit ClientDC(Window& window);
        ~ClientDC();

    private:
        Window& window_;
    };
    ClientDC GetDC() { return ClientDC(*this); }

    // Destroys the screen element and, with it, the object (once the current message is done).
    void CloseWindow();

    const Surface& GetSurface() const { return surface_; }
    // Gives up the surface's pixels while the window is hidden: it is erased and painted afresh
    // when it comes back. A window being drawn on keeps them until the drawing is done.
    void ReleaseSurface();
    // Given a surface of another scale, as when the window moves to a screen of another pixel
    // ratio, the window is erased and painted whole on it; nothing changes at the same scale.
    void ChangeScale(int scale);
    // Every text drawn since the last Paint began; once redraws without a Paint have added many,
    // those that a later text at the same place covers are dropped, so that a long session keeps
    // no more than what stands on the surface.
    const std::vector<DrawnText>& Texts() const { return texts_; }

    // What the window shows, in words, for those who cannot see it: its setting and key figures
    // first, then the details, one line each. The lines are made only while someone reads them
    // (WindowHost::SpeechWanted), so a drawing hands over what makes them; they replace the
    // lines said before.
    void Say(const std::function<std::vector<std::string>()>& makeLines);
    const std::vector<std::string>& Spoken() const { return spoken_; }
    // The spoken lines as one text, a line each.
    std::string AccessibleText() const;
    // A phrase for what the current input changed ("picked 12, 3 of 6"), told in place of the
    // first line that changed.
    void Announce(std::string news);
    // What to tell of the change from the lines said before: the phrase announced since, else
    // the first line that differs; empty when nothing changed. Taken once.
    std::string TakeNews(const std::vector<std::string>& before);
    // The keys of the window's surface and what they do, told with its name; a window without
    // any has nothing to say and its surface takes no focus.
    void SetKeyboardSteps(std::string steps) { keyboardSteps_ = std::move(steps); }
    const std::string& KeyboardSteps() const { return keyboardSteps_; }
    // Whether the window answers keys pressed on its surface; the others leave the arrows to
    // the reading of its lines.
    bool TakesKeys() const;
    // The state of a push button that stands for one of two choices, as a screen reader tells
    // it (pressed or not); none for a button that only acts.
    virtual std::optional<bool> ButtonChosen(int id) const;
    // Whether a menu item's choice is the one in force (a check mark); none for an item that
    // only acts.
    virtual std::optional<bool> CommandChosen(int command) const;

    // Given by the application as it creates the screen element: the host that shows the window,
    // the window's class, the screen's scale for its surface and the element itself.
    void Attach(WindowHost& host, const WindowClass& windowClass, int scale, std::unique_ptr<WindowPeer> peer);
    const WindowClass& Class() const { return class_; }
    WindowPeer* Peer() const { return peer_.get(); }

private:
    void DropCoveredTexts();

    WindowHost* host_ = nullptr;
    Window* parent_;
    std::string caption_;
    std::vector<ButtonInfo> buttons_;
    std::optional<Menu> menu_;
    Surface surface_;
    std::vector<DrawnText> texts_;
    std::size_t textsLeftByTheLastDrop_ = 0;
    std::vector<std::string> spoken_;
    std::string news_;
    std::string keyboardSteps_;
    WindowClass class_;
    Rect invalid_;
    bool eraseInvalid_ = false;
    DeviceContext* painting_ = nullptr;  // the context of the paint under way
    int clientContexts_ = 0;  // device contexts from GetDC not yet released
    std::unique_ptr<WindowPeer> peer_;
};
