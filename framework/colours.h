/*
 * Names fixed red, green and blue triples, each part 0 to 255, for use in drawing. PanelNavy
 * differs from Navy by one step of blue, so the two do not compare as equal.
 */
#pragma once

#include "platform/geometry.h"

// The colours of the screen.
constexpr Colour LightGrey{192, 192, 192};
constexpr Colour Red{255, 0, 0};
constexpr Colour DarkRed{127, 0, 0};
constexpr Colour Yellow{255, 255, 0};
constexpr Colour Blue{0, 0, 255};
constexpr Colour Navy{0, 0, 127};
constexpr Colour DarkGreen{0, 127, 0};
constexpr Colour Purple{127, 0, 127};
constexpr Colour Magenta{255, 0, 255};
constexpr Colour Violet{127, 0, 255};
constexpr Colour Grey{127, 127, 127};
constexpr Colour Green{0, 255, 0};
constexpr Colour Cyan{0, 255, 255};
constexpr Colour Orange{255, 127, 0};
constexpr Colour PanelNavy{0, 0, 128};
