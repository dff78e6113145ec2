#pragma once

#include "platform/geometry.h"
#include "platform/graphics.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Window;
class DialogPeer;  // the screen element, private to the layer

// One control of a dialog template. Its rectangle is in dialog units.
struct DialogControl {
    enum class Kind { Text, CentredText, Icon, Frame, Button };
    Kind kind = Kind::Text;
    std::string text;  // the text, the button's caption, the icon's name or the frame's colour
    int id = -1;
    Rect rect;
};

// A dialog resource: caption, position and size in dialog units, and the controls in order.
struct DialogTemplate {
    std::string name;  // as the resource spells it
    std::string caption;
    Rect rect;
    std::vector<DialogControl> controls;
};

// Loads a dialog resource by name, without regard to case; none when there is no such
// dialog or its template is malformed.
std::optional<DialogTemplate> LoadDialogTemplate(std::string_view name);

// Dialog units in pixels of the program's font: a horizontal unit is a quarter of the
// average character width, a vertical unit an eighth of the character height. Position and
// size are converted each on its own, as a dialog's controls are created.
Rect DialogUnitsToPixels(const Rect& units);

// A modal dialog from a dialog resource: static texts wrapping inside their rectangles,
// icons and frames, and push buttons, any of which ends it, as do Escape and its Close.
// The application runs it (Application::ExecDialog).
class Dialog {
public:
    Dialog(Window* parent, std::string_view resourceName);
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    bool IsLoaded() const { return template_.has_value(); }
    Window* Parent() const { return parent_; }
    const DialogTemplate& Template() const { return *template_; }
    // The static texts, in the order of the template.
    std::vector<std::string> Texts() const;
    // The static texts as a screen reader reads them, top to bottom, each with where it stands:
    // a text of one or two words, which a screen reader passes over as the mere label of
    // something else, is read with the text below it (the last one with the text above).
    struct ReadText {
        std::string text;
        Rect area;
    };
    std::vector<ReadText> TextsAsRead() const;

    // The picture of the client area without its push buttons (logical pixels).
    const Surface& GetSurface() const { return surface_; }
    // The lines of the static texts as drawn, at their places.
    const std::vector<DrawnText>& DrawnTexts() const { return drawnTexts_; }
    // Draws the dialog anew on a surface of another scale; nothing changes at the same scale.
    void ChangeScale(int scale);

private:
    friend class Application;
    void Draw();

    Window* parent_;
    std::optional<DialogTemplate> template_;
    Surface surface_;
    std::vector<DrawnText> drawnTexts_;
    std::unique_ptr<DialogPeer> peer_;
};
