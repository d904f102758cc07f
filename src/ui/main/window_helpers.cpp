/*
 * Serves forms with lookup of the main window, bulk enabling of controls, centring, repainting,
 * twip conversion and a ready column of buttons. Both enabling functions work on the list from
 * FormControls(), so its filter decides what they touch. Sizes and conversions share one
 * twips-per-pixel factor, read from the primary screen at each call. Centring prefers the monitor
 * of the main window and falls back to the primary screen.
 */
#include "ui/main/window_helpers.h"

#include "core/platform/platform.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace voran {

// The result is null while no top-level widget bears the name, so callers must check it.
QWidget* MainWindowWidget()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(kMainWindowName))
            return w;
    }
    return nullptr;
}

namespace {

// An inch has 1440 twips: 96 dots per inch give 15 per pixel, 144 give 10. The fallback keeps the
// divisor of the conversions above zero.
double twipsPerPixel(bool horizontal)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 15.0;  // 96 dots per inch
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

}  // namespace

QString IndexedName(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QList<QWidget*> FormControls(QWidget* window)
{
    QList<QWidget*> controls;
    if (!window)
        return controls;
    // The search is recursive, so controls nested in panels are listed too. Unnamed widgets, Qt's
    // internal ones and child windows are left out.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !w->isWindow())
            controls.append(w);
    }
    return controls;
}

void EnableFormControls(QWidget* window, bool enabled)
{
    for (QWidget* w : FormControls(window))
        w->setEnabled(enabled);
}

void EnableContainerControls(QWidget* window, const QString& panel, bool enabled)
{
    for (QWidget* w : FormControls(window)) {
        const QWidget* container = w->parentWidget();
        // Only direct children of the panel match; deeper widgets are disabled along with their
        // parents by Qt.
        if (container && container->objectName().compare(panel, Qt::CaseInsensitive) == 0)
            w->setEnabled(enabled);
    }
}

QPoint CenteredFormPosition(const QSize& size)
{
    if (const QWidget* main = MainWindowWidget()) {
        int x = 0, y = 0, count = 0;
        // x and y serve as the centre point: (960, 540) and a 400 by 300 form give (760, 390).
        if (gMonitors.FindMonitorOfForm(main->frameGeometry(), true, x, y, count))
            return QPoint(x - size.width() / 2, y - size.height() / 2);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    return QPoint(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

void CenterForm(QWidget* window)
{
    // move() places the outer frame, so the size must include it too.
    if (window)
        window->move(CenteredFormPosition(window->frameGeometry().size()));
}

void RefreshForm(QWidget* window)
{
    if (window)
        window->repaint();
}

void RefreshFormCursor(QWidget* window)
{
    if (!window)
        return;
    // The new pointer reaches the window system when Qt's queue is serviced.
    QCoreApplication::sendPostedEvents(window, QEvent::CursorChange);
    // Leaving out user input keeps a click from re-entering the caller, though timers and other
    // events may still run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

double ScreenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() * twipsPerPixel(true) : 0.0;
}

double ScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() * twipsPerPixel(false) : 0.0;
}

double TwipsPerPixelX()
{
    return twipsPerPixel(true);
}

double TwipsPerPixelY()
{
    return twipsPerPixel(false);
}

int TwipsToPixelsX(double twips)
{
    // Adding a half before truncation rounds to the nearest pixel for values from zero up: 100
    // twips at 15 give 7.
    return int(twips / TwipsPerPixelX() + 0.5);
}

int TwipsToPixelsY(double twips)
{
    return int(twips / TwipsPerPixelY() + 0.5);
}

void UnloadForm(QPointer<QWidget>& window)
{
    if (window) {
        window->close();
        // Deferred deletion lets a form be unloaded from one of its own handlers.
        window->deleteLater();
    }
    window = nullptr;
}

ButtonColumn MakeButtonColumn(QWidget* parent)
{
    ButtonColumn c;
    c.panel = new QWidget(parent);
    c.panel->setObjectName(QStringLiteral("pctButtons"));
    auto* layout = new QVBoxLayout(c.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto button = [&c](const char* name) {
        auto* b = new QPushButton(c.panel);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(90);
        return b;
    };
    c.ok = button("cmdOK");
    c.cancel = button("cmdCancel");
    c.help = button("cmdHelp");
    layout->addWidget(c.ok);
    layout->addWidget(c.cancel);
    // The stretch takes the spare height and pushes Help to the bottom.
    layout->addStretch();
    layout->addWidget(c.help);
    return c;
}

}  // namespace voran
