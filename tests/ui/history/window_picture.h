#pragma once
// A picture of a window state for a person to look at: saved into the folder
// VORAN_WINDOW_SHOTS names (nothing when it is not set), of the whole screen
// on a real display (xcb), else of the window alone.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace voran::test {

inline void SaveWindowPicture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VORAN_WINDOW_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QPixmap picture = QGuiApplication::platformName() == QLatin1String("xcb")
                                ? QGuiApplication::primaryScreen()->grabWindow(0)
                                : window->grab();
    picture.save(folder + u'/' + name + QStringLiteral(".png"));
}

}  // namespace voran::test
