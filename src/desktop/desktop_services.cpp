/*
 * Gives the core its functions for reading the screens, opening documents and, where print support
 * is built in, choosing a printer. InstallDesktopServices registers them and then refreshes the
 * monitors. The test for a QGuiApplication is made on each call and not at registration, so the
 * functions can be called with or without one. The chosen printer's name is shared by the two
 * printer functions.
 */
#include "desktop/desktop.h"

#include "core/platform/platform.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QUrl>

#ifdef VORAN_HAVE_PRINT_SUPPORT
#include <QPrinterInfo>
#endif

namespace voran {

namespace {

bool haveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QList<ScreenArea> desktopScreens()
{
    QList<ScreenArea> screens;
    if (!haveGuiApplication())
        return screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << ScreenArea {screen->geometry(), screen->availableGeometry()};
    return screens;
}

bool openTarget(const QString& target)
{
    // xdg-open without a program for the file would fail unseen.
    if (!DesktopHasProgramFor(target))
        return false;
    if (haveGuiApplication())
        return QDesktopServices::openUrl(QUrl(target));
    // The result tells only that xdg-open was started, not that the document opened.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

#ifdef VORAN_HAVE_PRINT_SUPPORT
QString& programPrinter()
{
    static QString name;
    return name;
}

bool selectPrinter(const QString& printerName)
{
    const QPrinterInfo printer = QPrinterInfo::printerInfo(printerName);
    if (printer.isNull())
        return false;
    // Stored only after the printer was found, so an unknown name leaves the earlier choice in
    // place.
    programPrinter() = printer.printerName();
    return true;
}
#endif

}  // namespace

void InstallDesktopServices()
{
    setScreenSource(desktopScreens);
    desktopServices().openTarget = openTarget;
#ifdef VORAN_HAVE_PRINT_SUPPORT
    desktopServices().selectPrinter = selectPrinter;
    desktopServices().chosenPrinter = [] { return programPrinter(); };
#endif
    gMonitors.Refresh();
}

}  // namespace voran
