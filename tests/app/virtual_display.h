#pragma once
// A virtual X display of a test's own (Xvfb on a free display number), and
// what a user does on it without a window manager: see which windows are
// up, close one as the title bar's close button would (WM_DELETE_WINDOW),
// and take a picture of the whole screen.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

namespace voran::test {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False when Xvfb could not be started or reached.
    bool running() const { return display_ != nullptr; }
    // ":N", for DISPLAY.
    const QString& name() const { return name_; }

    // The titles of the windows shown now, from the bottom to the top.
    QStringList windowTitles() const;
    // How a title is told: it holds the text, or it is the text.
    enum class Title { Holds, Is };
    // Waits for a shown window whose title holds (or is) `part` and returns
    // its whole title; empty when none came within the time.
    QString waitForWindow(const QString& part, std::chrono::milliseconds wait, Title match = Title::Holds) const;
    // Asks the top-most shown window whose title holds (or is) `part` to
    // close, as its close button does. False when there is none.
    bool closeWindow(const QString& part, Title match = Title::Holds) const;
    // Writes the whole screen as a PNG file.
    bool saveScreen(const QString& path) const;

private:
    QProcess server_;
    QString name_;
    void* display_ = nullptr;  // Display*
};

}  // namespace voran::test
