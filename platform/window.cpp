#include "platform/window.h"

#include "platform/application.h"
#include "platform/peers.h"

const ResponseEntry* ResponseTable::Find(const Message& message) const
{
    for (const ResponseTable* table = this; table; table = table->next_)
        for (const ResponseEntry& entry : table->entries_)
            if (entry.kind == message.kind && message.id >= entry.firstId && message.id <= entry.lastId)
                return &entry;
    return nullptr;
}

Window::Window(Window* parent, std::string caption)
    : parent_(parent), caption_(std::move(caption)), surface_(ClientWidth, ClientHeight)
{}

Window::~Window() = default;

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
    GetApplication().ScheduleProcessing();
}

void Window::PaintPending()
{
    if (!peer_ || !peer_->isVisible() || invalid_.IsEmpty())
        return;
    const Rect area = invalid_;
    const bool erase = eraseInvalid_;
    invalid_ = {};
    eraseInvalid_ = false;
    if (erase)
        surface_.FillRect(area, class_.background);
    texts_.clear();
    DeviceContext dc(surface_, area, &texts_);
    Paint(dc);
    peer_->update(area.left, area.top, area.Width(), area.Height());
}

Window::ClientDC::ClientDC(Window& window)
    : DeviceContext(window.surface_, window.surface_.Bounds(), &window.texts_), window_(window)
{}

Window::ClientDC::~ClientDC()
{
    const Rect& touched = Touched();
    if (window_.peer_ && !touched.IsEmpty())
        window_.peer_->update(touched.left, touched.top, touched.Width(), touched.Height());
}

void Window::CloseWindow() { GetApplication().Close(*this); }
