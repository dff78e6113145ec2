#pragma once

#include "platform/application.h"

#include <optional>
#include <string>
#include <vector>

// Driving the program without a display: a file of events applied as a user would give them,
// and what the program then shows and holds.

struct PlayEvent {
    enum class Kind { Button, Menu, LeftButton, RightButton, DialogClose, Key } kind;
    int id = 0;  // a button's or menu item's id, or a Key
    Point position;
    int line = 0;
    bool shift = false;  // a key pressed with Shift
};

// One event a line: "button ID", "menu ID", "lbutton X Y", "rbutton X Y", "dialog close",
// "key NAME" (a key pressed on the front window's surface, named as KeyNamed names it);
// blank lines and lines starting with # are skipped. On a fault, error is "FILE:LINE: what".
std::optional<std::vector<PlayEvent>> ReadEvents(const std::string& path, std::string& error);
std::optional<std::vector<PlayEvent>> ParseEvents(const std::string& text, const std::string& fileName,
                                                  std::string& error);
// The event as a line of an event file, without its line end.
std::string EventLine(const PlayEvent& event);

// Applies one event to the window in front; while a dialog is open, only "dialog close" has an
// effect. False, with error "what is wrong", when the front window has no such button or menu item.
bool ApplyEvent(Application& application, const PlayEvent& event, std::string& error);

// The shared globals, the open windows and the open dialog, as one JSON object.
std::string StateJson(const Application& application);
