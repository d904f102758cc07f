#pragma once
// Colours of the flowsheet. The configuration and the task hold Windows colour
// values (red + 256 x green + 65536 x blue); QRgb has the other byte order
// (0xAARRGGBB), so every colour reaches Qt through WinToQColor.

#include "core/config/config.h"

#include <QColor>

namespace voran {

// Windows colour value of red, green and blue (each 0..255).
constexpr WinColor WinRgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

QColor WinToQColor(WinColor colour);
WinColor QColorToWin(const QColor& colour);

// Black, the colour of outlines, names and values on the flowsheet.
extern WinColor gOutlineColour;

// Colours that mark items, each switched to another colour when the
// background has its colour, so that a mark never disappears.
WinColor AlarmColour(WinColor background);
WinColor SelectionColour(WinColor background);
// The background for a negative item (drawn away), else green.
WinColor OpenEndColour(WinColor background, int item);
// The background for a negative item, else yellow.
WinColor HighlightColour(WinColor background, int item);

}  // namespace voran
