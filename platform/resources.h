#pragma once

#include "platform/graphics.h"
#include "platform/resource_script.h"

#include <string_view>

// The program's resources, built into it from resources/: the resource scripts (*.rc) with the
// menus and dialogs, and the pictures. Every name matches without regard to case.

// A script resource of the given kind ("menu", "dialog") whose name is the node's first word.
const ResourceNode* FindResource(std::string_view kind, std::string_view name);

// A picture resource (BITMAP_1, HX); empty when there is none.
Bitmap LoadBitmap(std::string_view name);
