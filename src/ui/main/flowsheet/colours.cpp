#include "ui/main/flowsheet/colours.h"

namespace voran {

WinColor gOutlineColour = 0;

namespace {

constexpr WinColor kRed = WinRgb(255, 0, 0);
constexpr WinColor kGreen = WinRgb(0, 255, 0);
constexpr WinColor kBlue = WinRgb(0, 0, 255);
constexpr WinColor kYellow = WinRgb(255, 255, 0);
constexpr WinColor kWhite = WinRgb(255, 255, 255);

}  // namespace

QColor WinToQColor(WinColor colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

WinColor QColorToWin(const QColor& colour)
{
    return WinRgb(colour.red(), colour.green(), colour.blue());
}

WinColor AlarmColour(WinColor background)
{
    return background == kRed ? kBlue : kRed;
}

WinColor SelectionColour(WinColor background)
{
    return background == kBlue ? kGreen : kBlue;
}

WinColor OpenEndColour(WinColor background, int item)
{
    if (item < 0)
        return background;
    return background == kGreen ? kWhite - background : kGreen;
}

WinColor HighlightColour(WinColor background, int item)
{
    if (item < 0)
        return background;
    return background == kYellow ? kWhite - background : kYellow;
}

}  // namespace voran
