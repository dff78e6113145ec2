#include "platform/window.h"

#include "platform/application.h"
#include "platform/peers.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

const ResponseEntry* ResponseTable::Find(const Message& message) const
{
    for (const ResponseTable* table = this; table; table = table->next_)
        for (const ResponseEntry& entry : table->entries_)
            if (entry.kind == message.kind && message.id >= entry.firstId && message.id <= entry.lastId)
                return &entry;
    return nullptr;
}

namespace {

constexpr std::string_view KeyNames[] = {"Left", "Right", "Up", "Down", "Space", "Return", "Enter", "Menu"};
constexpr std::string_view ShiftPrefix = "Shift+";

}  // namespace

std::optional<KeyPress> KeyNamed(std::string_view name)
{
    const bool shift = name.starts_with(ShiftPrefix);
    if (shift)
        name.remove_prefix(ShiftPrefix.size());
    for (std::size_t key = 0; key < std::size(KeyNames); ++key)
        if (KeyNames[key] == name)
            return KeyPress{Key(key), shift};
    return std::nullopt;
}

std::string KeyName(KeyPress press)
{
    return (press.shift ? std::string(ShiftPrefix) : std::string()) + std::string(KeyNames[int(press.key)]);
}

// The surface is made once, at the screen's scale, as the screen element is created.
Window::Window(Window* parent, std::string caption) : parent_(parent), caption_(std::move(caption)), surface_(0, 0) {}

Window::~Window() = default;

void Window::Attach(WindowHost& host, const WindowClass& windowClass, int scale, std::unique_ptr<WindowPeer> peer)
{
    host_ = &host;
    class_ = windowClass;
    // Its pixels come with its first paint, after the window it covers has given up its own.
    surface_ = Surface::WithoutPixels(ClientWidth, ClientHeight, scale);
    peer_ = std::move(peer);
}

void Window::AddButton(int id, std::string caption, int x, int y, int width, int height)
{
    buttons_.push_back({id, std::move(caption), x, y, width, height});
}

bool Window::HasButton(int id) const
{
    for (const ButtonInfo& button : buttons_)
        if (button.id == id)
            return true;
    return false;
}

void Window::GetWindowClass(WindowClass&) {}

const ResponseTable& Window::Responses() const
{
    static const ResponseTable none{};
    return none;
}

bool Window::Dispatch(const Message& message)
{
    if (const ResponseEntry* entry = Responses().Find(message)) {
        entry->handler(*this, message);
        return true;
    }
    if (message.kind == MessageKind::Command)
        DefCommandProc(message);
    return false;
}

void Window::DefCommandProc(const Message& message)
{
    if (parent_)
        parent_->Dispatch(message);
}

void Window::InvalidateRect(const Rect& rect, bool erase)
{
    invalid_ = invalid_.United(rect.Intersected(surface_.Bounds()));
    eraseInvalid_ = eraseInvalid_ || erase;
    if (host_)
        host_->ScheduleProcessing();
}

void Window::ChangeScale(int scale)
{
    if (surface_.Scale() == scale)
        return;
    // Erased and painted whole at the new scale, it takes its pixels with that paint.
    surface_ = Surface::WithoutPixels(surface_.Width(), surface_.Height(), scale);
    InvalidateRect(surface_.Bounds(), true);
}

void Window::ReleaseSurface()
{
    if (!painting_ && clientContexts_ == 0)
        surface_.ReleasePixels();
}

void Window::PaintPending()
{
    if (!peer_ || !peer_->isVisible() || invalid_.IsEmpty())
        return;
    const Rect area = invalid_;
    const bool erase = eraseInvalid_;
    invalid_ = {};
    eraseInvalid_ = false;
    surface_.HoldPixels();
    texts_.clear();
    textsLeftByTheLastDrop_ = 0;
    DeviceContext dc(surface_, area, &texts_);
    if (erase)
        dc.EraseBeforeDrawing(class_.background);
    painting_ = &dc;
    Paint(dc);
    painting_ = nullptr;
    dc.FinishErase();
    peer_->ShowRedrawn(area);
}

Window::ClientDC::ClientDC(Window& window)
    : DeviceContext(window.surface_, window.surface_.Bounds(), &window.texts_), window_(window)
{
    ++window.clientContexts_;
    // What a paint has yet to erase is erased before this draws.
    if (window.painting_)
        window.painting_->FinishErase();
}

Window::ClientDC::~ClientDC()
{
    --window_.clientContexts_;
    if (window_.peer_ && !Touched().IsEmpty())
        window_.peer_->ShowRedrawn(Touched());
    window_.DropCoveredTexts();
}

// Texts are drawn opaque, their cells filled first, so a text drawn later at the same place and
// at least as wide hides an earlier one. The log is thinned only when it has doubled since,
// which keeps the cost per text constant.
void Window::DropCoveredTexts()
{
    constexpr std::size_t FewTexts = 1024;
    if (texts_.size() <= std::max(FewTexts, 2 * textsLeftByTheLastDrop_))
        return;
    std::map<std::pair<int, int>, int> widestLater;
    std::vector<DrawnText> standing;
    for (auto text = texts_.rbegin(); text != texts_.rend(); ++text) {
        int& widest = widestLater[{text->x, text->y}];
        const int width = TextWidth(text->text);
        if (widest >= width)
            continue;
        widest = std::max(widest, width);
        standing.push_back(std::move(*text));
    }
    texts_.assign(std::make_move_iterator(standing.rbegin()), std::make_move_iterator(standing.rend()));
    textsLeftByTheLastDrop_ = texts_.size();
}

namespace {

// The blanks that pad a drawn text to its field are no pause in speech: one between words, none
// before a comma, semicolon or colon.
std::string SingleBlanks(const std::string& line)
{
    std::string spoken;
    for (const char c : line) {
        if (c == ' ' && (spoken.empty() || spoken.back() == ' '))
            continue;
        if ((c == ',' || c == ';' || c == ':') && !spoken.empty() && spoken.back() == ' ')
            spoken.pop_back();
        spoken += c;
    }
    if (!spoken.empty() && spoken.back() == ' ')
        spoken.pop_back();
    return spoken;
}

}  // namespace

void Window::Say(const std::function<std::vector<std::string>()>& makeLines)
{
    if (!host_ || !host_->SpeechWanted())
        return;
    spoken_ = makeLines();
    for (std::string& line : spoken_)
        line = SingleBlanks(line);
}

std::string Window::AccessibleText() const
{
    std::string text;
    for (const std::string& line : spoken_)
        text.append(text.empty() ? "" : "\n").append(line);
    return text;
}

void Window::Announce(std::string news)
{
    if (host_ && host_->SpeechWanted())
        news_ = SingleBlanks(news);
}

std::string Window::TakeNews(const std::vector<std::string>& before)
{
    if (!news_.empty())
        return std::exchange(news_, {});
    const auto changed = std::mismatch(spoken_.begin(), spoken_.end(), before.begin(), before.end()).first;
    return changed != spoken_.end() ? *changed : std::string();
}

bool Window::TakesKeys() const { return Responses().Find({MessageKind::KeyDown, 0, {}}) != nullptr; }

std::optional<bool> Window::ButtonChosen(int) const { return std::nullopt; }

std::optional<bool> Window::CommandChosen(int) const { return std::nullopt; }

void Window::CloseWindow()
{
    if (host_)
        host_->Close(*this);
}
