/*
 * Builds a menu bar's tree of popups and items from resource nodes, then finds items and greys
 * them by command number. LoadMenu turns each child of the menu node into a popup through
 * BuildItem, which calls itself for nested ones. The lookups and SetEnabled share Walk, a
 * depth-first pass that the visitor's return value stops or lets go on.
 */
#include "platform/menu.h"

#include "platform/resources.h"

#include <algorithm>

namespace {

// Popups are entered but not handed to visit, so a search for command 0 finds nothing. visit gets
// the title of the innermost popup, and true from it ends the walk at every level.
template <class Items, class Visit>
bool Walk(Items& items, const std::string& popupTitle, Visit&& visit)
{
    for (auto& item : items) {
        if (item.IsPopup()) {
            if (Walk(item.items, item.text, visit))
                return true;
        } else if (visit(item, popupTitle)) {
            return true;
        }
    }
    return false;
}

std::optional<MenuItem> BuildItem(const ResourceNode& node)
{
    MenuItem item;
    if (node.kind == "item") {
        item.command = node.Number(0);
        item.text = node.Word(1);
        // With command 0 the item would pass for a popup, by IsPopup.
        if (item.command == 0)
            return std::nullopt;
        return item;
    }
    const ResourceNode* popup = &node;
    if (node.kind == "use") {
        // A shared popup, defined once at the top level as: popup NAME "Title" { ... }
        popup = FindResource("popup", node.Word(0));
        if (!popup)
            return std::nullopt;
        item.text = popup->Word(1);
    } else if (node.kind == "popup") {
        item.text = node.Word(0);
        item.rightAligned = node.Word(1) == "right";
    } else {
        return std::nullopt;
    }
    for (const ResourceNode& child : popup->children) {
        auto childItem = BuildItem(child);
        // One child that cannot be built fails its popup, and so the whole menu.
        if (!childItem)
            return std::nullopt;
        item.items.push_back(std::move(*childItem));
    }
    return item;
}

}  // namespace

const MenuItem* Menu::HelpPopup() const
{
    const auto help
        = std::find_if(popups_.begin(), popups_.end(), [](const MenuItem& popup) { return popup.rightAligned; });
    return help == popups_.end() ? nullptr : &*help;
}

const MenuItem* Menu::FindCommand(int command) const
{
    const MenuItem* found = nullptr;
    Walk(popups_, {}, [&](const MenuItem& item, const std::string&) {
        if (item.command != command)
            return false;
        found = &item;
        return true;
    });
    return found;
}

std::string Menu::PopupOf(int command) const
{
    std::string title;
    Walk(popups_, {}, [&](const MenuItem& item, const std::string& popup) {
        if (item.command != command)
            return false;
        title = popup;
        return true;
    });
    return title;
}

bool Menu::SetEnabled(int command, bool enabled)
{
    bool found = false;
    Walk(popups_, {}, [&](MenuItem& item, const std::string&) {
        if (item.command == command) {
            found = true;
            if (item.enabled != enabled) {
                item.enabled = enabled;
                if (observer_)
                    observer_(command, enabled);
            }
        }
        // Goes on after a match, so that every item with this command takes the same state; the
        // observer hears of those that changed.
        return false;
    });
    return found;
}

std::optional<Menu> LoadMenu(std::string_view name)
{
    const ResourceNode* resource = FindResource("menu", name);
    if (!resource)
        return std::nullopt;
    std::vector<MenuItem> popups;
    for (const ResourceNode& node : resource->children) {
        auto popup = BuildItem(node);
        // A command item standing directly in the bar is refused as well.
        if (!popup || !popup->IsPopup())
            return std::nullopt;
        popups.push_back(std::move(*popup));
    }
    return Menu(std::move(popups));
}
