#include "platform/dialog.h"

#include "platform/peers.h"
#include "platform/resources.h"

#include <algorithm>
#include <cmath>

namespace {

// X Y WIDTH HEIGHT from the node's word first on.
Rect RectAt(const ResourceNode& node, std::size_t first)
{
    const int x = node.Number(first);
    const int y = node.Number(first + 1);
    return {x, y, x + node.Number(first + 2), y + node.Number(first + 3)};
}

std::optional<DialogControl::Kind> ControlKind(const std::string& word)
{
    using Kind = DialogControl::Kind;
    if (word == "text")
        return Kind::Text;
    if (word == "centred")
        return Kind::CentredText;
    if (word == "icon")
        return Kind::Icon;
    if (word == "frame")
        return Kind::Frame;
    if (word == "button")
        return Kind::Button;
    return std::nullopt;
}

int UnitsToPixels(int units, int baseUnit, int divisor) { return int(std::lround(double(units) * baseUnit / divisor)); }

void DrawStaticText(DeviceContext& dc, const Rect& area, const std::string& text, bool centred)
{
    int y = area.top;
    for (const std::string& line : WrapText(text, area.Width())) {
        const int x = centred ? area.left + (area.Width() - TextWidth(line)) / 2 : area.left;
        dc.TextOut(x, y, line);
        y += TextHeight();
    }
}

// The program has one font; "System" is the name a template gives it.
constexpr const char* SystemFont = "System";

}  // namespace

std::optional<DialogTemplate> LoadDialogTemplate(std::string_view name)
{
    const ResourceNode* resource = FindResource("dialog", name);
    if (!resource || resource->words.size() != 6)
        return std::nullopt;
    DialogTemplate dialog{resource->Word(0), resource->Word(5), RectAt(*resource, 1), {}};
    for (const ResourceNode& line : resource->children) {
        if (line.kind == "font") {
            if (!SameResourceName(line.Word(0), SystemFont))
                return std::nullopt;
            continue;
        }
        const auto kind = ControlKind(line.kind);
        if (!kind || line.words.size() != 6 || (*kind == DialogControl::Kind::Frame && line.Word(0) != "black"))
            return std::nullopt;
        dialog.controls.push_back({*kind, line.Word(0), line.Number(1), RectAt(line, 2)});
    }
    return dialog;
}

Rect DialogUnitsToPixels(const Rect& units)
{
    // The average character width over the 52 letters, rounded up: the dialogs were laid out
    // for a font whose texts run narrower against its average, and rounding to the nearest
    // pixel would leave some of their texts too long for their rectangles.
    static const int baseX = (TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + 51) / 52;
    const int baseY = TextHeight();
    const int left = UnitsToPixels(units.left, baseX, 4);
    const int top = UnitsToPixels(units.top, baseY, 8);
    return {left, top, left + UnitsToPixels(units.Width(), baseX, 4), top + UnitsToPixels(units.Height(), baseY, 8)};
}

Dialog::Dialog(Window* parent, std::string_view resourceName)
    : parent_(parent), template_(LoadDialogTemplate(resourceName)), surface_(0, 0)
{}

Dialog::~Dialog() = default;

std::vector<Dialog::ReadText> Dialog::TextsAsRead() const
{
    std::vector<ReadText> texts;
    for (const DialogControl& control : template_->controls)
        if (control.kind == DialogControl::Kind::Text || control.kind == DialogControl::Kind::CentredText)
            texts.push_back({control.text, DialogUnitsToPixels(control.rect)});
    std::stable_sort(texts.begin(), texts.end(), [](const ReadText& a, const ReadText& b) {
        return a.area.top != b.area.top ? a.area.top < b.area.top : a.area.left < b.area.left;
    });
    // Counted without a string stream: its locale is pages of the C++ library that every dialog
    // would otherwise read in.
    const auto fewWords = [](const ReadText& read) {
        int count = 0;
        bool inWord = false;
        for (const char c : read.text) {
            const bool blank = c == ' ' || (c >= '\t' && c <= '\r');  // the white space of ASCII
            count += !blank && !inWord;
            inWord = !blank;
        }
        return count < 3;
    };
    const auto join = [](ReadText& into, const ReadText& other) {
        into.text.append(" ").append(other.text);
        into.area = into.area.United(other.area);
    };
    std::vector<ReadText> read;
    for (const ReadText& text : texts) {
        if (!read.empty() && fewWords(read.back()))
            join(read.back(), text);
        else
            read.push_back(text);
    }
    if (read.size() > 1 && fewWords(read.back())) {
        join(read[read.size() - 2], read.back());
        read.pop_back();
    }
    return read;
}

std::vector<std::string> Dialog::Texts() const
{
    std::vector<std::string> texts;
    for (const DialogControl& control : template_->controls)
        if (control.kind == DialogControl::Kind::Text || control.kind == DialogControl::Kind::CentredText)
            texts.push_back(control.text);
    return texts;
}

void Dialog::ChangeScale(int scale)
{
    if (surface_.Scale() == scale)
        return;
    surface_ = Surface(surface_.Width(), surface_.Height(), scale);
    Draw();
}

void Dialog::Draw()
{
    surface_.FillRect(surface_.Bounds(), White);
    drawnTexts_.clear();
    for (const DialogControl& control : template_->controls) {
        const Rect area = DialogUnitsToPixels(control.rect);
        switch (control.kind) {
        case DialogControl::Kind::Text:
        case DialogControl::Kind::CentredText: {
            DeviceContext dc(surface_, area, &drawnTexts_);
            dc.SetBackgroundColour(White);
            dc.SetTextColour(Black);
            DrawStaticText(dc, area, control.text, control.kind == DialogControl::Kind::CentredText);
            break;
        }
        case DialogControl::Kind::Icon: {
            // An icon keeps its own size; the control's size does not matter.
            DeviceContext dc(surface_, surface_.Bounds());
            dc.CopyBitmap(area.left, area.top, LoadBitmap(control.text));
            break;
        }
        case DialogControl::Kind::Frame: {
            // The frame and, outside it, the control's border: two black pixels inside the rectangle.
            constexpr int thickness = 2;
            surface_.FillRect({area.left, area.top, area.right, area.top + thickness}, Black);
            surface_.FillRect({area.left, area.bottom - thickness, area.right, area.bottom}, Black);
            surface_.FillRect({area.left, area.top, area.left + thickness, area.bottom}, Black);
            surface_.FillRect({area.right - thickness, area.top, area.right, area.bottom}, Black);
            break;
        }
        case DialogControl::Kind::Button:
            break;  // a push button of the screen element
        }
    }
}
