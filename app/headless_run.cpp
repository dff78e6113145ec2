/*
 * Reads a script of user events, replays them on the application and describes the outcome as
 * JSON. ReadEvents loads the file and passes it to ParseEvents, which checks the whole script
 * before any event is applied, so a bad line cannot stop a run halfway. ApplyEvent takes one event
 * at a time and lets pending work finish, so that the next event meets the result of the last.
 * StateJson gathers the shared globals, the windows and the dialog through a small writer that
 * sets the commas itself.
 */
#include "app/headless_run.h"

#include "framework/globals.h"
#include "history/draw_history.h"
#include "history/file_io.h"
#include "history/text_lines.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Of an event line that is no event, a message quotes at most this many characters.
constexpr std::size_t QuotedEventLength = 80;

// The white space of ASCII, between the words of an event line.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Accepts a word only when all of it is a number: "12x" stops before the x and fails, as do a
// leading plus and a number beyond int. A minus is accepted. value may have been changed even when
// the result is false, as "12x" leaves 12 there.
bool ParseInt(std::string_view word, int& value)
{
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

// Appends JSON to one string and sets the commas. Its callers pair each Open with the matching
// Close and follow each Key with exactly one value.
class JsonWriter {
public:
    const std::string& Text() const { return out_; }

    void Open(char bracket)
    {
        // The bracket is itself an item of the list around it, so the comma comes before it, and
        // only then does the new, still empty group begin.
        Separate();
        out_ += bracket;
        first_ = true;
    }
    void Close(char bracket)
    {
        out_ += bracket;
        // A closed group counts as an item of the one around it, so the next item needs a comma.
        // This holds for an empty group too, where first_ was still true.
        first_ = false;
    }
    void Key(const char* key)
    {
        Separate();
        String(key);
        out_ += ':';
        // Keeps a comma from getting between key and value. After Key("x"), Value(5L) writes 5
        // without one and clears the flag, so the following key starts with a comma.
        first_ = true;
    }
    // Callers cast their integers to long: an int converts equally well to long and to bool, and
    // the call would be ambiguous.
    void Value(long value)
    {
        Separate();
        out_ += std::to_string(value);
    }
    void Value(bool value)
    {
        Separate();
        out_ += value ? "true" : "false";
    }
    // Text has to arrive as a std::string. A bare character pointer would go to the bool overload,
    // since that conversion ranks ahead of building a string.
    void Value(const std::string& text)
    {
        Separate();
        String(text);
    }
    void Null()
    {
        Separate();
        out_ += "null";
    }

    template <class T>
    void Field(const char* key, const T& value)
    {
        Key(key);
        Value(value);
    }

private:
    void Separate()
    {
        if (!first_)
            out_ += ',';
        first_ = false;
    }
    void String(const std::string& text)
    {
        out_ += '"';
        for (unsigned char c : text) {
            if (c == '"' || c == '\\')
                out_.append(1, '\\').append(1, char(c));
            else if (c < 0x20 || c >= 0x7f) {
                // An escape is six characters, and with the closing null it fits.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out_ += escaped;
            } else
                out_ += char(c);
        }
        out_ += '"';
    }

    std::string out_;
    // True while the next item needs no comma: at the start, after an opening bracket and after a
    // key.
    bool first_ = true;
};

// Writes the elements from index `from` on; StateJson passes 1 for EntryNumbers, which leaves out
// element 0. A container no longer than `from` gives an empty array.
template <class Bytes>
void NumberArray(JsonWriter& json, const char* key, const Bytes& bytes, std::size_t from)
{
    json.Key(key);
    json.Open('[');
    for (std::size_t i = from; i < bytes.size(); ++i)
        json.Value(long(bytes[i]));
    json.Close(']');
}

// Flattens the menu: a popup gets no object of its own, and each item under it carries the text of
// the popup that directly holds it. Items outside any popup carry the text passed in, which is
// empty when WindowState calls.
void MenuItems(JsonWriter& json, const std::vector<MenuItem>& items, const std::string& popup)
{
    for (const MenuItem& item : items) {
        if (item.IsPopup()) {
            MenuItems(json, item.items, item.text);
            continue;
        }
        json.Open('{');
        json.Field("id", long(item.command));
        json.Field("text", item.text);
        json.Field("enabled", item.enabled);
        json.Field("popup", popup);
        json.Close('}');
    }
}

void WindowState(JsonWriter& json, Window& window)
{
    json.Open('{');
    json.Field("caption", window.Caption());
    json.Key("buttons");
    json.Open('[');
    for (const ButtonInfo& button : window.Buttons()) {
        json.Open('{');
        json.Field("id", long(button.id));
        json.Field("caption", button.caption);
        json.Field("x", long(button.x));
        json.Field("y", long(button.y));
        json.Field("width", long(button.width));
        json.Field("height", long(button.height));
        json.Close('}');
    }
    json.Close(']');
    json.Key("menu");
    json.Open('[');
    // The array is opened and closed outside this test, so a window without a menu still has the
    // key "menu", with an empty array.
    if (const Menu* menu = window.GetMenu())
        MenuItems(json, menu->Popups(), {});
    json.Close(']');
    json.Key("texts");
    json.Open('[');
    for (const DrawnText& text : window.Texts()) {
        json.Open('{');
        json.Field("x", long(text.x));
        json.Field("y", long(text.y));
        json.Key("color");
        json.Open('[');
        json.Value(long(text.colour.red));
        json.Value(long(text.colour.green));
        json.Value(long(text.colour.blue));
        json.Close(']');
        json.Field("text", text.text);
        json.Close('}');
    }
    json.Close(']');
    json.Field("accessible_text", window.AccessibleText());
    json.Close('}');
}

void DialogState(JsonWriter& json, const Dialog& dialog)
{
    json.Open('{');
    json.Field("name", dialog.Template().name);
    json.Field("caption", dialog.Template().caption);
    json.Key("texts");
    json.Open('[');
    for (const std::string& text : dialog.Texts())
        json.Value(text);
    json.Close(']');
    json.Close('}');
}

}  // namespace

// Stops at the first faulty line and then returns nothing, not even the events before it. An empty
// text, or one of comments alone, is a valid script without events.
std::optional<std::vector<PlayEvent>> ParseEvents(const std::string& text, const std::string& fileName,
                                                  std::string& error)
{
    std::vector<PlayEvent> events;
    std::string_view rest = text;
    int lineNumber = 0;
    while (!rest.empty()) {
        const std::string_view line = TakeLine(rest);
        // Counted before the skip below, so blank and comment lines count too and the number
        // matches the one an editor shows.
        ++lineNumber;
        // Split without a string stream, whose locale would bring pages of the C++ library into
        // every run of events.
        const std::vector<std::string_view> word = Words(line, IsWhiteSpace);
        if (word.empty() || word.front().starts_with('#'))
            continue;
        // Button is only a starting value that the branches replace. An unknown verb or a wrong
        // number of words enters no branch, leaves valid false and ends in the general message
        // below.
        PlayEvent event{PlayEvent::Kind::Button, 0, {}, lineNumber};
        const std::string_view verb = word.front();
        bool valid = false;
        if ((verb == "button" || verb == "menu") && word.size() == 2) {
            event.kind = verb == "button" ? PlayEvent::Kind::Button : PlayEvent::Kind::Menu;
            valid = ParseInt(word[1], event.id);
        } else if ((verb == "lbutton" || verb == "rbutton") && word.size() == 3) {
            event.kind = verb == "lbutton" ? PlayEvent::Kind::LeftButton : PlayEvent::Kind::RightButton;
            valid = ParseInt(word[1], event.position.x) && ParseInt(word[2], event.position.y);
            // A press carries its position in 16 bits, as the views keep it.
            for (const int coordinate : {event.position.x, event.position.y})
                if (valid && (coordinate < INT16_MIN || coordinate > INT16_MAX)) {
                    // A number out of range gets a message of its own, as "lbutton 40000 10" is
                    // well formed and only the 40000 is wrong.
                    error = fileName + ":" + std::to_string(lineNumber) + ": " + std::to_string(coordinate)
                        + " is not a coordinate from -32768 to 32767";
                    return std::nullopt;
                }
        } else if (verb == "dialog" && word.size() == 2 && word[1] == "close") {
            event.kind = PlayEvent::Kind::DialogClose;
            valid = true;
        } else if (verb == "key" && word.size() == 2) {
            if (const std::optional<KeyPress> press = KeyNamed(word[1])) {
                event.kind = PlayEvent::Kind::Key;
                // id holds the key's code for this kind; EventLine and ApplyEvent cast it back to
                // Key.
                event.id = int(press->key);
                event.shift = press->shift;
                valid = true;
            }
        }
        if (!valid) {
            error = fileName + ":" + std::to_string(lineNumber)
                + ": not an event: " + CutForMessage(line, QuotedEventLength);
            return std::nullopt;
        }
        events.push_back(event);
    }
    return events;
}

// A file that cannot be read leaves the reader's own message in error; a faulty line leaves the
// one from ParseEvents, with path as the file's name.
std::optional<std::vector<PlayEvent>> ReadEvents(const std::string& path, std::string& error)
{
    const WholeFile file = ReadWholeFile(path, true);
    if (file.status != WholeFile::Status::Read) {
        error = file.error;
        return std::nullopt;
    }
    return ParseEvents(file.content, path, error);
}

// Writes an event in the form that ParseEvents reads, with single blanks however the script was
// spaced.
std::string EventLine(const PlayEvent& event)
{
    switch (event.kind) {
    case PlayEvent::Kind::Button:
        return "button " + std::to_string(event.id);
    case PlayEvent::Kind::Menu:
        return "menu " + std::to_string(event.id);
    case PlayEvent::Kind::LeftButton:
        return "lbutton " + std::to_string(event.position.x) + " " + std::to_string(event.position.y);
    case PlayEvent::Kind::RightButton:
        return "rbutton " + std::to_string(event.position.x) + " " + std::to_string(event.position.y);
    case PlayEvent::Kind::Key:
        return "key " + KeyName({Key(event.id), event.shift});
    case PlayEvent::Kind::DialogClose:
        break;
    }
    return "dialog close";
}

// Only button and menu events can fail. Mouse presses, keys and the closing of a dialog are passed
// on and count as applied, whether or not anything responds to them.
bool ApplyEvent(Application& application, const PlayEvent& event, std::string& error)
{
    switch (event.kind) {
    case PlayEvent::Kind::Button:
        if (!application.ClickButton(event.id)) {
            error = "the front window has no button " + std::to_string(event.id);
            return false;
        }
        break;
    case PlayEvent::Kind::Menu:
        if (!application.ChooseMenuItem(event.id)) {
            error = "the front window's menu has no item " + std::to_string(event.id);
            return false;
        }
        break;
    case PlayEvent::Kind::LeftButton:
        application.PressMouse(MessageKind::LeftButtonDown, event.position);
        break;
    case PlayEvent::Kind::RightButton:
        application.PressMouse(MessageKind::RightButtonDown, event.position);
        break;
    case PlayEvent::Kind::DialogClose:
        application.CloseDialog();
        break;
    case PlayEvent::Kind::Key:
        application.PressKey({Key(event.id), event.shift});
        break;
    }
    // Runs what the event has set off before returning, so that the caller's next event or output
    // sees its effect. A failed event returns above without this step.
    application.ProcessPending();
    return true;
}

// The globals appear under their variable names, so renaming a key here changes what readers of
// the --state output have to look for.
std::string StateJson(const Application& application)
{
    JsonWriter json;
    json.Open('{');
    json.Field("ViewState", long(ViewState));
    json.Field("TestedNumber", long(TestedNumber));
    json.Field("TimePeriod", long(TimePeriod));
    json.Field("BonusMode", long(BonusMode));
    json.Field("DrawCount", long(DrawCount));
    NumberArray(json, "RandomSet", RandomSet, 0);
    json.Field("SelectedDraw", long(SelectedDraw));
    json.Field("DrawLimit", long(DrawLimit));
    json.Field("EntrySlot", long(EntrySlot));
    json.Field("EntryCount", long(EntryCount));
    NumberArray(json, "EntryNumbers", EntryNumbers, 1);
    json.Field("EntryInvalid", long(EntryInvalid));
    json.Field("DateText", DateText);
    json.Field("ChartEndText", ChartEndText);
    json.Key("windows");
    json.Open('[');
    for (Window* window : application.Windows())
        WindowState(json, *window);
    json.Close(']');
    json.Key("dialog");
    // The key "dialog" is written in either case, with null when no dialog is open.
    if (const Dialog* dialog = application.OpenDialog())
        DialogState(json, *dialog);
    else
        json.Null();
    json.Close('}');
    return json.Text() + "\n";
}
