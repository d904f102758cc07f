#pragma once
// The display monitors of the desktop, for centring dialogs on the monitor
// that shows the main window. Positions are pixels of the virtual desktop.
// The desktop layer installs the source of the screens (Qt's screens); a
// program without a desktop (batch runs, tests, the offscreen platform) has
// the screens that source reports, or none.

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

namespace voran {

// One monitor: its rectangle (right and bottom exclusive) and its work area
// (the rectangle without task bars and panels).
struct clsMonitor {
    int Handle = 0;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int WorkLeft = 0, WorkTop = 0, WorkRight = 0, WorkBottom = 0;
    int Width = 0, Height = 0;
};

// A screen as the desktop reports it.
struct ScreenArea {
    QRect geometry;
    QRect available;
};
using ScreenSource = std::function<QList<ScreenArea>()>;
void setScreenSource(ScreenSource source);

class clsMonitors {
public:
    // Reads the monitors again: one per screen, ordered from the top row of
    // the desktop down and from left to right; handles count from 1.
    void Refresh();
    const QList<clsMonitor>& Monitors() const { return monitors_; }

    // The bounding rectangle of every monitor (0 without monitors).
    int DesktopLeft() const;
    int DesktopTop() const;
    int DesktopWidth() const;
    int DesktopHeight() const;

    // The handle of the monitor that holds the point; without one, 0, or the
    // primary monitor's (the first) with defaultToPrimary.
    int GetMonitorFromXYPoint(int x, int y, bool defaultToPrimary) const;

    // The monitor that holds the centre of the form rectangle (after a
    // Refresh). True when one does; x, y then hold the form's centre, or the
    // monitor's centre with `centre`; count the monitors looked at.
    bool FindMonitorOfForm(const QRect& form, bool centre, int& x, int& y, int& count);

    // The top-left corner that centres a form of the given size in the work
    // area of the monitor that holds the reference point (the primary one
    // when none does).
    QRect CenterFormOnMonitor(const QSize& form, const QPoint& reference) const;

private:
    QList<clsMonitor> monitors_;
};

extern clsMonitors gMonitors;

}  // namespace voran
