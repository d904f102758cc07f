#pragma once
// What the window tests share to reach a form's controls by their object
// names, and to keep a picture of a form for a person to look at.

#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace voran::test {

// The form's child of this type and object name; a missing control fails the
// test and answers nullptr.
template <class W>
W* Control(const QWidget& form, const QString& name)
{
    W* w = form.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

template <class W>
W* Control(const QWidget& form, const char* name)
{
    return Control<W>(form, QString::fromLatin1(name));
}

// Saves a picture of the widget as fileName in the folder that
// VORAN_SCREENSHOT_DIR names, after the pending paint events; without that
// variable nothing is saved. Answers whether a picture was saved.
inline bool SaveScreenshot(QWidget& widget, const QString& fileName)
{
    const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return false;
    QDir().mkpath(dir);
    QApplication::processEvents();
    return widget.grab().save(dir + QLatin1Char('/') + fileName);
}

// Saves the part of the screen that the form and an open pop-up (a menu, a
// drop-down list) cover, as SaveScreenshot does; only a real screen (Xvfb)
// shows the pop-up, which is a window of its own.
inline bool SaveScreenshotWithPopup(QWidget& form, const QWidget& popup, const QString& fileName)
{
    const QString dir = qEnvironmentVariable("VORAN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return false;
    QDir().mkpath(dir);
    QApplication::processEvents();
    const QRect area = form.frameGeometry().united(popup.window()->geometry());
    return form.screen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(dir + QLatin1Char('/') + fileName);
}

} // namespace voran::test
