#include "core/platform/monitors.h"

#include <algorithm>

namespace voran {

clsMonitors gMonitors;

namespace {

ScreenSource& screenSource()
{
    static ScreenSource source;
    return source;
}

bool holds(const clsMonitor& m, int x, int y)
{
    return m.Left <= x && x < m.Right && m.Top <= y && y < m.Bottom;
}

}  // namespace

void setScreenSource(ScreenSource source)
{
    screenSource() = std::move(source);
}

void clsMonitors::Refresh()
{
    monitors_.clear();
    QList<ScreenArea> screens = screenSource() ? screenSource()() : QList<ScreenArea> {};
    std::stable_sort(screens.begin(), screens.end(), [](const ScreenArea& a, const ScreenArea& b) {
        return a.geometry.top() != b.geometry.top() ? a.geometry.top() < b.geometry.top()
                                                    : a.geometry.left() < b.geometry.left();
    });
    for (const ScreenArea& s : screens) {
        if (s.geometry.isEmpty())
            continue;
        clsMonitor m;
        m.Handle = int(monitors_.size()) + 1;
        m.Left = s.geometry.left();
        m.Top = s.geometry.top();
        m.Right = s.geometry.left() + s.geometry.width();
        m.Bottom = s.geometry.top() + s.geometry.height();
        const QRect work = s.available.isEmpty() ? s.geometry : s.available;
        m.WorkLeft = work.left();
        m.WorkTop = work.top();
        m.WorkRight = work.left() + work.width();
        m.WorkBottom = work.top() + work.height();
        m.Width = m.Right - m.Left;
        m.Height = m.Bottom - m.Top;
        monitors_ << m;
    }
}

int clsMonitors::DesktopLeft() const
{
    int left = 0;
    for (qsizetype i = 0; i < monitors_.size(); ++i)
        left = i == 0 ? monitors_[i].Left : std::min(left, monitors_[i].Left);
    return left;
}

int clsMonitors::DesktopTop() const
{
    int top = 0;
    for (qsizetype i = 0; i < monitors_.size(); ++i)
        top = i == 0 ? monitors_[i].Top : std::min(top, monitors_[i].Top);
    return top;
}

int clsMonitors::DesktopWidth() const
{
    int right = DesktopLeft();
    for (const clsMonitor& m : monitors_)
        right = std::max(right, m.Right);
    return right - DesktopLeft();
}

int clsMonitors::DesktopHeight() const
{
    int bottom = DesktopTop();
    for (const clsMonitor& m : monitors_)
        bottom = std::max(bottom, m.Bottom);
    return bottom - DesktopTop();
}

int clsMonitors::GetMonitorFromXYPoint(int x, int y, bool defaultToPrimary) const
{
    for (const clsMonitor& m : monitors_) {
        if (holds(m, x, y))
            return m.Handle;
    }
    return defaultToPrimary && !monitors_.isEmpty() ? monitors_.first().Handle : 0;
}

bool clsMonitors::FindMonitorOfForm(const QRect& form, bool centre, int& x, int& y, int& count)
{
    count = 0;
    x = form.left() + form.width() / 2;
    y = form.top() + form.height() / 2;
    Refresh();
    for (const clsMonitor& m : monitors_) {
        ++count;
        if (!holds(m, x, y))
            continue;
        if (centre) {
            x = m.Left + m.Width / 2;
            y = m.Top + m.Height / 2;
        }
        return true;
    }
    return false;
}

QRect clsMonitors::CenterFormOnMonitor(const QSize& form, const QPoint& reference) const
{
    const int handle = GetMonitorFromXYPoint(reference.x(), reference.y(), true);
    for (const clsMonitor& m : monitors_) {
        if (m.Handle != handle)
            continue;
        const int left = (m.WorkRight - m.WorkLeft - form.width()) / 2 + m.WorkLeft;
        const int top = (m.WorkBottom - m.WorkTop - form.height()) / 2 + m.WorkTop;
        return QRect(QPoint(left, top), form);
    }
    return QRect(QPoint(0, 0), form);
}

}  // namespace voran
