#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A window's menu bar: popups holding command items (and popups of their own). Items are
// greyed and enabled by command number; a greyed item does nothing when chosen.
struct MenuItem {
    std::string text;
    int command = 0;  // 0 for a popup
    bool enabled = true;
    bool rightAligned = false;  // a popup placed at the right end of the menu bar
    std::vector<MenuItem> items;  // a popup's items

    bool IsPopup() const { return command == 0; }
};

class Menu {
public:
    explicit Menu(std::vector<MenuItem> popups = {}) : popups_(std::move(popups)) {}

    const std::vector<MenuItem>& Popups() const { return popups_; }
    // The help popup: the first at the right end of the menu bar; nullptr when there is none.
    const MenuItem* HelpPopup() const;

    // Both return false when the menu has no item with that command.
    bool Enable(int command) { return SetEnabled(command, true); }
    bool Gray(int command) { return SetEnabled(command, false); }

    const MenuItem* FindCommand(int command) const;
    // The title of the popup that holds the command's item, empty when there is none.
    std::string PopupOf(int command) const;

    // Told of every change of an item's state, so that what shows the menu can follow.
    void OnChange(std::function<void(int command, bool enabled)> observer) { observer_ = std::move(observer); }

private:
    bool SetEnabled(int command, bool enabled);

    std::vector<MenuItem> popups_;
    std::function<void(int, bool)> observer_;
};

// Loads a menu resource by name, without regard to case.
std::optional<Menu> LoadMenu(std::string_view name);
